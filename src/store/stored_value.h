// SPDX-License-Identifier: GPL-3.0-or-later
// The typed values of the settings store and the text the INI file keeps them as. Values are
// written as plain text so that the file stays readable and a value looks the same to this
// process and to the next one; reads accept the text of any earlier write, a hand edit, or a
// typed value that another QSettings user put there.
#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

/// "20", "-7": decimal, as the store keeps integers.
QString IntegerText(int64_t value);

/// The shortest decimal text that reads back as exactly `value` ("0.87" for 0.87f).
QString FloatText(float value);

/// "true" or "false".
QString BoolText(bool value);

/// The integer a stored value holds, or nullopt when it is of another kind. A number text gives
/// its value (a fractional one truncated towards zero, as a number of the real kind would),
/// "true"/"yes" 1 and "false"/"no" 0; any other text, a list or a number beyond 64 bits is
/// another kind.
std::optional<int64_t> IntegerFromStored(const QVariant& stored);

/// The 32-bit float a stored value holds, correctly rounded from its text; nullopt for another
/// kind, including infinities and NaN, which no setting can use.
std::optional<float> FloatFromStored(const QVariant& stored);

/// The boolean a stored value holds: "true"/"yes" and "false"/"no" in any case, or a number
/// (true when not zero); nullopt for another kind.
std::optional<bool> BoolFromStored(const QVariant& stored);

/// The text of a stored value: a text as it is, a number as its decimal text, a list (what the
/// INI reader makes of an unquoted text with commas) joined again with ", "; nullopt when the
/// value is missing or has no text form.
std::optional<QString> TextFromStored(const QVariant& stored);
