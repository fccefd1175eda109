/*
 * Ties a behaviour to the services that act for it: calls go through its object to the scene, and
 * from there to the engine where a service lives. Timers are kept in the engine under this
 * behaviour's address, while sequences and enabling changes go to the scene. GetScene needs an
 * attached object, so whatever is built on it does too; SetEnabled, IsActiveAndEnabled and
 * HasEngine also work before attachment.
 */
#include "engine/scene/Behaviour.h"

#include "engine/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/time/Sequence.h"
#include "engine/time/Timers.h"

namespace engine {

void Behaviour::SetEnabled(bool value) {
    if (enabled == value) {
        return;
    }
    enabled = value;
    // Off an object there is no scene to tell, so only the flag is kept.
    if (GetObject()) {
        GetObject()->GetScene().RefreshEnabled(*GetObject());
    }
}

bool Behaviour::IsActiveAndEnabled() const {
    const Object* o = GetObject();
    return enabled && o && !o->IsDestroyed() && o->ActiveInHierarchy();
}

Scene& Behaviour::GetScene() const {
    return GetObject()->GetScene();
}

Engine& Behaviour::GetEngine() const {
    // A scene without an engine of its own borrows the current one; HasEngine tells beforehand
    // whether either exists.
    Engine* engine = GetScene().GetEngine();
    return engine ? *engine : Engine::Current();
}

bool Behaviour::HasEngine() const {
    return GetObject() && (GetScene().GetEngine() || Engine::HasCurrent());
}

const Clock& Behaviour::Time() const {
    return GetEngine().Time();
}

KeyValueStore& Behaviour::Store() const {
    return GetEngine().Store();
}

Random& Behaviour::GetRandom() const {
    return GetEngine().GetRandom();
}

Input& Behaviour::GetInput() const {
    return GetEngine().GetInput();
}

Tweens& Behaviour::GetTweens() const {
    return GetEngine().GetTweens();
}

Navigation& Behaviour::GetNavigation() const {
    return GetEngine().GetNavigation();
}

Analytics& Behaviour::GetAnalytics() const {
    return GetEngine().GetAnalytics();
}

void Behaviour::Invoke(std::string_view name, double delay, std::function<void()> handler) {
    // `this` is the key that CancelInvoke and IsInvoking look the timer up by later.
    GetEngine().GetTimers().After({this, GetObject()}, name, delay, std::move(handler));
}

void Behaviour::InvokeRepeating(std::string_view name, double firstDelay, double period,
                                std::function<void()> handler) {
    GetEngine().GetTimers().Repeat({this, GetObject()}, name, firstDelay, period, std::move(handler));
}

void Behaviour::CancelInvoke(std::string_view name) {
    GetEngine().GetTimers().Cancel(this, name);
}

void Behaviour::CancelInvoke() {
    GetEngine().GetTimers().CancelAll(this);
}

bool Behaviour::IsInvoking(std::string_view name) const {
    return GetEngine().GetTimers().IsRunning(this, name);
}

void Behaviour::StartSequence(Sequence sequence) {
    GetScene().AddSequence(*this, std::move(sequence));
}

void Behaviour::StopAllSequences() {
    GetScene().StopSequences(*this);
}

} // namespace engine
