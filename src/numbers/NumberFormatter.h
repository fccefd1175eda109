// Coin amounts of unbounded size: non-negative whole numbers held as texts of decimal digits, most
// significant first ("5000"). This class is the one place that computes with them and turns them
// into the short text shown on screen ("12.34 T(s)").
//
// Inputs are digit texts. Results of findSum, findDiff, findmultiply and findDivision are canonical
// (no leading zeros, zero is "0") whenever their inputs are; they come as a NumberText, which holds
// everyday sizes without a heap allocation and converts to a std::string. Nothing is validated;
// texts holding anything but digits give meaningless results, but never a crash or undefined
// behaviour.
#pragma once

#include "numbers/NumberText.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace parkhaven {

class NumberFormatter {
public:
    static constexpr std::size_t kNameCount = 21;
    using NameTable = std::array<std::string_view, kNameCount>;

    // The shared formatter, created on first use. Every instance behaves alike.
    static NumberFormatter& Instance();

    NumberFormatter();

    // Entry i names the magnitude 10^(3 * (i + 1)): shortNames[0] is "T(s)", fullNames[0] "Thousand(s)".
    const NameTable shortNames;
    const NameTable fullNames;

    // str1 + str2. An empty operand counts as zero (two empty operands give an empty text). Leading
    // zeros of the longer operand are kept ("007" + "5" is "012").
    NumberText findSum(std::string_view str1, std::string_view str2) const;
    // The larger operand minus the smaller, in either order; the larger is the one isSmaller says.
    NumberText findDiff(std::string_view str1, std::string_view str2) const;
    // num1 * num2, always canonical ("007" * "3" is "21"); an empty factor gives "0".
    NumberText findmultiply(std::string_view num1, std::string_view num2) const;
    // The whole part of number / divisor, always canonical. An empty number or a divisor below 1
    // gives "0".
    NumberText findDivision(std::string_view number, std::int32_t divisor) const;
    // True when str1 < str2. Compares lengths first, so it needs canonical operands.
    bool isSmaller(std::string_view str1, std::string_view str2) const;
    // Two decimals and a magnitude name from fullNames (full) or shortNames: "12.34 T(s)" for 12345,
    // "0.12 M(s)" for 123456. Below 5 digits the number itself and one blank ("1234 "); from 66
    // digits on, an empty text.
    std::string shortNotation(std::string_view value, bool full) const;
};

} // namespace parkhaven
