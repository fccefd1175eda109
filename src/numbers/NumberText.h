// The digit text an operation of NumberFormatter returns: held inside the object up to kInlineSize
// characters, so that everyday results cost no heap allocation, and on the heap beyond. It reads
// as a std::string_view and converts to a std::string wherever one is wanted, so a result can be
// passed straight on to the next operation or kept in a string.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace parkhaven {

class NumberText {
public:
    // Every product of two numbers the short notation names (65 digits each, nine limbs of eight
    // digits) is written in place.
    static constexpr std::size_t kInlineSize = 144;

    NumberText() = default;
    explicit NumberText(std::string_view text);
    NumberText(const NumberText& other);
    NumberText(NumberText&& other) noexcept;
    NumberText& operator=(const NumberText& other);
    NumberText& operator=(NumberText&& other) noexcept;
    ~NumberText() { delete[] heap; }

    const char* data() const { return Storage() + first; }
    std::size_t size() const { return length; }
    bool empty() const { return length == 0; }
    char operator[](std::size_t i) const { return data()[i]; }
    const char* begin() const { return data(); }
    const char* end() const { return data() + length; }

    std::string_view view() const { return {data(), length}; }
    std::string str() const { return std::string(view()); }
    operator std::string_view() const { return view(); }
    operator std::string() const { return str(); }

    friend bool operator==(const NumberText& a, std::string_view b) { return a.view() == b; }
    // Joined to other text as a std::string would be: "-" + difference.
    friend std::string operator+(std::string_view a, const NumberText& b) { return Joined(a, b.view()); }
    friend std::string operator+(const NumberText& a, std::string_view b) { return Joined(a.view(), b); }
    friend std::string operator+(const NumberText& a, const NumberText& b) {
        return Joined(a.view(), b.view());
    }

    // For the operations that write a result: room for `capacity` characters, not initialised
    // (anything held before is dropped)...
    char* Reserve(std::size_t capacity) {
        if (heap != nullptr || capacity > kInlineSize) {
            return ReserveOnHeap(capacity);
        }
        Keep(0, 0);
        return place;
    }
    // ...of which the text is then the `count` characters from `offset` on.
    void Keep(std::size_t offset, std::size_t count) {
        first = static_cast<std::uint32_t>(offset);
        length = static_cast<std::uint32_t>(count);
    }
    // Drops the first `count` characters of the text.
    void DropFront(std::size_t count) {
        first += static_cast<std::uint32_t>(count);
        length -= static_cast<std::uint32_t>(count);
    }

private:
    const char* Storage() const { return heap != nullptr ? heap : place; }
    static std::string Joined(std::string_view a, std::string_view b) {
        std::string text;
        text.reserve(a.size() + b.size());
        return text.append(a).append(b);
    }
    char* ReserveOnHeap(std::size_t capacity);
    void CopyFrom(std::string_view text);

    char* heap = nullptr; // the characters when they do not fit in place
    std::uint32_t first = 0;
    std::uint32_t length = 0;
    char place[kInlineSize];
};

std::ostream& operator<<(std::ostream& out, const NumberText& text);

} // namespace parkhaven
