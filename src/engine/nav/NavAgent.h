// A walker on the walkable mesh: given a destination, it walks the shortest way there around
// obstacles at its speed, facing where it goes. Enabled, it stands on the mesh when the mesh has a
// point near its object (it is put onto that point); disabled, it is not on the mesh and does
// nothing. Agents move in the frame's step for timers and tweens, after the path followers.
#pragma once

#include "engine/nav/NavMesh.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Heading.h"
#include "engine/scene/Transform.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Navigation;

// Aligned to a cache line: what a step reads of it lies in its first three.
class alignas(64) NavAgent final : public BehaviourOf<NavAgent> {
public:
    NavAgent() = default;
    NavAgent(const NavAgent& other);

    float speed = 3.5f;                // world units per second
    float turnSpeed = 720.0f;          // degrees per second; 0 turns at once
    std::uint32_t areaMask = allAreas; // the areas it may walk (bit a for area a)
    float placeDistance = 2.0f;        // how far from the mesh its object may be to be put on it

    // Plans the walk to the walkable point nearest `target`. False (and no walk) when the agent
    // is not on the mesh or nothing walkable lies near `target`.
    bool SetDestination(glm::vec3 target);
    glm::vec3 Destination() const { return destination; }
    // Distance still to walk along the planned way; 0 with none.
    float RemainingDistance() const;
    bool IsOnNavMesh() const { return onMesh; }
    bool HasPath() const { return next < cornerCount; }
    void ResetPath();

    void OnEnable() override;
    void OnDisable() override;

    // One step of `dt` seconds (called by Navigation).
    void Tick(float dt);

private:
    friend class Navigation;
    void Attach();

    std::vector<glm::vec3> corners;
    std::vector<float> after; // after[i]: the walk's length from corner i to its end
    std::size_t next = 0;
    std::size_t cornerCount = 0;
    // corners[next] and after[next], kept here: the walk's corners live elsewhere on the heap, and
    // reading them every frame for thousands of walkers costs a cache miss each.
    glm::vec3 corner{0.0f};
    float cornerAfter = 0.0f;
    void Aim();
    // The world transform of the agent's parent, kept while the parent and its ancestors stand
    // as they did: an animal deep in its island's tree walked the whole chain of matrices (and
    // inverted it) several times a frame. The same sums as Object's, so the same results.
    struct ParentSpace {
        ParentSpace() = default;
        ParentSpace(const ParentSpace&) {}
        ParentSpace& operator=(const ParentSpace&) { return *this; }
        std::vector<Transform> chain; // the parent's transform, then its parent's, and on up
        glm::mat4 world{1.0f};
        glm::mat4 inverse{1.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    const ParentSpace& Space(const Object& parent) const;
    glm::vec3 WorldPosition() const;
    void PutAt(const glm::vec3& world);
    glm::vec3 destination{0.0f};
    bool wantsDestination = false;
    bool onMesh = false;
    std::uint64_t meshVersion = 0;
    Heading facing;
    Navigation* registry = nullptr;
    std::size_t slot = 0;
    // Last: only agents under a parent read it (most walkers are roots).
    mutable ParentSpace parentSpace;
};

} // namespace engine
