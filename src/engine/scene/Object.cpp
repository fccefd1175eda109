/*
 * Keeps the object tree and works out world placement from it. Tree changes edit the child lists
 * (the scene's roots for an object without a parent) first and tell the scene afterwards. World
 * values are not stored but computed on each call by walking up the parents, so their cost grows
 * with depth.
 */
#include "engine/scene/Object.h"

#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

// Scale applies first, then rotation, then translation: with scale 2, no rotation and position (5,
// 0, 0), the point (1, 0, 0) lands on (7, 0, 0).
glm::mat4 Transform::Matrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m *= glm::mat4_cast(rotation);
    return glm::scale(m, scale);
}

RefBase::RefBase(Object* object) {
    if (object) {
        scene = &object->GetScene();
        sceneSerial = scene->Serial();
        id = object->Id();
    }
}

Object* RefBase::GetObject() const {
    // IsLive must come first: the scene may be gone, and its pointer is followed only once the
    // serial matches.
    return scene && Scene::IsLive(scene, sceneSerial) ? scene->Resolve(id) : nullptr;
}

Object::Object(Scene& owner, ObjectId objectId, std::string objectName)
    : scene(&owner), id(objectId), name(std::move(objectName)) {
}

Object::~Object() = default;

bool Object::ActiveInHierarchy() const {
    for (const Object* o = this; o; o = o->parent) {
        if (!o->activeSelf) {
            return false;
        }
    }
    return true;
}

void Object::SetActive(bool active) {
    if (activeSelf == active) {
        return;
    }
    activeSelf = active;
    scene->RefreshEnabled(*this);
}

void Object::SetParent(Object* newParent) {
    if (newParent == parent) {
        return;
    }
    for (Object* p = newParent; p; p = p->parent) {
        if (p == this) {
            return; // never make an object its own ancestor
        }
    }
    // Picked by the old parent, so this has to come before `parent` changes.
    auto& from = parent ? parent->children : scene->roots;
    std::erase(from, this);
    parent = newParent;
    (parent ? parent->children : scene->roots).push_back(this);
    scene->OrderChanged(*this);
    // Destroy takes the place of the refresh here, hence the early return.
    if (parent && parent->destroyed) {
        scene->Destroy(this); // it goes with its parent at the end of the frame
        return;
    }
    scene->RefreshEnabled(*this);
}

void Object::SetAsLastSibling() {
    auto& siblings = parent ? parent->children : scene->roots;
    std::erase(siblings, this);
    siblings.push_back(this);
    scene->OrderChanged(*this);
}

std::size_t Object::SiblingIndex() const {
    const auto& siblings = parent ? parent->children : scene->Roots();
    return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

Object* Object::FindAmong(const std::vector<Object*>& objects, std::string_view part) {
    // Whole names win: an object really called "Coin#2" is found before the second "Coin".
    for (Object* o : objects) {
        if (!o->destroyed && o->name == part) {
            return o;
        }
    }
    // "Name#k": the k-th of the objects that share that name (k from 2).
    const auto hash = part.rfind('#');
    // At least one digit, nothing but digits and at most nine of them, so that stoi below can
    // neither throw nor overflow.
    if (hash == std::string_view::npos || hash + 1 >= part.size() ||
        part.find_first_not_of("0123456789", hash + 1) != std::string_view::npos || part.size() - hash > 10) {
        return nullptr;
    }
    const std::string_view base = part.substr(0, hash);
    int wanted = std::stoi(std::string(part.substr(hash + 1)));
    for (Object* o : objects) {
        // Only matching names count down: for "Coin#2" the first "Coin" leaves 1 and the second
        // reaches 0. "#0" never matches, as it starts below the target.
        if (!o->destroyed && o->name == base && --wanted == 0) {
            return o;
        }
    }
    return nullptr;
}

Object* Object::Find(std::string_view path) const {
    const Object* current = this;
    while (!path.empty() && current) {
        auto slash = path.find('/');
        // Without a slash, substr takes the whole rest. An empty path gives this object itself,
        // and "Panel/" gives Panel.
        current = FindAmong(current->children, path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Object*>(current);
}

std::string Object::Path() const {
    std::string path = name;
    for (const Object* p = parent; p; p = p->parent) {
        path = p->name + "/" + path;
    }
    return path;
}

glm::mat4 Object::WorldMatrix() const {
    glm::mat4 m = transform.Matrix();
    for (const Object* p = parent; p; p = p->parent) {
        m = p->transform.Matrix() * m;
    }
    return m;
}

glm::vec3 Object::WorldPositionUnderParent() const {
    // The object's own rotation and scale do not move its origin, so its local position through
    // the parent's matrix is enough. Needs a parent.
    return glm::vec3(parent->WorldMatrix() * glm::vec4(transform.position, 1.0f));
}

glm::quat Object::WorldRotation() const {
    glm::quat q = transform.rotation;
    for (const Object* p = parent; p; p = p->parent) {
        // Only rotations are combined; the parents' scales play no part.
        q = p->transform.rotation * q;
    }
    return q;
}

void Object::SetWorldPositionUnderParent(const glm::vec3& world) {
    transform.position = glm::vec3(glm::inverse(parent->WorldMatrix()) * glm::vec4(world, 1.0f));
}

void Object::SetWorldRotation(const glm::quat& world) {
    // Undoes the parents' rotation so that WorldRotation gives `world` back; normalising keeps
    // rounding from changing the quaternion's length.
    transform.rotation = parent ? glm::normalize(glm::inverse(parent->WorldRotation()) * world) : world;
}

void Object::Attach(std::unique_ptr<Component> component) {
    // Set before the scene hears of the component, so GetObject already answers during both calls
    // below.
    component->attachedTo = this;
    Component* raw = component.get();
    components.push_back(std::move(component));
    scene->ComponentAdded(*raw);
    if (auto* behaviour = raw->AsBehaviour()) {
        scene->RegisterBehaviour(*behaviour);
    }
}

} // namespace engine
