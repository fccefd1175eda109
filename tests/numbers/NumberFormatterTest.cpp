// Digit-text arithmetic and short notation: edge cases by table, then every operation checked
// against GMP on random operands of 1 to 70 digits; results written in place; texts that are not
// digits.
#include "numbers/NumberFormatter.h"

#include "support/HeapCount.h"

#include <gmp.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace parkhaven {
namespace {

// Checks arithmetic on decimal texts and their short notation in two ways. Tables pin down the
// edge cases, such as empty operands, leading zeros, long carries and the last magnitude that has
// a name. The fixture then draws random operands, loads them into GMP integers and compares GMP's
// answer, turned back into text, with the formatter's. Its GMP variables and random engine are
// built anew for each test, so no random test depends on the ones before it.
const NumberFormatter& Formatter() {
    return NumberFormatter::Instance();
}

struct BinaryCase {
    std::string a;
    std::string b;
    std::string expected;
};

// An empty operand adds nothing, and two empty ones give an empty text, not "0". In 007 + 5 the
// last column makes 12: the 2 is written, the 1 goes into the next column, and the first 0 stays,
// which gives 012.
TEST(NumberFormatterSum, Table) {
    const std::vector<BinaryCase> cases = {
        {"999", "1", "1000"},
        {"1", "999", "1000"},
        {"5000", "750", "5750"},
        {"", "42", "42"},
        {"42", "", "42"},
        {"", "", ""},
        {"0", "0", "0"},
        {"5", "5", "10"},
        {"007", "5", "012"}, // the longer operand's leading zeros stay
        {"99999999999999999999", "1", "100000000000000000000"},
        {"4545454545454545", "5454545454545455", "10000000000000000"}, // one carry through 16 digits
    };
    for (const auto& [a, b, expected] : cases) {
        EXPECT_EQ(Formatter().findSum(a, b), expected) << a << " + " << b;
    }
}

// The result is the distance between the two numbers, so the operands' order doesn't matter and no
// minus sign appears. Unlike a sum, it drops leading zeros: 1000 - 999 leaves the columns 0001 and
// reads "1". Two empty texts give "0" here.
TEST(NumberFormatterDiff, Table) {
    const std::vector<BinaryCase> cases = {
        {"5000", "750", "4250"},
        {"750", "5000", "4250"},
        {"1000", "999", "1"},
        {"100", "99", "1"},
        {"55", "55", "0"},
        {"0", "0", "0"},
        {"", "", "0"},
        {"", "5", "5"},
        {"1", "10000000000000000000000", "9999999999999999999999"},
        {"10000000000000000", "9999999999999999", "1"}, // one borrow through 16 digits
    };
    for (const auto& [a, b, expected] : cases) {
        EXPECT_EQ(Formatter().findDiff(a, b), expected) << a << " - " << b;
    }
}

// An empty factor counts as zero, and leading zeros are dropped. 99999999 and 100000000 lie on
// either side of the eight-digit limb: the first is the largest number that fits in one, the
// second the smallest that needs two.
TEST(NumberFormatterMultiply, Table) {
    const std::vector<BinaryCase> cases = {
        {"300", "7", "2100"},
        {"0", "123", "0"},
        {"123", "0", "0"},
        {"", "5", "0"},
        {"5", "", "0"},
        {"007", "3", "21"},
        {"000", "0000", "0"},
        {"99999999", "99999999", "9999999800000001"},
        {"100000000", "100000000", "10000000000000000"},
        {"123456789", "987654321", "121932631112635269"},
    };
    for (const auto& [a, b, expected] : cases) {
        EXPECT_EQ(Formatter().findmultiply(a, b), expected) << a << " * " << b;
    }
}

TEST(NumberFormatterDivision, Table) {
    struct Case {
        std::string number;
        std::int32_t divisor;
        std::string expected;
    };
    // The quotient is cut, not rounded: 12345 / 25 is 493.8 and gives 493. The divisor 2147483647
    // is the largest a signed 32-bit integer can hold.
    const std::vector<Case> cases = {
        {"1001", 4, "250"},
        {"12345", 25, "493"},
        {"3", 4, "0"},
        {"12", 100, "0"},
        {"0", 7, "0"},
        {"007", 3, "2"},
        {"123456789", 1, "123456789"},
        {"2147483647", 2147483647, "1"},
        {"2147483646", 2147483647, "0"},
        {"100000000000000000000", 2147483647, "46566128752"},
        // Outside what the game passes: still "0", never a crash.
        {"", 5, "0"},
        {"5", 0, "0"},
        {"5", -3, "0"},
    };
    for (const auto& [number, divisor, expected] : cases) {
        EXPECT_EQ(Formatter().findDivision(number, divisor), expected) << number << " / " << divisor;
    }
}

TEST(NumberFormatterIsSmaller, Table) {
    struct Case {
        std::string a;
        std::string b;
        bool expected;
    };
    // Plain string order would put "100" before "99". Here the shorter text is the smaller, and
    // digits decide between equal lengths, so an empty text is below "0". The order is strict:
    // equal numbers give false.
    const std::vector<Case> cases = {
        {"99", "100", true},  {"100", "99", false}, {"100", "100", false}, {"120", "119", false},
        {"119", "120", true}, {"0", "1", true},     {"", "0", true},       {"", "", false},
    };
    for (const auto& [a, b, expected] : cases) {
        EXPECT_EQ(Formatter().isSmaller(a, b), expected) << a << " < " << b;
    }
}

// "1" followed by `exponent` zeros.
std::string PowerOfTen(std::size_t exponent) {
    std::string digits(exponent + 1, '0');
    digits[0] = '1';
    return digits;
}

TEST(NumberFormatterShortNotation, Table) {
    struct Case {
        std::string value;
        bool full;
        std::string expected;
    };
    // The digit count divided by 3 picks the name. 12345 has 5 digits, 5 / 3 = 1, so it is shown
    // in thousands; 123456 has 6, 6 / 3 = 2, so it already reads 0.12 million. Up to four digits
    // stay whole, followed by a space and no name. 65 nines give 21, the last name; 10^65 has 66
    // digits, gives 22, and yields an empty text.
    const std::vector<Case> cases = {
        {"1234", false, "1234 "},
        {"1234", true, "1234 "},
        {"0", false, "0 "},
        {"12345", false, "12.34 T(s)"},
        {"12345", true, "12.34 Thousand(s)"},
        {"12349", true, "12.34 Thousand(s)"},
        {"123456", false, "0.12 M(s)"},
        {"1234567", false, "1.23 M(s)"},
        {"1000000000", true, "1.00 Billion(s)"},
        {"1234000000000", false, "1.23 T(s)"},
        {PowerOfTen(61), false, "10.00 Nov(s)"},
        {PowerOfTen(62), false, "0.10 Vig(s)"},
        {std::string(65, '9'), true, "99.99 Vigintillion(s)"},
        {PowerOfTen(65), false, ""},
        {PowerOfTen(65), true, ""},
    };
    for (const auto& [value, full, expected] : cases) {
        EXPECT_EQ(Formatter().shortNotation(value, full), expected) << value << (full ? " full" : " short");
    }
}

// The names as the player reads them, magnitude 10^3 first.
const NumberFormatter::NameTable kShortNames = {
    "T(s)",    "M(s)",     "B(s)",    "T(s)",    "Quad(s)",  "Quin(s)",   "Sex(s)",
    "Sep(s)",  "Oc(s)",    "Non(s)",  "Dec(s)",  "Undec(s)", "Duodec(s)", "Tre(s)",
    "Quat(s)", "Quind(s)", "Sexd(s)", "Sept(s)", "Oct(s)",   "Nov(s)",    "Vig(s)"};
// Entry i names 10^(3(i + 1)), so the 21 entries end at 10^63. Both tables must keep the same
// order, since one index reads either. The short T(s) stands for 10^3 and for 10^12 alike; only
// the full names tell them apart.
const NumberFormatter::NameTable kFullNames = {
    "Thousand(s)",      "Million(s)",      "Billion(s)",         "Trillion(s)",      "Quadrillion(s)",
    "Quintillion(s)",   "Sextillion(s)",   "Septillion(s)",      "Octillion(s)",     "Nonillion(s)",
    "Decillion(s)",     "Undecillion(s)",  "Duodecillion(s)",    "Tredecillion(s)",  "Quattuordecillion(s)",
    "Quindecillion(s)", "Sexdecillion(s)", "Septemdecillion(s)", "Octodecillion(s)", "Novemdecillion(s)",
    "Vigintillion(s)"};

TEST(NumberFormatterNames, MatchTheMagnitudes) {
    EXPECT_EQ(Formatter().shortNames, kShortNames);
    EXPECT_EQ(Formatter().fullNames, kFullNames);
}

// Random canonical operands, with GMP computing the expected results.
class NumberFormatterVsGmp : public ::testing::Test {
protected:
    static constexpr int kCases = 3000;
    static constexpr std::size_t kMaxDigits = 70;

    NumberFormatterVsGmp() { mpz_inits(a, b, r, nullptr); }
    ~NumberFormatterVsGmp() override { mpz_clears(a, b, r, nullptr); }

    // A canonical number of `length` digits ("0" now and then for length 1). A third of them have
    // only nines and zeros, for long runs of carries and borrows.
    std::string RandomNumber(std::size_t length) {
        const bool ninesAndZeros = std::uniform_int_distribution<int>(0, 2)(random) == 0;
        std::uniform_int_distribution<int> digit(0, 9);
        std::string digits(length, '0');
        for (char& c : digits) {
            c = ninesAndZeros ? (digit(random) < 5 ? '0' : '9') : static_cast<char>('0' + digit(random));
        }
        // A leading zero would break the comparison with GMP, whose texts have none, while findSum
        // keeps those of the longer operand. A 9 fits both kinds of number drawn above.
        if (length > 1 && digits[0] == '0') {
            digits[0] = '9';
        }
        return digits;
    }
    std::string RandomNumber() {
        return RandomNumber(std::uniform_int_distribution<std::size_t>(1, kMaxDigits)(random));
    }
    // Divisors of every size from 1 to 2^31 - 1: a random bit length, then a value of that length.
    std::int32_t RandomDivisor() {
        const int bits = std::uniform_int_distribution<int>(1, 31)(random);
        // Worked out in 64 bits because 2^31 doesn't fit a signed 32-bit integer. With bits = 3,
        // top is 7 and the draw runs from 3 to 7. With bits = 1, top / 2 is 0 and max lifts it to
        // 1, so the divisor is never zero.
        const auto top = static_cast<std::int32_t>((std::int64_t{1} << bits) - 1);
        return std::uniform_int_distribution<std::int32_t>(std::max(1, top / 2), top)(random);
    }

    // Loads a and b from the texts.
    void Load(const std::string& textA, const std::string& textB) {
        mpz_set_str(a, textA.c_str(), 10);
        mpz_set_str(b, textB.c_str(), 10);
    }
    static std::string Text(const mpz_t value) {
        // mpz_sizeinbase counts digits only; the extra place is for the closing null. There is
        // none for a minus sign, so a difference must pass through mpz_abs first. In base 10 the
        // count can be one too high, hence the cut at the first null below.
        std::string text(mpz_sizeinbase(value, 10) + 1, '\0');
        mpz_get_str(text.data(), 10, value);
        text.resize(text.find('\0'));
        return text;
    }

    // The fixed seed repeats the same operands on each run, so a failure can be reproduced.
    std::mt19937_64 random{20240611};
    mpz_t a, b, r;
};

TEST_F(NumberFormatterVsGmp, Sum) {
    for (int i = 0; i < kCases; ++i) {
        const std::string x = RandomNumber(), y = RandomNumber();
        Load(x, y);
        mpz_add(r, a, b);
        ASSERT_EQ(Formatter().findSum(x, y), Text(r)) << x << " + " << y;
    }
}

TEST_F(NumberFormatterVsGmp, Diff) {
    for (int i = 0; i < kCases; ++i) {
        const std::string x = RandomNumber(), y = RandomNumber();
        Load(x, y);
        mpz_sub(r, a, b);
        mpz_abs(r, r);
        ASSERT_EQ(Formatter().findDiff(x, y), Text(r)) << x << " - " << y;
    }
}

TEST_F(NumberFormatterVsGmp, Multiply) {
    for (int i = 0; i < kCases; ++i) {
        const std::string x = RandomNumber(), y = RandomNumber();
        Load(x, y);
        mpz_mul(r, a, b);
        ASSERT_EQ(Formatter().findmultiply(x, y), Text(r)) << x << " * " << y;
    }
}

TEST_F(NumberFormatterVsGmp, Division) {
    for (int i = 0; i < kCases; ++i) {
        const std::string x = RandomNumber();
        const std::int32_t divisor = RandomDivisor();
        Load(x, "0");
        mpz_tdiv_q_ui(r, a, static_cast<unsigned long>(divisor));
        ASSERT_EQ(Formatter().findDivision(x, divisor), Text(r)) << x << " / " << divisor;
    }
}

TEST_F(NumberFormatterVsGmp, IsSmaller) {
    for (int i = 0; i < kCases; ++i) {
        // Equal lengths half of the time, so that the digits decide.
        const std::string x = RandomNumber();
        const std::string y = i % 2 == 0 ? RandomNumber(x.size()) : RandomNumber();
        Load(x, y);
        ASSERT_EQ(Formatter().isSmaller(x, y), mpz_cmp(a, b) < 0) << x << " < " << y;
        ASSERT_FALSE(Formatter().isSmaller(x, x)) << x;
    }
}

// The mantissa is the number over its magnitude 10^(3k), truncated to two decimals: computed here
// as the whole part of number / 10^(3k - 2).
TEST_F(NumberFormatterVsGmp, ShortNotation) {
    for (std::size_t length = 1; length <= kMaxDigits; ++length) {
        for (int i = 0; i < 20; ++i) {
            const std::string x = RandomNumber(length);
            Load(x, "0");
            const std::string digits = Text(a);
            const std::size_t magnitude = digits.size() / 3; // k
            // Both stay empty from 66 digits on, where the magnitude passes 21 and no name is
            // left.
            std::string expectedShort, expectedFull;
            if (digits.size() < 5) {
                expectedShort = expectedFull = digits + " ";
            } else if (magnitude <= kShortNames.size()) {
                // For 123456, k is 2, the divisor 10^4 and the quotient 12, written 0.12. A number
                // has at most 3k + 2 digits, so the quotient stays below 10^4 and fits an unsigned
                // long.
                mpz_ui_pow_ui(b, 10, 3 * magnitude - 2);
                mpz_tdiv_q(r, a, b);
                const unsigned long hundredths = mpz_get_ui(r);
                const std::string decimals = {static_cast<char>('0' + hundredths / 10 % 10),
                                              static_cast<char>('0' + hundredths % 10)};
                const std::string mantissa = std::to_string(hundredths / 100) + "." + decimals + " ";
                expectedShort = mantissa + std::string(kShortNames[magnitude - 1]);
                expectedFull = mantissa + std::string(kFullNames[magnitude - 1]);
            }
            ASSERT_EQ(Formatter().shortNotation(x, false), expectedShort) << x;
            ASSERT_EQ(Formatter().shortNotation(x, true), expectedFull) << x;
        }
    }
}

// The quotient goes through a reciprocal of the divisor: divisors at the edges of its bit lengths
// (powers of two, one off them, the largest), 1, and numbers of every length up to 70 digits.
TEST_F(NumberFormatterVsGmp, DivisionByEdgeDivisors) {
    std::vector<std::int32_t> divisors = {1, 3, 7, 10, 100'000'000, 1'000'000'000, 2147483647};
    for (int bits = 1; bits <= 30; ++bits) {
        const std::int32_t power = std::int32_t{1} << bits;
        divisors.insert(divisors.end(), {power - 1, power, power + 1});
    }
    for (const std::int32_t divisor : divisors) {
        for (std::size_t length = 1; length <= kMaxDigits; ++length) {
            const std::string x = RandomNumber(length);
            Load(x, "0");
            mpz_tdiv_q_ui(r, a, static_cast<unsigned long>(divisor));
            ASSERT_EQ(Formatter().findDivision(x, divisor), Text(r)) << x << " / " << divisor;
        }
    }
}

// Beyond everyday sizes: past the scratch kept on the stack (256 digits in all), and factors of
// 16000 nines, whose product's cells (eight-digit limbs) would overflow 64 bits if they kept all
// their carries to the end.
TEST_F(NumberFormatterVsGmp, LongOperands) {
    // 16000 nines make 2000 limbs of 99999999. The fullest cell adds 2000 products of almost 10^16
    // each, about 2 * 10^19, while 2^64 is about 1.84 * 10^19. The equal pair also gives a long
    // difference of exactly "0".
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {RandomNumber(300), RandomNumber(290)},
        {RandomNumber(9000), RandomNumber(8500)},
        {std::string(16000, '9'), std::string(16000, '9')},
    };
    for (const auto& [x, y] : pairs) {
        Load(x, y);
        mpz_mul(r, a, b);
        EXPECT_EQ(Formatter().findmultiply(x, y), Text(r)) << x.size() << " * " << y.size() << " digits";
        mpz_add(r, a, b);
        EXPECT_EQ(Formatter().findSum(x, y), Text(r));
        mpz_sub(r, a, b);
        mpz_abs(r, r);
        EXPECT_EQ(Formatter().findDiff(x, y), Text(r));
        mpz_tdiv_q_ui(r, a, 2147483647);
        EXPECT_EQ(Formatter().findDivision(x, 2147483647), Text(r));
    }
}

// Results on either side of what a NumberText holds in place (kInlineSize characters): sums of
// 143 to 145 digits, products whose factors' digits add up to 143 to 153, quotients of 143 to 153
// digits.
TEST_F(NumberFormatterVsGmp, ResultsAtTheEdgeOfThePlace) {
    constexpr std::size_t place = NumberText::kInlineSize;
    for (std::size_t length = place - 1; length <= place + 9; ++length) {
        const std::string x = RandomNumber(length);
        const std::string y = RandomNumber(length - 70);
        Load(x, y);
        mpz_add(r, a, b);
        ASSERT_EQ(Formatter().findSum(x, y), Text(r)) << length;
        mpz_sub(r, a, b);
        ASSERT_EQ(Formatter().findDiff(y, x), Text(r)) << length;
        const std::string half = x.substr(0, length / 2);
        const std::string rest = x.substr(length / 2);
        const std::string other = rest[0] == '0' ? "1" + rest.substr(1) : rest;
        Load(half, other);
        mpz_mul(r, a, b);
        ASSERT_EQ(Formatter().findmultiply(half, other), Text(r)) << length;
        ASSERT_EQ(Formatter().findmultiply(x, "7"), Formatter().findSum(Formatter().findmultiply(x, "6"), x))
            << length;
        Load(x, "0");
        mpz_tdiv_q_ui(r, a, 3);
        ASSERT_EQ(Formatter().findDivision(x, 3), Text(r)) << length;
    }
}

// Every result of an everyday size is written in place: the largest number the short notation
// names (65 digits) plus, minus, times or over another, and chains of products as prices are made.
TEST(NumberFormatterResults, EverydaySizesNeedNoHeap) {
    const std::string big(65, '9');
    const std::string other = "12345678901234567890123456789012345678901234567890123456789012345";
    const std::size_t before = test::HeapAllocations();
    const auto sum = Formatter().findSum(big, other);
    const auto difference = Formatter().findDiff(big, other);
    const auto product = Formatter().findmultiply(big, other);
    const auto quotient = Formatter().findDivision(big, 7);
    const auto price = Formatter().findmultiply(Formatter().findmultiply(other, "250"), "30");
    const std::size_t allocations = test::HeapAllocations() - before;

    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(sum, "112345678901234567890123456789012345678901234567890123456789012344");
    EXPECT_EQ(difference, "87654321098765432109876543210987654321098765432109876543210987654");
    EXPECT_EQ(product, "12345678901234567890123456789012345678901234567890123456789012344"
                       "87654321098765432109876543210987654321098765432109876543210987655");
    EXPECT_EQ(quotient, "14285714285714285714285714285714285714285714285714285714285714285");
    EXPECT_EQ(price, "92592591759259259175925925917592592591759259259175925925917592587500");
}

// Texts that are not digits are outside what the game passes: any result, but no crash and no
// undefined behaviour (the asan preset runs this under the sanitizers), whatever the bytes.
TEST(NumberFormatterJunk, AnyBytesAreSafe) {
    std::mt19937_64 random(77);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<std::size_t> length(0, 40);
    const auto junk = [&] {
        std::string text(length(random), '\0');
        for (char& c : text) {
            c = static_cast<char>(byte(random));
        }
        return text;
    };
    for (int i = 0; i < 2000; ++i) {
        const std::string x = junk();
        const std::string y = junk();
        const std::int32_t divisor = std::uniform_int_distribution<std::int32_t>(1, 2147483647)(random);
        EXPECT_LE(Formatter().findSum(x, y).size(), std::max(x.size(), y.size()) + 1);
        EXPECT_LE(Formatter().findDiff(x, y).size(), std::max<std::size_t>({x.size(), y.size(), 1}));
        // Products and quotients are written in limbs of eight characters.
        const auto limbs = [](const std::string& text) { return (text.size() + 7) / 8 * 8; };
        EXPECT_LE(Formatter().findmultiply(x, y).size(), std::max<std::size_t>(limbs(x) + limbs(y), 1));
        EXPECT_LE(Formatter().findDivision(x, divisor).size(), std::max<std::size_t>(limbs(x), 1));
        Formatter().isSmaller(x, y);
        EXPECT_LE(Formatter().shortNotation(x, true).size(), 40u);
    }
}

} // namespace
} // namespace parkhaven
