#pragma once
// A game object's bounds in its own local space, as the module that owns
// the renderers answers them (the LOD groups sit below it). Until it fills
// the answer, nothing has bounds. Main thread.

#include "Runtime/core/geometry/AABB.h"
#include "Runtime/core/math/Matrix4x4f.h"

class GameObject;
class Object;

/// True with the bounds of the object's renderer while it is switched
/// visible on an active game object, brought into the object's own space,
/// else of its mesh filter's mesh; false with a zero box otherwise.
using CalculateLocalAABBFunction = bool (*)(GameObject& gameObject, AABB& out);
void SetCalculateLocalAABBFunction(CalculateLocalAABBFunction function);
bool CalculateLocalAABB(GameObject& gameObject, AABB& out);

/// The local-to-world matrix a renderer draws with (a statically batched
/// renderer draws with its batch's root); false for an object that is no renderer.
using RenderingMatrixFunction = bool (*)(Object& renderer, Matrix4x4f& out);
void SetRenderingMatrixFunction(RenderingMatrixFunction function);
bool GetRenderingMatrix(Object& renderer, Matrix4x4f& out);
