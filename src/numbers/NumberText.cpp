// A result's digits in place or on the heap.
#include "numbers/NumberText.h"

#include <cstring>
#include <ostream>

namespace parkhaven {

NumberText::NumberText(std::string_view text) {
    CopyFrom(text);
}

NumberText::NumberText(const NumberText& other) {
    CopyFrom(other.view());
}

NumberText::NumberText(NumberText&& other) noexcept {
    *this = std::move(other);
}

NumberText& NumberText::operator=(const NumberText& other) {
    if (this != &other) {
        CopyFrom(other.view());
    }
    return *this;
}

NumberText& NumberText::operator=(NumberText&& other) noexcept {
    if (this == &other) {
        return *this;
    }
    delete[] heap;
    heap = nullptr;
    if (other.heap != nullptr) {
        heap = other.heap;
        first = other.first;
        length = other.length;
        other.heap = nullptr;
    } else {
        std::memcpy(place, other.data(), other.length);
        first = 0;
        length = other.length;
    }
    other.Keep(0, 0);
    return *this;
}

char* NumberText::ReserveOnHeap(std::size_t capacity) {
    delete[] heap;
    heap = nullptr;
    Keep(0, 0);
    if (capacity > kInlineSize) {
        heap = new char[capacity];
        return heap;
    }
    return place;
}

// Never given this object's own characters (Reserve drops them): only constructors and the
// assignment from another object call it.
void NumberText::CopyFrom(std::string_view text) {
    char* out = Reserve(text.size());
    if (!text.empty()) {
        std::memcpy(out, text.data(), text.size());
    }
    Keep(0, text.size());
}

std::ostream& operator<<(std::ostream& out, const NumberText& text) {
    return out << text.view();
}

} // namespace parkhaven
