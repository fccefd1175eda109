// Support for the engine's scene tests: a behaviour that writes every handler call to a journal,
// with hooks a test can hang code on, and a fixture that builds a small scene and runs frames.
#pragma once

#include "engine/EngineOptions.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Clock;
class Engine;
class Input;
class Tweens;
} // namespace engine

namespace engine::test {

// Handler calls in the order they happened, as "Object.Handler".
using Journal = std::vector<std::string>;

inline Journal Sorted(Journal lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}
inline bool Has(const Journal& lines, std::string_view line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class Recorder : public BehaviourOf<Recorder> {
public:
    using Hook = std::function<void(Recorder&)>;

    explicit Recorder(Journal* out = nullptr) : journal(out) {}

    Journal* journal;
    Hook onStart, onEnable, onDisable, onUpdate, onFixedUpdate, onDestroy;
    int starts = 0, updates = 0, fixedUpdates = 0, destroys = 0;
    Ref<Object> target;              // a reference for template copies to remap
    std::vector<Ref<Object>> others; // more of them

    void Start() override {
        ++starts;
        Note("Start", onStart);
    }
    void OnEnable() override { Note("OnEnable", onEnable); }
    void OnDisable() override { Note("OnDisable", onDisable); }
    void Update() override {
        ++updates;
        Note("Update", onUpdate);
    }
    void FixedUpdate() override { // counted, not written: it would crowd the journal
        ++fixedUpdates;
        if (onFixedUpdate) {
            onFixedUpdate(*this);
        }
    }
    void OnDestroy() override {
        ++destroys;
        Note("OnDestroy", onDestroy);
    }
    void VisitRefs(RefVisitor& v) override { v(target, others); }

private:
    void Note(const char* handler, const Hook& hook) {
        if (journal) {
            journal->push_back(GetObject()->Name() + "." + handler);
        }
        if (hook) {
            hook(*this);
        }
    }
};

// An engine on a memory store and a scene under construction; Run() hands the scene to the
// engine, after which `scene` is the running scene. A test that reaches into the engine itself
// includes engine/Engine.h; the fixture's own code is in SceneTestSupport.cpp.
class SceneFixture : public ::testing::Test {
protected:
    static constexpr double frame = 0.02;

    explicit SceneFixture(EngineOptions options = {});
    ~SceneFixture() override;

    Object* Make(const std::string& name, Object* parent = nullptr) { return scene->Create(name, parent); }
    // An object with a recorder on it.
    Recorder* Recorded(const std::string& name, Object* parent = nullptr) {
        return Make(name, parent)->AddComponent<Recorder>(&journal);
    }
    void Run();
    void Frames(int count, double dt = frame);
    // The engine's clock, its input (where a test hands it the fingers or the screen) and tweens.
    const Clock& Time() const;
    Input& GetInput();
    Tweens& GetTweens();
    // The journal since the last call.
    Journal Take() { return std::exchange(journal, {}); }

    MemoryStore store;
    Journal journal; // before the engine: the scene's last handlers write to it
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Scene> owned = std::make_unique<Scene>("Test");
    Scene* scene;
};

} // namespace engine::test
