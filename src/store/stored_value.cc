// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/stored_value.h"

#include <QByteArray>
#include <QStringList>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Leading and trailing white space is dropped, as the INI reader does for unquoted values, and
// one leading "+" is dropped because std::from_chars does not take it.
QByteArray NumberBytes(const QString& text) {
    // Trimming happens before the plus check, so " +5 " also loses its sign and becomes "5".
    QByteArray bytes = text.trimmed().toUtf8();
    // A plus is dropped only when something other than another sign follows it, so "+-5", "++5"
    // and a lone "+" keep it, and from_chars then rejects them.
    if (bytes.size() > 1 && bytes[0] == '+' && bytes[1] != '-' && bytes[1] != '+') {
        bytes.remove(0, 1);
    }
    return bytes;
}

template <typename T>
std::optional<T> ParseWhole(const QByteArray& bytes) {
    // The parse succeeds only when from_chars takes every byte. "12abc" stops at "a" and fails, an
    // empty text fails, and a number outside T's range fails with result_out_of_range. For a
    // floating T, from_chars also accepts "inf" and "nan", so callers must screen those out.
    T value{};
    const char* end = bytes.constData() + bytes.size();
    const auto [ptr, ec] = std::from_chars(bytes.constData(), end, value);
    if (ec != std::errc() || ptr != end || bytes.isEmpty()) return std::nullopt;
    return value;
}

// Only these four words count, compared without regard to case after trimming; "1", "on" or "y"
// are not words here.
std::optional<bool> BoolWord(const QString& text) {
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
        t.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 ||
        t.compare(QLatin1String("no"), Qt::CaseInsensitive) == 0) {
        return false;
    }
    return std::nullopt;
}

std::optional<int64_t> TruncatedInteger(double value) {
    // 2^63 is exactly representable; everything below it in magnitude fits.
    constexpr double kLimit = 9223372036854775808.0;
    // The lower bound is inclusive because -2^63 is the smallest int64_t. The cast then truncates
    // towards zero, so 2.9 gives 2 and -2.9 gives -2, while 1e19 or a NaN gives nullopt.
    if (!std::isfinite(value) || value >= kLimit || value < -kLimit) return std::nullopt;
    return static_cast<int64_t>(value);
}

// What a stored value is, seen as text or as a number of some kind.
std::optional<QString> ScalarText(const QVariant& stored) {
    // Only the two text kinds count, and a byte array is read as UTF-8. A missing QVariant, a list
    // or any number kind gives nullopt.
    switch (stored.metaType().id()) {
        case QMetaType::QString:
            return stored.toString();
        case QMetaType::QByteArray:
            return QString::fromUtf8(stored.toByteArray());
        default:
            return std::nullopt;
    }
}

bool IsIntegerType(int id) {
    // Bool is not in this list, so every caller tests it on its own first.
    switch (id) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            return true;
        default:
            return false;
    }
}

bool IsFloatType(int id) { return id == QMetaType::Double || id == QMetaType::Float; }

}  // namespace

QString IntegerText(int64_t value) { return QString::number(static_cast<qlonglong>(value)); }

QString FloatText(float value) {
    char buffer[32];
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;  // 32 characters hold any float's shortest form
    // to_chars writes plain ASCII with no terminator, so the span up to ptr is the whole text.
    return QString::fromLatin1(buffer, ptr - buffer);
}

QString BoolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// Kinds are tried in a fixed order. Typed booleans and integers convert directly and typed reals
// are truncated. Text goes through an integer parse, then a real parse, then the boolean words.
// For example, " +7 " becomes "7" and gives 7; "2.5e1" fails as an integer and gives 25 as a real;
// "Yes" fails both parses and gives 1.
std::optional<int64_t> IntegerFromStored(const QVariant& stored) {
    const int id = stored.metaType().id();
    if (id == QMetaType::Bool) return stored.toBool() ? 1 : 0;
    if (IsIntegerType(id)) return static_cast<int64_t>(stored.toLongLong());
    if (IsFloatType(id)) return TruncatedInteger(stored.toDouble());
    const std::optional<QString> text = ScalarText(stored);
    if (!text) return std::nullopt;
    const QByteArray bytes = NumberBytes(*text);
    // The integer parse comes first because a double cannot hold every 64-bit value:
    // "9007199254740993" read as a double would lose its last unit.
    if (const auto whole = ParseWhole<int64_t>(bytes)) return whole;
    // An integer text beyond 64 bits, such as "9223372036854775808", fails above with
    // result_out_of_range and lands here as 2^63, which TruncatedInteger then rejects.
    if (const auto real = ParseWhole<double>(bytes)) return TruncatedInteger(*real);
    if (const auto word = BoolWord(*text)) return *word ? 1 : 0;
    return std::nullopt;
}

std::optional<float> FloatFromStored(const QVariant& stored) {
    const int id = stored.metaType().id();
    std::optional<float> value;
    if (id == QMetaType::Bool) {
        value = stored.toBool() ? 1.0f : 0.0f;
    } else if (id == QMetaType::Float) {
        value = stored.toFloat();
    } else if (IsFloatType(id) || IsIntegerType(id)) {
        value = static_cast<float>(stored.toDouble());
    } else if (const std::optional<QString> text = ScalarText(stored)) {
        // Text is parsed straight into a float, so it is rounded once from its decimal form rather
        // than through a double.
        value = ParseWhole<float>(NumberBytes(*text));
        if (!value) {
            if (const auto word = BoolWord(*text)) value = *word ? 1.0f : 0.0f;
        }
    }
    // This catches the "inf" and "nan" texts that from_chars accepts, as well as a typed infinity
    // or NaN.
    if (value && !std::isfinite(*value)) return std::nullopt;
    return value;
}

std::optional<bool> BoolFromStored(const QVariant& stored) {
    const int id = stored.metaType().id();
    if (id == QMetaType::Bool) return stored.toBool();
    if (IsIntegerType(id)) return stored.toLongLong() != 0;
    if (IsFloatType(id)) return stored.toDouble() != 0.0;
    const std::optional<QString> text = ScalarText(stored);
    if (!text) return std::nullopt;
    // Words are checked before numbers. A number text then counts as true when it is not zero, so
    // "0.0" is false, "-3" is true, and "nan" or "inf" gives nullopt.
    if (const auto word = BoolWord(*text)) return word;
    const QByteArray bytes = NumberBytes(*text);
    const auto real = ParseWhole<double>(bytes);
    if (real && std::isfinite(*real)) return *real != 0.0;
    return std::nullopt;
}

std::optional<QString> TextFromStored(const QVariant& stored) {
    const int id = stored.metaType().id();
    if (id == QMetaType::QStringList) return stored.toStringList().join(QLatin1String(", "));
    if (id == QMetaType::Bool) return BoolText(stored.toBool());
    // A Float is written by FloatText, the same form the store writes it in.
    if (id == QMetaType::Float) return FloatText(stored.toFloat());
    if (IsIntegerType(id) || id == QMetaType::Double) return stored.toString();
    return ScalarText(stored);
}
