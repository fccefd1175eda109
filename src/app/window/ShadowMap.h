// The sun's shadow: a depth texture drawn from the directional light over the part of the world
// the camera looks at, which the lit pass compares against. Its frame follows the camera in
// whole texels, so shadow edges stand still while the camera moves.
#pragma once

#include "app/window/gl/Gl.h"
#include "app/window/gl/Shader.h"

#include <glm/glm.hpp>

namespace parkhaven {

class ShadowMap {
public:
    static constexpr int defaultSize = 1024; // texels a side

    ShadowMap() = default;
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;
    ~ShadowMap();

    bool Init(gl::Api api, int texels = defaultSize);
    int Size() const { return size; }
    // Aims the light's view at `focus`, covering `radius` around it, for light shining along
    // `direction`.
    void Frame(glm::vec3 focus, float radius, glm::vec3 direction);
    // Starts drawing depth into the map with the depth shader; End goes back to the screen.
    void Begin();
    void End(int screenWidth, int screenHeight);
    void BindTexture(int unit) const;

    // World to the map's texture coordinates and depth (all 0 to 1).
    const glm::mat4& WorldToMap() const { return worldToMap; }
    const glm::mat4& LightViewProjection() const { return lightViewProjection; }
    const gl::Shader& DepthShader() const { return depth; }
    float TexelSize() const { return texelWorld; } // world units per texel

private:
    gl::Shader depth;
    GLuint framebuffer = 0;
    GLuint texture = 0;
    glm::mat4 lightViewProjection{1.0f};
    glm::mat4 worldToMap{1.0f};
    float texelWorld = 0.1f;
    int size = defaultSize;
};

} // namespace parkhaven
