// The game's window: an SDL2 window with an OpenGL 3.3 context (OpenGL ES 3.0 where that is all
// there is), running the same Engine::Step as headless runs once per displayed frame. The mouse
// and touch screen become the engine's touches and pointer, the scene is drawn and heard, and a
// screenshot run writes the last frame of a fixed-step run to a PNG file.
//
// Mouse: the left button is one finger. A pinch is the mouse wheel, or a drag with the right
// button: both become two fingers moving apart or together. Esc (or a phone's back key) calls
// onBack.
#pragma once

#include "app/window/FrameStats.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Engine;
}

namespace parkhaven {

struct WindowOptions {
    // Give this to EngineOptions::maxCatchUpSteps for an engine that runs in a window: after a
    // stall, at most this many physics steps are caught up on.
    static constexpr int maxCatchUpSteps = 5;

    int width = 540; // in screen points, the shape of a phone held upright
    int height = 960;
    double seconds = 0.0;       // game time to run; 0: until the window is closed
    std::string screenshotPath; // when set: run `seconds` in fixed frames, save the last frame, exit
    std::string title = "Parkhaven";
    bool hidden = false; // no window on the screen (benchmarks)
    // When above 0, every frame lasts this long in game time, as in headless runs; screenshot
    // runs use 1/60 s when it is left at 0. Otherwise frames last as long as they take.
    double fixedFrameTime = 0.0;
    double maxDeltaTime = 1.0 / 3.0; // the longest frame the game is told about after a stall
    bool sound = true;               // play audio (never in screenshot runs)
    // Multisampling (samples a pixel; 0: none; below 0: gpuSamples on a GPU, none on a renderer
    // that draws on the CPU) and the sun's shadow map (texels a side): chosen by measurement on a
    // software GPU; what each costs is in the README's performance section.
    static constexpr int gpuSamples = 4;
    int samples = -1;
    int shadowMapSize = 1024;
    // The sound starts with the player's first press (a touch, a click, a key), as browsers
    // allow a page's audio to start only then.
    bool soundAfterFirstPress = false;
    // The host calls Frame once per displayed frame (a web page's requestAnimationFrame): the
    // window neither asks for vsync nor waits out a frame itself.
    bool pacedByHost = false;
    // Draw the notch and the home bar of a simulated safe area (--safe-area); a phone's own
    // cut-outs are not drawn over.
    bool drawCutOuts = true;
};

// Whether an OpenGL renderer's name (GL_RENDERER) is one that draws on the CPU (Mesa's llvmpipe
// and softpipe, and the like).
bool IsSoftwareRenderer(std::string_view renderer);

class Window {
public:
    explicit Window(WindowOptions options);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    // Opens the window and its GL context and makes the renderer; false (logged) when there is
    // no display or no usable GL.
    bool Open();
    // Why Open failed, in a few words.
    std::string OpenError() const;
    // Runs frames until the window is closed, the game time is up or the screenshot is written;
    // returns the process exit code (0 when all went well).
    int Run(engine::Engine& engine);
    // One frame: the window's events (pointer presses reach the scene here), the engine's input,
    // one Engine::Step, sound, drawing and showing it. False once the window has been closed.
    bool Frame(engine::Engine& engine);
    // Draws the scene as it is now and writes it to a PNG file; false (logged) on failure.
    bool SaveScreenshot(engine::Engine& engine, const std::string& path);
    bool IsOpen() const;
    // Makes Run return (and Frame answer false) after the frame in progress, and stops answering
    // the engine's blocking waits: call it (Run does) before the engine ends.
    void Close();

    // Called when the player presses Esc or the back key.
    std::function<void()> onBack;

    // For tools and benchmarks once Open has succeeded: draws the engine's scene at its present
    // state into the back buffer.
    FrameStats Draw(engine::Engine& engine);
    void Present();
    // The drawable size in pixels.
    int PixelWidth() const;
    int PixelHeight() const;
    // Frames Frame has run, and of them those drawn and shown: a frame that would show what the
    // last one showed is not drawn.
    std::uint64_t FramesRun() const;
    std::uint64_t FramesDrawn() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

// Opens a window and runs `engine` in it; the exit code of Window::Run, or 1 when no window
// could be opened.
int RunWindow(engine::Engine& engine, const WindowOptions& options, std::function<void()> onBack = {});

} // namespace parkhaven
