// The window end to end: a screenshot of the start screen taken under Xvfb, checked region by
// region against the park scene itself. Where the water, the islands and the balance label should
// be is worked out from the scene with the same camera and canvas layout the window draws with.
#include "content/Scenes.h"
#include "engine/Engine.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Shape.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/SafeArea.h"
#include "ui/AdOverlay.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

namespace fs = std::filesystem;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    // The colour at a screen point: pixels from the bottom left, as the engine counts them.
    glm::vec3 At(glm::vec2 point) const {
        const int x = std::clamp(static_cast<int>(point.x), 0, width - 1);
        const int y = std::clamp(height - 1 - static_cast<int>(point.y), 0, height - 1);
        const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        return glm::vec3(p[0], p[1], p[2]) / 255.0f;
    }
    bool Contains(glm::vec2 point) const {
        return point.x >= 2 && point.y >= 2 && point.x < width - 2 && point.y < height - 2;
    }
};

// A lit surface looks like its colour made lighter or darker: the same mix of red, green and
// blue at about the same brightness.
bool LooksLike(glm::vec3 seen, glm::vec3 colour) {
    const float seenSum = seen.r + seen.g + seen.b;
    const float colourSum = colour.r + colour.g + colour.b;
    if (seenSum <= 0.0f || colourSum <= 0.0f) {
        return false;
    }
    const float brightness = seenSum / colourSum;
    const glm::vec3 chroma = seen / seenSum - colour / colourSum;
    return brightness > 0.6f && brightness < 1.5f && glm::length(chroma) < 0.05f;
}

void Collect(engine::Object& object, const std::string& name, std::vector<engine::Object*>& found) {
    if (object.Name() == name && object.GetComponent<engine::Shape>()) {
        found.push_back(&object);
    }
    for (engine::Object* child : object.Children()) {
        Collect(*child, name, found);
    }
}

class ScreenshotTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) {
            return;
        }
        folder = fs::temp_directory_path() / ("parkhaven-screenshot-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        const fs::path png = folder / "out.png";
        // Each test process (ctest runs them side by side) looks for a free display from a number
        // of its own, so that two never race for the same one.
        const std::string display = std::to_string(100 + ::getpid() % 800);
        // The system's GL driver and D-Bus keep a few allocations until exit, which a sanitized
        // build would report as leaks of ours; the game's own leaks are checked by every other test.
        const std::string command =
            "cd '" + folder.string() +
            "' && ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" " + "xvfb-run -a -n " +
            display + " -s \"-screen 0 1080x1920x24\" " + PARKHAVEN_EXE +
            " --screenshot out.png --seconds 6 --fresh --save tmp/save.db --seed 1 2>&1";
        fs::create_directories(folder / "tmp");
        FILE* pipe = ::popen(command.c_str(), "r");
        if (pipe) {
            char buffer[4096];
            while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) {
                output.append(buffer, n);
            }
            const int status = ::pclose(pipe);
            exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        int channels = 0;
        if (unsigned char* data = stbi_load(png.string().c_str(), &shot.width, &shot.height, &channels, 3)) {
            shot.rgb.assign(data, data + static_cast<std::size_t>(shot.width) * shot.height * 3);
            stbi_image_free(data);
        }
    }
    static void TearDownTestSuite() {
        if (!folder.empty()) {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
    }

    void SetUp() override {
        if (folder.empty()) {
            GTEST_SKIP() << "xvfb-run is not installed";
        }
        if (exitCode != 0 && output.find("has no window") != std::string::npos) {
            GTEST_SKIP() << "the game was built without its window";
        }
        ASSERT_EQ(exitCode, 0) << output;
        ASSERT_GT(shot.width, 0) << "no screenshot was written\n" << output;
        // The park as the game starts it on a fresh save (the first tutorial's panel up), for
        // where things are.
        engine.LoadScene(parkhaven::content::BuildGamePlay(engine));
        engine.Step(0.02);
        park = engine.ActiveScene();
        // The stand-in ad banner has loaded by the time of the picture: its strip is interface,
        // and the park's interface is fitted into the room above it.
        if (engine::Object* banner = park->FindPath("AdCanvas/Banner")) {
            banner->SetActive(true);
        }
        if (engine::Object* ads = park->FindPath("AdCanvas")) {
            if (auto* overlay = ads->GetComponent<parkhaven::AdOverlay>();
                overlay && overlay->parkCanvas.Get()) {
                overlay->parkCanvas->bottomInset = overlay->bannerHeight;
            }
        }
        for (engine::SafeArea* fit : park->FindObjectsOfType<engine::SafeArea>()) {
            fit->Fit();
        }
        camera = engine::CameraMath::Main(*park);
        ASSERT_NE(camera, nullptr);
        screen = {static_cast<float>(shot.width), static_cast<float>(shot.height)};
        for (engine::Object* root : park->Roots()) {
            CollectStanding(*root);
        }
    }
    void CollectStanding(engine::Object& object) {
        if (!object.ActiveSelf()) {
            return;
        }
        const std::string& name = object.Name();
        if (object.GetComponent<engine::Shape>() && name != "Water" && name != "Shore" && name != "Grass") {
            standing.push_back(&object);
        }
        for (engine::Object* child : object.Children()) {
            CollectStanding(*child);
        }
    }

    std::vector<engine::Object*> Solids(const std::string& name) const {
        std::vector<engine::Object*> found;
        for (engine::Object* root : park->Roots()) {
            Collect(*root, name, found);
        }
        return found;
    }
    glm::vec3 ColourOf(const engine::Object& solid) const {
        return glm::vec3(solid.GetComponent<engine::Shape>()->color);
    }
    // A solid cylinder's top as an ellipse: where a point of the ground lies, `fraction` of the
    // way from its centre to its rim (1: on the rim).
    static float Reach(const engine::Object& cylinder, glm::vec3 world) {
        const glm::mat4 m = cylinder.WorldMatrix();
        const glm::vec3 local = glm::vec3(glm::inverse(m) * glm::vec4(world, 1.0f));
        return glm::length(glm::vec2(local.x, local.z)) / 0.5f;
    }
    bool UnderInterface(glm::vec2 point) const {
        return engine::CanvasLayout::RaycastTarget(*park, point, screen) != nullptr;
    }
    // Whether something stands on the ground at `world`: a solid other than the water and the
    // islands whose footprint covers it, seen from above.
    bool Covered(glm::vec3 world) const {
        for (const engine::Object* solid : standing) {
            const glm::vec3 local = glm::vec3(glm::inverse(solid->WorldMatrix()) * glm::vec4(world, 1.0f));
            if (std::abs(local.x) <= 0.6f && std::abs(local.z) <= 0.6f) {
                return true;
            }
        }
        return false;
    }
    // The share of the visible points of a set that look like `colour`; `count` says how many were seen.
    float Share(const std::vector<glm::vec3>& worldPoints, glm::vec3 colour, int& count) const {
        int matching = 0;
        count = 0;
        for (const glm::vec3& world : worldPoints) {
            const glm::vec3 p = engine::CameraMath::WorldToScreenPoint(*camera, screen, world);
            if (p.z <= 0.0f || !shot.Contains(glm::vec2(p)) || UnderInterface(glm::vec2(p)) ||
                Covered(world)) {
                continue;
            }
            ++count;
            matching += LooksLike(shot.At(glm::vec2(p)), colour) ? 1 : 0;
        }
        return count ? static_cast<float>(matching) / static_cast<float>(count) : 0.0f;
    }
    // Points on the top of a cylinder, between `inner` and `outer` of the way to its rim.
    static std::vector<glm::vec3> TopPoints(const engine::Object& cylinder, float inner, float outer) {
        std::vector<glm::vec3> points;
        const glm::mat4 m = cylinder.WorldMatrix();
        for (int ring = 0; ring < 8; ++ring) {
            const float r = 0.5f * (inner + (outer - inner) * (static_cast<float>(ring) + 0.5f) / 8.0f);
            for (int step = 0; step < 64; ++step) {
                const float a = 6.2831853f * static_cast<float>(step) / 64.0f;
                points.emplace_back(m * glm::vec4(r * std::cos(a), 0.5f, r * std::sin(a), 1.0f));
            }
        }
        return points;
    }

    static inline fs::path folder;
    static inline std::string output;
    static inline int exitCode = -1;
    static inline Picture shot;

    engine::MemoryStore store;
    engine::Engine engine{store};
    engine::Scene* park = nullptr;
    engine::Camera* camera = nullptr;
    glm::vec2 screen{0.0f};
    std::vector<engine::Object*> standing; // solids on the islands: buildings, trees, the parking lot
};

TEST_F(ScreenshotTest, IsAFullPictureNotABlankFrame) {
    std::set<int> colours;
    for (std::size_t i = 0; i + 2 < shot.rgb.size(); i += 3) {
        colours.insert((shot.rgb[i] >> 3) << 10 | (shot.rgb[i + 1] >> 3) << 5 | (shot.rgb[i + 2] >> 3));
    }
    EXPECT_GT(colours.size(), 200u);
}

TEST_F(ScreenshotTest, TheWaterShowsAroundTheIslands) {
    const std::vector<engine::Object*> water = Solids("Water");
    ASSERT_EQ(water.size(), 1u);
    std::vector<engine::Object*> islands = Solids("Shore");
    ASSERT_FALSE(islands.empty());
    // A grid over the water in view, leaving out the islands and a margin around them.
    const float level = water[0]->WorldPosition().y;
    std::vector<glm::vec3> open;
    for (float x = -150.0f; x <= 150.0f; x += 4.0f) {
        for (float z = -150.0f; z <= 150.0f; z += 4.0f) {
            const glm::vec3 p{x, level, z};
            const bool onIsland = std::any_of(islands.begin(), islands.end(), [&](engine::Object* shore) {
                return Reach(*shore, p) < 1.15f;
            });
            if (!onIsland) {
                open.push_back(p);
            }
        }
    }
    int seen = 0;
    const float share = Share(open, ColourOf(*water[0]), seen);
    EXPECT_GT(seen, 100);
    EXPECT_GT(share, 0.9f) << seen << " points of open water seen";
}

TEST_F(ScreenshotTest, TheIslandsInViewShowTheirGrassAndShores) {
    const std::vector<engine::Object*> grass = Solids("Grass");
    const std::vector<engine::Object*> shores = Solids("Shore");
    ASSERT_EQ(grass.size(), shores.size());
    std::set<std::string> checked;
    for (std::size_t i = 0; i < grass.size(); ++i) {
        const std::string island = grass[i]->Parent() ? grass[i]->Parent()->Name() : "?";
        int seen = 0;
        // Where no building, tree or parking lot stands on it.
        const float grassShare = Share(TopPoints(*grass[i], 0.0f, 0.9f), ColourOf(*grass[i]), seen);
        if (seen < 200) {
            continue; // mostly out of view or under the panels: the islands further out
        }
        checked.insert(island);
        EXPECT_GT(grassShare, 0.8f) << island;
        // The sand shows as a ring around the grass.
        const float shoreScale = shores[i]->transform.scale.x / grass[i]->transform.scale.x;
        const float shoreShare = Share(
            TopPoints(*grass[i], 1.0f + (shoreScale - 1.0f) * 0.35f, 1.0f + (shoreScale - 1.0f) * 0.65f),
            ColourOf(*shores[i]), seen);
        EXPECT_GT(seen, 50) << island;
        EXPECT_GT(shoreShare, 0.5f) << island;
    }
    // The start view shows the entrance island and the first island at least.
    EXPECT_TRUE(checked.count("Entrance Island")) << checked.size() << " islands in view";
    EXPECT_TRUE(checked.count("Island 1")) << checked.size() << " islands in view";
}

TEST_F(ScreenshotTest, TheBalanceIsWrittenWhereTheCanvasPutsItsLabel) {
    engine::Object* label = park->FindPath("Canvas/CoinsPanel/Coins");
    ASSERT_NE(label, nullptr);
    const glm::vec3 ink = glm::vec3(label->GetComponent<engine::Text>()->color);
    const auto placement = engine::CanvasLayout::Place(*label, screen);
    ASSERT_TRUE(placement);
    const engine::Rect r = placement->ScreenBounds();
    ASSERT_TRUE(shot.Contains({r.x, r.y}) && shot.Contains({r.x + r.width, r.y + r.height}));

    // Text: a good number of pixels in the label's colour inside its rect, but far from all.
    int inked = 0;
    int total = 0;
    for (float y = r.y; y < r.y + r.height; y += 1.0f) {
        for (float x = r.x; x < r.x + r.width; x += 1.0f) {
            ++total;
            inked += glm::length(shot.At({x, y}) - ink) < 0.15f ? 1 : 0;
        }
    }
    EXPECT_GT(inked, total / 50) << "the balance label shows no text in its colour";
    EXPECT_LT(inked, total / 2);

    // The panel under it is drawn in the panel's colour, with no text of that colour outside it.
    engine::Object* panel = park->FindPath("Canvas/CoinsPanel");
    const engine::Rect p = engine::CanvasLayout::Place(*panel, screen)->ScreenBounds();
    const glm::vec2 belowPanel{p.x + p.width * 0.5f, p.y - 12.0f};
    EXPECT_GT(glm::length(shot.At(belowPanel) - ink), 0.15f);
}

// Runs the game in `dir` under Xvfb with `args`; its exit status, and its output in `output`.
int RunUnderXvfb(const fs::path& dir, const std::string& args, std::string& output) {
    const std::string display = std::to_string(100 + (::getpid() + 400) % 800);
    const std::string command =
        "cd '" + dir.string() +
        "' && ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" xvfb-run -a -n " + display +
        " -s \"-screen 0 540x960x24\" " + PARKHAVEN_EXE + " " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        return -1;
    }
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) {
        output.append(buffer, n);
    }
    return ::pclose(pipe);
}

class WindowRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) {
            GTEST_SKIP() << "xvfb-run is not installed";
        }
        dir = fs::temp_directory_path() / ("parkhaven-window-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    fs::path dir;
};

// A screenshot run with a script and no --seconds lasts as long as the script.
TEST_F(WindowRunTest, AScreenshotRunTakesTheScriptsLength) {
    std::FILE* script = std::fopen((dir / "play.txt").c_str(), "w");
    ASSERT_NE(script, nullptr);
    std::fputs("wait 1.5\n", script);
    std::fclose(script);
    std::string output;
    const int status =
        RunUnderXvfb(dir, "--screenshot out.png --script play.txt --fresh --state-out state.json", output);
    if (output.find("has no window") != std::string::npos) {
        GTEST_SKIP() << "the game was built without its window";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_TRUE(fs::exists(dir / "out.png")) << output;
    std::FILE* state = std::fopen((dir / "state.json").c_str(), "r");
    ASSERT_NE(state, nullptr) << output;
    std::string text(4096, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), state));
    std::fclose(state);
    EXPECT_NE(text.find("\"time\": \"1.500\""), std::string::npos) << text;
}

// A window run that goes well prints nothing, sound or no sound: no audio library's own lines.
TEST_F(WindowRunTest, AGoodRunPrintsNothing) {
    std::string output;
    const int status = RunUnderXvfb(dir, "--seconds 1 --fresh", output);
    if (output.find("has no window") != std::string::npos) {
        GTEST_SKIP() << "the game was built without its window";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_EQ(output, "");
}

// After the loading screen, a fresh game's welcome shows a still park (no traffic before the
// first tutorial closes): the window runs its frames and draws hardly any of them.
TEST_F(WindowRunTest, AStillScreenIsDrawnOnlyWhenSomethingChanged) {
    std::string output;
    const int status = RunUnderXvfb(dir, "--seconds 8 --fresh --summary", output);
    if (output.find("has no window") != std::string::npos) {
        GTEST_SKIP() << "the game was built without its window";
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    unsigned long long drawn = 0;
    unsigned long long frames = 0;
    const std::size_t at = output.find("The window drew ");
    ASSERT_NE(at, std::string::npos) << output;
    ASSERT_EQ(std::sscanf(output.c_str() + at, "The window drew %llu of its %llu frames", &drawn, &frames),
              2);
    EXPECT_GE(frames, 200u) << "about 60 a second: " << output;
    EXPECT_GE(drawn, 30u) << "the loading screen's bar fills: it is drawn";
    EXPECT_LE(drawn, frames * 7 / 10) << "the still welcome is not drawn again and again";
}

} // namespace
