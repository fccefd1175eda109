// Memory for the scene's objects and components. A park of thousands of walkers is hundreds of
// thousands of them, and a frame reads a few lines of each of many: spread over ordinary 4 KiB
// pages, a frame with 10,000 walkers missed the processor's address translation cache on nearly
// every one. They come instead from chunks of 2 MiB that the kernel is asked to back with huge
// pages (where it offers them: `madvise` mode or `always`), in blocks of whole cache lines aligned
// to one, kept on a free list per size for the next object of that size. Blocks of more than a few
// kilobytes come from the ordinary heap. Builds with AddressSanitizer use the ordinary heap for
// all, so that its checks see every object.
#pragma once

#include <cstddef>
#include <new>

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

// The ordinary heap's aligned delete, told the size where the compiler has sized deallocation, so
// that AddressSanitizer checks it against the allocation. Clang before 19 has it only with
// -fsized-deallocation, and without it the standard library does not declare the sized form.
inline void OrdinaryDelete(void* block, std::size_t size, std::align_val_t align) noexcept {
#if defined(__cpp_sized_deallocation)
    ::operator delete(block, size, align);
#else
    static_cast<void>(size);
    ::operator delete(block, align);
#endif
}

} // namespace engine::sceneheap

namespace engine {

// A base whose derived types' objects live in the scene heap (Object, and Component with all that
// derive from it). The sized delete frees the block of the size it is given, so every one of
// these must be deleted as its own type: through a virtual destructor (Component's) or as a type
// nothing derives from (Object is final), never through this base, whose destructor is protected.
class InSceneHeap {
public:
    static void* operator new(std::size_t size) { return sceneheap::Allocate(size); }
    static void* operator new(std::size_t size, std::align_val_t align) {
        return static_cast<std::size_t>(align) <= sceneheap::blockAlignment ? sceneheap::Allocate(size)
                                                                            : ::operator new(size, align);
    }
    static void operator delete(void* block, std::size_t size) noexcept { sceneheap::Free(block, size); }
    static void operator delete(void* block, std::size_t size, std::align_val_t align) noexcept {
        if (static_cast<std::size_t>(align) <= sceneheap::blockAlignment) {
            sceneheap::Free(block, size);
        } else {
            sceneheap::OrdinaryDelete(block, size, align);
        }
    }

protected:
    InSceneHeap() = default;
    ~InSceneHeap() = default;
};

} // namespace engine
