// Tweens run by the engine: a fill reaches its target exactly at its duration and completes once,
// completions may start more tweens, and tweens stop with their object or when killed; moves,
// turns, looks, zooms and typing reach their ends the same way.
#include "engine/tween/Tweens.h"
#include "engine/scene/SceneTestSupport.h"

#include "engine/render/CameraMath.h"
#include "engine/render/Shape.h"
#include "engine/ui/Widgets.h"

namespace engine::test {
namespace {

// The tests here start tweens through the engine's own Tweens, step whole frames, and then compare
// the tweened values and the completions. One frame advances the clock by 20 ms, so 25 frames are
// half a second and 50 are a full one, and the frame counts below are chosen from that. The
// fixture builds the shared bar before any test body runs, so a tween to 1 has 0.8 to cover. Each
// completion captures locals of its test by reference, which works because the frames that call it
// are stepped inside the same body.
class TweensTest : public SceneFixture {
protected:
    TweensTest() {
        bar = Make("Bar")->AddComponent<Image>();
        bar->fillAmount = 0.2f;
        Run();
    }
    Tweens& tweens() { return GetTweens(); }

    Image* bar;
};

struct EaseCase {
    Ease ease;
    float atHalf; // fill at half the duration, from 0.2 to 1
};

class FillTest : public TweensTest, public ::testing::WithParamInterface<EaseCase> {};

// The loop stops at frame 49, or 0.98 s, so the fill must still be short of 1 there even with an
// ease that flattens near its end. Values may repeat from frame to frame but may not go back.
TEST_P(FillTest, ReachesTheTargetAtTheDurationAndCompletesOnce) {
    int completions = 0;
    tweens().Fill(
        *bar, 1.0f, 1.0, [&] { ++completions; }, GetParam().ease);
    float last = bar->fillAmount;
    for (int i = 1; i < 50; ++i) {
        Frames(1);
        EXPECT_GE(bar->fillAmount, last);
        EXPECT_LT(bar->fillAmount, 1.0f) << "frame " << i;
        last = bar->fillAmount;
        if (i == 25) {
            EXPECT_NEAR(bar->fillAmount, GetParam().atHalf, 1e-5f);
        }
    }
    EXPECT_EQ(completions, 0);
    Frames(1); // 1.00 s
    // Compared exactly, not within a tolerance: the last step has to leave the target itself, not
    // an interpolation that rounds close to it.
    EXPECT_EQ(bar->fillAmount, 1.0f);
    EXPECT_EQ(completions, 1);
    // Further frames would expose a finished tween that stayed in the list and completed again.
    Frames(10);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens().Count(), 0u);
}

// The expected value is 0.2 + 0.8 * eased(0.5). Linear and InOutQuad are both at 0.5 there, giving
// 0.6, while OutQuad is at 0.75, giving 0.8.
INSTANTIATE_TEST_SUITE_P(Eases, FillTest,
                         ::testing::Values(EaseCase{Ease::Linear, 0.6f}, EaseCase{Ease::OutQuad, 0.8f},
                                           EaseCase{Ease::InOutQuad, 0.6f}));

TEST_F(TweensTest, CompletionsMayStartMoreTweens) {
    std::vector<Micros> done;
    auto note = [&] { done.push_back(Time().Now()); };
    tweens().Fill(*bar, 1.0f, 0.5, [&] {
        note();
        // Enough new tweens that their storage grows under the running one.
        for (int i = 0; i < 100; ++i) {
            tweens().Fill(*bar, 0.5f, 1.0);
        }
        tweens().Fill(*bar, 0.0f, 0.5, [&] {
            note();
            tweens().Fill(*bar, 1.0f, 0.0, note);
        });
    });
    // 75 frames are 1.5 s, which is when the hundred one-second fills started at 0.5 s run out, so
    // the count can be back at zero.
    Frames(75);
    // The chain ends at 0.5 s, then 0.5 s later. The last fill has no duration, yet it completes
    // one frame after it was started, not inside the completion that started it.
    EXPECT_EQ(done, (std::vector<Micros>{500'000, 1'000'000, 1'020'000}));
    EXPECT_EQ(tweens().Count(), 0u);
}

TEST_F(TweensTest, TweensOfADestroyedObjectStopWithoutCompleting) {
    bool completed = false;
    int applied = 0;
    // The step function counts its calls, one for each frame, so ten frames give exactly ten;
    // starting the tween does not call it.
    tweens().Start(
        Ref<Object>(bar->GetObject()), 1.0, [&](float) { ++applied; }, [&] { completed = true; });
    Frames(10);
    ASSERT_EQ(applied, 10);
    scene->Destroy(bar->GetObject());
    // With the ten frames before, this runs to 1.4 s, past the tween's end, so a tween that had
    // survived its object would have completed by now.
    Frames(60);
    EXPECT_EQ(applied, 10);
    EXPECT_FALSE(completed);
    EXPECT_EQ(tweens().Count(), 0u);
}

TEST_F(TweensTest, KillStopsOneTweenAndKillAllEveryTweenOfAnObject) {
    Image* other = Make("Other")->AddComponent<Image>();
    other->fillAmount = 0.0f;
    bool completed = false;
    const std::uint64_t first = tweens().Fill(*bar, 1.0f, 1.0, [&] { completed = true; });
    const std::uint64_t second = tweens().Fill(*other, 1.0f, 1.0);
    // A second tween on the bar, left running by the kill of the first, so that KillAll has
    // something of its own to stop.
    tweens().Fill(*bar, 1.0f, 1.0, [&] { completed = true; });
    Frames(10);
    tweens().Kill(first);
    EXPECT_FALSE(tweens().IsRunning(first));
    EXPECT_TRUE(tweens().IsRunning(second));
    tweens().KillAll(*bar->GetObject());
    // Read after both kills, so any later change to the fill could only come from a tween that is
    // still running.
    const float stopped = bar->fillAmount;
    Frames(60);
    EXPECT_EQ(bar->fillAmount, stopped);
    EXPECT_FALSE(completed);
    EXPECT_EQ(other->fillAmount, 1.0f);
}

TEST_F(TweensTest, ACompletionMayKillTheTweensOfItsObject) {
    int completions = 0;
    tweens().Fill(*bar, 1.0f, 0.1, [&] {
        ++completions;
        tweens().KillAll(*bar->GetObject());
    });
    // Both fills are due on frame 5. The first to be started must complete first, and its kill
    // must take effect within that same frame, or this one would raise the count to 2.
    tweens().Fill(*bar, 1.0f, 0.1, [&] { ++completions; });
    Frames(10);
    EXPECT_EQ(completions, 1);
}

// Each kind of tween on a camera under a moved and turned parent, so that world and local differ.
struct KindCase {
    const char* name;
    std::function<std::uint64_t(Tweens&, Object&, Tweens::Callback)> start;
    std::function<void(const Object&)> expectAtHalf; // OutQuad: 75% of the way
    std::function<void(const Object&)> expectAtEnd;
};

class TweenKindTest : public TweensTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(TweenKindTest, WorksInWorldSpaceAndCompletesOnceAtItsEnd) {
    Object* rig = Make("Rig");
    rig->transform.position = {10.0f, 0.0f, 0.0f};
    // The camera's own transform is left alone, so in the world it starts at (10, 0, 0) facing
    // along -x. A tween that wrote world values straight into the local transform would end in the
    // wrong place.
    rig->transform.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    Object* cam = Make("Cam", rig);
    cam->AddComponent<Camera>()->fieldOfView = 40.0f;
    int completions = 0;
    GetParam().start(tweens(), *cam, [&] { ++completions; });
    Frames(25);
    GetParam().expectAtHalf(*cam);
    EXPECT_EQ(completions, 0);
    Frames(25);
    GetParam().expectAtEnd(*cam);
    // The completion is counted only after a few frames beyond the end, so that a repeated call
    // would show.
    Frames(5);
    EXPECT_EQ(completions, 1);
}

void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(glm::distance(actual, expected), 0.0f, 1e-4f)
        << actual.x << " " << actual.y << " " << actual.z;
}

const glm::vec3 target{1.25f, 2.5f, -3.75f};

INSTANTIATE_TEST_SUITE_P(
    Kinds, TweenKindTest,
    ::testing::Values(
        KindCase{"Move",
                 [](Tweens& tweens, Object& o, Tweens::Callback done) {
                     return tweens.Move(o, target, 1.0, done);
                 },
                 // From (10, 0, 0), through fractional positions (nothing is snapped).
                 [](const Object& o) {
                     // Three quarters of the way from (10, 0, 0) is (3.4375, 1.875, -2.8125).
                     const glm::vec3 from{10, 0, 0};
                     ExpectNear(o.WorldPosition(), from + (target - from) * 0.75f);
                 },
                 [](const Object& o) { ExpectNear(o.WorldPosition(), target); }},
        KindCase{
            "Rotate",
            [](Tweens& tweens, Object& o, Tweens::Callback done) {
                return tweens.Rotate(o, glm::angleAxis(glm::radians(-30.0f), glm::vec3(0, 1, 0)), 1.0, done);
            },
            // From +90 to -30 degrees about y: at 75% of the way, 0.
            [](const Object& o) {
                ExpectNear(CameraMath::Forward(o), {0, 0, -1});
            },
            [](const Object& o) {
                ExpectNear(CameraMath::Forward(o),
                           glm::angleAxis(glm::radians(-30.0f), glm::vec3(0, 1, 0)) * glm::vec3(0, 0, -1));
            }},
        KindCase{"LookAt",
                 [](Tweens& tweens, Object& o, Tweens::Callback done) {
                     // Seen from (10, 0, 0) this point lies at (0, 10, 10), so the camera ends 45
                     // degrees above level.
                     return tweens.LookAt(o, {10, 10, 10}, 1.0, done);
                 },
                 [](const Object& o) {
                     const glm::vec3 forward = CameraMath::Forward(o);
                     EXPECT_GT(forward.y, 0.3f); // on its way up from level
                     // The y of the final direction is 1/sqrt(2), about 0.707, so at half time the
                     // turn must still be short of its end.
                     EXPECT_LT(forward.y, glm::inversesqrt(2.0f));
                 },
                 [](const Object& o) {
                     ExpectNear(CameraMath::Forward(o), glm::normalize(glm::vec3(0, 10, 10)));
                     // The world's up: the camera's right axis stays level.
                     EXPECT_NEAR((o.WorldRotation() * glm::vec3(1, 0, 0)).y, 0.0f, 1e-5f);
                 }},
        KindCase{"FieldOfView",
                 [](Tweens& tweens, Object& o, Tweens::Callback done) {
                     return tweens.FieldOfView(*o.GetComponent<Camera>(), 60.0f, 1.0, done);
                 },
                 [](const Object& o) { EXPECT_NEAR(o.GetComponent<Camera>()->fieldOfView, 55.0f, 1e-4f); },
                 [](const Object& o) { EXPECT_EQ(o.GetComponent<Camera>()->fieldOfView, 60.0f); }}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(TweensTest, TypingKeepsTagsWholeAndEndsOnTheFullText) {
    Text* label = Make("Label")->AddComponent<Text>();
    const std::string full = "Hi <color=#fff>park</color>, <b>go</b>!";
    bool done = false;
    tweens().Typing(
        *label, full, 1.0, [&] { done = true; }, Ease::Linear);
    std::vector<std::string> shown;
    for (int i = 0; i < 50; ++i) {
        Frames(1);
        // Only changes are recorded: twelve letters, spaces included, are spread over 50 frames,
        // so each text stays for several frames. With the empty start that makes thirteen entries.
        if (shown.empty() || shown.back() != label->text) {
            shown.push_back(label->text);
        }
        // Never half a tag: every '<' in the label opens a tag that is closed by a '>'.
        for (std::size_t at = label->text.find('<'); at != std::string::npos;
             at = label->text.find('<', at + 1)) {
            EXPECT_NE(label->text.find('>', at), std::string::npos) << label->text;
        }
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(label->text, full);
    // One step per letter, tags arriving with the letter before them.
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "", "H", "Hi", "Hi <color=#fff>", "Hi <color=#fff>p", "Hi <color=#fff>pa",
                         "Hi <color=#fff>par", "Hi <color=#fff>park</color>", "Hi <color=#fff>park</color>,",
                         "Hi <color=#fff>park</color>, <b>", "Hi <color=#fff>park</color>, <b>g",
                         "Hi <color=#fff>park</color>, <b>go</b>", full}));
}

TEST_F(TweensTest, TypingOverAnOldTextReplacesItLetterByLetter) {
    Text* label = Make("Label")->AddComponent<Text>();
    label->text = "abcd";
    tweens().Typing(*label, "WXYZ", 1.0, {}, Ease::Linear);
    Frames(25);
    // Half of the four letters are typed: the first two of the new text, followed by what the old
    // text has after its own first two.
    EXPECT_EQ(label->text, "WXcd");
    Frames(25);
    EXPECT_EQ(label->text, "WXYZ");
}

} // namespace
} // namespace engine::test
