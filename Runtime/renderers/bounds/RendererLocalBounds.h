#pragma once
// What the LOD groups ask of renderers: a game object's local bounds from
// its first renderer (enabled, on an active game object) or else from its
// mesh filter's mesh, and the matrix a renderer draws with. Renderer's class
// initialisation installs both. Main thread.

#include "Runtime/core/geometry/AABB.h"
#include "Runtime/core/math/Matrix4x4f.h"

class GameObject;
class Object;

bool CalculateRendererLocalAABB(GameObject& gameObject, AABB& out);
bool GetRendererRenderingMatrix(Object& renderer, Matrix4x4f& out);
void InstallRendererLocalBounds();
void RemoveRendererLocalBounds();
