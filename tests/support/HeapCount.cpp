// The program's operator new and delete, over malloc and free, counting each allocation.
#include "support/HeapCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Initialised at compile time, so it is ready for allocations made by static initialisers before
// main.
std::atomic<std::size_t> allocations{0};

void* Allocate(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would pass for a failure, so an empty request takes one
    // byte.
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}

} // namespace

namespace parkhaven::test {

std::size_t HeapAllocations() {
    return allocations.load(std::memory_order_relaxed);
}

} // namespace parkhaven::test

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
// The sized forms must be replaced too; free needs no size, so it is ignored.
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
