#pragma once
// A game object's bounding box from whatever draws it: its first renderer
// while that is switched visible on an active game object, else its mesh
// filter's mesh, else (for the world box only) its sprite renderer's sprite.
// The 2D physics, the LOD groups and the script call for a renderer's bounds
// ask through these. Renderer's class initialisation installs the local form
// and the rendering matrix as the LOD groups' answers. Main thread: they may
// refresh a renderer's cached transform info.

#include "Runtime/core/geometry/AABB.h"
#include "Runtime/core/math/Matrix4x4f.h"

class GameObject;
class Object;

/// The box in the space of the game object's own transform; false with the
/// zero box when nothing gives one (a sprite gives no local box).
bool CalculateGameObjectLocalAABB(GameObject& gameObject, AABB& out);
/// The box in world space: the renderer's world bounds, else the mesh's or
/// the sprite's bounds placed by the transform; false with the zero box.
bool CalculateGameObjectWorldAABB(GameObject& gameObject, AABB& out);
/// The zero box first, then the world form.
bool CalculateGameObjectWorldAABBOrZero(AABB& out, GameObject& gameObject);

bool GetRendererRenderingMatrix(Object& renderer, Matrix4x4f& out);
void InstallRendererLocalBounds();
void RemoveRendererLocalBounds();
