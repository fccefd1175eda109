// Whether an object and its parents still stand as they stood: any change of a position, a turn
// or a scale anywhere up the chain, or a change of parents, tells.
#include "engine/scene/TransformChain.h"

#include "SceneTestSupport.h"

#include <functional>
#include <utility>

namespace engine::test {
namespace {

TEST(TransformChainTest, AnyChangeUpTheChainTells) {
    Scene scene("Chain");
    Object* root = scene.Create("Root");
    Object* middle = scene.Create("Middle", root);
    Object* leaf = scene.Create("Leaf", middle);
    Object* other = scene.Create("Other");
    TransformChain chain;
    EXPECT_FALSE(chain.Same(*leaf)) << "nothing taken yet";
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"the leaf moves", [&] { leaf->transform.position.x += 1.0f; }},
        {"the middle turns", [&] { middle->transform.rotation = glm::angleAxis(0.5f, glm::vec3(0, 1, 0)); }},
        {"the root grows", [&] { root->transform.scale.y = 2.0f; }},
        {"a parent fewer", [&] { leaf->SetParent(root); }},
        {"a parent more", [&] { leaf->SetParent(middle); }},
        {"another parent that stands elsewhere",
         [&] {
             other->transform.position.z = 3.0f;
             middle->SetParent(other);
         }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        chain.Take(*leaf);
        EXPECT_TRUE(chain.Same(*leaf));
        change();
        EXPECT_FALSE(chain.Same(*leaf));
    }
    chain.Take(*leaf);
    leaf->transform.position = leaf->transform.position; // written, not changed
    EXPECT_TRUE(chain.Same(*leaf));
    chain.Forget();
    EXPECT_FALSE(chain.Same(*leaf));
}

} // namespace
} // namespace engine::test
