// A behaviour: the game's code on a scene object. The engine calls its handlers as the object
// starts, is enabled or disabled, every frame, every physics step and on pointer presses.
#pragma once

#include "engine/scene/Component.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace engine {

class Analytics;
class Clock;
class Engine;
class Input;
class KeyValueStore;
class Navigation;
class Random;
class Scene;
class Sequence;
class Tweens;

class Behaviour : public Component {
public:
    // Called once, before the first Update.
    virtual void Start() {}
    // Called when the behaviour becomes enabled on an active object, and when it stops being so.
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // The defaults mark the behaviour as having no such handler, so that the frame stops calling
    // it: most behaviours have neither, and a park of thousands of walkers has many of them.
    virtual void Update() { hasUpdate = false; }
    virtual void FixedUpdate() { hasFixedUpdate = false; }
    // A finger or the mouse pressed on, or lifted from, this object's collider.
    virtual void OnPointerDown() {}
    virtual void OnPointerUp() {}
    // Called when the object is freed (or the scene ends).
    virtual void OnDestroy() {}

    Behaviour* AsBehaviour() final { return this; }

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    // Enabled, on an object that is active in the hierarchy and not destroyed.
    bool IsActiveAndEnabled() const;
    bool Started() const { return started; }

    // Named timers owned by this behaviour; they die with it.
    void Invoke(std::string_view name, double delay, std::function<void()> handler);
    void InvokeRepeating(std::string_view name, double firstDelay, double period,
                         std::function<void()> handler);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

    // Runs a timed sequence owned by this behaviour; it stops when the behaviour's object is
    // destroyed or deactivated, and does not start at all on an inactive object.
    void StartSequence(Sequence sequence);
    void StopAllSequences();

    // The engine of this behaviour's scene, else the one that runs now.
    Engine& GetEngine() const;
    // Whether GetEngine() has one to give: false off an object, and when no engine runs the scene
    // and none runs at all.
    bool HasEngine() const;
    Scene& GetScene() const;
    // The engine's services that behaviours use, so that a behaviour includes the header of the
    // service it uses and not the engine's.
    const Clock& Time() const;
    KeyValueStore& Store() const;
    Random& GetRandom() const;
    Input& GetInput() const;
    Tweens& GetTweens() const;
    Navigation& GetNavigation() const;
    Analytics& GetAnalytics() const;

protected:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : Component(other), enabled(other.enabled) {}
    Behaviour& operator=(const Behaviour&) = delete;

private:
    friend class Scene;
    friend class FrameList;
    std::uint64_t order = 0; // when it joined its scene: behaviours start in this order
    // The frame calls behaviours by this key: their tick phase (Scene::SetTickPhases) in the top
    // byte, then `order`.
    std::uint64_t tickKey = 0;
    bool enabled = true;
    bool started = false;
    bool notifiedEnabled = false; // OnEnable was called and OnDisable not yet
    bool hasUpdate = true;        // false once the default Update ran: this kind has none
    bool hasFixedUpdate = true;   // the same for FixedUpdate
    bool inStarting = false;      // waiting in the scene's list of behaviours to start
};

template <typename Derived>
using BehaviourOf = ComponentOf<Derived, Behaviour>;

} // namespace engine
