// The base of what lives in the scene heap (see SceneHeap.h): Object, and Component with all that
// derive from it. Only the operators are declared here; the heap itself stays out of the headers
// every object includes.
#pragma once

#include <cstddef>
#include <new>

namespace engine {

// The sized delete frees the block of the size it is given, so every one of these must be deleted
// as its own type: through a virtual destructor (Component's) or as a type nothing derives from
// (Object is final), never through this base, whose destructor is protected.
class InSceneHeap {
public:
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, std::align_val_t align);
    static void operator delete(void* block, std::size_t size) noexcept;
    static void operator delete(void* block, std::size_t size, std::align_val_t align) noexcept;

protected:
    InSceneHeap() = default;
    ~InSceneHeap() = default;
};

} // namespace engine
