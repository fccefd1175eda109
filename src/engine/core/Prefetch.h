// Asks the processor to start loading memory that a loop will read a few steps later. The
// frame's walks go over thousands of behaviours that each live in their own allocation; loading
// the next ones while the current one runs keeps a walk from waiting on each in turn.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// Starts loading the `lines` cache lines (of 64 bytes) from `address` on; nothing for nullptr.
// Always written out where it is called: GCC takes a function that only loads memory for one that
// does nothing, and drops calls to it.
[[gnu::always_inline]] inline void Prefetch(const void* address, std::size_t lines = 1) {
    if (!address) {
        return;
    }
    // The sum on an integer: a pointer past the end of the object would be undefined, and a
    // prefetch of any address is harmless.
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(address);
    for (std::size_t i = 0; i < lines; ++i) {
#if defined(__GNUC__) || defined(__clang__)
        __builtin_prefetch(reinterpret_cast<const void*>(at + 64 * i));
#endif
    }
}

// How many steps ahead the walks load: far enough for a load from memory to arrive, near enough
// that the lines are still there when their turn comes.
inline constexpr std::size_t prefetchAhead = 8;

} // namespace engine
