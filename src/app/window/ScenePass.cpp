/*
 * Draws the shapes as instanced solids with a shadow map and a sky, from one instance buffer
 * filled once a frame. Prepare must run before Draw: it sorts the see-through shapes in place,
 * splits the opaque ones by kind, level of detail and whether they rest on the ground, and uploads
 * them all. Draw and DrawShadows then walk that buffer with a running offset, so their loops must
 * visit kinds and groups in the order Prepare wrote them. `opaqueCounts` and `uploaded` carry the
 * layout from one to the other, and the see-through counts are read from the lists themselves,
 * which must not change in between.
 */
#include "app/window/ScenePass.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>
#include <limits>
#include <numbers>

namespace parkhaven {

namespace {

// Must agree with the layout locations in `solidVertex`; with the colour, an instance takes five
// vec4 slots, the 5 that Init passes on.
constexpr GLuint instanceLocation = 2; // model matrix in 2..5, colour in 6

// Dividing by the squared scale and then multiplying by the matrix leaves a normal divided by the
// scale: with x scaled by 2, its x part becomes 2 / 4 = 0.5 of what it was, which keeps it square
// to the stretched surface. The lower bound of 1e-8 avoids dividing by zero on an axis scaled to
// nothing.
constexpr const char* solidVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uWorldToShadow;
uniform float uShadowTexel; // world units per texel of the shadow map
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec3 vShadow; // where the point lies in the shadow map (x, y) and its depth there
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Normals of a scaled solid: divide by the squared scale of each axis (no shear in a transform).
    mat3 linear = mat3(model);
    vec3 scale2 = vec3(dot(linear[0], linear[0]), dot(linear[1], linear[1]), dot(linear[2], linear[2]));
    vNormal = linear * (aNormal / max(scale2, vec3(1e-8)));
    vWorld = world.xyz;
    vColor = aColor;
    // A texel and a half out along the normal, so that a surface does not shadow itself. The
    // light's projection is orthographic: no division by w.
    vShadow = (uWorldToShadow * vec4(world.xyz + normalize(vNormal) * uShadowTexel * 1.5, 1.0)).xyz;
    gl_Position = uViewProjection * world;
}
)";

// The diffuse term is 1 facing the sun, 0.125 side on and 0 facing away. Sides turned from the sun
// get the shadow's 0.35 whatever the map says, so self-shadowing cannot speckle them. Points
// outside the map count as lit. The colour leaves multiplied by its alpha, which the blend
// function in Draw relies on.
constexpr const char* solidFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec3 vShadow;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSkyLight;
uniform vec3 uGroundLight;
uniform vec3 uFogColor;
uniform vec3 uEye;
uniform vec2 uFog;
uniform highp sampler2DShadow uShadowMap;
out vec4 fragColor;
// How much sunlight reaches this point: 1 in the open, 0 deep in shadow, soft at the edges.
float Sunlight() {
    vec3 c = vShadow;
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) {
        return 1.0;
    }
    float texel = 1.0 / float(textureSize(uShadowMap, 0).x);
    float lit = 0.0;
    lit += texture(uShadowMap, c + vec3(-0.5, -0.5, 0.0) * texel);
    lit += texture(uShadowMap, c + vec3(0.5, 0.5, 0.0) * texel);
    return lit * 0.5;
}
void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) {
        n = -n;
    }
    // Soft light: a wrapped diffuse term, so the sides turned away fall off gently, over an
    // ambient that is sky-coloured above and warm below; shadows keep some of the sun's light.
    float facing = dot(n, -uLightDirection);
    float diffuse = max(facing, 0.0) * 0.75 + (facing * 0.5 + 0.5) * 0.25;
    float sun = mix(0.35, 1.0, smoothstep(0.0, 0.15, facing) * Sunlight());
    vec3 ambient = mix(uGroundLight, uSkyLight, n.y * 0.5 + 0.5);
    // A faint sheen where the sun is mirrored towards the eye.
    vec3 toEye = normalize(uEye - vWorld);
    float sheen = pow(max(dot(n, normalize(toEye - uLightDirection)), 0.0), 60.0) * 0.18 * sun;
    vec3 color = vColor.rgb * (ambient + uLightColor * diffuse * sun) + uLightColor * sheen;
    float fog = smoothstep(uFog.x, uFog.y, distance(vWorld, uEye));
    color = mix(color, uFogColor, fog);
    fragColor = vec4(color * vColor.a, vColor.a);
}
)";

// Vertices 0, 1 and 2 land on (-1, -1), (3, -1) and (-1, 3): one triangle that covers the whole
// screen without a vertex buffer. Its depth is just short of the far end, so it passes against a
// cleared depth buffer but lies behind nearly everything else.
constexpr const char* skyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 0.999999, 1.0);
}
)";

// The direction is the difference of two unprojected points, so it holds for perspective and
// orthographic cameras alike. Anything at or below the horizon gets the plain horizon colour; the
// power below 1 makes the zenith take over early, about 0.44 of it at a height of 0.25.
constexpr const char* skyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uZenith;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
    vec4 nearPoint = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 direction = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    float height = clamp(direction.y, 0.0, 1.0);
    vec3 color = mix(uHorizon, uZenith, pow(height, 0.6));
    fragColor = vec4(color, 1.0);
}
)";

// The shader must be in use already, as glUniform writes to the current program.
void SetVec3(const gl::Shader& shader, const char* name, glm::vec3 v) {
    glUniform3f(shader.Uniform(name), v.x, v.y, v.z);
}

} // namespace

bool ScenePass::Init(gl::Api api, int shadowMapSize) {
    if (!solids.Build(api, "solids", solidVertex, solidFragment) ||
        !sky.Build(api, "sky", skyVertex, skyFragment) || !shadows.Init(api, shadowMapSize)) {
        return false;
    }
    for (int kind = 0; kind < shapeKindCount; ++kind) {
        const auto shape = static_cast<engine::ShapeKind>(kind);
        // A kind without detail levels has only its mesh 0 filled. Prepare puts its shapes at
        // level 0 too, so the others are never drawn.
        for (int level = 0; level < (HasDetailLevels(shape) ? detailLevels : 1); ++level) {
            meshes[static_cast<std::size_t>(kind)][static_cast<std::size_t>(level)].Upload(
                BuildShapeMesh(shape, level));
        }
    }
    instances = std::make_unique<gl::InstanceBuffer>(instanceLocation, 5);
    // The sky's triangle has no attributes, but a core profile still wants a vertex array bound to
    // draw.
    glGenVertexArrays(1, &emptyVao);
    return true;
}

// Takes the longest of the three axes as the size. In perspective, a size of 2 at depth 10 with a
// 60 degree view on 1080 rows gives 2 * 1080 / (2 * 0.577 * 10), about 187 pixels; in
// orthographic, a size of 1 with an orthographic size of 5 on 1000 rows gives 100.
float ScenePass::PixelsAcross(const ShapeInstance& shape, const SceneView& view) {
    const float size =
        std::max({glm::length(glm::vec3(shape.model[0])), glm::length(glm::vec3(shape.model[1])),
                  glm::length(glm::vec3(shape.model[2]))});
    const float screen = static_cast<float>(view.screen.y);
    if (view.orthographic) {
        return size * screen / (2.0f * std::max(view.orthographicSize, 1e-6f));
    }
    const float depth = glm::dot(glm::vec3(shape.model[3]) - view.eye, view.forward);
    // Written as a negation so that a depth that is not a number also takes this branch.
    if (!(depth > 0.1f)) {
        return std::numeric_limits<float>::max(); // at or behind the eye: as fine as there is
    }
    return size * screen / (2.0f * std::tan(glm::radians(view.fieldOfView) * 0.5f) * depth);
}

bool ScenePass::LiesFlat(const ShapeInstance& shape) {
    // The unit solid's height in the world, against the shorter of its widths across: a lawn or a
    // road is many times wider than it is high either way, a fence or a car is not.
    const glm::mat4& m = shape.model;
    // Summing the absolute parts of the three axes gives the extent of the turned unit solid along
    // a world axis.
    const float height = std::abs(m[0].y) + std::abs(m[1].y) + std::abs(m[2].y);
    const float across = std::abs(m[0].x) + std::abs(m[1].x) + std::abs(m[2].x);
    const float along = std::abs(m[0].z) + std::abs(m[1].z) + std::abs(m[2].z);
    // A box 10 by 10 and 1 high is flat (1 < 1.2); one 10 by 4 and 1 high is not (1 > 0.48).
    return height < 0.12f * std::min(across, along);
}

namespace {

// A flat solid's box in the world: its centre, its half widths across and along, its bottom and top.
struct WorldBox {
    glm::vec3 centre;
    // Its y is the half width along the world's z; the height is kept in `bottom` and `top`.
    glm::vec2 half;
    float bottom;
    float top;
};

// The box is aligned to the world's axes, so for a solid turned about the vertical it is wider
// than the solid. That is enough to rule pairs out; the exact test is WithinFootprint's.
WorldBox BoxOf(const ScenePass::FlatSolid& solid) {
    const glm::mat4& m = solid.shape->model;
    // A plane's unit square has no height of its own: its y column places nothing.
    const float up = solid.kind == engine::ShapeKind::Plane ? 0.0f : 1.0f;
    const glm::vec3 half =
        0.5f * (glm::abs(glm::vec3(m[0])) + up * glm::abs(glm::vec3(m[1])) + glm::abs(glm::vec3(m[2])));
    const glm::vec3 centre(m[3]);
    return {centre, {half.x, half.z}, centre.y - half.y, centre.y + half.y};
}

// Whether the world point's place across lies within the footprint of `support`'s unit solid.
bool WithinFootprint(engine::ShapeKind kind, const glm::mat4& toLocal, glm::vec3 world) {
    const glm::vec3 p(toLocal * glm::vec4(world, 1.0f));
    // In the support's own units, so on a support 100 wide it is about 0.1 in the world.
    constexpr float slack = 1e-3f;
    if (kind == engine::ShapeKind::Cylinder) {
        // The unit cylinder's radius is 0.5, and its square is compared, which saves a root.
        return p.x * p.x + p.z * p.z <= 0.25f + slack;
    }
    return std::abs(p.x) <= 0.5f + slack && std::abs(p.z) <= 0.5f + slack;
}

} // namespace

// Tries each flat solid as a support for all the others, so the work grows with the square of
// their number. The flags come out in the order of `flat`, which Prepare counts on. A solid with
// no support under it keeps 0 and casts a shadow.
void ScenePass::RestingOnGround(const std::vector<FlatSolid>& flat, std::vector<char>& resting) {
    resting.assign(flat.size(), 0);
    std::vector<WorldBox> boxes;
    boxes.reserve(flat.size());
    for (const FlatSolid& solid : flat) {
        boxes.push_back(BoxOf(solid));
    }
    // How near a bottom must come to a top to stand on it (world units).
    constexpr float touch = 0.02f;
    // The points of a round solid's rim tried against the footprint under it.
    constexpr int rimPoints = 16;
    constexpr float rimStep = 2.0f * std::numbers::pi_v<float> / static_cast<float>(rimPoints);
    for (std::size_t j = 0; j < flat.size(); ++j) {
        // What bears the others: boxes, planes and cylinders (a flat sphere or cone has no flat top).
        const engine::ShapeKind kind = flat[j].kind;
        if (kind != engine::ShapeKind::Box && kind != engine::ShapeKind::Plane &&
            kind != engine::ShapeKind::Cylinder) {
            continue;
        }
        const WorldBox& under = boxes[j];
        bool inverted = false;
        glm::mat4 toLocal(1.0f);
        for (std::size_t i = 0; i < flat.size(); ++i) {
            const WorldBox& on = boxes[i];
            // Its bottom at or below the other's top and its top not below it, and near it across.
            if (i == j || resting[i] || on.bottom > under.top + touch || on.top < under.top - touch ||
                std::abs(on.centre.x - under.centre.x) > under.half.x + on.half.x ||
                std::abs(on.centre.z - under.centre.z) > under.half.y + on.half.y) {
                continue;
            }
            // The inverse is worked out once per support, and only when some solid passes the
            // cheap tests.
            if (!inverted) {
                toLocal = glm::inverse(flat[j].shape->model);
                inverted = true;
            }
            // Its footprint's outline (a box's corners, points round a round solid's rim) within
            // the other's footprint.
            const bool round =
                flat[i].kind != engine::ShapeKind::Box && flat[i].kind != engine::ShapeKind::Plane;
            // A plane lies at its own height 0; the other unit solids have their bottom at -0.5.
            const float base = flat[i].kind == engine::ShapeKind::Plane ? 0.0f : -0.5f;
            const glm::mat4& own = flat[i].shape->model;
            bool within = true;
            // The bits of `c` pick the corners: 0 is (-0.5, -0.5), 1 is (0.5, -0.5), 2 is (-0.5,
            // 0.5) and 3 is (0.5, 0.5). As the support's footprint is convex, a box with all four
            // corners inside lies wholly inside. The first point outside ends the loop.
            for (int c = 0; c < (round ? rimPoints : 4) && within; ++c) {
                const glm::vec2 p = round ? 0.5f * glm::vec2(std::cos(c * rimStep), std::sin(c * rimStep))
                                          : glm::vec2((c & 1) ? 0.5f : -0.5f, (c & 2) ? 0.5f : -0.5f);
                within = WithinFootprint(kind, toLocal, glm::vec3(own * glm::vec4(p.x, base, p.y, 1.0f)));
            }
            resting[i] = within ? 1 : 0;
        }
    }
}

// Draws `count` instances from `first` on, counted in instances from the start of the buffer. The
// shader must be in use and its uniforms set.
void ScenePass::DrawKind(int kind, int level, std::size_t first, std::size_t count, bool cull,
                         FrameStats& stats) {
    if (count == 0) {
        return;
    }
    // A plane has no thickness, so culling would make it vanish from behind; the fragment shader
    // turns its normal round for that side.
    if (cull && static_cast<engine::ShapeKind>(kind) != engine::ShapeKind::Plane) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    } else {
        glDisable(GL_CULL_FACE);
    }
    const gl::Mesh& mesh = meshes[static_cast<std::size_t>(kind)][static_cast<std::size_t>(level)];
    mesh.Bind();
    // glDrawElementsInstanced takes no first instance, so the start is given through the
    // attributes instead.
    instances->Attach(first);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.IndexCount(), GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(count));
    ++stats.drawCalls;
    // Counts indices, so a vertex shared by several triangles counts each time.
    stats.vertices += static_cast<std::size_t>(mesh.IndexCount()) * count;
}

void ScenePass::DrawShadows(const FrameContents& contents, const SceneView& view, FrameStats& stats) {
    // The part of the world in view: around where the camera's gaze meets the ground.
    const float aspect = static_cast<float>(view.screen.x) / static_cast<float>(std::max(view.screen.y, 1));
    // Used when the gaze is level or upward, or the eye is not above the ground, and so no useful
    // meeting point exists.
    float distance = 60.0f;
    if (view.forward.y < -0.05f && view.eye.y > 0.0f) {
        // The ground is taken as height 0: an eye at 30 looking along a y of -0.5 meets it 60
        // away. The cap stops a shallow gaze from spreading the map too thin.
        distance = std::min(-view.eye.y / view.forward.y, view.farClip * 0.5f);
    }
    const float halfHeight = view.orthographic ? view.orthographicSize
                                               : distance * std::tan(glm::radians(view.fieldOfView) * 0.5f);
    // With a distance of 60, a 60 degree view and a 16:9 screen, the half height is about 34.6 and
    // the radius about 98.5. The factor 1.6 leaves room round the view, and the limits bound the
    // area at both extremes of zoom.
    const float radius = std::clamp(halfHeight * std::max(aspect, 1.0f) * 1.6f, 10.0f, 400.0f);
    shadows.Frame(view.eye + view.forward * distance, radius, contents.lightDirection);
    shadows.Begin();
    std::size_t offset = 0;
    for (int kind = 0; kind < shapeKindCount; ++kind) {
        for (int group = 0; group < groupsPerKind; ++group) {
            const std::size_t count =
                opaqueCounts[static_cast<std::size_t>(kind)][static_cast<std::size_t>(group)];
            // What lies flat on the ground (the water, lawns, roads) casts nothing worth a pass
            // over the map (RestingOnGround).
            if (group < detailLevels && static_cast<engine::ShapeKind>(kind) != engine::ShapeKind::Plane) {
                DrawKind(kind, group, offset, count, true, stats);
            }
            // Skipped groups still take up room in the buffer, so the offset must pass them too.
            offset += count;
        }
    }
    shadows.End(view.screen.x, view.screen.y);
}

void ScenePass::DrawSky(const SceneView& view, glm::vec3 zenith, glm::vec3 horizon, FrameStats& stats) {
    // After the solids, at the far end of the depth range: only where nothing stands in front is
    // it worked out (looking down on the park, hardly anywhere).
    glEnable(GL_DEPTH_TEST);
    // This depth function stays set on return, so Draw puts GL_LESS back before the see-through
    // shapes.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    sky.Use();
    const glm::mat4 inverse = glm::inverse(view.projection * view.view);
    glUniformMatrix4fv(sky.Uniform("uInverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inverse));
    SetVec3(sky, "uZenith", zenith);
    SetVec3(sky, "uHorizon", horizon);
    glBindVertexArray(emptyVao);
    // Culling may still be on from the solids. The triangle runs counter-clockwise, GL's default
    // front, so it is drawn either way.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
}

void ScenePass::Prepare(FrameContents& contents, const SceneView& view) {
    // Sort the see-through shapes of each kind from the farthest in.
    for (auto& list : contents.transparent) {
        if (list.size() < 2) {
            continue;
        }
        order.clear();
        for (std::uint32_t i = 0; i < list.size(); ++i) {
            // The depth along the gaze is negated so that an ascending sort puts the farthest
            // first: depths 5 and 20 become -5 and -20, and 20 leads. Equal depths fall back on
            // the index, which keeps their order steady from frame to frame if the lists come in
            // the same order.
            const float depth = glm::dot(glm::vec3(list[i].model[3]) - view.eye, view.forward);
            order.emplace_back(-depth, i);
        }
        std::sort(order.begin(), order.end());
        sorted.clear();
        for (const auto& [key, index] : order) {
            sorted.push_back(list[index]);
        }
        // The list's old storage becomes the scratch space for the next one. The sorting is within
        // a kind only: kinds are still drawn one after the other.
        list.swap(sorted);
    }

    // One upload: the solids of every kind, each kind by level of detail, then the see-through
    // ones (at their finest: their order from the farthest in must hold across the levels).
    uploaded = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& list : pass == 0 ? contents.opaque : contents.transparent) {
            uploaded += list.size();
        }
    }
    // Cleared before the early return, so that an empty frame does not keep the last one's counts.
    opaqueCounts = {};
    if (uploaded == 0) {
        return;
    }
    instances->Begin(uploaded);
    // The solids that lie flat, and of them those on the ground (left out of the shadow map).
    flatSolids.clear();
    for (int kind = 0; kind < shapeKindCount; ++kind) {
        for (const ShapeInstance& shape : contents.opaque[static_cast<std::size_t>(kind)]) {
            if (LiesFlat(shape)) {
                // The pointers lead into the opaque lists, so those must not grow or be reordered
                // until the loop below has used them.
                flatSolids.push_back({static_cast<engine::ShapeKind>(kind), &shape});
            }
        }
    }
    RestingOnGround(flatSolids, onGround);
    // The flat solids were collected in the same order as the loop below walks the shapes, so one
    // cursor that only moves forward finds each one's flag by its address.
    std::size_t nextFlat = 0;
    std::size_t offset = 0;
    for (int kind = 0; kind < shapeKindCount; ++kind) {
        const auto& list = contents.opaque[static_cast<std::size_t>(kind)];
        auto& counts = opaqueCounts[static_cast<std::size_t>(kind)];
        const bool levels = HasDetailLevels(static_cast<engine::ShapeKind>(kind));
        for (auto& group : byGroup) {
            group.clear();
        }
        for (const ShapeInstance& shape : list) {
            const int level = levels ? DetailLevelFor(PixelsAcross(shape, view)) : 0;
            bool resting = false;
            if (nextFlat < flatSolids.size() && flatSolids[nextFlat].shape == &shape) {
                resting = onGround[nextFlat++] != 0;
            }
            // A shape at level 1 goes to group 1 if it casts a shadow, or to 1 + `detailLevels` if
            // it rests on the ground.
            byGroup[static_cast<std::size_t>(Group(level, resting))].push_back(shape);
        }
        for (std::size_t group = 0; group < byGroup.size(); ++group) {
            instances->Write(offset, byGroup[group].data(), byGroup[group].size());
            offset += byGroup[group].size();
            counts[group] = byGroup[group].size();
        }
    }
    // Follows straight after the last opaque group, where Draw's offset stands when its second
    // pass begins.
    for (const auto& list : contents.transparent) {
        instances->Write(offset, list.data(), list.size());
        offset += list.size();
    }
}

void ScenePass::Draw(const FrameContents& contents, const SceneView& view, FrameStats& stats) {
    const glm::vec3 background = view.sky;
    const glm::vec3 zenith = background * glm::vec3(0.78f, 0.86f, 0.97f);
    const glm::vec3 horizon = glm::mix(background, glm::vec3(1.0f), 0.42f);
    // The shadow map must be filled before the solids sample it. With no instances there is
    // nothing to light, and the sky alone is the picture.
    if (uploaded > 0) {
        DrawShadows(contents, view, stats);
    } else {
        DrawSky(view, zenith, horizon, stats);
        return;
    }
    const engine::DirectionalLight* light = contents.light;
    // Without a light in the scene, a slightly warm white stands in.
    const glm::vec3 lightColor = light ? light->color * light->intensity : glm::vec3(1.0f, 0.97f, 0.9f);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    solids.Use();
    SetVec3(solids, "uLightDirection", contents.lightDirection);
    SetVec3(solids, "uLightColor", lightColor * 0.72f);
    SetVec3(solids, "uSkyLight", glm::mix(background, glm::vec3(1.0f), 0.35f) * 0.5f);
    SetVec3(solids, "uGroundLight", glm::vec3(0.42f, 0.38f, 0.34f) * 0.7f);
    // Fog fades to the sky's own horizon colour, so far solids melt into the sky instead of ending
    // at an edge.
    SetVec3(solids, "uFogColor", horizon);
    SetVec3(solids, "uEye", view.eye);
    // With a far clip of 1000, the fog starts at 300 and is full at 950, before the far plane cuts
    // solids off.
    glUniform2f(solids.Uniform("uFog"), view.farClip * 0.3f, view.farClip * 0.95f);
    glUniformMatrix4fv(solids.Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(view.projection * view.view));
    glUniformMatrix4fv(solids.Uniform("uWorldToShadow"), 1, GL_FALSE, glm::value_ptr(shadows.WorldToMap()));
    glUniform1f(solids.Uniform("uShadowTexel"), shadows.TexelSize());
    // The sampler's number and the unit the texture is bound to must be the same.
    glUniform1i(solids.Uniform("uShadowMap"), 2);
    shadows.BindTexture(2);

    std::size_t offset = 0;
    for (int pass = 0; pass < 2; ++pass) {
        const bool seeThrough = pass == 1;
        if (seeThrough) {
            // The sky between the solids and the see-through shapes that show it through them.
            DrawSky(view, zenith, horizon, stats);
            // DrawSky switched programs; the solids' uniforms are kept in their own program and
            // need not be set again.
            solids.Use();
            glDepthFunc(GL_LESS);
        }
        // See-through shapes test against the solids' depth but write none, or a near one drawn
        // first would hide those of a later kind behind it.
        glDepthMask(seeThrough ? GL_FALSE : GL_TRUE);
        if (seeThrough) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); // colours come premultiplied
        } else {
            glDisable(GL_BLEND);
        }
        for (int kind = 0; kind < shapeKindCount; ++kind) {
            // Planes are seen from both sides, and so are the insides of see-through solids.
            if (seeThrough) {
                const std::size_t count = contents.transparent[static_cast<std::size_t>(kind)].size();
                // Level 0 for them all, since Prepare uploaded each list whole and in its sorted
                // order.
                DrawKind(kind, 0, offset, count, false, stats);
                offset += count;
                continue;
            }
            for (int group = 0; group < groupsPerKind; ++group) {
                const std::size_t count =
                    opaqueCounts[static_cast<std::size_t>(kind)][static_cast<std::size_t>(group)];
                // The remainder brings the resting groups back to their level's mesh. Here they
                // are drawn like the rest; only the shadow map leaves them out.
                DrawKind(kind, group % detailLevels, offset, count, true, stats);
                offset += count;
            }
        }
    }
    glActiveTexture(GL_TEXTURE0);
    // Unbound so that a later index buffer binding does not end up in the last mesh's vertex
    // array.
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
}

} // namespace parkhaven
