#include "app/window/Window.h"

#include "app/runner/StopSignal.h"
#include "app/window/AudioMixer.h"
#include "app/window/InputTranslator.h"
#include "app/window/Renderer.h"
#include "app/window/Screenshot.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace parkhaven {

struct Window::Impl {
    WindowOptions options;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    gl::Api api = gl::Api::Core33;
    bool sdlStarted = false;
    bool started = false; // the first frame has run
    bool vsync = false;
    Uint64 last = 0;            // when the last frame began
    int quickFrames = 0;        // frames in a row that came back far sooner than a display refresh
    int skipped = 0;            // frames of a screenshot run not drawn since the last one that was
    double period = 1.0 / 60.0; // the display's refresh: no frame comes sooner than this after the last
    std::uint64_t frames = 0;   // frames run
    std::uint64_t drawn = 0;    // frames drawn and shown (the others showed nothing new)
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<AudioMixer> audio;
    std::unique_ptr<InputTranslator> input;
    bool running = true;
    engine::Engine* pumped = nullptr; // the engine whose blocking waits this window answers during
    std::string openError;            // why Open failed

    double FrameTime() const {
        return options.fixedFrameTime > 0.0     ? options.fixedFrameTime
               : options.screenshotPath.empty() ? 0.0
                                                : 1.0 / 60.0;
    }
    bool TryCreate(gl::Api kind, int samples);
    void StartSound() {
        audio = std::make_unique<AudioMixer>();
        audio->Open();
    }
    glm::vec2 PixelSize() const;
};

bool Window::Impl::TryCreate(gl::Api kind, int samples) {
    SDL_GL_ResetAttributes();
    if (kind == gl::Api::Core33) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= SDL_WINDOW_HIDDEN; // shown once the context is the one to keep (see Open)
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              options.width, options.height, flags);
    if (!window) {
        return false;
    }
    context = SDL_GL_CreateContext(window);
    if (!context) {
        SDL_DestroyWindow(window);
        window = nullptr;
        return false;
    }
    api = kind;
    return true;
}

glm::vec2 Window::Impl::PixelSize() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Window::Window(WindowOptions options) : impl(std::make_unique<Impl>()) {
    impl->options = std::move(options);
}

Window::~Window() {
    impl->audio.reset();
    if (impl->context) {
        impl->renderer.reset(); // its GL objects go while the context is still there
        SDL_GL_DeleteContext(impl->context);
    }
    if (impl->window) {
        SDL_DestroyWindow(impl->window);
    }
    if (impl->sdlStarted) {
        SDL_Quit();
    }
}

bool Window::Open() {
    if (impl->window) {
        return true;
    }
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The game's own handlers end a run on SIGINT and SIGTERM (see StopSignal).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The display the environment names is the one to use: SDL would otherwise try the others
    // first, whose libraries print their own errors, and end up with a driver that shows nothing.
    const auto set = [](const char* variable) {
        const char* value = std::getenv(variable);
        return value && *value;
    };
    const bool chosen = set("SDL_VIDEODRIVER");
    if (!chosen && set("DISPLAY") != set("WAYLAND_DISPLAY")) {
        SDL_SetHint("SDL_VIDEODRIVER", set("DISPLAY") ? "x11" : "wayland");
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        impl->openError = std::string("SDL found no display: ") + SDL_GetError();
        return false;
    }
    impl->sdlStarted = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) && !chosen) {
        impl->openError =
            std::string("SDL found no display, only its '") + driver + "' driver, which shows nothing";
        return false;
    }
    const auto create = [this](int samples) {
        return (!gl::esOnly && (impl->TryCreate(gl::Api::Core33, samples) ||
                                (samples > 0 && impl->TryCreate(gl::Api::Core33, 0)))) ||
               impl->TryCreate(gl::Api::Es30, samples) || (samples > 0 && impl->TryCreate(gl::Api::Es30, 0));
    };
    const int asked = impl->options.samples;
    if (!create(asked < 0 ? WindowOptions::gpuSamples : asked)) {
        impl->openError = std::string("no OpenGL 3.3 or OpenGL ES 3.0 context: ") + SDL_GetError();
        return false;
    }
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (asked < 0 && !gl::esOnly && IsSoftwareRenderer(renderer ? renderer : "")) {
        // A GPU drawn on the CPU: multisampling would double the frame (see the README), so the
        // window is made again without it. (A page's canvas keeps the one it was given.)
        SDL_GL_DeleteContext(impl->context);
        SDL_DestroyWindow(impl->window);
        impl->context = nullptr;
        impl->window = nullptr;
        if (!create(0)) {
            impl->openError = std::string("no OpenGL 3.3 or OpenGL ES 3.0 context: ") + SDL_GetError();
            return false;
        }
    }
    if (!impl->options.hidden) {
        SDL_ShowWindow(impl->window);
    }
    engine::Log::Info(std::string("OpenGL: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) +
                      " on " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    impl->input = std::make_unique<InputTranslator>(impl->window);
    impl->renderer = std::make_unique<Renderer>();
    if (!impl->renderer->Init(impl->api, impl->options.shadowMapSize)) {
        impl->openError = "the renderer could not start";
        return false;
    }
    impl->renderer->SetDrawCutOuts(impl->options.drawCutOuts);
    return gl::CheckErrors("start-up");
}

bool IsSoftwareRenderer(std::string_view renderer) {
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "SwiftShader"}) {
        if (renderer.find(software) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

std::string Window::OpenError() const {
    return impl->openError;
}

void Window::Close() {
    impl->running = false;
    if (impl->pumped) {
        impl->pumped->SetPump({});
        impl->pumped = nullptr;
    }
}

int Window::PixelWidth() const {
    return static_cast<int>(impl->PixelSize().x);
}

int Window::PixelHeight() const {
    return static_cast<int>(impl->PixelSize().y);
}

std::uint64_t Window::FramesRun() const {
    return impl->frames;
}

std::uint64_t Window::FramesDrawn() const {
    return impl->drawn;
}

FrameStats Window::Draw(engine::Engine& engine) {
    const glm::ivec2 size(impl->PixelSize());
    return impl->renderer->Render(engine.ActiveScene(), size, engine.Time().Time());
}

void Window::Present() {
    SDL_GL_SwapWindow(impl->window);
}

bool Window::IsOpen() const {
    return impl->window != nullptr && impl->running;
}

bool Window::Frame(engine::Engine& engine) {
    Impl& w = *impl;
    if (parkhaven::app::StopSignal::Received()) {
        w.running = false; // the run ends after the frame in flight, as on closing the window
    }
    if (!w.window || !w.running) {
        return false;
    }
    const bool fixed = w.FrameTime() > 0.0;
    if (!w.started) {
        // A fixed-step run is as repeatable as a headless one: no vsync holds it back, no sound.
        w.started = true;
        if (w.options.pacedByHost) {
            w.vsync = true; // the page's frame loop runs on the display's refresh
        } else {
            w.vsync = !fixed && SDL_GL_SetSwapInterval(1) == 0;
            if (fixed) {
                SDL_GL_SetSwapInterval(0);
            }
        }
        if (!fixed && w.options.sound && !w.options.soundAfterFirstPress) {
            w.StartSound();
        }
        SDL_DisplayMode mode;
        const int display = SDL_GetWindowDisplayIndex(w.window);
        if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
            w.period = 1.0 / static_cast<double>(mode.refresh_rate);
        }
        w.last = SDL_GetPerformanceCounter();
    }
    if (w.pumped != &engine) {
        // While the game waits on blocking work, the system's events are taken in (they stay
        // queued for the next frame: no game code runs) and the park is drawn again.
        w.pumped = &engine;
        engine.SetPump([this, &engine] {
            SDL_PumpEvents();
            if (impl->renderer
                    ->Render(engine.ActiveScene(), glm::ivec2(impl->PixelSize()), engine.Time().Time(), true)
                    .drawn) {
                Present();
            }
        });
    }

    // Events every frame, so that the window always answers.
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            w.running = false;
        }
        if (event.type == SDL_WINDOWEVENT &&
            (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
             event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
             event.window.event == SDL_WINDOWEVENT_RESTORED || event.window.event == SDL_WINDOWEVENT_SHOWN)) {
            w.renderer->Invalidate(); // what was shown may be gone: the next frame is drawn whole
        }
        const bool press =
            event.type == SDL_FINGERDOWN || event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_KEYDOWN;
        if (press && !w.audio && !fixed && w.options.sound && w.options.soundAfterFirstPress) {
            w.StartSound();
        }
        w.input->Handle(event, engine, onBack);
    }
    if (!w.running) {
        return false;
    }
    w.input->FeedInput(engine);

    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 now = SDL_GetPerformanceCounter();
    const double elapsed = static_cast<double>(now - w.last) / static_cast<double>(frequency);
    w.last = now;
    engine.Step(fixed ? w.FrameTime() : std::min(elapsed, w.options.maxDeltaTime));
    if (w.audio) {
        w.audio->Update(engine.ActiveScene());
    }
    // A frame is drawn and shown only when it shows something new (the game's clock runs on all
    // the same). A screenshot run shows every fifteenth frame, to show how it is getting on; the
    // picture itself is drawn afresh at the end (drawing only reads the scene).
    ++w.frames;
    bool presented = false;
    if (!fixed || w.options.screenshotPath.empty() || ++w.skipped >= 15) {
        w.skipped = 0;
        const glm::ivec2 size(w.PixelSize());
        if (w.renderer->Render(engine.ActiveScene(), size, engine.Time().Time(), !fixed).drawn) {
            Present();
            presented = true;
            ++w.drawn;
        }
    }

    // Never faster than the display: a frame shown with vsync waited for it already; any other
    // (none shown, or no display that holds frames back) waits out the rest of a refresh, unless the
    // host calls each frame on the display's refresh itself (a web page). Vsync that was granted
    // but lets frames through far faster than any display counts as none.
    w.quickFrames = presented && elapsed < 0.004 ? w.quickFrames + 1 : 0;
    if (w.vsync && w.quickFrames > 30 && !w.options.pacedByHost) {
        w.vsync = false;
    }
    if (!fixed && !w.options.pacedByHost && !(w.vsync && presented)) {
        const double spent =
            static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(frequency);
        const double rest = w.period - spent;
        if (rest > 0.001) {
            SDL_Delay(static_cast<Uint32>(rest * 1000.0));
        }
    }
    return true;
}

bool Window::SaveScreenshot(engine::Engine& engine, const std::string& path) {
    if (!impl->window) {
        return false;
    }
    Draw(engine); // into the back buffer, which is read before it is ever shown
    return Screenshot::Save(path, glm::ivec2(impl->PixelSize())) && gl::CheckErrors("the screenshot");
}

int Window::Run(engine::Engine& engine) {
    if (!Open()) {
        return 1;
    }
    const double start = engine.Time().Time();
    const double seconds = std::max(0.0, impl->options.seconds);
    const auto timeUp = [&] { return engine.Time().Time() - start >= seconds - 1e-9; };
    if (!impl->options.screenshotPath.empty()) {
        // A screenshot run always has an end: with no seconds it shows the first frame.
        while (!timeUp() && Frame(engine)) {
        }
        if (parkhaven::app::StopSignal::Received()) {
            Close();
            return 0;
        }
        const bool saved = SaveScreenshot(engine, impl->options.screenshotPath);
        Close();
        return saved ? 0 : 1;
    }
    while (!(seconds > 0.0 && timeUp()) && Frame(engine)) {
    }
    Close();
    return 0;
}

int RunWindow(engine::Engine& engine, const WindowOptions& options, std::function<void()> onBack) {
    Window window(options);
    window.onBack = std::move(onBack);
    if (!window.Open()) {
        return 1;
    }
    return window.Run(engine);
}

} // namespace parkhaven
