#include "engine/scene/Scene.h"

#include "engine/Engine.h"
#include "engine/time/Sequence.h"
#include "engine/time/Timers.h"

#include <algorithm>

namespace engine {

struct Scene::RunningSequence {
    Behaviour* owner;
    Sequence sequence;
    std::int64_t resumeAt;     // game time in microseconds
    std::uint64_t resumeFrame; // for next-frame waits
    bool nextFrame;
};

namespace {
// The scenes alive now: rarely more than two (the one running and one loading).
std::vector<std::pair<const Scene*, std::uint64_t>>& LiveScenes() {
    static std::vector<std::pair<const Scene*, std::uint64_t>> live;
    return live;
}
std::uint64_t nextSerial = 1;
} // namespace

Scene::Scene(std::string sceneName) : name(std::move(sceneName)), serial(nextSerial++) {
    LiveScenes().emplace_back(this, serial);
}

bool Scene::IsLive(const Scene* scene, std::uint64_t serial) {
    for (const auto& [live, liveSerial] : LiveScenes()) {
        if (live == scene && liveSerial == serial) {
            return true;
        }
    }
    return false;
}

Scene::~Scene() {
    std::erase(LiveScenes(), std::make_pair(static_cast<const Scene*>(this), serial));
    // Sequence frames go first: they may hold pointers into the objects.
    sequences.clear();
    joiningSequences.clear();
    if (engine) {
        engine->GetTimers().CancelAll(this);
    }
}

Object* Scene::Create(std::string objectName, Object* parent) {
    std::uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    }
    Slot& slot = slots[index];
    slot.object = std::make_unique<Object>(*this, ObjectId{index, slot.generation}, std::move(objectName));
    slot.live = true;
    Object* object = slot.object.get();
    object->parent = parent;
    (parent ? parent->children : roots).push_back(object);
    ++liveObjects;
    if (parent && parent->destroyed) {
        Doom(*object); // it goes with its parent at the end of the frame
    }
    return object;
}

Object* Scene::Resolve(ObjectId id) const {
    if (id.index >= slots.size()) {
        return nullptr;
    }
    const Slot& slot = slots[id.index];
    return slot.generation == id.generation && slot.live ? slot.object.get() : nullptr;
}

namespace {
Object* FindActive(const std::vector<Object*>& objects, std::string_view name) {
    for (Object* o : objects) {
        if (o->IsDestroyed() || !o->ActiveSelf()) {
            continue;
        }
        if (o->Name() == name) {
            return o;
        }
        if (Object* found = FindActive(o->Children(), name)) {
            return found;
        }
    }
    return nullptr;
}

void CollectTagged(const std::vector<Object*>& objects, std::string_view tag, std::vector<Object*>& out) {
    for (Object* o : objects) {
        if (o->IsDestroyed()) {
            continue;
        }
        if (o->Tag() == tag) {
            out.push_back(o);
        }
        CollectTagged(o->Children(), tag, out);
    }
}
} // namespace

Object* Scene::Find(std::string_view objectName) const {
    return FindActive(roots, objectName);
}

namespace {
void Gather(const std::vector<Object*>& objects, bool (*is)(Component*), std::vector<Component*>& found) {
    for (const Object* o : objects) {
        for (const auto& c : o->Components()) {
            if (is(c.get())) {
                found.push_back(c.get());
            }
        }
        Gather(o->Children(), is, found);
    }
}
} // namespace

const std::vector<Component*>& Scene::InTreeOrder(const void* key, bool (*is)(Component*)) const {
    TreeList* list = nullptr;
    for (TreeList& l : treeLists) {
        if (l.key == key) {
            list = &l;
            break;
        }
    }
    if (!list) {
        list = &treeLists.emplace_back(TreeList{key, is, true, {}});
    }
    if (list->stale) {
        list->found.clear();
        Gather(roots, is, list->found);
        list->stale = false;
    }
    return list->found;
}

bool Scene::LastInWalk(const Object& object) const {
    if (!object.children.empty()) {
        return false;
    }
    for (const Object* o = &object; o; o = o->parent) {
        const auto& siblings = o->parent ? o->parent->children : roots;
        if (siblings.empty() || siblings.back() != o) {
            return false;
        }
    }
    return true;
}

void Scene::ComponentAdded(Component& component) {
    // A copy of a template made at the end of the tree (a new visitor, a car) comes last in the
    // walk: its components join the lists at their end. Anywhere else the lists are gathered again.
    int last = -1; // not worked out yet
    for (TreeList& l : treeLists) {
        if (l.stale || !l.is(&component)) {
            continue;
        }
        if (last < 0) {
            last = LastInWalk(*component.GetObject()) ? 1 : 0;
        }
        if (last == 1) {
            l.found.push_back(&component);
        } else {
            l.stale = true;
        }
    }
}

void Scene::ComponentGone(Component& component) {
    for (TreeList& l : treeLists) {
        if (!l.stale && l.is(&component)) {
            std::erase(l.found, &component);
        }
    }
}

void Scene::OrderChanged(const Object& moved) {
    // Only the components of the subtree that moved change their place among the others.
    if (treeLists.empty()) {
        return;
    }
    std::vector<const Object*> stack{&moved};
    while (!stack.empty()) {
        const Object* o = stack.back();
        stack.pop_back();
        for (const auto& c : o->components) {
            for (TreeList& l : treeLists) {
                if (!l.stale && l.is(c.get())) {
                    l.stale = true;
                }
            }
        }
        stack.insert(stack.end(), o->children.begin(), o->children.end());
    }
}

Object* Scene::FindKept(std::string_view objectName) const {
    for (auto& [keptName, ref] : kept) {
        if (keptName == objectName) {
            Object* o = ref.Get();
            if (!o || o->Name() != objectName || !o->ActiveInHierarchy()) {
                o = Find(objectName);
                ref = o;
            }
            return o;
        }
    }
    Object* o = Find(objectName);
    kept.emplace_back(std::string(objectName), o);
    return o;
}

Object* Scene::FindPath(std::string_view path) const {
    auto slash = path.find('/');
    Object* root = Object::FindAmong(roots, path.substr(0, slash));
    if (!root || slash == std::string_view::npos) {
        return root;
    }
    return root->Find(path.substr(slash + 1));
}

std::vector<Object*> Scene::FindWithTag(std::string_view tag) const {
    std::vector<Object*> found;
    CollectTagged(roots, tag, found);
    return found;
}

Object* Scene::CopySubtree(const Object& original, Object* parent,
                           std::vector<std::pair<ObjectId, Object*>>& map) {
    // Gather the subtree (depth first, parents before children) before making anything: the copy
    // may be placed inside the original, and must not copy itself.
    struct Source {
        const Object* object;
        std::size_t parent; // index in `sources`; npos for the top
    };
    std::vector<Source> sources;
    std::vector<Source> stack{{&original, std::string::npos}};
    while (!stack.empty()) {
        Source next = stack.back();
        stack.pop_back();
        sources.push_back(next);
        const auto& children = next.object->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if (!(*it)->IsDestroyed()) {
                stack.push_back({*it, sources.size() - 1});
            }
        }
    }
    const std::size_t first = map.size();
    for (const Source& source : sources) {
        Object* copy =
            Create(source.object->Name(),
                   source.parent == std::string::npos ? parent : map[first + source.parent].second);
        copy->tag = source.object->tag;
        copy->activeSelf = source.object->activeSelf;
        copy->transform = source.object->transform;
        map.emplace_back(source.object->Id(), copy);
        for (const auto& component : source.object->Components()) {
            copy->Attach(component->Clone());
        }
    }
    return map[first].second;
}

Object* Scene::Instantiate(const Object& original, Object* parent) {
    std::vector<std::pair<ObjectId, Object*>> map;
    bool wasBuilding = building;
    building = true;
    Object* copy = CopySubtree(original, parent, map);
    building = wasBuilding;

    // Point references into the original subtree at the copies.
    struct Remap final : RefVisitor {
        const Scene* scene;
        const Scene* source;
        const std::vector<std::pair<ObjectId, Object*>>* map;
        void Visit(RefBase& ref) override {
            if (ref.scene != source) {
                return;
            }
            for (const auto& [from, to] : *map) {
                if (from == ref.id) {
                    ref.scene = const_cast<Scene*>(scene);
                    ref.sceneSerial = scene->Serial();
                    ref.id = to->Id();
                    return;
                }
            }
        }
    } remap;
    remap.scene = this;
    remap.source = &original.GetScene();
    remap.map = &map;
    for (const auto& [from, to] : map) {
        for (const auto& component : to->Components()) {
            component->VisitRefs(remap);
        }
    }
    if (!building) {
        RefreshEnabled(*copy);
    }
    return copy;
}

void Scene::Doom(Object& object) {
    if (object.destroyed) {
        return;
    }
    object.destroyed = true;
    slots[object.id.index].live = false;
    ++destroyedSoFar;
    doomed.push_back(&object);
}

void Scene::MarkDestroyed(Object& object) {
    if (object.destroyed) {
        return;
    }
    // Disable first (parents before children), then mark: handles read empty from here on.
    bool wasActive = object.activeSelf;
    object.activeSelf = false;
    RefreshEnabled(object);
    object.activeSelf = wasActive;
    std::vector<Object*> stack{&object};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        Doom(*o);
        // Its timers and sequences end now, not at the end of the frame; so does a delayed
        // destruction of it that is still waiting.
        if (engine) {
            engine->GetTimers().CancelAll(this, o);
        }
        for (const auto& c : o->components) {
            if (auto* b = c->AsBehaviour()) {
                if (engine) {
                    engine->GetTimers().CancelAll(b);
                }
                StopSequences(*b);
                // Out of the frame's walks now: an OnDisable above may have shown its object
                // again, which put it back in them.
                Left(*b);
            }
        }
        stack.insert(stack.end(), o->children.begin(), o->children.end());
    }
}

void Scene::Destroy(Object* object, double delay) {
    if (!object || object->destroyed) {
        return;
    }
    if (delay <= 0.0 || !engine) {
        MarkDestroyed(*object);
        return;
    }
    Ref<Object> handle(object);
    engine->GetTimers().After({this, object}, "destroy", delay, [this, handle] {
        if (Object* o = handle.Get()) {
            MarkDestroyed(*o);
        }
    });
}

void Scene::Activate(Engine& owner) {
    if (engine) {
        return;
    }
    engine = &owner;
    std::vector<Object*> rootsNow = roots;
    for (Object* root : rootsNow) {
        RefreshEnabled(*root);
    }
}

void Scene::UpdateEnabled(Behaviour& behaviour) {
    const Object* object = behaviour.GetObject();
    bool live = engine && !ending && !object->destroyed;
    bool objectActive = live && object->ActiveInHierarchy();
    bool should = objectActive && behaviour.enabled;
    if (should && !behaviour.notifiedEnabled) {
        behaviour.notifiedEnabled = true;
        Joined(behaviour); // before its handler, which may disable it again
        behaviour.OnEnable();
    } else if (!should && behaviour.notifiedEnabled) {
        behaviour.notifiedEnabled = false;
        Left(behaviour);
        behaviour.OnDisable();
    }
    if (!objectActive) {
        StopSequences(behaviour); // with the object, whether or not the behaviour was enabled
    }
}

void Scene::RefreshEnabled(Object& object) {
    if (!engine || building) {
        return;
    }
    // Handlers may change the hierarchy while we walk it: walk copies of the lists (most objects
    // of a walker's subtree have no behaviours or no children: nothing to copy then).
    if (!object.components.empty()) {
        std::vector<Behaviour*> own;
        for (const auto& c : object.components) {
            if (auto* b = c->AsBehaviour()) {
                own.push_back(b);
            }
        }
        for (Behaviour* b : own) {
            UpdateEnabled(*b);
        }
    }
    if (!object.children.empty()) {
        std::vector<Object*> children = object.children;
        for (Object* child : children) {
            RefreshEnabled(*child);
        }
    }
}

void Scene::RegisterBehaviour(Behaviour& behaviour) {
    behaviour.order = nextOrder++;
    const std::uint64_t phase = tickPhaseOf ? tickPhaseOf(behaviour) : 0;
    behaviour.tickKey = phase << 56 | behaviour.order;
    if (engine && !building) {
        UpdateEnabled(behaviour);
    }
}

void Scene::Joined(Behaviour& behaviour) {
    if (!behaviour.started) {
        if (!behaviour.inStarting) {
            behaviour.inStarting = true;
            starting.push_back(&behaviour);
        }
        return;
    }
    if (behaviour.hasUpdate) {
        updating.Insert(behaviour);
    }
    if (behaviour.hasFixedUpdate) {
        fixedUpdating.Insert(behaviour);
    }
}

void Scene::Left(Behaviour& behaviour) {
    // One still waiting to start stays in `starting`: the start walk passes over it.
    updating.Remove(behaviour);
    fixedUpdating.Remove(behaviour);
}

void Scene::FixedUpdate() {
    fixedUpdating.Walk([this](Behaviour& b) {
        b.FixedUpdate();
        if (!b.hasFixedUpdate) {
            fixedUpdating.Remove(b); // it has none: the default ran
        }
    });
}

void Scene::BeginFrame() {
    joinedBefore = nextOrder;
}

void Scene::RunStarts() {
    if (starting.empty()) {
        return;
    }
    const auto byOrder = [](const Behaviour* a, const Behaviour* b) { return a->order < b->order; };
    std::sort(starting.begin(), starting.end(), byOrder);
    std::vector<Behaviour*> later; // made during this frame, or enabled behind the walk: next frame
    std::uint64_t reached = 0;
    for (std::size_t i = 0; i < starting.size(); ++i) {
        Behaviour* b = starting[i];
        if (b->order >= joinedBefore || b->order < reached) {
            later.push_back(b);
            continue;
        }
        reached = b->order;
        b->inStarting = false;
        if (b->started || !b->IsActiveAndEnabled()) {
            continue; // disabled since: it comes back when it is enabled again
        }
        b->started = true;
        if (b->hasUpdate) {
            updating.Insert(*b);
        }
        if (b->hasFixedUpdate) {
            fixedUpdating.Insert(*b);
        }
        const std::size_t waiting = starting.size();
        b->Start();
        if (starting.size() > waiting) {
            // Its Start enabled others: those made after it start in this walk, in making order.
            const auto newer = starting.begin() + static_cast<std::ptrdiff_t>(waiting);
            std::sort(newer, starting.end(), byOrder);
            std::inplace_merge(starting.begin() + static_cast<std::ptrdiff_t>(i + 1), newer, starting.end(),
                               byOrder);
        }
    }
    starting = std::move(later);
}

void Scene::StartAndUpdate() {
    RunStarts();
    updating.Walk([this](Behaviour& b) {
        b.Update();
        if (!b.hasUpdate) {
            updating.Remove(b); // it has none: the default ran
        }
    });
}

std::vector<Behaviour*> Scene::AllBehaviours() const {
    std::vector<Behaviour*> all;
    for (const Slot& slot : slots) {
        if (slot.object) {
            for (const auto& c : slot.object->components) {
                if (auto* b = c->AsBehaviour()) {
                    all.push_back(b);
                }
            }
        }
    }
    std::sort(all.begin(), all.end(),
              [](const Behaviour* a, const Behaviour* b) { return a->order < b->order; });
    return all;
}

void Scene::Schedule(RunningSequence& running) {
    running.nextFrame = running.sequence.WaitsForNextFrame();
    running.resumeFrame = engine ? engine->Time().FrameCount() + 1 : 0;
    running.resumeAt = (engine ? engine->Time().Now() : 0) + ToMicros(running.sequence.WaitSeconds());
}

void Scene::AddSequence(Behaviour& owner, Sequence sequence) {
    const auto live = [&owner] {
        const Object* o = owner.GetObject();
        return o && !o->IsDestroyed() && o->ActiveInHierarchy();
    };
    if (!live()) {
        return; // a sequence lives only on an active object
    }
    sequence.Resume();
    // Its first part may have destroyed or hidden its own object, which stops it.
    if (sequence.Done() || !live()) {
        return;
    }
    RunningSequence running{&owner, std::move(sequence), 0, 0, false};
    Schedule(running);
    (walkingSequences ? joiningSequences : sequences).push_back(std::move(running));
}

void Scene::StopSequences(const Behaviour& owner) {
    for (auto& s : sequences) {
        if (s.owner == &owner) {
            s.owner = nullptr; // dropped after the walk
        }
    }
    std::erase_if(joiningSequences, [&](const RunningSequence& s) { return s.owner == &owner; });
    if (!walkingSequences) {
        std::erase_if(sequences, [](const RunningSequence& s) { return s.owner == nullptr; });
    }
}

std::size_t Scene::SequenceCount() const {
    const auto waiting = [](const RunningSequence& s) { return s.owner != nullptr && !s.sequence.Done(); };
    return static_cast<std::size_t>(std::count_if(sequences.begin(), sequences.end(), waiting) +
                                    std::count_if(joiningSequences.begin(), joiningSequences.end(), waiting));
}

void Scene::RunSequences() {
    if (!engine) {
        return;
    }
    walkingSequences = true;
    const Micros now = engine->Time().Now();
    const std::uint64_t frame = engine->Time().FrameCount();
    for (std::size_t i = 0; i < sequences.size(); ++i) {
        RunningSequence& s = sequences[i];
        if (!s.owner) {
            continue;
        }
        bool due = s.nextFrame ? frame >= s.resumeFrame : now >= s.resumeAt;
        if (!due) {
            continue;
        }
        s.sequence.Resume();
        if (s.sequence.Done()) {
            s.owner = nullptr;
        } else {
            Schedule(sequences[i]);
        }
    }
    walkingSequences = false;
    std::erase_if(sequences,
                  [](const RunningSequence& s) { return s.owner == nullptr || s.sequence.Done(); });
    for (auto& s : joiningSequences) {
        sequences.push_back(std::move(s));
    }
    joiningSequences.clear();
}

void Scene::RemoveDestroyed() {
    if (doomed.empty()) {
        return;
    }
    // OnDestroy handlers may destroy more, or make objects under a dying parent: gather until no
    // new object is doomed, so that everything freed below goes together. Each round goes in the
    // order of the pool's slots.
    std::vector<Object*> freeing;
    std::vector<Behaviour*> dying;
    const auto bySlot = [](const Object* a, const Object* b) { return a->id.index < b->id.index; };
    for (;;) {
        std::vector<Object*> round;
        round.swap(doomed);
        std::sort(round.begin(), round.end(), bySlot);
        const std::size_t seen = freeing.size();
        for (Object* o : round) {
            if (!o->leaving) {
                o->leaving = true;
                freeing.push_back(o);
            }
        }
        if (freeing.size() == seen) {
            break;
        }
        const std::size_t first = dying.size();
        for (std::size_t i = seen; i < freeing.size(); ++i) {
            for (const auto& c : freeing[i]->components) {
                if (auto* b = c->AsBehaviour()) {
                    dying.push_back(b);
                }
            }
        }
        for (std::size_t i = first; i < dying.size(); ++i) {
            dying[i]->OnDestroy();
        }
    }
    // Only after every OnDestroy: one of them may have set timers on another dying behaviour.
    bool anyStarting = false;
    for (Behaviour* b : dying) {
        if (engine) {
            engine->GetTimers().CancelAll(b);
        }
        StopSequences(*b);
        updating.Remove(*b);
        fixedUpdating.Remove(*b);
        anyStarting = anyStarting || b->inStarting;
    }
    if (anyStarting) {
        std::erase_if(starting, [](const Behaviour* b) { return b->GetObject()->leaving; });
    }
    for (Object* o : freeing) {
        for (const auto& c : o->components) {
            ComponentGone(*c); // leaves the lists it is in
        }
        if (!o->parent) {
            std::erase(roots, o);
        } else if (!o->parent->destroyed) {
            std::erase(o->parent->children, o);
        }
    }
    for (Object* o : freeing) {
        Slot& slot = slots[o->id.index];
        slot.generation++;
        freeSlots.push_back(o->id.index);
        slot.object.reset();
        --liveObjects;
    }
}

void Scene::Shutdown() {
    if (!engine) {
        return;
    }
    ending = true;
    sequences.clear();
    joiningSequences.clear();
    // Handlers may make behaviours while the scene ends: walk one list of all that were there.
    const std::vector<Behaviour*> all = AllBehaviours();
    for (Behaviour* b : all) {
        if (b->notifiedEnabled) {
            b->notifiedEnabled = false;
            Left(*b);
            b->OnDisable();
        }
    }
    for (Behaviour* b : all) {
        b->OnDestroy();
    }
    // Only after every OnDestroy: one of them may have set timers on another behaviour.
    for (Behaviour* b : AllBehaviours()) {
        engine->GetTimers().CancelAll(b);
    }
    engine->GetTimers().CancelAll(this);
    sequences.clear();
    engine = nullptr;
    ending = false;
}

} // namespace engine
