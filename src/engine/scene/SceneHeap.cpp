#include "engine/scene/SceneHeap.h"

#include "engine/scene/InSceneHeap.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace engine::sceneheap {

namespace {

// The ordinary heap's aligned delete, told the size where the compiler has sized deallocation, so
// that AddressSanitizer checks it against the allocation. Clang before 19 has it only with
// -fsized-deallocation, and without it the standard library does not declare the sized form.
void OrdinaryDelete(void* block, std::size_t size, std::align_val_t align) noexcept {
#if defined(__cpp_sized_deallocation)
    ::operator delete(block, size, align);
#else
    static_cast<void>(size);
    ::operator delete(block, align);
#endif
}

// Under AddressSanitizer every block comes from the ordinary heap, whose every use it checks.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool ordinaryHeap = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool ordinaryHeap = true;
#else
constexpr bool ordinaryHeap = false;
#endif
#else
constexpr bool ordinaryHeap = false;
#endif

constexpr std::size_t chunkSize = std::size_t{2} << 20; // one huge page
constexpr std::size_t largestBlock = 4096;              // larger ones: the ordinary heap
constexpr std::size_t sizeClasses = largestBlock / blockAlignment;

std::size_t ClassOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / blockAlignment; // class c holds blocks of (c + 1) * 64 bytes
}

struct FreeBlock {
    FreeBlock* next;
};

class Heap {
public:
    void* Allocate(std::size_t size) {
        const std::size_t c = ClassOf(size);
        const std::size_t blockSize = (c + 1) * blockAlignment;
        const std::lock_guard lock(mutex);
        void* block = nullptr;
        if (FreeBlock* head = free[c]) {
            free[c] = head->next;
            block = head;
        } else {
            if (static_cast<std::size_t>(end - next) < blockSize) {
                NewChunk();
            }
            block = next;
            next += blockSize;
        }
        usage.inUse += blockSize;
        return block;
    }

    void Free(void* block, std::size_t size) noexcept {
        const std::size_t c = ClassOf(size);
        const std::lock_guard lock(mutex);
        auto* freed = static_cast<FreeBlock*>(block);
        freed->next = free[c];
        free[c] = freed;
        usage.inUse -= (c + 1) * blockAlignment;
    }

    Usage Current() {
        const std::lock_guard lock(mutex);
        return usage;
    }

private:
    void NewChunk() {
        // What is left of the chunk in hand stays unused: at most one block less than the largest.
        chunks.reserve(chunks.size() + 1); // before the chunk, which a throw here would lose
        void* chunk = std::aligned_alloc(chunkSize, chunkSize);
        if (!chunk) {
            throw std::bad_alloc();
        }
        chunks.push_back(chunk);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        madvise(chunk, chunkSize, MADV_HUGEPAGE); // a request: where it is refused, small pages serve
#endif
        next = static_cast<std::byte*>(chunk);
        end = next + chunkSize;
        usage.reserved += chunkSize;
    }

    std::mutex mutex;
    std::array<FreeBlock*, sizeClasses> free{};
    std::byte* next = nullptr;
    std::byte* end = nullptr;
    Usage usage;
    // Every chunk, held to the end: a leak checker (valgrind's) sees them reachable, where the
    // free lists' pointers into their middles alone would make them look lost.
    std::vector<void*> chunks;
};

// Never destroyed: objects freed while the program ends (a scene torn down by a static's
// destructor) still find it.
Heap& TheHeap() {
    static Heap* heap = new Heap();
    return *heap;
}

} // namespace

void* Allocate(std::size_t size) {
    if (ordinaryHeap || size > largestBlock) {
        return ::operator new (size, std::align_val_t{blockAlignment});
    }
    return TheHeap().Allocate(size);
}

void Free(void* block, std::size_t size) noexcept {
    if (!block) {
        return;
    }
    if (ordinaryHeap || size > largestBlock) {
        OrdinaryDelete(block, size, std::align_val_t{blockAlignment});
        return;
    }
    TheHeap().Free(block, size);
}

Usage CurrentUsage() {
    return ordinaryHeap ? Usage{} : TheHeap().Current();
}

} // namespace engine::sceneheap

namespace engine {

void* InSceneHeap::operator new(std::size_t size) {
    return sceneheap::Allocate(size);
}

void* InSceneHeap::operator new(std::size_t size, std::align_val_t align) {
    return static_cast<std::size_t>(align) <= sceneheap::blockAlignment ? sceneheap::Allocate(size)
                                                                        : ::operator new(size, align);
}

void InSceneHeap::operator delete(void* block, std::size_t size) noexcept {
    sceneheap::Free(block, size);
}

void InSceneHeap::operator delete(void* block, std::size_t size, std::align_val_t align) noexcept {
    if (static_cast<std::size_t>(align) <= sceneheap::blockAlignment) {
        sceneheap::Free(block, size);
    } else {
        sceneheap::OrdinaryDelete(block, size, align);
    }
}

} // namespace engine
