// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/svg_metadata.h"

#include "export/recipe_readers.h"

namespace {

/// The text of the metadata element being passed through, kept only while it can still be the
/// one looked for: it begins with the heading.
class MetadataText {
public:
    MetadataText(const QByteArray& heading, qsizetype largest)
        : heading(heading), largest(largest) {}

    void Start() {
        text.clear();
        keeping = true;
    }
    void Add(QByteArrayView bytes) {
        if (!keeping) return;
        text += bytes;
        if (text.size() <= heading.size() + bytes.size())
            keeping =
                text.size() < heading.size() ? heading.startsWith(text) : text.startsWith(heading);
        if (!keeping) text.clear();
    }
    /// Whether it may still be the one looked for.
    bool Keeping() const { return keeping; }
    /// Whether it begins with the heading.
    bool Ours() const { return keeping && text.size() >= heading.size(); }
    bool TooLong() const { return Ours() && text.size() > largest; }
    const QByteArray& bytes() const { return text; }

private:
    const QByteArray heading;
    const qsizetype largest;
    QByteArray text;
    bool keeping = false;
};

/// The character an entity or character reference stands for (its name or number without & and
/// ;), or the reference itself where it is not known.
QByteArray Resolved(const QByteArray& name) {
    if (name == "lt") return "<";
    if (name == "gt") return ">";
    if (name == "amp") return "&";
    if (name == "quot") return "\"";
    if (name == "apos") return "'";
    if (name.startsWith('#')) {
        bool ok = false;
        const uint code =
            name.startsWith("#x") ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok);
        if (ok && code > 0 && code <= 0x10FFFF) {
            const char32_t character = code;
            return QString::fromUcs4(&character, 1).toUtf8();
        }
    }
    return "&" + name + ";";
}

/// A walk through the markup: what is outside a metadata element is only stepped over.
class Scan {
public:
    Scan(PictureSource& svg, const QByteArray& heading, qsizetype largest, QString& problem)
        : svg(svg), text(heading, largest), largest(largest), problem(problem) {}

    QString Run();

private:
    bool Markup();
    void Tag(int first);
    void EndTag();
    void Declaration();
    void CharacterData();
    void Text(int c);
    /// Steps over everything up to and including `end`.
    void SkipPast(QByteArrayView end) {
        if (svg.SkipTo(end)) svg.Skip(end.size());
    }
    bool Ahead(QByteArrayView bytes) { return svg.Peek(bytes.size()) == bytes; }
    /// The recipe is found, or cannot be: the scan ends.
    bool Done() const { return !found.isNull() || !problem.isEmpty(); }

    PictureSource& svg;
    MetadataText text;
    const qsizetype largest;
    QString& problem;
    int depth = 0;  ///< elements open within a metadata element, itself included; 0 outside
    QString found;
};

QString Scan::Run() {
    while (!Done()) {
        // Text that is not kept is stepped over to the next markup at once.
        if ((depth == 0 || !text.Keeping()) && !svg.SkipTo("<")) break;
        const int c = svg.Get();
        if (c < 0) break;
        if (c == '<') {
            if (!Markup()) break;
        } else {
            Text(c);
        }
    }
    if (Done()) return found;
    if (depth > 0 && text.Ours())
        problem = QStringLiteral("the file is cut short inside its recipe");
    return QString();
}

bool Scan::Markup() {
    const int c = svg.Get();
    if (c < 0) return false;
    if (c == '!' && Ahead("--")) {
        SkipPast("-->");  // a comment says nothing, inside a metadata element too
    } else if (c == '!' && Ahead("[CDATA[")) {
        svg.Skip(7);
        CharacterData();
    } else if (c == '!') {
        Declaration();
    } else if (c == '?') {
        SkipPast("?>");
    } else if (c == '/') {
        EndTag();
    } else {
        Tag(c);
    }
    return true;
}

void Scan::Tag(int first) {
    QByteArray name(1, static_cast<char>(first));
    int c = svg.Get();
    for (; c >= 0 && c != '>' && c != '/' && !QChar::isSpace(c); c = svg.Get())
        if (name.size() < 256) name += static_cast<char>(c);
    // The attributes: their values may hold anything but their own quotation mark.
    int last = c;
    for (; c >= 0 && c != '>'; c = svg.Get()) {
        if (c == '"' || c == '\'') {
            const char quote = static_cast<char>(c);
            SkipPast(QByteArrayView(&quote, 1));
        }
        if (!QChar::isSpace(c)) last = c;
    }
    if (last == '/') return;  // an empty element opens nothing
    const qsizetype colon = name.lastIndexOf(':');
    if (depth > 0) {
        ++depth;
    } else if (name.mid(colon + 1) == "metadata") {
        depth = 1;
        text.Start();
    }
}

void Scan::EndTag() {
    SkipPast(">");
    if (depth == 0 || --depth > 0) return;
    if (text.Ours()) found = QString::fromUtf8(text.bytes());
}

void Scan::Declaration() {
    // <!DOCTYPE ...>, with quoted strings and an internal subset that may hold comments.
    int brackets = 0;
    for (int c = svg.Get(); c >= 0; c = svg.Get()) {
        if (c == '"' || c == '\'') {
            const char quote = static_cast<char>(c);
            SkipPast(QByteArrayView(&quote, 1));
        } else if (c == '[') {
            ++brackets;
        } else if (c == ']') {
            --brackets;
        } else if (c == '<' && Ahead("!--")) {
            SkipPast("-->");
        } else if (c == '>' && brackets <= 0) {
            return;
        }
    }
}

void Scan::CharacterData() {
    if (depth == 0) {
        SkipPast("]]>");
        return;
    }
    // Text as it stands, up to "]]>".
    while (!Done()) {
        const QByteArrayView ahead = svg.Peek(4096);
        if (ahead.isEmpty()) return;
        const qsizetype end = ahead.indexOf("]]>");
        // Two bytes where "]]>" may begin wait for the next piece, unless the file ends there.
        const qsizetype take = end >= 0 ? end : ahead.size() < 3 ? ahead.size() : ahead.size() - 2;
        text.Add(ahead.first(take));
        svg.Skip(take);
        if (text.TooLong()) problem = TooLongReason(largest);
        if (end >= 0) {
            svg.Skip(3);
            return;
        }
    }
}

void Scan::Text(int c) {
    if (c == '&') {
        QByteArray name;
        for (int n = svg.Get(); n >= 0 && n != ';' && name.size() < 16; n = svg.Get())
            name += static_cast<char>(n);
        text.Add(Resolved(name));
    } else {
        const char byte = static_cast<char>(c);
        text.Add(QByteArrayView(&byte, 1));
    }
    if (text.TooLong()) problem = TooLongReason(largest);
}

}  // namespace

QString SvgMetadataText(PictureSource& svg, const QByteArray& heading, qsizetype largest,
                        QString& problem) {
    return Scan(svg, heading, largest, problem).Run();
}
