/*
 * Draws the scene's depth as a directional light sees it, and works out the matrices that let a
 * later pass look that depth up. Init has to succeed first, since it makes the texture and
 * framebuffer the rest share. Then, for each map, Frame sets the matrices, Begin binds the target
 * and uploads the light's matrix, the caller draws with the depth shader, and End returns to the
 * default framebuffer. Afterwards BindTexture and WorldToMap serve the lookup.
 */
#include "app/window/ShadowMap.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace parkhaven {

namespace {

// The model matrix comes in as four columns at locations 2 to 5, so the vertex array being drawn
// has to feed them.
constexpr const char* depthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    gl_Position = uLightViewProjection * (model * vec4(aPosition, 1.0));
}
)";

constexpr const char* depthFragment = R"(
out vec4 fragColor;
void main() {
    fragColor = vec4(1.0);
}
)";

} // namespace

// Init makes both objects in one run, so testing the framebuffer covers the texture too. The GL
// context must still be current.
ShadowMap::~ShadowMap() {
    if (framebuffer) {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &texture);
    }
}

bool ShadowMap::Init(gl::Api api, int texels) {
    size = std::clamp(texels, 64, 8192);
    if (!depth.Build(api, "shadow depth", depthVertex, depthFragment)) {
        return false;
    }
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    // Linear filtering of a compared depth texture: four taps blended, for soft edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling now yields the result of a comparison: 1 where the reference depth is at most the
    // stored one.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        engine::Log::Error("the shadow map's framebuffer is incomplete");
    }
    return complete;
}

// Needs a non-zero direction and a radius above zero, because it normalises the one and divides by
// a texel size made from the other.
void ShadowMap::Frame(glm::vec3 focus, float radius, glm::vec3 direction) {
    const glm::vec3 d = glm::normalize(direction);
    // With a near vertical light, +Y would be almost parallel to the view and lookAt's cross
    // product would vanish.
    const glm::vec3 up = std::abs(d.y) > 0.95f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    const float reach = radius + 150.0f; // room for tall things between the light and the ground
    glm::mat4 view = glm::lookAt(focus - d * reach, focus, up);
    // Move the frame by whole texels only.
    texelWorld = 2.0f * radius / static_cast<float>(size);
    glm::vec4 origin = view * glm::vec4(focus, 1.0f);
    const glm::vec2 snapped = glm::floor(glm::vec2(origin) / texelWorld) * texelWorld;
    view = glm::translate(glm::mat4(1.0f), glm::vec3(snapped - glm::vec2(origin), 0.0f)) * view;
    // The eye sits `reach` behind the focus, so radius 50 gives a depth range of 0 to 400 with the
    // focus at 200.
    const glm::mat4 projection = glm::ortho(-radius, radius, -radius, radius, 0.0f, 2.0f * reach);
    lightViewProjection = projection * view;
    const glm::mat4 bias =
        glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    worldToMap = bias * lightViewProjection;
}

void ShadowMap::Begin() {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, size, size);
    // glClear obeys the depth mask, so writing has to be on before it.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths away from the light, so that surfaces do not shadow themselves through
    // rounding.
    glPolygonOffset(2.0f, 4.0f);
    depth.Use();
    glUniformMatrix4fv(depth.Uniform("uLightViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(lightViewProjection));
}

void ShadowMap::End(int screenWidth, int screenHeight) {
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenWidth, screenHeight);
}

void ShadowMap::BindTexture(int unit) const {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, texture);
}

} // namespace parkhaven
