// Arithmetic on decimal digit texts and the short notation of coin amounts.
//
// Sums and differences walk the digits from the back, as on paper, but eight digits per step where
// both operands have them. Products and quotients work on limbs of eight digits (values below 10^8),
// read from the text and written back a word at a time, which is far fewer steps than digit by digit
// and gives the very same texts. Every result is written straight into the NumberText returned.
#include "numbers/NumberFormatter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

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
// shorter). A limb is below 10^8, so a product of two fits in 64 bits.
constexpr std::size_t kLimbDigits = 8;
constexpr std::uint64_t kLimbBase = 100'000'000;

// A cell of the product takes one limb product (below 10^16) per row. This many rows fit in 64
// bits on top of a carried-over cell and its incoming carry before the carries must be passed on.
constexpr std::size_t kRowsPerCarry = 1000;
static_assert(kRowsPerCarry + 2 <=
              std::numeric_limits<std::uint64_t>::max() / ((kLimbBase - 1) * (kLimbBase - 1)));

constexpr std::size_t LimbCount(std::size_t digits) {
    return (digits + kLimbDigits - 1) / kLimbDigits;
}

// Scratch of `count` values, not initialised, on the stack for every everyday size.
template <typename T>
class Scratch {
public:
    explicit Scratch(std::size_t count) {
        if (count > local.size()) {
            heap = std::make_unique_for_overwrite<T[]>(count);
            values = heap.get();
        }
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    T* data() { return values; }

private:
    std::array<T, 64> local;
    std::unique_ptr<T[]> heap;
    T* values = local.data();
};

// Limbs are read and written as eight characters in one 64-bit word in the text's own order: the
// first character in the lowest byte.
std::uint64_t LoadChars(const char* digits) {
    std::uint64_t word;
    std::memcpy(&word, digits, kBlockDigits);
    if constexpr (std::endian::native == std::endian::big) {
        word = __builtin_bswap64(word);
    }
    return word;
}

void StoreChars(std::uint64_t word, char* out) {
    if constexpr (std::endian::native == std::endian::big) {
        word = __builtin_bswap64(word);
    }
    std::memcpy(out, &word, kBlockDigits);
}

std::uint32_t LoadFour(const char* digits) {
    std::uint32_t word;
    std::memcpy(&word, digits, sizeof word);
    if constexpr (std::endian::native == std::endian::big) {
        word = __builtin_bswap32(word);
    }
    return word;
}

// The limb of eight digit values, the first one in the lowest byte (leading zero bytes allowed):
// neighbouring digits into values 0..99, pairs of those into 0..9999 in the two halves, then the two
// halves, each step one multiplication that weighs the lanes and adds them. Bytes that are not digit
// values give some value below 2^32.
std::uint32_t ParseValues(std::uint64_t values) {
    constexpr std::uint64_t kPairLanes = 0x0000'00FF'0000'00FF;
    const std::uint64_t pairs = (values * 10) + (values >> 8); // pair k in byte 2k
    const std::uint64_t quads = (pairs & kPairLanes) * (100 + (std::uint64_t{1'000'000} << 32)) +
                                ((pairs >> 16) & kPairLanes) * (1 + (std::uint64_t{10'000} << 32));
    return static_cast<std::uint32_t>(quads >> 32);
}

// The limb of the eight digits at `digits`.
std::uint32_t ParseLimb(const char* digits) {
    return ParseValues(LoadChars(digits) - kZeroChars);
}

// The limb of the first `count` (1 to 8) digits of a text of `size` digits, reading no character
// outside the text.
[[gnu::always_inline]] inline std::uint32_t ParseLeadingLimb(const char* digits, std::size_t count,
                                                             std::size_t size) {
    if (size >= kLimbDigits) {
        // The text's first eight characters, those after the limb shifted out and zeros in front.
        return ParseValues((LoadChars(digits) - kZeroChars) << (8 * (kLimbDigits - count)));
    }
    if (size >= 4) {
        // The first four and the last four characters at the top of the word, overlapping: where
        // they meet, both bring the same characters.
        const std::size_t front = 8 * (kLimbDigits - size);
        const std::uint64_t chars =
            std::uint64_t{LoadFour(digits)} << front | std::uint64_t{LoadFour(digits + size - 4)} << 32;
        return ParseValues(chars - (kZeroChars << front));
    }
    std::uint32_t limb = 0;
    for (std::size_t i = 0; i < size; ++i) {
        limb = limb * 10 + static_cast<unsigned char>(DigitOf(digits[i]));
    }
    return limb;
}

// Splits a non-empty digit text into limbs, least significant first: LimbCount(size) of them.
[[gnu::always_inline]] inline void ToLimbs(std::string_view digits, std::uint32_t* limbs) {
    std::size_t end = digits.size();
    for (; end > kLimbDigits; end -= kLimbDigits) {
        *limbs++ = ParseLimb(digits.data() + end - kLimbDigits);
    }
    *limbs = ParseLeadingLimb(digits.data(), end, digits.size());
}

// Writes a limb as exactly eight digits, leading zeros included, in one store: ParseValues in
// reverse, the first four digits and the last four into the word's halves, then in each half the
// first pair of digits and the last into 16-bit lanes, then digits into bytes. A lane is divided by
// multiplying and shifting: x / 100 is (x * 10486) >> 20 for x below 10^4, and y / 10 is
// (y * 103) >> 10 for y below 100. Limbs of 10^8 and more (from texts that are not digits) give
// characters that are not digits.
void WriteLimb(std::uint32_t limb, char* out) {
    const std::uint64_t quads = limb / 10'000 | std::uint64_t{limb % 10'000} << 32;
    const std::uint64_t hundreds = ((quads * 10486) >> 20) & 0x0000'007F'0000'007F;
    const std::uint64_t pairs = (quads - hundreds * 100) << 16 | hundreds;
    const std::uint64_t tens = ((pairs * 103) >> 10) & 0x000F'000F'000F'000F;
    StoreChars(((pairs - tens * 10) << 8 | tens) + kZeroChars, out);
}

// Keeps of `text`, whose `size` characters from `digits` on were written as whole blocks of eight,
// the part from the first digit other than '0'; when all are '0', the last one.
void KeepFromLeadingDigit(NumberText& text, const char* digits, std::size_t size) {
    for (std::size_t at = 0; at < size; at += kBlockDigits) {
        std::uint64_t word;
        std::memcpy(&word, digits + at, kBlockDigits);
        word ^= kZeroChars; // the first non-zero byte is the first other digit
        if (word != 0) {
            const int bits =
                std::endian::native == std::endian::little ? std::countr_zero(word) : std::countl_zero(word);
            const std::size_t first = at + static_cast<std::size_t>(bits / 8);
            text.Keep(first, size - first);
            return;
        }
    }
    text.Keep(size - 1, 1);
}

// Division by a divisor d from 2 to 2^31 - 1 through a multiplication: for every n below 2^63,
// n / d is the high half of n * m shifted right by l - 1, where l is the bit length of d - 1 and m
// is 2^(63 + l) / d rounded up (below 2^64). m * d exceeds 2^(63 + l) by less than d <= 2^l,
// which is the bound for an exact quotient of any n below 2^(63 + l) / 2^l.
class Reciprocal {
public:
    explicit Reciprocal(std::uint32_t divisor)
        : shift(std::bit_width(divisor - 1) - 1), multiplier(Multiplier(divisor, shift + 64)) {}

    std::uint64_t Quotient(std::uint64_t n) const {
        return static_cast<std::uint64_t>((static_cast<Wide>(n) * multiplier) >> 64) >> shift;
    }

private:
    __extension__ using Wide = unsigned __int128;

    // 2^bits / divisor rounded up, for 64 <= bits < 64 + the bit length of divisor.
    static std::uint64_t Multiplier(std::uint32_t divisor, int bits) {
        return static_cast<std::uint64_t>(((Wide{1} << bits) - 1) / divisor) + 1;
    }

    int shift;
    std::uint64_t multiplier;
};

void SetZero(NumberText& text) {
    *text.Reserve(1) = '0';
    text.Keep(0, 1);
}

// Drops leading zeros but keeps one digit: "000" and "" become "0".
void DropLeadingZeros(NumberText& digits) {
    const std::size_t first = digits.view().find_first_not_of('0');
    if (first == std::string_view::npos) {
        SetZero(digits);
    } else {
        digits.DropFront(first);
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

NumberText NumberFormatter::findSum(std::string_view str1, std::string_view str2) const {
    const bool firstIsShorter = str1.size() <= str2.size();
    const std::string_view shorter = firstIsShorter ? str1 : str2;
    const std::string_view longer = firstIsShorter ? str2 : str1;

    // Digit i of the longer operand sits over character i + 1 of the sum; a final carry goes in
    // front, at character 0.
    NumberText sum;
    char* const out = sum.Reserve(longer.size() + 1) + 1;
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
    out[-1] = '1';
    sum.Keep(carry != 0 ? 0 : 1, longer.size() + static_cast<std::size_t>(carry));
    return sum;
}

NumberText NumberFormatter::findDiff(std::string_view str1, std::string_view str2) const {
    const bool firstIsSmaller = isSmaller(str1, str2);
    const std::string_view larger = firstIsSmaller ? str2 : str1;
    const std::string_view smaller = firstIsSmaller ? str1 : str2;

    // isSmaller goes by length first, so the larger operand is never the shorter one. Digit i of the
    // difference sits under digit i of the larger operand.
    NumberText difference;
    char* const out = difference.Reserve(larger.size());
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
    difference.Keep(0, larger.size());
    DropLeadingZeros(difference);
    return difference;
}

NumberText NumberFormatter::findmultiply(std::string_view num1, std::string_view num2) const {
    NumberText product;
    if (num1.empty() || num2.empty()) {
        SetZero(product);
        return product;
    }
    const bool firstIsShorter = num1.size() <= num2.size();
    const std::string_view shorter = firstIsShorter ? num1 : num2;
    const std::string_view longer = firstIsShorter ? num2 : num1;
    const std::size_t shortCount = LimbCount(shorter.size());
    const std::size_t longCount = LimbCount(longer.size());
    const std::size_t cellCount = shortCount + longCount;
    // The product is below 10^(digits of both), so the cells above that many limbs (the last one,
    // now and then) hold 0 and are not written: cellCount - 1 or cellCount limbs.
    const std::size_t written = LimbCount(shorter.size() + longer.size());
    char* const out = product.Reserve(written * kLimbDigits);
    if (shortCount == 1) {
        // A number times one limb (an item's level, a small factor): one row, the long factor's limbs
        // taken from its last digits on, each product's limb written as soon as it is known.
        const std::uint64_t factor = ParseLeadingLimb(shorter.data(), shorter.size(), shorter.size());
        const char* in = longer.data() + longer.size();
        char* to = out + written * kLimbDigits;
        std::uint64_t carry = 0;
        for (std::size_t j = 1; j < longCount; ++j) {
            in -= kLimbDigits;
            to -= kLimbDigits;
            const std::uint64_t value = factor * ParseLimb(in) + carry;
            carry = value / kLimbBase;
            WriteLimb(static_cast<std::uint32_t>(value - carry * kLimbBase), to);
        }
        const std::size_t leadDigits = longer.size() - (longCount - 1) * kLimbDigits;
        const std::uint64_t value =
            factor * ParseLeadingLimb(longer.data(), leadDigits, longer.size()) + carry;
        carry = value / kLimbBase;
        WriteLimb(static_cast<std::uint32_t>(value - carry * kLimbBase), to - kLimbDigits);
        if (written > longCount) {
            WriteLimb(static_cast<std::uint32_t>(carry), out);
        }
        KeepFromLeadingDigit(product, out, written * kLimbDigits);
        return product;
    }
    Scratch<std::uint32_t> limbs(cellCount);
    std::uint32_t* const shortLimbs = limbs.data();
    std::uint32_t* const longLimbs = shortLimbs + shortCount;
    ToLimbs(shorter, shortLimbs);
    ToLimbs(longer, longLimbs);

    // Schoolbook multiplication, least significant limbs first: row i adds the short factor's limb i
    // times the long factor into the cells from i on, and is the first to reach its last cell. Rows
    // go two at a time, so that a cell is loaded and stored once for two products. The carries wait
    // until the end, or until the cells could not take more rows.
    Scratch<std::uint64_t> scratchCells(cellCount);
    std::uint64_t* const cells = scratchCells.data();
    const std::size_t last = longCount - 1; // at least 1: the long factor has as many limbs or more
    for (std::size_t j = 0; j <= last; ++j) {
        cells[j] = std::uint64_t{shortLimbs[0]} * longLimbs[j];
    }
    std::size_t rows = 1; // since the carries were last passed on
    std::size_t i = 1;
    for (; i + 1 < shortCount; i += 2) {
        const std::uint64_t a = shortLimbs[i];
        const std::uint64_t b = shortLimbs[i + 1];
        std::uint64_t* const row = cells + i;
        row[0] += a * longLimbs[0];
        for (std::size_t j = 1; j < last; ++j) {
            row[j] += a * longLimbs[j] + b * longLimbs[j - 1];
        }
        row[last] = a * longLimbs[last] + b * longLimbs[last - 1];
        row[last + 1] = b * longLimbs[last];
        rows += 2;
        if (rows + 2 > kRowsPerCarry) {
            // The highest cell reached so far has had one row: it takes the carry as it is.
            std::uint64_t carry = 0;
            for (std::size_t k = 0; k < i + 1 + last; ++k) {
                const std::uint64_t value = cells[k] + carry;
                carry = value / kLimbBase;
                cells[k] = value - carry * kLimbBase;
            }
            cells[i + 1 + last] += carry;
            rows = 1;
        }
    }
    if (i < shortCount) {
        const std::uint64_t a = shortLimbs[i];
        std::uint64_t* const row = cells + i;
        for (std::size_t j = 0; j < last; ++j) {
            row[j] += a * longLimbs[j];
        }
        row[last] = a * longLimbs[last];
    }
    cells[cellCount - 1] = 0;

    // The carries pass up from the first cell while each limb is written, cell k as the eight
    // digits k limbs from the end.
    std::uint64_t carry = 0;
    for (std::size_t k = 0; k < written; ++k) {
        const std::uint64_t value = cells[k] + carry;
        carry = value / kLimbBase;
        WriteLimb(static_cast<std::uint32_t>(value - carry * kLimbBase),
                  out + (written - 1 - k) * kLimbDigits);
    }
    KeepFromLeadingDigit(product, out, written * kLimbDigits);
    return product;
}

NumberText NumberFormatter::findDivision(std::string_view number, std::int32_t divisor) const {
    NumberText quotient;
    if (number.empty() || divisor < 1) {
        SetZero(quotient);
        return quotient;
    }
    const auto wideDivisor = static_cast<std::uint32_t>(divisor);
    const std::size_t count = LimbCount(number.size());
    const std::size_t leadDigits = number.size() - (count - 1) * kLimbDigits;
    char* const out = quotient.Reserve(count * kLimbDigits);

    // Long division a limb at a time, from the most significant one, each limb's quotient written
    // in its place. The first limb alone is below 2^32: one plain division.
    const std::uint32_t first = ParseLeadingLimb(number.data(), leadDigits, number.size());
    WriteLimb(first / wideDivisor, out);
    std::uint64_t remainder = first % wideDivisor;
    if (count > 1) {
        // remainder < divisor < 2^31 and a limb < 2^32 (< 10^8 for digits), so running < 2^58 and
        // the reciprocal's quotients are exact (below 10^8 for digits).
        const char* in = number.data() + leadDigits;
        if (wideDivisor == 1) {
            for (std::size_t k = 1; k < count; ++k, in += kLimbDigits) {
                WriteLimb(ParseLimb(in), out + k * kLimbDigits);
            }
        } else {
            const Reciprocal reciprocal(wideDivisor);
            for (std::size_t k = 1; k < count; ++k, in += kLimbDigits) {
                const std::uint64_t running = remainder * kLimbBase + ParseLimb(in);
                const std::uint64_t wideQuotient = reciprocal.Quotient(running);
                remainder = running - wideQuotient * wideDivisor;
                WriteLimb(static_cast<std::uint32_t>(wideQuotient), out + k * kLimbDigits);
            }
        }
    }
    KeepFromLeadingDigit(quotient, out, count * kLimbDigits);
    return quotient;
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
