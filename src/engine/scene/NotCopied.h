#pragma once

namespace engine {

// A member that a component's copy does not take: the copy starts with a value-initialised one
// and finds its own (say, a pointer to another component of its own object, found at start;
// the original's would reach back into the original).
template <typename T>
struct NotCopied {
    NotCopied() = default;
    NotCopied(const NotCopied&) {}
    NotCopied& operator=(const NotCopied&) { return *this; }
    T value{};
};

} // namespace engine
