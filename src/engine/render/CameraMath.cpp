#include "engine/render/CameraMath.h"

#include "engine/render/Shape.h"
#include "engine/scene/Scene.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

float Aspect(glm::vec2 screen) {
    return screen.y > 0.0f ? screen.x / screen.y : 1.0f;
}

// Screen pixels to normalised device coordinates (-1 to 1 on each axis).
glm::vec2 ToNdc(glm::vec2 screen, glm::vec2 point) {
    // On a screen 800 wide, x = 600 gives 600 / 800 * 2 - 1 = 0.5. A screen without size maps to
    // the centre instead of dividing by zero.
    return {screen.x > 0.0f ? point.x / screen.x * 2.0f - 1.0f : 0.0f,
            screen.y > 0.0f ? point.y / screen.y * 2.0f - 1.0f : 0.0f};
}

} // namespace

Camera* CameraMath::Main(const Scene& scene) {
    // The scene keeps its cameras in the order a walk from its roots finds them: the first active
    // one marked main, else the first active one, as such a walk would choose.
    if (Camera* main = scene.FirstActiveComponent<Camera>([](const Camera& c) { return c.isMain; })) {
        return main;
    }
    return scene.FirstActiveComponent<Camera>([](const Camera&) { return true; });
}

glm::quat CameraMath::LookRotation(glm::vec3 forward, glm::vec3 up) {
    // A near-zero vector has no direction to normalise, so the identity rotation is returned.
    if (glm::length(forward) < 1e-6f) {
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    forward = glm::normalize(forward);
    // With `up` parallel to `forward` the roll is undefined, so another axis stands in: looking
    // straight down with +Y up uses +Z. When `forward` itself lies near Z, X is used.
    if (glm::length(glm::cross(forward, up)) < 1e-6f) {
        up = std::abs(forward.z) < 0.9f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(1.0f, 0.0f, 0.0f);
    }
    return glm::quatLookAtRH(forward, glm::normalize(up));
}

glm::vec3 CameraMath::Forward(const Object& object) {
    return glm::normalize(object.WorldRotation() * glm::vec3(0.0f, 0.0f, -1.0f));
}

glm::mat4 CameraMath::View(const Camera& camera) {
    const Object* object = camera.GetObject();
    if (!object) {
        return glm::mat4(1.0f);
    }
    // The inverse of the camera's placement, leaving out any scale.
    const glm::mat4 placement =
        glm::translate(glm::mat4(1.0f), object->WorldPosition()) * glm::mat4_cast(object->WorldRotation());
    return glm::inverse(placement);
}

glm::mat4 CameraMath::Projection(const Camera& camera, glm::vec2 screen) {
    const float aspect = Aspect(screen);
    if (camera.orthographic) {
        // The size is half the visible height: 5 on a 1600 by 800 screen shows 20 by 10 units.
        const float h = camera.orthographicSize;
        return glm::ortho(-h * aspect, h * aspect, -h, h, camera.nearClip, camera.farClip);
    }
    return glm::perspective(glm::radians(camera.fieldOfView), aspect, camera.nearClip, camera.farClip);
}

glm::vec3 CameraMath::WorldToScreenPoint(const Camera& camera, glm::vec2 screen, glm::vec3 world) {
    const glm::vec4 view = View(camera) * glm::vec4(world, 1.0f);
    const glm::vec4 clip = Projection(camera, screen) * view;
    // A perspective w is 0 for points level with the eye. Behind the eye it is negative, which
    // mirrors x and y, so callers need the sign of z to tell.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    return {(ndc.x + 1.0f) * 0.5f * screen.x, (ndc.y + 1.0f) * 0.5f * screen.y, -view.z};
}

glm::vec3 CameraMath::ScreenToWorldPoint(const Camera& camera, glm::vec2 screen, glm::vec3 point) {
    const Ray ray = ScreenPointToRay(camera, screen, glm::vec2(point));
    const Object* object = camera.GetObject();
    const glm::vec3 forward = object ? Forward(*object) : glm::vec3(0.0f, 0.0f, -1.0f);
    if (camera.orthographic) {
        // The ray starts on the near plane and runs along the forward axis.
        return ray.GetPoint(point.z - camera.nearClip);
    }
    const float along = glm::dot(ray.direction, forward); // > 0 for any point on the screen
    // `along` is the cosine between ray and forward axis, turning depth into ray length: at 60
    // degrees off axis it is 0.5, so depth 10 lies 20 along the ray.
    return ray.GetPoint(point.z / along);
}

Ray CameraMath::ScreenPointToRay(const Camera& camera, glm::vec2 screen, glm::vec2 point) {
    const glm::mat4 inverse = glm::inverse(ViewProjection(camera, screen));
    const glm::vec2 ndc = ToNdc(screen, point);
    // Unprojects the same pixel at both ends of the clip depth range; the division by w below
    // turns the results into world points.
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    Ray ray;
    const Object* object = camera.GetObject();
    // A perspective ray starts at the eye rather than the near plane; ScreenToWorldPoint relies on
    // this, subtracting nearClip only for orthographic cameras.
    ray.origin = camera.orthographic || !object ? glm::vec3(nearPoint) : object->WorldPosition();
    ray.direction = glm::normalize(glm::vec3(farPoint) - glm::vec3(nearPoint));
    return ray;
}

} // namespace engine
