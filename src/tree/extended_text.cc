// SPDX-License-Identifier: GPL-3.0-or-later
// Both directions reduce to one exact step: the quotient of two whole numbers, as many bits or
// digits of it as the result keeps, and where the remainder lies against one half. Whole
// numbers of any size stand in for the exact values; no floating-point arithmetic is used.
#include "tree/extended_text.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using namespace extended_detail;

/// A whole number of any size, in 32-bit limbs, least significant first, no zero limbs on top.
class Natural {
public:
    explicit Natural(uint64_t v = 0) {
        while (v) {
            limbs_.push_back(static_cast<uint32_t>(v));
            v >>= 32;
        }
    }

    bool IsZero() const { return limbs_.empty(); }

    /// this = this x factor + addend.
    void MultiplyAdd(uint32_t factor, uint32_t addend) {
        uint64_t carry = addend;
        for (uint32_t& limb : limbs_) {
            const uint64_t v = static_cast<uint64_t>(limb) * factor + carry;
            limb = static_cast<uint32_t>(v);
            carry = v >> 32;
        }
        if (carry) limbs_.push_back(static_cast<uint32_t>(carry));
        Trim();
    }

    /// this = this x 10^count.
    void MultiplyByPowerOfTen(int64_t count) {
        for (; count >= 9; count -= 9) MultiplyAdd(1000000000u, 0);
        static const uint32_t kSmall[] = {1,      10,      100,      1000,     10000,
                                          100000, 1000000, 10000000, 100000000};
        if (count > 0) MultiplyAdd(kSmall[count], 0);
    }

    /// this = this / divisor; returns the remainder.
    uint32_t DivideSmall(uint32_t divisor) {
        uint64_t rest = 0;
        for (size_t i = limbs_.size(); i-- > 0;) {
            const uint64_t v = (rest << 32) | limbs_[i];
            limbs_[i] = static_cast<uint32_t>(v / divisor);
            rest = v % divisor;
        }
        Trim();
        return static_cast<uint32_t>(rest);
    }

    void ShiftLeft(int64_t bits) {
        if (IsZero() || bits <= 0) return;
        const size_t whole = static_cast<size_t>(bits / 32);
        const int part = static_cast<int>(bits % 32);
        if (part) {
            uint32_t carry = 0;
            for (uint32_t& limb : limbs_) {
                const uint32_t next = limb >> (32 - part);
                limb = (limb << part) | carry;
                carry = next;
            }
            if (carry) limbs_.push_back(carry);
        }
        limbs_.insert(limbs_.begin(), whole, 0);
    }

    void ShiftRightOne() {
        for (size_t i = 0; i < limbs_.size(); ++i) {
            limbs_[i] >>= 1;
            if (i + 1 < limbs_.size()) limbs_[i] |= limbs_[i + 1] << 31;
        }
        Trim();
    }

    void SetBit(int64_t bit) {
        const size_t limb = static_cast<size_t>(bit / 32);
        if (limbs_.size() <= limb) limbs_.resize(limb + 1, 0);
        limbs_[limb] |= uint32_t{1} << (bit % 32);
    }

    int64_t BitLength() const {
        if (IsZero()) return 0;
        return static_cast<int64_t>(limbs_.size()) * 32 - __builtin_clz(limbs_.back());
    }

    /// -1, 0 or 1 as this is below, equal to or above other.
    int Compare(const Natural& other) const {
        if (limbs_.size() != other.limbs_.size())
            return limbs_.size() < other.limbs_.size() ? -1 : 1;
        for (size_t i = limbs_.size(); i-- > 0;)
            if (limbs_[i] != other.limbs_[i]) return limbs_[i] < other.limbs_[i] ? -1 : 1;
        return 0;
    }

    /// this = this - other, for other <= this.
    void Subtract(const Natural& other) {
        int64_t borrow = 0;
        for (size_t i = 0; i < limbs_.size(); ++i) {
            int64_t v = static_cast<int64_t>(limbs_[i]) - borrow -
                        (i < other.limbs_.size() ? other.limbs_[i] : 0);
            borrow = v < 0;
            if (borrow) v += int64_t{1} << 32;
            limbs_[i] = static_cast<uint32_t>(v);
        }
        Trim();
    }

    uint64_t Low64() const {
        uint64_t v = 0;
        for (size_t i = 0; i < limbs_.size() && i < 2; ++i) v |= uint64_t{limbs_[i]} << (32 * i);
        return v;
    }

private:
    void Trim() {
        while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
    }

    std::vector<uint32_t> limbs_;
};

/// Where a division's remainder lies against half the divisor.
enum class Rest { Zero, BelowHalf, Half, AboveHalf };

/// numerator / divisor as a whole number, numerator left holding the remainder; the quotient
/// must be below 2^quotientBits.
Natural Divide(Natural& numerator, const Natural& divisor, int64_t quotientBits, Rest& rest) {
    Natural shifted = divisor;
    shifted.ShiftLeft(quotientBits - 1);
    Natural quotient;
    for (int64_t bit = quotientBits - 1; bit >= 0; --bit) {
        if (numerator.Compare(shifted) >= 0) {
            numerator.Subtract(shifted);
            quotient.SetBit(bit);
        }
        if (bit > 0) shifted.ShiftRightOne();
    }
    if (numerator.IsZero()) {
        rest = Rest::Zero;
    } else {
        Natural twice = numerator;
        twice.ShiftLeft(1);
        const int c = twice.Compare(divisor);
        rest = c < 0 ? Rest::BelowHalf : c == 0 ? Rest::Half : Rest::AboveHalf;
    }
    return quotient;
}

constexpr uint64_t kHalf = uint64_t{1} << 63;

/// (numerator / divisor) x 2^binaryExponent rounded to extended; numerator is not zero.
ExtendedBits QuotientToExtended(bool negative, Natural numerator, Natural divisor,
                                int64_t binaryExponent) {
    // Scale so that the quotient has exactly 64 bits: numerator / divisor x 2^shift lies in
    // [2^63, 2^64).
    int64_t shift = 63 - (numerator.BitLength() - divisor.BitLength());
    if (shift >= 0) {
        numerator.ShiftLeft(shift);
    } else {
        divisor.ShiftLeft(-shift);
    }
    Natural top = divisor;
    top.ShiftLeft(63);
    if (numerator.Compare(top) < 0) {
        numerator.ShiftLeft(1);
        ++shift;
    }
    Rest rest;
    const uint64_t q = Divide(numerator, divisor, 64, rest).Low64();
    const uint64_t extra = rest == Rest::Zero        ? 0
                           : rest == Rest::BelowHalf ? 1
                           : rest == Rest::Half      ? kHalf
                                                     : kHalf | 1;
    return RoundToExtended(negative, static_cast<int32_t>(kIntegerScale - shift + binaryExponent),
                           q, extra);
}

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int HexValue(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
bool StartsWithWord(const char* p, const char* word) {
    for (; *word; ++p, ++word)
        if ((*p | 0x20) != *word) return false;
    return true;
}

/// Digits beyond these only decide whether the rest is zero: no halfway point between two
/// extended values has more significant decimal digits (the longest, near the subnormals,
/// have about 11 500), nor more hexadecimal ones than 17.
constexpr size_t kDecimalDigitsKept = 12000;
constexpr size_t kHexDigitsKept = 24;

/// An exponent's digits, saturated far beyond any that can matter.
const char* ReadExponent(const char* p, int64_t& exponent) {
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (!IsDigit(*p)) return nullptr;
    int64_t v = 0;
    for (; IsDigit(*p); ++p) v = v < 100000000 ? v * 10 + (*p - '0') : v;
    exponent = negative ? -v : v;
    return p;
}

/// The digits of a number in `base` (10 or 16), its point and exponent: the value is
/// digits x base^scale x 2^binaryScale.
struct Mantissa {
    Natural digits;
    size_t count = 0;   ///< significant digits kept
    int64_t scale = 0;  ///< in powers of the base
    bool sawDigit = false;
    bool droppedNonZero = false;
};

const char* ReadMantissa(const char* p, int base, size_t kept, Mantissa& m) {
    bool afterPoint = false;
    for (;; ++p) {
        if (*p == '.' && !afterPoint) {
            afterPoint = true;
            continue;
        }
        const int d = base == 16 ? HexValue(*p) : IsDigit(*p) ? *p - '0' : -1;
        if (d < 0) break;
        m.sawDigit = true;
        if (m.count == 0 && d == 0) {
            if (afterPoint) --m.scale;
        } else if (m.count < kept) {
            m.digits.MultiplyAdd(static_cast<uint32_t>(base), static_cast<uint32_t>(d));
            ++m.count;
            if (afterPoint) --m.scale;
        } else {
            m.droppedNonZero |= d != 0;
            if (!afterPoint) ++m.scale;
        }
    }
    // A digit 1 after the kept ones stands for any non-zero rest: it lies strictly between the
    // same two halfway points.
    if (m.droppedNonZero) {
        m.digits.MultiplyAdd(static_cast<uint32_t>(base), 1);
        ++m.count;
        --m.scale;
    }
    return p;
}

ExtendedBits Zero(bool negative) { return {0, static_cast<uint16_t>(negative ? kSignBit : 0)}; }
ExtendedBits Infinity(bool negative) {
    return {uint64_t{1} << 63, static_cast<uint16_t>((negative ? kSignBit : 0) | kExponentMask)};
}

ExtendedBits ReadHexadecimal(const char* p, bool negative, const char** end) {
    Mantissa m;
    p = ReadMantissa(p, 16, kHexDigitsKept, m);
    int64_t exponent = 0;
    if (*p == 'p' || *p == 'P') {
        if (const char* after = ReadExponent(p + 1, exponent)) p = after;
    }
    *end = p;
    if (m.digits.IsZero()) return Zero(negative);
    const int64_t binary = exponent + 4 * m.scale;
    if (binary > 20000) return Infinity(negative);
    if (binary < -20000) return Zero(negative);
    return QuotientToExtended(negative, m.digits, Natural(1), binary);
}

ExtendedBits ReadDecimal(const char* text, const char* p, bool negative, const char** end) {
    Mantissa m;
    p = ReadMantissa(p, 10, kDecimalDigitsKept, m);
    if (!m.sawDigit) {
        *end = text;
        return Zero(false);
    }
    int64_t exponent = 0;
    if (*p == 'e' || *p == 'E') {
        if (const char* after = ReadExponent(p + 1, exponent)) p = after;
    }
    *end = p;
    if (m.digits.IsZero()) return Zero(negative);
    const int64_t scale = exponent + m.scale;
    // The value lies in [10^(magnitude - 1), 10^magnitude): beyond the largest extended value
    // (1.19e4932), or below half the smallest (1.8e-4951).
    const int64_t magnitude = static_cast<int64_t>(m.count) + scale;
    if (magnitude - 1 >= 4933) return Infinity(negative);
    if (magnitude <= -4951) return Zero(negative);
    Natural numerator = m.digits, divisor(1);
    if (scale >= 0) {
        numerator.MultiplyByPowerOfTen(scale);
    } else {
        divisor.MultiplyByPowerOfTen(-scale);
    }
    return QuotientToExtended(negative, numerator, divisor, 0);
}

/// The payload "nan(chars)" gives, as the C library reads chars: a whole number in C's
/// notation (0x..., 0..., decimal), or nothing when chars is not one.
uint64_t NaNPayload(const char* first, const char* last) {
    const std::string chars(first, last);
    if (chars.empty()) return 0;
    char* stop = nullptr;
    const unsigned long long v = std::strtoull(chars.c_str(), &stop, 0);
    if (*stop != '\0') return 0;
    return v & ((uint64_t{1} << 62) - 1);
}

}  // namespace

ExtendedBits ReadExtendedBits(const char* text, const char** end) {
    const char* p = text;
    while (IsSpace(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (StartsWithWord(p, "inf")) {
        p += 3;
        if (StartsWithWord(p, "inity")) p += 5;
        *end = p;
        return Infinity(negative);
    }
    if (StartsWithWord(p, "nan")) {
        p += 3;
        uint64_t payload = 0;
        if (*p == '(') {
            const char* q = p + 1;
            while (IsDigit(*q) || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z') || *q == '_') ++q;
            if (*q == ')') {
                payload = NaNPayload(p + 1, q);
                p = q + 1;
            }
        }
        *end = p;
        return {(uint64_t{3} << 62) | payload,
                static_cast<uint16_t>((negative ? kSignBit : 0) | kExponentMask)};
    }
    if (p[0] == '0' && (p[1] | 0x20) == 'x' &&
        (HexValue(p[2]) >= 0 || (p[2] == '.' && HexValue(p[3]) >= 0)))
        return ReadHexadecimal(p + 2, negative, end);
    return ReadDecimal(text, p, negative, end);
}

namespace {

constexpr int kDigits = 21;

/// 10^count.
Natural PowerOfTen(int64_t count) {
    Natural n(1);
    n.MultiplyByPowerOfTen(count);
    return n;
}

/// The first 21 significant digits of significand x 2^binary (not zero), rounded from the exact
/// value with halves to even, and the decimal exponent of the first.
std::string RoundedDigits(uint64_t significand, int64_t binary, int64_t& exponent) {
    // floor(log2) x log10(2), as 78913 / 2^18: an estimate at most one off, which the loop
    // mends.
    const int64_t bits = binary + 63 - __builtin_clzll(significand);
    exponent = (bits * 78913) >> 18;
    const Natural limit = PowerOfTen(kDigits);
    for (;;) {
        // q = value x 10^(20 - exponent): 21 digits when the estimate is right.
        const int64_t k = kDigits - 1 - exponent;
        Natural numerator(significand), divisor(1);
        numerator.ShiftLeft(binary);
        divisor.ShiftLeft(-binary);
        if (k >= 0) {
            numerator.MultiplyByPowerOfTen(k);
        } else {
            divisor.MultiplyByPowerOfTen(-k);
        }
        Rest rest;
        Natural q = Divide(numerator, divisor, 80, rest);
        if (q.Compare(limit) >= 0) {
            ++exponent;
            continue;
        }
        if (q.Compare(PowerOfTen(kDigits - 1)) < 0) {
            --exponent;
            continue;
        }
        std::string digits(kDigits, '0');
        Natural rounded = q;
        const bool odd = rounded.Low64() & 1;
        if (rest == Rest::AboveHalf || (rest == Rest::Half && odd)) rounded.MultiplyAdd(1, 1);
        if (rounded.Compare(limit) == 0) {  // 999... carried into a new digit
            rounded = PowerOfTen(kDigits - 1);
            ++exponent;
        }
        for (int i = kDigits; i-- > 0;)
            digits[i] = static_cast<char>('0' + rounded.DivideSmall(10));
        return digits;
    }
}

}  // namespace

std::string ExtendedText(ExtendedBits x) {
    const bool negative = x.signExponent & kSignBit;
    const int32_t biased = x.signExponent & kExponentMask;
    const std::string sign = negative ? "-" : "";
    // The C library writes a value the x87 would not take (an exponent without its integer
    // bit) as it writes a NaN.
    if (biased == kExponentMask || (biased != 0 && !(x.significand >> 63)))
        return sign + (x.significand == uint64_t{1} << 63 ? "inf" : "nan");
    if (x.significand == 0) return sign + "0";
    int64_t exponent;
    const std::string digits =
        RoundedDigits(x.significand, (biased == 0 ? 1 : biased) - kIntegerScale, exponent);
    const size_t last = digits.find_last_not_of('0');
    std::string text = sign;
    if (exponent < -4 || exponent >= kDigits) {
        text += digits[0];
        if (last > 0) text += "." + digits.substr(1, last);
        char e[24];
        std::snprintf(e, sizeof e, "e%c%02lld", exponent < 0 ? '-' : '+',
                      static_cast<long long>(exponent < 0 ? -exponent : exponent));
        return text + e;
    }
    if (exponent < 0)
        return text + "0." + std::string(-exponent - 1, '0') + digits.substr(0, last + 1);
    const size_t whole = static_cast<size_t>(exponent) + 1;
    text += digits.substr(0, whole);
    if (last >= whole) text += "." + digits.substr(whole, last + 1 - whole);
    return text;
}
