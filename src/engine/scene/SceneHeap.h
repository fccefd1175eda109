// Memory for the scene's objects and components. A park of thousands of walkers is hundreds of
// thousands of them, and a frame reads a few lines of each of many: spread over ordinary 4 KiB
// pages, a frame with 10,000 walkers missed the processor's address translation cache on nearly
// every one. They come instead from chunks of 2 MiB that the kernel is asked to back with huge
// pages (where it offers them: `madvise` mode or `always`), in blocks of whole cache lines aligned
// to one, kept on a free list per size for the next object of that size. Blocks of more than a few
// kilobytes come from the ordinary heap. Builds with AddressSanitizer use the ordinary heap for
// all, so that its checks see every object.
//
// Objects and components reach it through their base InSceneHeap (InSceneHeap.h); this header is
// for the heap's own code and its tests.
#pragma once

#include <cstddef>

namespace engine::sceneheap {

// The alignment every block has (a cache line).
inline constexpr std::size_t blockAlignment = 64;

// A block of at least `size` bytes aligned to blockAlignment; throws std::bad_alloc when there is
// no memory.
void* Allocate(std::size_t size);
// Gives back a block from Allocate(size), with the same size.
void Free(void* block, std::size_t size) noexcept;

// What the scene heap holds now: bytes in chunks taken from the system, and bytes of them in
// blocks handed out (both 0 in builds that use the ordinary heap).
struct Usage {
    std::size_t reserved = 0;
    std::size_t inUse = 0;
};
Usage CurrentUsage();

} // namespace engine::sceneheap
