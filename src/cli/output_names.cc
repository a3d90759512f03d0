// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/output_names.h"

#include <QFileInfo>

namespace {

/// Walks the % sequences of name: calls text(piece) for literal text and number(width) for a
/// number (width 0 for plain %d). Returns what is wrong, or the empty text.
template <class Text, class Number>
QString Walk(const QString& name, Text text, Number number) {
    // Counts the numbers asked for, so a second one stops the walk with an error.
    int numbers = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i] != u'%') {
            text(QString(name[i]));
            continue;
        }
        const qsizetype start = i;
        // "%%" gives one literal percent sign, and its second character is skipped.
        if (i + 1 < name.size() && name[i + 1] == u'%') {
            text(QStringLiteral("%"));
            ++i;
            continue;
        }
        int width = 0;
        // Only a zero followed by one digit from 1 to 9 and then 'd' is accepted: "%05d" gives
        // width 5. "%5d", "%00d" and "%10d" all fall through to the error.
        if (i + 3 < name.size() && name[i + 1] == u'0' && name[i + 2] >= u'1' &&
            name[i + 2] <= u'9' && name[i + 3] == u'd') {
            width = name[i + 2].unicode() - u'0';
            i += 3;
        } else if (i + 1 < name.size() && name[i + 1] == u'd') {
            i += 1;
        } else {
            // Put together piece by piece: the message and the name are full of percent signs.
            return "\"" + name.mid(start, 4) + "\" in \"" + name +
                   "\" is not %d, %0Nd or %% (write %% for a percent sign)";
        }
        // Checked before number() is called, so a second number is never passed on.
        if (++numbers > 1) return "\"" + name + "\" asks for more than one number";
        number(width);
    }
    return QString();
}

}  // namespace

QString CheckOutputName(const QString& name) {
    return Walk(
        name, [](const QString&) {}, [](int) {});
}

bool HasNumberPattern(const QString& name) {
    bool found = false;
    Walk(
        name, [](const QString&) {}, [&](int) { found = true; });
    return found;
}

QString OutputName(const QString& name, int index, int count) {
    // rightJustified pads but never cuts: index 1234 with "%03d" gives "1234". Plain %d has width
    // 0, so no padding.
    if (HasNumberPattern(name)) {
        QString result;
        Walk(
            name, [&](const QString& piece) { result += piece; },
            [&](int width) { result += QString::number(index).rightJustified(width, u'0'); });
        return result;
    }
    QString plain;
    // A plain name is still walked, so each "%%" in it becomes "%".
    Walk(
        name, [&](const QString& piece) { plain += piece; }, [](int) {});
    if (count == 1) return plain;
    // For "out/tree.png", index 7 of 12, the result is "out/tree-007.png". completeBaseName keeps
    // all but the last suffix, so "a.tar.gz" gives "a.tar-007.gz". A name with no suffix gives
    // "tree-007".
    const QFileInfo info(plain);
    const QString number = QString::number(index).rightJustified(3, u'0');
    const QString suffix = info.suffix().isEmpty() ? QString() : "." + info.suffix();
    const QString file = info.completeBaseName() + "-" + number + suffix;
    // A bare name has path "." and gets no "./" added; a name the user began with "./" keeps it.
    return info.path() == "." && !plain.startsWith("./") ? file : info.path() + "/" + file;
}
