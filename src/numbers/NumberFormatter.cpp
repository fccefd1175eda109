// Arithmetic on decimal digit texts and the short notation of coin amounts.
//
// Sums and differences walk the digits from the back, as on paper, but eight digits per step where
// both operands have them. Products and quotients work on limbs of eight digits (values below 10^8),
// which is far fewer steps than digit by digit and gives the very same texts.
#include "numbers/NumberFormatter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace parkhaven {
namespace {

constexpr int DigitOf(char c) {
    return c - '0';
}
constexpr char CharOf(int digit) {
    return static_cast<char>('0' + digit);
}

// Sums and differences take blocks of eight digit characters into a 64-bit word, one digit value per
// byte with the last digit in the lowest byte, so that the word's own carries and borrows run from
// digit to digit.
constexpr std::size_t kBlockDigits = 8;
constexpr std::uint64_t kEveryByte = 0x0101'0101'0101'0101;
constexpr std::uint64_t kZeroChars = kEveryByte * '0';

std::uint64_t LoadBlock(const char* digits) {
    std::uint64_t word;
    std::memcpy(&word, digits, kBlockDigits);
    if constexpr (std::endian::native == std::endian::little) {
        word = __builtin_bswap64(word);
    }
    return word - kZeroChars;
}

void StoreBlock(std::uint64_t values, char* out) {
    std::uint64_t word = values + kZeroChars;
    if constexpr (std::endian::native == std::endian::little) {
        word = __builtin_bswap64(word);
    }
    std::memcpy(out, &word, kBlockDigits);
}

// Adds two blocks and a carry (0 or 1); returns the carry out of the block's first digit.
int AddBlock(const char* a, const char* b, int carry, char* out) {
    // With 246 added to every byte, a byte overflows into the next one exactly when its digit sum
    // reaches 10, and keeps sum - 10. The others keep sum + 246, which has the top bit set.
    const std::uint64_t raw =
        LoadBlock(a) + LoadBlock(b) + kEveryByte * 246 + static_cast<std::uint64_t>(carry);
    const std::uint64_t kept = (raw >> 7) & kEveryByte; // 1 in each byte that did not carry
    StoreBlock(raw - kept * 246, out);
    return (kept >> 56) == 0 ? 1 : 0;
}

// Subtracts block b and a borrow (0 or 1) from block a; returns the borrow out of the first digit.
int SubtractBlock(const char* a, const char* b, int borrow, char* out) {
    // A byte that goes below zero borrows from the next one and keeps difference + 256, which has
    // the top bit set; taking 246 off leaves difference + 10.
    const std::uint64_t raw = LoadBlock(a) - LoadBlock(b) - static_cast<std::uint64_t>(borrow);
    const std::uint64_t borrowed = (raw >> 7) & kEveryByte; // 1 in each byte that borrowed
    StoreBlock(raw - borrowed * 246, out);
    return static_cast<int>(borrowed >> 56);
}

// Products and quotients split the digits into limbs of eight from the back (the first limb may be
// shorter), least significant limb first.
constexpr std::size_t kLimbDigits = 8;
constexpr std::uint64_t kLimbBase = 100'000'000;
constexpr std::array<std::uint64_t, kLimbDigits + 1> kPowersOfTen = {
    1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000, 100'000'000};

// A cell of the product takes one limb product (below 10^16) per row. This many rows fit in 64
// bits on top of a carried-over cell and its incoming carry before the carries must be passed on.
constexpr std::size_t kRowsPerCarry = 1000;
static_assert(kRowsPerCarry + 2 <=
              std::numeric_limits<std::uint64_t>::max() / ((kLimbBase - 1) * (kLimbBase - 1)));

// Scratch limbs up to this many live on the stack.
constexpr std::size_t kStackLimbs = 64;

constexpr std::size_t LimbCount(std::size_t digits) {
    return (digits + kLimbDigits - 1) / kLimbDigits;
}

// The value of `count` (at most 8) digits, one by one. Unsigned, so stray non-digits wrap instead
// of overflowing.
std::uint64_t ParseDigits(const char* digits, std::size_t count) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        value = value * 10 + static_cast<unsigned char>(DigitOf(digits[i]));
    }
    return value;
}

// The value of eight digits, combining neighbours in the word instead of going digit by digit:
// pairs of digits into values 0..99 in 16-bit lanes, pairs of those into 0..9999 in 32-bit lanes,
// then the two halves.
std::uint64_t ParseLimb(const char* digits) {
    const std::uint64_t values = LoadBlock(digits);
    const std::uint64_t pairs = (values + (values >> 8) * 10) & 0x00FF'00FF'00FF'00FF;
    const std::uint64_t quads = (pairs + (pairs >> 16) * 100) & 0x0000'FFFF'0000'FFFF;
    return (quads & 0xFFFF'FFFF) + (quads >> 32) * 10'000;
}

// Splits a non-empty digit text into limbs, least significant first: LimbCount(size) of them.
void ToLimbs(std::string_view digits, std::uint64_t* limbs) {
    std::size_t end = digits.size();
    for (; end > kLimbDigits; end -= kLimbDigits) {
        *limbs++ = ParseLimb(digits.data() + end - kLimbDigits);
    }
    *limbs = ParseDigits(digits.data(), end);
}

// The eight digit values of a limb (below 10^8), the last one in the lowest byte: ParseLimb in
// reverse, halves into 32-bit lanes, then pairs of digits into 16-bit lanes, then digits into bytes.
// A lane is divided by multiplying and shifting: x / 100 is (x * 5243) >> 19 for x below 10^4, and
// y / 10 is (y * 103) >> 10 for y below 100.
std::uint64_t SplitLimb(std::uint64_t limb) {
    const std::uint64_t quads = (limb / 10'000) << 32 | limb % 10'000;
    const std::uint64_t hundreds = ((quads * 5243) >> 19) & 0x0000'007F'0000'007F;
    const std::uint64_t pairs = hundreds << 16 | (quads - hundreds * 100);
    const std::uint64_t tens = ((pairs * 103) >> 10) & 0x000F'000F'000F'000F;
    return tens << 8 | (pairs - tens * 10);
}

// Writes a limb (below 10^8) as exactly eight digits, leading zeros included.
void WriteLimb(std::uint64_t limb, char* out) {
    StoreBlock(SplitLimb(limb), out);
}

// Writes the last `count` (1 to 8) of the eight digits of a limb.
void WriteLimbTail(std::uint64_t limb, std::size_t count, char* out) {
    const std::uint64_t digits = SplitLimb(limb);
    for (std::size_t k = 0; k < count; ++k) {
        out[count - 1 - k] = CharOf(static_cast<int>((digits >> (8 * k)) & 0xFF));
    }
}

// Digits of a limb without leading zeros (1 for 0).
std::size_t DigitCount(std::uint64_t limb) {
    std::size_t count = 1;
    while (count < kLimbDigits && limb >= kPowersOfTen[count]) {
        ++count;
    }
    return count;
}

// Brings every cell below kLimbBase, passing the excess on to the next one.
void PassCarries(std::uint64_t* cells, std::size_t count) {
    std::uint64_t carry = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint64_t value = cells[k] + carry;
        cells[k] = value % kLimbBase;
        carry = value / kLimbBase;
    }
}

// The canonical text of `count` (at least 1) carried-over limbs, least significant first.
std::string LimbsToText(const std::uint64_t* limbs, std::size_t count) {
    // The highest non-zero limb leads; when all are zero, limb 0 prints as "0".
    std::size_t top = count - 1;
    while (top > 0 && limbs[top] == 0) {
        --top;
    }
    const std::size_t topDigits = DigitCount(limbs[top]);
    std::string text(topDigits + top * kLimbDigits, '0');
    char* out = text.data();
    WriteLimbTail(limbs[top], topDigits, out);
    out += topDigits;
    for (std::size_t k = top; k-- > 0; out += kLimbDigits) {
        WriteLimb(limbs[k], out);
    }
    return text;
}

// Returns use(limbs) for `count` limbs of scratch, on the stack for every everyday size.
template <typename Use>
std::string WithScratchLimbs(std::size_t count, Use use) {
    if (count <= kStackLimbs) {
        std::array<std::uint64_t, kStackLimbs> limbs;
        return use(limbs.data());
    }
    std::vector<std::uint64_t> limbs(count);
    return use(limbs.data());
}

// Drops leading zeros but keeps one digit: "000" and "" become "0".
void DropLeadingZeros(std::string& digits) {
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        digits.assign(1, '0');
    } else {
        digits.erase(0, first);
    }
}

} // namespace

NumberFormatter& NumberFormatter::Instance() {
    static NumberFormatter instance;
    return instance;
}

NumberFormatter::NumberFormatter()
    : shortNames{"T(s)",    "M(s)",     "B(s)",    "T(s)",    "Quad(s)",  "Quin(s)",   "Sex(s)",
                 "Sep(s)",  "Oc(s)",    "Non(s)",  "Dec(s)",  "Undec(s)", "Duodec(s)", "Tre(s)",
                 "Quat(s)", "Quind(s)", "Sexd(s)", "Sept(s)", "Oct(s)",   "Nov(s)",    "Vig(s)"},
      fullNames{"Thousand(s)",     "Million(s)",         "Billion(s)",           "Trillion(s)",
                "Quadrillion(s)",  "Quintillion(s)",     "Sextillion(s)",        "Septillion(s)",
                "Octillion(s)",    "Nonillion(s)",       "Decillion(s)",         "Undecillion(s)",
                "Duodecillion(s)", "Tredecillion(s)",    "Quattuordecillion(s)", "Quindecillion(s)",
                "Sexdecillion(s)", "Septemdecillion(s)", "Octodecillion(s)",     "Novemdecillion(s)",
                "Vigintillion(s)"} {
}

std::string NumberFormatter::findSum(std::string_view str1, std::string_view str2) const {
    const bool firstIsShorter = str1.size() <= str2.size();
    const std::string_view shorter = firstIsShorter ? str1 : str2;
    const std::string_view longer = firstIsShorter ? str2 : str1;

    // Digit i of the sum sits under digit i of the longer operand; a final carry goes in front.
    std::string sum;
    sum.reserve(longer.size() + 1);
    sum.resize(longer.size());
    char* out = sum.data();
    std::size_t i = longer.size();
    std::size_t j = shorter.size();
    int carry = 0;
    for (; j >= kBlockDigits; j -= kBlockDigits) {
        i -= kBlockDigits;
        carry = AddBlock(longer.data() + i, shorter.data() + j - kBlockDigits, carry, out + i);
    }
    while (j-- > 0) {
        --i;
        const int digits = carry + DigitOf(shorter[j]) + DigitOf(longer[i]);
        carry = digits >= 10 ? 1 : 0;
        out[i] = CharOf(digits - 10 * carry);
    }
    while (i > 0 && carry != 0) {
        --i;
        const int digits = carry + DigitOf(longer[i]);
        carry = digits >= 10 ? 1 : 0;
        out[i] = CharOf(digits - 10 * carry);
    }
    // Without a carry, the remaining leading digits of the longer operand come over unchanged.
    std::copy_n(longer.data(), i, out);
    if (carry != 0) {
        sum.insert(sum.begin(), '1');
    }
    return sum;
}

std::string NumberFormatter::findDiff(std::string_view str1, std::string_view str2) const {
    const bool firstIsSmaller = isSmaller(str1, str2);
    const std::string_view larger = firstIsSmaller ? str2 : str1;
    const std::string_view smaller = firstIsSmaller ? str1 : str2;

    // isSmaller goes by length first, so the larger operand is never the shorter one. Digit i of the
    // difference sits under digit i of the larger operand.
    std::string difference(larger.size(), '0');
    char* out = difference.data();
    std::size_t i = larger.size();
    std::size_t j = smaller.size();
    int borrow = 0;
    for (; j >= kBlockDigits; j -= kBlockDigits) {
        i -= kBlockDigits;
        borrow = SubtractBlock(larger.data() + i, smaller.data() + j - kBlockDigits, borrow, out + i);
    }
    while (j-- > 0) {
        --i;
        const int digit = DigitOf(larger[i]) - borrow - DigitOf(smaller[j]);
        borrow = digit < 0 ? 1 : 0;
        out[i] = CharOf(digit + 10 * borrow);
    }
    // A borrow runs on through the zeros, turning them into nines, and stops at the first other digit.
    while (i > 0 && borrow != 0) {
        --i;
        if (larger[i] == '0') {
            out[i] = '9';
        } else {
            out[i] = CharOf(DigitOf(larger[i]) - 1);
            borrow = 0;
        }
    }
    std::copy_n(larger.data(), i, out);
    DropLeadingZeros(difference);
    return difference;
}

std::string NumberFormatter::findmultiply(std::string_view num1, std::string_view num2) const {
    if (num1.empty() || num2.empty()) {
        return "0";
    }
    const std::size_t count1 = LimbCount(num1.size());
    const std::size_t count2 = LimbCount(num2.size());
    const std::size_t productCount = count1 + count2;
    return WithScratchLimbs(2 * productCount, [&](std::uint64_t* factor1) {
        std::uint64_t* factor2 = factor1 + count1;
        std::uint64_t* product = factor2 + count2;
        ToLimbs(num1, factor1);
        ToLimbs(num2, factor2);
        std::fill_n(product, productCount, 0);

        // Schoolbook multiplication, one row per limb of the first factor; the carries wait until
        // the end, or until the cells could not take another kRowsPerCarry rows.
        for (std::size_t i = 0; i < count1; ++i) {
            const std::uint64_t limb = factor1[i];
            for (std::size_t j = 0; j < count2; ++j) {
                product[i + j] += limb * factor2[j];
            }
            if ((i + 1) % kRowsPerCarry == 0) {
                PassCarries(product, productCount);
            }
        }
        PassCarries(product, productCount);
        return LimbsToText(product, productCount);
    });
}

std::string NumberFormatter::findDivision(std::string_view number, std::int32_t divisor) const {
    if (number.empty() || divisor < 1) {
        return "0";
    }
    const auto wideDivisor = static_cast<std::uint64_t>(divisor);
    const std::size_t count = LimbCount(number.size());
    return WithScratchLimbs(count, [&](std::uint64_t* limbs) {
        ToLimbs(number, limbs);
        // Long division a limb at a time, from the most significant one, each limb replaced by its
        // quotient. remainder < divisor < 2^31, so running < 2^31 * 10^8 and its quotient < 10^8.
        std::uint64_t remainder = 0;
        for (std::size_t k = count; k-- > 0;) {
            const std::uint64_t running = remainder * kLimbBase + limbs[k];
            remainder = running % wideDivisor;
            // The % kLimbBase only matters for texts holding non-digits: it keeps the limb printable.
            limbs[k] = running / wideDivisor % kLimbBase;
        }
        return LimbsToText(limbs, count);
    });
}

bool NumberFormatter::isSmaller(std::string_view str1, std::string_view str2) const {
    if (str1.size() != str2.size()) {
        return str1.size() < str2.size();
    }
    return str1.compare(str2) < 0;
}

std::string NumberFormatter::shortNotation(std::string_view value, bool full) const {
    const std::size_t length = value.size();
    std::string text;
    if (length < 5) {
        text.reserve(length + 1);
        text.append(value);
        text.push_back(' ');
        return text;
    }
    // 5 digits are thousands, 6 to 8 millions, 9 to 11 billions, ...: a number of 3k digits reads as
    // a fraction of the next magnitude (123456 is 0.12 millions).
    const std::size_t nameIndex = length / 3 - 1;
    if (nameIndex >= kNameCount) {
        return text;
    }
    const std::string_view name = full ? fullNames[nameIndex] : shortNames[nameIndex];
    text.reserve(5 + 1 + name.size());
    switch (length % 3) {
    case 1: // 1.23
        text += value[0];
        text += '.';
        text.append(value.substr(1, 2));
        break;
    case 2: // 12.34
        text.append(value.substr(0, 2));
        text += '.';
        text.append(value.substr(2, 2));
        break;
    default: // 0.12
        text += "0.";
        text.append(value.substr(0, 2));
        break;
    }
    text += ' ';
    text.append(name);
    return text;
}

} // namespace parkhaven
