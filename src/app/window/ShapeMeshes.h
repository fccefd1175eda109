// The unit solids the scene's shapes are drawn with, each filling the 1 x 1 x 1 box around its
// origin: a box, a cylinder, a sphere, a cone (base down), a capsule (rounded ends squeezed to
// fit) and a plane (1 x 1, facing +Y).
#pragma once

#include "app/window/gl/Mesh.h"
#include "engine/render/Shape.h"

namespace parkhaven {

inline constexpr int shapeKindCount = 6;

// Levels of detail of the round solids: 0 the finest (24 sides round), 1 half as many sides and
// rings, 2 a quarter. Boxes and planes have only the one. A level is chosen by how large the
// solid shows on the screen, so that its outline stays within about a pixel of the true curve.
inline constexpr int detailLevels = 3;
bool HasDetailLevels(engine::ShapeKind kind);
// The level for a solid `pixels` across on the screen.
int DetailLevelFor(float pixels);

gl::MeshData BuildShapeMesh(engine::ShapeKind kind, int level = 0);

} // namespace parkhaven
