// The scene heap: blocks of whole cache lines, reused by size, large ones from the ordinary heap,
// and the scene's objects and components taken from it.
#include "engine/scene/SceneHeap.h"

#include "engine/scene/SceneTestSupport.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace engine::test {
namespace {

bool Aligned(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p) % sceneheap::blockAlignment == 0;
}

TEST(SceneHeap, BlocksAreCacheLinesReusedBySizeAndLargeOnesComeFromTheOrdinaryHeap) {
    const sceneheap::Usage start = sceneheap::CurrentUsage();
    std::vector<std::pair<void*, std::size_t>> blocks;
    for (const std::size_t size : {1u, 63u, 64u, 65u, 184u, 4096u, 4097u, 100000u}) {
        void* block = sceneheap::Allocate(size);
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(Aligned(block)) << size;
        std::fill_n(static_cast<unsigned char*>(block), size, 0xab); // all of it is ours
        blocks.emplace_back(block, size);
    }
    for (auto [block, size] : blocks) {
        sceneheap::Free(block, size);
    }
    EXPECT_EQ(sceneheap::CurrentUsage().inUse, start.inUse);
    if (sceneheap::CurrentUsage().reserved == 0) {
        GTEST_SKIP() << "this build uses the ordinary heap (AddressSanitizer)";
    }
    // A block freed is the next one of its size (65 and 128 bytes share a size: two lines).
    void* first = sceneheap::Allocate(65);
    sceneheap::Free(first, 65);
    void* again = sceneheap::Allocate(128);
    EXPECT_EQ(again, first);
    void* other = sceneheap::Allocate(129);
    EXPECT_NE(other, first);
    EXPECT_EQ(sceneheap::CurrentUsage().inUse, start.inUse + 128 + 192);
    sceneheap::Free(again, 128);
    sceneheap::Free(other, 129);
    // Blocks over 4 KiB are not counted: the ordinary heap holds them.
    void* large = sceneheap::Allocate(5000);
    EXPECT_EQ(sceneheap::CurrentUsage().inUse, start.inUse);
    sceneheap::Free(large, 5000);
}

// Components of every kind the heap tells apart: cache-line aligned (as the walkers' followers and
// animators are), aligned beyond a cache line, and larger than its largest block.
class alignas(64) LineAligned final : public ComponentOf<LineAligned> {
public:
    float hot[20] = {};
};
class alignas(4096) PageAligned final : public ComponentOf<PageAligned> {
public:
    int value = 0;
};
class Large final : public ComponentOf<Large> {
public:
    char bytes[6000] = {};
};

template <typename T>
bool AlignedAsItsType(const T* p) {
    return p && reinterpret_cast<std::uintptr_t>(p) % alignof(T) == 0;
}

class SceneHeapSceneTest : public SceneFixture {};

TEST_F(SceneHeapSceneTest, ObjectsAndComponentsLiveInItAndGoBackWhole) {
    Run();
    const std::size_t before = sceneheap::CurrentUsage().inUse;
    Object* walker = Make("Walker");
    walker->AddComponent<Recorder>();
    walker->AddComponent<LineAligned>();
    walker->AddComponent<PageAligned>();
    walker->AddComponent<Large>();
    Object* copy = scene->Instantiate(*walker); // its components made by Clone()
    for (const Object* object : {walker, copy}) {
        EXPECT_TRUE(Aligned(object));
        EXPECT_TRUE(AlignedAsItsType(object->GetComponent<Recorder>()));
        EXPECT_TRUE(AlignedAsItsType(object->GetComponent<LineAligned>()));
        EXPECT_TRUE(AlignedAsItsType(object->GetComponent<PageAligned>()));
        EXPECT_TRUE(AlignedAsItsType(object->GetComponent<Large>()));
    }
    if (sceneheap::CurrentUsage().reserved == 0) {
        GTEST_SKIP() << "this build uses the ordinary heap (AddressSanitizer)";
    }
    EXPECT_GE(sceneheap::CurrentUsage().inUse,
              before + 2 * (sizeof(Object) + sizeof(Recorder) + sizeof(LineAligned)));
    scene->Destroy(walker);
    scene->Destroy(copy);
    Frames(1); // freed at the end of the frame, each with the size it was given
    EXPECT_EQ(sceneheap::CurrentUsage().inUse, before);
}

} // namespace
} // namespace engine::test
