// Water taps: a splash where the finger's ray first meets a collider, one per tap, each gone 3 s
// later; a ray that meets nothing within 1000 units makes none.
#include "CameraTestSupport.h"

#include "camera/WaterEffects.h"

namespace parkhaven::test {
namespace {

// Taps the water through a camera and counts the splashes left in the scene. The scene is already
// running when a test's body starts, and a tap sets the pointer, calls the water's handler and
// steps one frame. Splashes are found by name among the active root objects, and the tests expect
// the older one first. Their age comes only from the frames a test steps.
class WaterEffectsTest : public CameraFixture {
protected:
    WaterEffectsTest() {
        GetInput().SetScreenSize({1080.0f, 1920.0f});
        engine::Object* water = Make("Water");
        // The box is 0.2 high around y = 0, so its top lies at 0.1, the height the taps on the
        // water aim at.
        water->transform.scale = {1200.0f, 1.0f, 1200.0f};
        water->AddComponent<engine::BoxCollider>()->size = {1.0f, 0.2f, 1.0f};
        effects = water->AddComponent<WaterEffects>();
        engine::Object* splash = Make("Splash");
        // The hidden pattern shares its name with the copies; being inactive keeps it out of the
        // count.
        splash->SetActive(false);
        effects->waterEffect = splash;
        boat = Make("Boat");
        boat->transform.position = {300.0f, 0.0f, 0.0f};
        boat->AddComponent<engine::BoxCollider>()->size = {10.0f, 4.0f, 10.0f};
        Begin();
    }
    void TapAt(glm::vec2 pixel) {
        GetInput().SetPointer(pixel);
        // The handler is called directly, so even a tap aimed at the boat reaches the water's
        // handler, whose ray has to find the boat.
        effects->OnPointerDown();
        Frames(1);
    }
    std::vector<engine::Object*> Splashes() const {
        std::vector<engine::Object*> found;
        for (engine::Object* root : scene->Roots()) {
            if (root->Name() == "Splash" && root->ActiveSelf() && !root->IsDestroyed()) {
                found.push_back(root);
            }
        }
        return found;
    }
    glm::vec2 ScreenOf(glm::vec3 world) const {
        const glm::vec3 p = engine::CameraMath::WorldToScreenPoint(*camera, {1080.0f, 1920.0f}, world);
        return {p.x, p.y};
    }

    WaterEffects* effects = nullptr;
    engine::Object* boat = nullptr;
};

TEST_F(WaterEffectsTest, EachTapSplashesAtItsOwnPointForThreeSeconds) {
    TapAt(ScreenOf({0.0f, 0.1f, 0.0f}));
    Frames(1, 1.0);
    TapAt(ScreenOf({-20.0f, 0.1f, 10.0f}));
    const auto splashes = Splashes();
    ASSERT_EQ(splashes.size(), 2u);
    EXPECT_NEAR(splashes[0]->transform.position.x, 0.0f, 0.5f);
    EXPECT_NEAR(splashes[1]->transform.position.x, -20.0f, 0.5f);
    EXPECT_NEAR(splashes[1]->transform.position.z, 10.0f, 0.5f);
    Frames(1, 2.1); // the first is 3.1 s old, the second 2.1 s
    ASSERT_EQ(Splashes().size(), 1u);
    EXPECT_NEAR(Splashes()[0]->transform.position.x, -20.0f, 0.5f);
    Frames(1, 1.0);
    EXPECT_TRUE(Splashes().empty());
}

TEST_F(WaterEffectsTest, ARayThatMeetsTheBoatFirstSplashesThereAndOneThatMeetsNothingMakesNone) {
    TapAt(ScreenOf({300.0f, 2.0f, -5.0f}));
    ASSERT_EQ(Splashes().size(), 1u);
    EXPECT_NEAR(Splashes()[0]->transform.position.y, 2.0f, 0.3f) << "on the boat's top, not the water";
    // Pitched 45 degrees down with a 45-degree field of view, the camera has no sky in its
    // picture, so it is levelled first.
    cameraObject->transform.rotation = engine::CameraMath::LookRotation({0.0f, 0.0f, 1.0f});
    TapAt({540.0f, 1900.0f}); // above the horizon: the sky
    EXPECT_EQ(Splashes().size(), 1u);
}

} // namespace
} // namespace parkhaven::test
