// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/help_text.h"

#include <QStringList>

#include "cli/member_assignment.h"
#include "cli/render_options.h"
#include "export/picture_formats.h"
#include "tree/presets.h"

namespace {

// The widest line Wrapped writes, unless a single word is wider.
constexpr int kWidth = 79;

/// text wrapped to kWidth columns, the first line after `first` (padded to `indent`), the
/// others indented by `indent` spaces.
QString Wrapped(const QString& first, const QString& text, int indent) {
    QString out = first.leftJustified(indent);
    // A first part as wide as the indent or wider takes a line of its own and the text starts on
    // the next; the isEmpty test keeps Paragraph, whose indent is 0, from opening with a blank
    // line.
    if (!first.isEmpty() && first.size() >= indent) out = first + "\n" + QString(indent, u' ');
    int column = indent;
    bool lineEmpty = true;
    // SkipEmptyParts lets runs of spaces in the text count as one.
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        // Breaks before a word that, with its space, would pass column 79: at column 75 a 4-letter
        // word moves to a new line and a 3-letter one still fits. A word is never split, so one
        // longer than a line stands alone on it.
        if (!lineEmpty && column + 1 + word.size() > kWidth) {
            out += "\n" + QString(indent, u' ');
            column = indent;
            lineEmpty = true;
        }
        if (!lineEmpty) {
            out += u' ';
            ++column;
        }
        out += word;
        column += word.size();
        lineEmpty = false;
    }
    return out + "\n";
}

/// A paragraph and the blank line after it.
QString Paragraph(const QString& text) { return Wrapped(QString(), text, 0) + u'\n'; }

QString OptionHead(const OptionSpec& option) {
    QString head = QStringLiteral("  ");
    // A zero shortName means none: four spaces take the place of "-x, ", so every long name starts
    // in the same column.
    head += option.shortName ? QStringLiteral("-%1, ").arg(QLatin1Char(option.shortName))
                             : QStringLiteral("    ");
    head += QStringLiteral("--") + option.name;
    if (option.valueName) head += QStringLiteral(" ") + option.valueName;
    return head;
}

// Only tree parameters are shown, valued from the preset with default application settings; the
// head "  A" is padded to 5 so the members wrap under themselves.
QString PresetLine(char letter) {
    const TreeParameters p = Preset(letter);
    const ApplicationSettings s;
    QStringList members;
    for (const MemberInfo& m : MemberTable()) {
        if (!m.isTreeParameter()) continue;
        members << QStringLiteral("%1=%2").arg(QLatin1String(m.name), MemberValueText(m, p, s));
    }
    return Wrapped(QStringLiteral("  %1").arg(QLatin1Char(letter)), members.join(u' '), 5);
}

}  // namespace

QString HelpText() {
    QString text = QStringLiteral("Usage: sylvanor-render [OPTION...] -o FILE\n\n");
    text += Paragraph(
        "Draws the tree Sylvanor draws at start-up into an image file: JPEG, TIFF, GIF, PNG, BMP, "
        "exact SVG or PDF.");
    text += Paragraph(
        "Without --defaults the user's stored settings apply: the parameters the window kept at "
        "its last close and the appearance settings (colours, leaf size), so the same --seed can "
        "draw different trees on two accounts. With --defaults it draws from the start-up "
        "defaults, the same everywhere.");
    text += Paragraph("Options apply in this order: --slot, --preset, then each --set as given.");
    text += QStringLiteral("Options:\n");
    // Help text starts at column 30; an option head that wide or wider gets a line of its own from
    // Wrapped.
    for (const OptionSpec& option : RenderOptionTable())
        text += Wrapped(OptionHead(option), QString::fromUtf8(option.help), 30);

    text += QStringLiteral("\nFormats, by extension:\n");
    for (const PictureFormat& f : PictureFormats()) {
        const QString what = f.label + (f.keepsTransparency ? ", keeps transparency" : "") +
                             "; the recipe in " + QString::fromUtf8(f.recipePlace) + ".";
        // Each extension with its dot, joined by " .", then what the format keeps and where its
        // recipe goes.
        text += Wrapped("  ." + f.extensions.join(QStringLiteral(" .")), what, 14);
    }

    text += QStringLiteral("\nMembers for --set NAME=VALUE (--list gives type, range, default):\n");
    for (const MemberInfo& m : MemberTable())
        text += Wrapped(QStringLiteral("  ") + m.name, QString::fromUtf8(m.meaning), 14);
    text += u'\n';
    text += Paragraph(
        "Integers are decimal, booleans 0, 1, true or false, GR a decimal number. A colour is "
        "$AARRGGBB (alpha first, as the settings store keeps it), #RRGGBB, #AARRGGBB, an SVG "
        "colour name such as saddlebrown, or a number; a fully transparent colour draws nothing "
        "and is warned about.");
    text += Wrapped(
        QString(),
        "Exit status: 0 drawn and written, 1 a file could not be written (or the memory for the "
        "picture was missing), 2 bad options.",
        0);
    return text;
}

QString ListText() {
    QString text = QStringLiteral("Presets (--preset):\n");
    // The four presets in order, each wrapped under its letter.
    for (char letter : {'A', 'B', 'C', 'D'}) text += PresetLine(letter);

    text += QStringLiteral("\nMembers (--set NAME=VALUE), with their start-up defaults:\n");
    text +=
        QStringLiteral("  %1 %2 %3 %4 %5\n")
            .arg(QStringLiteral("NAME").leftJustified(11), QStringLiteral("TYPE").leftJustified(8),
                 QStringLiteral("RANGE").leftJustified(11),
                 QStringLiteral("DEFAULT").leftJustified(10), QStringLiteral("MEANING"));
    // Default-constructed parameters and settings are the start-up defaults the DEFAULT column
    // lists.
    const TreeParameters p;
    const ApplicationSettings s;
    for (const MemberInfo& m : MemberTable()) {
        // leftJustified pads without cutting, so a value wider than its column pushes the rest of
        // that line to the right.
        const QString head = QStringLiteral("  %1 %2 %3 %4")
                                 .arg(QString::fromLatin1(m.name).leftJustified(11),
                                      QString::fromLatin1(KindName(m.kind)).leftJustified(8),
                                      QString::fromStdString(RangeText(m)).leftJustified(11),
                                      MemberValueText(m, p, s).leftJustified(10));
        // One line each, however long: a listing is read by columns.
        text += head + QStringLiteral(" ") + QString::fromUtf8(m.meaning) + u'\n';
    }
    text += u'\n';
    text += Wrapped(
        QString(),
        "Ranges are those the window's panel offers; --set takes any value of the member's type, "
        "as stored settings may hold one.",
        0);
    return text;
}

QString VersionText() {
    // QStringLiteral needs a string literal, so SYLVANOR_VERSION must expand to one.
    return QStringLiteral("sylvanor-render %1\n").arg(QStringLiteral(SYLVANOR_VERSION));
}
