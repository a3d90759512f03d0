#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the page's English texts from the window's translation file.

    texts_from_ts.py TS_FILE PAGE_TEXTS OUTPUT

Every text the page shows is named in PAGE_TEXTS (web/js/page_texts.js) as
qsTranslate("Context", "Japanese source"), which lupdate reads too. OUTPUT is an ES module
whose `english` maps "Context\\u0004source" to the translation, for exactly those texts. A text
the page names that the translation file lacks, or holds unfinished, stops the build with its
name: the page never shows a text the window's translators have not seen.
"""
import json
import re
import sys
import xml.etree.ElementTree as ElementTree


def translations(ts_file):
    found = {}
    for context in ElementTree.parse(ts_file).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            translation = message.find("translation")
            if translation is None or translation.get("type") in ("unfinished", "obsolete",
                                                                   "vanished"):
                continue
            found[(name, message.findtext("source"))] = translation.text or ""
    return found


def named_texts(page_texts):
    source = open(page_texts, encoding="utf-8").read()
    literal = r'"((?:[^"\\]|\\.)*)"'
    return [(json.loads(f'"{c}"'), json.loads(f'"{s}"'))
            for c, s in re.findall(r"qsTranslate\(\s*" + literal + r"\s*,\s*" + literal, source)]


def main(ts_file, page_texts, output):
    known = translations(ts_file)
    english = {}
    missing = []
    for context, text in named_texts(page_texts):
        if (context, text) not in known:
            missing.append(f"{context}: {text!r}")
            continue
        english[context + "\u0004" + text] = known[(context, text)]
    if missing:
        sys.exit(f"{ts_file} has no finished translation of:\n  " + "\n  ".join(missing))
    with open(output, "w", encoding="utf-8") as out:
        out.write("// Generated from " + ts_file.split("/")[-1] + " by web/tools/texts_from_ts.py.\n")
        out.write("export const english = new Map(" +
                  json.dumps(sorted(english.items()), ensure_ascii=False) + ");\n")


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
