// The window's mouse as the park's camera feels it: SDL's events through the input translator
// and the engine's frame to the camera's zoom. A right-button drag zooms in going up and out
// going down, a wheel notch is a small step, and both keep the ground under the pointer in place.
#if PARKHAVEN_HAS_WINDOW

#include "app/window/InputTranslator.h"
#include "camera/CameraSlider.h"
#include "camera/PinchZoom.h"
#include "engine/Engine.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Shape.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace parkhaven {
namespace {

constexpr int width = 540, height = 960;

class InputTranslatorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // No display needed: SDL's dummy video driver gives a window with a size and nothing else.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_Quit(); }

    void SetUp() override {
        window = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        translator = std::make_unique<InputTranslator>(window);
        auto scene = std::make_unique<engine::Scene>("Camera");
        engine::Object* object = scene->Create("Main Camera");
        object->transform.position = {0.0f, 90.0f, -110.0f};
        object->transform.rotation = engine::CameraMath::LookRotation({0.0f, -90.0f, 100.0f});
        camera = object->AddComponent<engine::Camera>();
        camera->fieldOfView = 45.0f;
        object->AddComponent<CameraSlider>();
        object->AddComponent<PinchZoom>();
        engine.LoadScene(std::move(scene));
        Frame();
    }
    void TearDown() override {
        translator.reset();
        SDL_DestroyWindow(window);
    }

    void Frame() {
        translator->FeedInput(engine);
        engine.Step(1.0 / 50.0);
    }
    void Send(SDL_Event event) {
        translator->Handle(event, engine, {});
        Frame();
    }
    void Button(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_RIGHT;
        e.button.x = x;
        e.button.y = y;
        Send(e);
    }
    void Motion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        Send(e);
    }
    void Wheel(int x, int y, float notches) {
        Motion(x, y);
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = static_cast<Sint32>(notches);
        e.wheel.preciseY = notches;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        Send(e);
        Frame(); // a finger's first frame shows where it went down; its move shows in the next
    }
    // The ground under a window point (from the top left, as SDL counts).
    glm::vec3 GroundUnder(int x, int y) const {
        const engine::Ray ray = engine::CameraMath::ScreenPointToRay(
            *camera, {width, height}, {static_cast<float>(x), static_cast<float>(height - y)});
        return ray.origin + ray.direction * (-ray.origin.y / ray.direction.y);
    }

    SDL_Window* window = nullptr;
    std::unique_ptr<InputTranslator> translator;
    engine::MemoryStore store;
    engine::Engine engine{store};
    engine::Camera* camera = nullptr;
};

TEST_F(InputTranslatorTest, DragAndWheelZoomBothWaysInSmallStepsAboutThePointer) {
    const struct Case {
        const char* what;
        int x, y;         // where the pointer is, from the top left
        int dragX, dragY; // a right-button drag by this much, in steps of 10 pixels
        float notches;    // else the wheel by this much
        float fieldOfView;
    } cases[] = {
        {"a drag up zooms in", 270, 480, 0, -60, 0, 45.0f - 60 * 0.3f * 0.5f},
        {"a drag down zooms out", 270, 480, 0, 60, 0, 45.0f + 60 * 0.3f * 0.5f},
        {"a drag sideways does nothing", 270, 480, 80, 0, 0, 45.0f},
        {"a drag up at a corner", 60, 120, 0, -40, 0, 45.0f - 40 * 0.3f * 0.5f},
        {"a notch up zooms in a tenth of the range", 270, 480, 0, 0, 1, 42.0f},
        {"a notch down zooms out as much", 400, 800, 0, 0, -1, 48.0f},
        {"three notches are three steps", 270, 480, 0, 0, 3, 36.0f},
        {"half a notch of a smooth wheel", 100, 300, 0, 0, -0.5f, 46.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const glm::vec3 ground = GroundUnder(c.x, c.y);
        if (c.notches != 0.0f) {
            Wheel(c.x, c.y, c.notches);
        } else {
            Motion(c.x, c.y);
            Button(SDL_MOUSEBUTTONDOWN, c.x, c.y);
            float last = camera->fieldOfView;
            const int steps = std::max(std::abs(c.dragX), std::abs(c.dragY)) / 10;
            for (int i = 1; i <= steps; ++i) {
                Motion(c.x + c.dragX * i / steps, c.y + c.dragY * i / steps);
                // Smoothly: every step of the drag moves the zoom a little, the same way.
                EXPECT_LE(std::abs(camera->fieldOfView - last), 1.5f) << "step " << i;
                EXPECT_GE((camera->fieldOfView - last) * (c.fieldOfView - 45.0f), 0.0f) << "step " << i;
                last = camera->fieldOfView;
            }
            Button(SDL_MOUSEBUTTONUP, c.x + c.dragX, c.y + c.dragY);
            Frame();
        }
        EXPECT_NEAR(camera->fieldOfView, c.fieldOfView, 1e-3f);
        // The ground where the zoom began is still under that point.
        const glm::vec3 after = GroundUnder(c.x, c.y);
        EXPECT_NEAR(after.x, ground.x, 0.05f);
        EXPECT_NEAR(after.z, ground.z, 0.05f);
    }
}

} // namespace
} // namespace parkhaven

#endif
