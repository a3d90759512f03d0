// SPDX-License-Identifier: GPL-3.0-or-later
// tree/number_text.h for the page's core. Emscripten's standard library has no floating-point
// std::to_chars or std::from_chars, so the shortest digits come from fmt's Dragonbox (the same
// shortest, nearest digits as std::to_chars) and are laid out as std::to_chars lays them out;
// a float is read with the C library's strtof, which rounds correctly, after the checks that
// make it read what std::from_chars reads.
#include "tree/number_text.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#define FMT_HEADER_ONLY
#include <fmt/format.h>

namespace {

/// digits x 10^exponent, laid out in fixed notation or in scientific notation with an
/// exponent of at least two digits, whichever is shorter (fixed on a tie).
std::string Layout(bool negative, uint64_t significand, int exponent) {
    const std::string digits = std::to_string(significand);
    const int count = static_cast<int>(digits.size());

    std::string fixed;
    if (exponent >= 0) {
        fixed = digits + std::string(exponent, '0');
    } else if (count + exponent > 0) {
        fixed = digits.substr(0, count + exponent) + "." + digits.substr(count + exponent);
    } else {
        fixed = "0." + std::string(-(count + exponent), '0') + digits;
    }

    const int power = exponent + count - 1;
    std::string scientific = digits.substr(0, 1);
    if (count > 1) scientific += "." + digits.substr(1);
    const std::string powerDigits = std::to_string(power < 0 ? -power : power);
    scientific += std::string(power < 0 ? "e-" : "e+") +
                  (powerDigits.size() < 2 ? "0" : "") + powerDigits;

    const std::string& shorter = scientific.size() < fixed.size() ? scientific : fixed;
    return (negative ? "-" : "") + shorter;
}

template <typename T>
std::string Shortest(T value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return std::signbit(value) ? "-inf" : "inf";
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    const auto decimal = fmt::detail::dragonbox::to_decimal(std::fabs(value));
    return Layout(std::signbit(value), decimal.significand, decimal.exponent);
}

}  // namespace

std::string ShortestFloatText(float value) { return Shortest(value); }

std::string ShortestDoubleText(double value) { return Shortest(value); }

bool ReadFloatText(std::string_view text, float& value) {
    // std::from_chars takes an optional minus sign and then digits, a point, "inf" or "nan";
    // strtof would also take blanks, a plus sign and hexadecimal.
    std::string_view rest = text;
    if (!rest.empty() && rest.front() == '-') rest.remove_prefix(1);
    if (rest.empty()) return false;
    const char first = rest.front();
    const bool digitOrPoint = (first >= '0' && first <= '9') || first == '.';
    const bool word = first == 'i' || first == 'I' || first == 'n' || first == 'N';
    if (!digitOrPoint && !word) return false;
    if (rest.size() > 1 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) return false;
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const float read = std::strtof(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || errno == ERANGE) return false;
    value = read;
    return true;
}
