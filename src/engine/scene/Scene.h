// A scene: the pool that owns its objects, the lists of behaviours it runs each frame, look-up by
// name, template copies and deferred destruction. The frame walks only the behaviours that have
// something to do: those waiting to start, and the enabled ones with a per-frame or a
// per-physics-step handler, each list in the order the behaviours were made.
#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/FrameList.h"
#include "engine/scene/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class Sequence;

class Scene {
public:
    explicit Scene(std::string name);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& Name() const { return name; }
    // True while `scene` exists: a handle checks its scene with this before it looks inside.
    static bool IsLive(const Scene* scene, std::uint64_t serial);
    std::uint64_t Serial() const { return serial; }

    // Makes an object at the root, or under `parent`.
    Object* Create(std::string objectName, Object* parent = nullptr);
    // The object a handle names, or nullptr once it is destroyed.
    Object* Resolve(ObjectId id) const;

    // The first active object with this name, searched depth first from the roots; like the
    // engine's usual look-up, inactive objects are not found.
    Object* Find(std::string_view objectName) const;
    // The same for the one object of that name that behaviours look up as they start (a
    // controller, a manager of paths): found once and kept while it lives, stays active and keeps
    // its name, so that each of the park's walkers does not walk the whole scene for it.
    Object* FindKept(std::string_view objectName) const;
    // An object by its path of names from the root ("Canvas/HUD/Coins"); inactive ones included.
    Object* FindPath(std::string_view path) const;
    // Every object with this tag (active or not).
    std::vector<Object*> FindWithTag(std::string_view tag) const;
    const std::vector<Object*>& Roots() const { return roots; }
    // The first component of type T on any live object, in creation order of the slots.
    template <typename T>
    T* FindObjectOfType() const {
        for (const Slot& slot : slots) {
            if (slot.object && !slot.object->IsDestroyed()) {
                if (T* found = slot.object->GetComponent<T>()) {
                    return found;
                }
            }
        }
        return nullptr;
    }

    // Every component of type T on the objects active in the hierarchy (destroyed ones left out),
    // in the order of a walk from the roots, depth first, an object before its children: what such
    // a walk finds. The scene keeps the list of them all until objects or components come or go
    // or move, and only checks each one's activity (the walks over the whole park of a ray cast, a
    // look for the canvases or the main camera cost far more than the few they find).
    template <typename T>
    std::vector<T*> ActiveComponents() const {
        std::vector<T*> active;
        for (Component* c : InTreeOrder(&TreeListKey<T>::key, &IsA<T>)) {
            const Object* o = c->GetObject();
            if (!o->IsDestroyed() && o->ActiveInHierarchy()) {
                active.push_back(static_cast<T*>(c));
            }
        }
        return active;
    }
    // The first of them that `take` takes, without making the list.
    template <typename T, typename Take>
    T* FirstActiveComponent(Take take) const {
        for (Component* c : InTreeOrder(&TreeListKey<T>::key, &IsA<T>)) {
            const Object* o = c->GetObject();
            if (!o->IsDestroyed() && o->ActiveInHierarchy() && take(*static_cast<T*>(c))) {
                return static_cast<T*>(c);
            }
        }
        return nullptr;
    }
    // The same over every object of the tree, inactive and destroyed ones included.
    template <typename T>
    std::vector<T*> AllComponents() const {
        const std::vector<Component*>& all = InTreeOrder(&TreeListKey<T>::key, &IsA<T>);
        std::vector<T*> typed;
        typed.reserve(all.size());
        for (Component* c : all) {
            typed.push_back(static_cast<T*>(c));
        }
        return typed;
    }

    // Every component of type T on live objects, in creation order of the slots.
    template <typename T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> found;
        for (const Slot& slot : slots) {
            if (slot.object && !slot.object->IsDestroyed()) {
                for (T* c : slot.object->template GetComponents<T>()) {
                    found.push_back(c);
                }
            }
        }
        return found;
    }

    // Copies `original` with its whole subtree and every component, under `parent` (nullptr: the
    // root). References inside the copied subtree are pointed at the copy's objects; references to
    // anything outside it stay. The copies take part from the next frame.
    Object* Instantiate(const Object& original, Object* parent = nullptr);

    // Marks `object` and its subtree destroyed now (handles read empty at once) and frees them at
    // the end of the frame; with a delay, the marking happens that many seconds later.
    void Destroy(Object* object, double delay = 0.0);

    // Turns the scene on: enables every enabled behaviour on an active object, parents first.
    // Until then building the scene calls no handler.
    void Activate(Engine& engine);
    bool IsActive() const { return engine != nullptr; }
    Engine* GetEngine() const { return engine; }

    // The phase of the frame in which a behaviour's per-frame and per-physics-step handlers run:
    // the frame calls the behaviours phase by phase, each phase in making order. Set before the
    // scene's behaviours are made (each is given its phase when it is made); without it every
    // behaviour is in phase 0, so the frame runs in making order.
    using TickPhaseOf = std::uint8_t (*)(const Behaviour& behaviour);
    void SetTickPhases(TickPhaseOf phaseOf) { tickPhaseOf = phaseOf; }

    // The frame's parts, called by the engine in this order. BeginFrame lets the behaviours made
    // since the last frame take part in this one.
    void BeginFrame();
    void FixedUpdate();
    void StartAndUpdate();
    void RunSequences();
    void RemoveDestroyed();
    // Ends the scene: OnDisable and OnDestroy of everything in it. From its start nothing is
    // enabled any more: a behaviour that its handlers make or enable again stays disabled (the
    // engine's lists would keep it after the scene has gone).
    void Shutdown();

    std::size_t ObjectCount() const { return liveObjects; }
    // How many objects have been marked destroyed in this scene so far. While it stays the same,
    // a pointer to a live object of the scene stays good: a cache of resolved handles checks it.
    std::uint64_t DestroyedSoFar() const { return destroyedSoFar; }
    // Behaviours the frame calls now: per frame (Update) and per physics step (FixedUpdate).
    std::size_t UpdatingCount() const { return updating.Count(); }
    std::size_t FixedUpdatingCount() const { return fixedUpdating.Count(); }
    // Sequences that are waiting to go on.
    std::size_t SequenceCount() const;

    // Engine internals used by Object and Behaviour.
    void RefreshEnabled(Object& object);
    void RegisterBehaviour(Behaviour& behaviour);
    void AddSequence(Behaviour& owner, Sequence sequence);
    void StopSequences(const Behaviour& owner);

private:
    friend class Object;
    template <typename T>
    struct TreeListKey {
        static constexpr char key = 0; // its address tells the lists apart
    };
    template <typename T>
    static bool IsA(Component* c) {
        return Object::As<T>(c) != nullptr;
    }
    // The kept list of the components that `is` takes, on every object of the tree, in walk order.
    const std::vector<Component*>& InTreeOrder(const void* key, bool (*is)(Component*)) const;
    // A component came or goes: the lists it belongs in take it in or let it go (or are gathered
    // again when next asked for). An object moved in the tree: the lists of its subtree's
    // components are gathered again.
    void ComponentAdded(Component& component);
    void ComponentGone(Component& component);
    void OrderChanged(const Object& moved);
    bool LastInWalk(const Object& object) const; // nothing comes after it in a walk from the roots
    struct TreeList {
        const void* key;
        bool (*is)(Component*);
        bool stale;
        std::vector<Component*> found;
    };
    struct Slot {
        std::unique_ptr<Object> object;
        std::uint32_t generation = 0;
        bool live = false; // holds an object that is not destroyed: handles resolve without reading it
    };
    struct RunningSequence; // a sequence waiting to go on (Scene.cpp)

    void UpdateEnabled(Behaviour& behaviour);
    void Joined(Behaviour& behaviour); // it became enabled on an active object
    void Left(Behaviour& behaviour);   // it stopped being so
    void RunStarts();
    std::vector<Behaviour*> AllBehaviours() const; // in making order
    void Doom(Object& object);                     // marks it destroyed, to be freed this frame
    void MarkDestroyed(Object& object);
    void Schedule(RunningSequence& running);
    Object* CopySubtree(const Object& original, Object* parent,
                        std::vector<std::pair<ObjectId, Object*>>& map);

    std::string name;
    std::uint64_t serial; // unique for the life of the program, unlike the scene's address
    Engine* engine = nullptr;
    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeSlots;
    std::vector<Object*> roots;
    std::uint64_t nextOrder = 1; // Behaviour::order of the next behaviour made
    TickPhaseOf tickPhaseOf = nullptr;
    std::uint64_t joinedBefore = 1;   // behaviours made before this take part in this frame
    std::vector<Behaviour*> starting; // enabled but not started yet (sorted while they start)
    FrameList updating;               // started, enabled, with an Update
    FrameList fixedUpdating;          // started, enabled, with a FixedUpdate
    std::vector<Object*> doomed;      // marked destroyed since the last RemoveDestroyed
    mutable std::vector<std::pair<std::string, Ref<Object>>> kept; // FindKept's objects by name
    mutable std::vector<TreeList> treeLists; // ActiveComponents' and AllComponents' lists
    std::uint64_t destroyedSoFar = 0;
    std::vector<RunningSequence> sequences;
    std::vector<RunningSequence> joiningSequences;
    bool walkingSequences = false;
    bool building = false; // copying a template: no handlers until the copy is whole
    bool ending = false;   // Shutdown() has begun
    std::size_t liveObjects = 0;
};

} // namespace engine
