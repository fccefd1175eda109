// Path followers: waypoints are reached in order on a smooth curve walked at constant speed, the
// hooks are called (enabled or not) at each waypoint, at the end and on resuming, and pauses,
// turning around, stopping and speeds behave as walkers on the park's paths need them to.
#include "engine/Engine.h"
#include "engine/scene/SceneTestSupport.h"

#include "engine/paths/PathFollower.h"
#include "engine/paths/PathFollowerHooks.h"
#include "engine/paths/PathFollowers.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

namespace engine::test {
namespace {

// Writes every hook call to the fixture's journal; `onPoint`, `onEnd` and `onResume` let a test act.
class Hooks : public BehaviourOf<Hooks>, public PathFollowerHooks {
public:
    explicit Hooks(Journal* out = nullptr) : journal(out) {}
    Journal* journal;
    std::function<void(int)> onPoint;
    std::function<void()> onEnd;
    std::function<void(PathFollower&)> onResume;

    void OnPathFollowerStart(PathFollower&) override { journal->push_back("start"); }
    void OnReachPoint(int index) override {
        journal->push_back("point " + std::to_string(index));
        if (onPoint) {
            onPoint(index);
        }
    }
    void OnReachEnd() override {
        journal->push_back("end");
        if (onEnd) {
            onEnd();
        }
    }
    void OnPathResume(PathFollower& f) override {
        journal->push_back("resume");
        if (onResume) {
            onResume(f);
        }
    }
};

class PathFollowerTest : public SceneFixture {
protected:
    // A path of waypoints at `points` (y = 0), and a walker on it.
    Object* MakePath(const std::string& name, const std::vector<glm::vec2>& points) {
        Object* path = Make(name);
        for (std::size_t i = 0; i < points.size(); ++i) {
            Make("Point " + std::to_string(i), path)->transform.position = {points[i].x, 0.0f, points[i].y};
        }
        return path;
    }
    void MakeWalker(Object* path, glm::vec2 at = {0.0f, 0.0f}) {
        walker = Make("Walker");
        walker->transform.position = {at.x, 0.0f, at.y};
        follower = walker->AddComponent<PathFollower>();
        follower->SetPath(path);
        follower->speed = 5.0f;
        hooks = walker->AddComponent<Hooks>(&journal);
    }
    glm::vec3 At() const { return walker->transform.position; }
    glm::vec3 Facing() const { return walker->transform.rotation * glm::vec3(0.0f, 0.0f, -1.0f); }
    // Frames until the follower stops moving, at most `limit`.
    int FramesUntilStill(int limit = 2000) {
        int n = 0;
        while (n < limit && (follower->IsMoving() || n == 0)) {
            Frames(1);
            ++n;
        }
        return n;
    }

    Object* walker = nullptr;
    PathFollower* follower = nullptr;
    Hooks* hooks = nullptr;
};

struct DirectionCase {
    bool reverse;
    Journal expected;
    glm::vec3 end;
};

class PathDirectionTest : public PathFollowerTest, public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(PathDirectionTest, ReachesEveryWaypointInOrderThenEndsOnceWithTheHooksDisabled) {
    Object* path = MakePath("Road", {{0, 0}, {10, 0}, {10, 10}});
    MakeWalker(path, GetParam().reverse ? glm::vec2(10, 10) : glm::vec2(0, 0));
    follower->reverse = GetParam().reverse;
    hooks->SetEnabled(false); // the hooks are called all the same
    std::vector<glm::vec3> atPoints;
    hooks->onPoint = [&](int) { atPoints.push_back(At()); };
    Run();
    FramesUntilStill();
    Frames(20);
    EXPECT_EQ(Take(), GetParam().expected);
    EXPECT_EQ(follower->GetState(), PathFollower::State::Ended);
    EXPECT_NEAR(glm::length(At() - GetParam().end), 0.0f, 1e-4f);
    ASSERT_EQ(atPoints.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) { // the curve passes through the waypoints themselves
        const glm::vec3 waypoint = path->Child(GetParam().reverse ? 2 - i : i)->transform.position;
        EXPECT_NEAR(glm::length(atPoints[i] - waypoint), 0.0f, 1e-4f) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Directions, PathDirectionTest,
    ::testing::Values(DirectionCase{false, {"start", "point 0", "point 1", "point 2", "end"}, {10, 0, 10}},
                      DirectionCase{true, {"start", "point 2", "point 1", "point 0", "end"}, {0, 0, 0}}));

TEST_F(PathFollowerTest, WalksASmoothCurveAtConstantSpeedFacingItsWay) {
    // A zigzag: straight segments would turn sharply at every corner.
    Object* path = MakePath("Zigzag", {{0, 0}, {8, 6}, {16, 0}, {24, 6}, {32, 0}, {33, 9}});
    MakeWalker(path);
    follower->turnSpeed = 0.0f; // face the way at once, so facing can be compared with the motion
    Run();
    Frames(1);
    glm::vec3 last = At();
    glm::vec3 lastStep(0.0f);
    float sharpest = 1.0f;
    int steps = 0;
    while (follower->IsMoving()) {
        Frames(1);
        if (!follower->IsMoving()) {
            break; // the last frame stops at the end, short of a whole step
        }
        const glm::vec3 step = At() - last;
        EXPECT_NEAR(glm::length(step), 5.0f * 0.02f, 0.004f) << "step " << steps;
        EXPECT_GT(glm::dot(glm::normalize(step), Facing()), 0.995f) << "step " << steps;
        if (steps > 0) {
            sharpest = std::min(sharpest, glm::dot(glm::normalize(step), glm::normalize(lastStep)));
        }
        last = At();
        lastStep = step;
        ++steps;
    }
    // About the curve's length over speed × frame; straight segments would turn by up to 120
    // degrees in one frame at the waypoints, the curve never by more than 15.
    EXPECT_GT(steps, 450);
    EXPECT_GT(sharpest, std::cos(glm::radians(15.0f)));
}

TEST_F(PathFollowerTest, ATimedPauseResumesByItselfThroughTheHookAndAnUntimedOneWaitsForResume) {
    Object* path = MakePath("Line", {{0, 0}, {1, 0}, {2, 0}, {40, 0}});
    MakeWalker(path);
    hooks->onPoint = [&](int index) {
        if (index == 1) {
            follower->Pause(1.0);
        } else if (index == 2) {
            follower->Pause(0.0);
        }
    };
    Run();
    Frames(20); // 0.4 s: waypoint 1 (1 unit at 5 per second) was reached at 0.2 s
    EXPECT_TRUE(follower->IsPaused());
    const glm::vec3 held = At();
    Take();
    Frames(39); // 1.18 s: still 0.02 s short of the second's end
    EXPECT_EQ(At(), held);
    EXPECT_TRUE(Take().empty());
    Frames(1);
    EXPECT_EQ(Take(), (Journal{"resume"}));
    Frames(20);
    EXPECT_EQ(Take(), (Journal{"point 2"}));
    Frames(500); // an untimed pause never ends by itself
    EXPECT_TRUE(follower->IsPaused());
    EXPECT_TRUE(Take().empty());
    follower->Resume();
    EXPECT_EQ(Take(), (Journal{"resume"}));
    Frames(1);
    EXPECT_GT(At().x, 2.0f);
}

TEST_F(PathFollowerTest, TurningAroundOnResumeWalksBackFromThatWaypointAndKeepsTheFlag) {
    // The way a watcher leaves its place: pause at a waypoint, turn around as the pause ends.
    std::vector<glm::vec2> stands;
    for (int i = 0; i < 10; ++i) {
        stands.push_back({2.0f * static_cast<float>(i), 0.0f});
    }
    Object* path = MakePath("Stands", stands);
    Object* next = MakePath("Next", {{0, 0}, {0, 4}, {0, 8}});
    MakeWalker(path);
    hooks->onPoint = [&](int index) {
        if (index == 3 && !follower->reverse) {
            follower->Pause(0.5);
        }
    };
    hooks->onResume = [](PathFollower& f) { f.TurnAround(); };
    hooks->onEnd = [&] {
        if (follower->GetPath() == path) {
            follower->SetPath(next);
            follower->StartFollowing();
        }
    };
    Run();
    FramesUntilStill(3000);
    Frames(400);
    EXPECT_EQ(Take(), (Journal{"start", "point 0", "point 1", "point 2", "point 3", "resume", "point 2",
                               "point 1", "point 0", "end", "point 2", "point 1", "point 0", "end"}));
    EXPECT_TRUE(follower->reverse);
    EXPECT_NEAR(glm::length(At() - glm::vec3(0.0f)), 0.0f, 1e-4f);
}

TEST_F(PathFollowerTest, AWalkerTurnedWhileItStoodTurnsOnFromThereAtItsTurnSpeed) {
    Object* path = MakePath("Line", {{0, 0}, {0, -2}, {0, -40}}); // along -z, the way the walker faces
    MakeWalker(path);
    follower->turnSpeed = 90.0f;
    hooks->onPoint = [&](int index) {
        if (index == 1) {
            follower->Pause(0.1);
        }
    };
    Run();
    Frames(21); // 2 units: standing at waypoint 1 from 0.4 s on
    ASSERT_TRUE(follower->IsPaused());
    EXPECT_LT(Facing().z, -0.999f);
    // Turned a quarter turn to its left while it stands, as a watcher does.
    walker->transform.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    Frames(9); // resumes at 0.5 s, then turns back at 90 degrees a second for 0.1 s
    const float degrees =
        glm::degrees(std::acos(std::clamp(glm::dot(Facing(), glm::vec3(0, 0, -1)), -1.0f, 1.0f)));
    EXPECT_GT(degrees, 80.0f); // not snapped back to the path's way
    EXPECT_LT(degrees, 89.0f); // but turning towards it
    Frames(100);
    EXPECT_GT(-Facing().z, 0.9999f);
}

TEST_F(PathFollowerTest, StopsPathChangesAndDisablingHoldTheWalkerAndCancelAPendingPause) {
    Object* path = MakePath("Line", {{0, 0}, {50, 0}});
    Object* other = MakePath("Other", {{0, 0}, {0, 50}});
    MakeWalker(path);
    Run();
    Frames(10); // 1 unit
    follower->Pause(0.5);
    follower->Stop(); // the pause's timed resume is gone with it
    const glm::vec3 stopped = At();
    Take();
    Frames(50);
    EXPECT_EQ(At(), stopped);
    EXPECT_TRUE(Take().empty());

    follower->StartFollowing(); // from the first waypoint again: it walks back there first
    Frames(10);
    EXPECT_NEAR(At().x, 0.0f, 1e-3f);
    follower->ChangeSpeed(10.0f);
    Frames(10);
    EXPECT_NEAR(At().x, 2.0f, 1e-3f);

    follower->SetEnabled(false);
    Frames(10);
    EXPECT_NEAR(At().x, 2.0f, 1e-3f);
    follower->SetEnabled(true);
    Frames(10);
    EXPECT_NEAR(At().x, 4.0f, 1e-3f);

    follower->Pause(0.2);
    follower->SetPath(other);
    Frames(50);
    EXPECT_EQ(follower->GetState(), PathFollower::State::Idle);
    EXPECT_FALSE(Has(Take(), "resume"));
}

TEST_F(PathFollowerTest, AWalkerAwayFromThePathWalksToItsFirstWaypointBeforeReachingIt) {
    Object* path = MakePath("Line", {{10, 0}, {20, 0}});
    MakeWalker(path, {0.0f, 0.0f});
    Run();
    Frames(50); // 5 units: half way to the first waypoint, in a straight line
    EXPECT_NEAR(At().x, 5.0f, 1e-3f);
    EXPECT_NEAR(At().z, 0.0f, 1e-4f);
    EXPECT_EQ(Take(), (Journal{"start"}));
    Frames(51);
    EXPECT_EQ(Take(), (Journal{"point 0"}));
}

TEST_F(PathFollowerTest, APauseAfterTheEndResumesWithoutEndingAgain) {
    Object* path = MakePath("Line", {{0, 0}, {1, 0}});
    MakeWalker(path);
    hooks->onEnd = [&] { follower->Pause(0.4); }; // a walker that waits at a counter
    Run();
    Frames(200);
    EXPECT_EQ(Take(), (Journal{"start", "point 0", "point 1", "end", "resume"}));
    EXPECT_EQ(follower->GetState(), PathFollower::State::Ended);
}

TEST_F(PathFollowerTest, HooksMayDestroyTheWalkerAndCopiesOfATemplateStartByThemselves) {
    Object* path = MakePath("Line", {{0, 0}, {1, 0}});
    MakeWalker(path);
    walker->SetActive(false); // a template
    Run();
    std::vector<Object*> copies;
    for (int i = 0; i < 3; ++i) {
        Object* copy = scene->Instantiate(*walker);
        copy->SetActive(true);
        copy->GetComponent<Hooks>()->onEnd = [this, copy] { scene->Destroy(copy); };
        copies.push_back(copy);
    }
    Frames(40);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "end"), 3);
    EXPECT_EQ(engine->GetPathFollowers().Count(), 0u);
    EXPECT_EQ(scene->ObjectCount(), 4u); // the path, its two waypoints and the template
}

TEST_F(PathFollowerTest, APathWithoutWaypointsLeavesTheFollowerIdle) {
    MakeWalker(Make("Empty"));
    Run();
    Frames(5);
    EXPECT_EQ(follower->GetState(), PathFollower::State::Idle);
    EXPECT_EQ(Take(), (Journal{"start"}));
}

TEST_F(PathFollowerTest, HooksAddedAfterTheFirstCallAreCalledToo) {
    MakeWalker(MakePath("Road", {{0, 0}, {10, 0}, {10, 10}}));
    Run();
    Frames(1); // the follower's start hooks found the first one
    Journal later;
    walker->AddComponent<Hooks>(&later);
    FramesUntilStill();
    EXPECT_EQ(later, (Journal{"point 1", "point 2", "end"}));
}

} // namespace
} // namespace engine::test
