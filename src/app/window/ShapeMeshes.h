// The unit solids the scene's shapes are drawn with, each filling the 1 x 1 x 1 box around its
// origin: a box, a cylinder, a sphere, a cone (base down), a capsule (rounded ends squeezed to
// fit) and a plane (1 x 1, facing +Y).
#pragma once

#include "app/window/gl/Mesh.h"
#include "engine/render/Shape.h"

namespace parkhaven {

inline constexpr int shapeKindCount = 6;

gl::MeshData BuildShapeMesh(engine::ShapeKind kind);

} // namespace parkhaven
