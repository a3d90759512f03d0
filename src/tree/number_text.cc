// SPDX-License-Identifier: GPL-3.0-or-later
#include "tree/number_text.h"

#include <charconv>

namespace {

template <typename T>
std::string Shortest(T value) {
    // Forty characters hold any shortest float or double text that std::to_chars writes.
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

std::string ShortestFloatText(float value) { return Shortest(value); }

std::string ShortestDoubleText(double value) { return Shortest(value); }

bool ReadFloatText(std::string_view text, float& value) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The text must be read without error and to its very end. Text that is out of range or has
    // trailing characters such as "1.5x" gives false.
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}
