/*
 * Finds a game object's box by trying sources in order and stopping at the first that answers. The
 * local and world forms both start from ShownRenderer and fall back to the helpers that read a
 * mesh or sprite asset directly. GetRendererRenderingMatrix and the local form are handed to the
 * LOD code as callbacks by the install function, and the remove function takes them out again.
 */
#include "Runtime/renderers/bounds/GameObjectBounds.h"

#include "Runtime/camera/lod/LocalBounds.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/renderers/base/Renderer.h"
#include "Runtime/renderers/meshrenderer/MeshFilter.h"
#include "Runtime/renderers/sprite/SpriteRenderer.h"

namespace
{
/// The first renderer, when it is switched visible on an active game object.
Renderer* ShownRenderer(GameObject& gameObject)
{
    // Only this one renderer is considered: if it is hidden the result is null, and the callers go
    // on to the mesh rather than to another renderer.
    Renderer* renderer = gameObject.QueryComponent<Renderer>();
    if (renderer == nullptr || !gameObject.IsActive() || !renderer->IsRenderable())
        return nullptr;
    return renderer;
}

// Leaves out untouched on failure, so callers can chain sources and write the zero box themselves
// at the end.
bool MeshBounds(GameObject& gameObject, AABB& out)
{
    MeshFilter* filter = gameObject.QueryComponent<MeshFilter>();
    Mesh* mesh = filter != nullptr ? filter->GetSharedMesh().Resolve() : nullptr;
    if (mesh == nullptr)
        return false;
    out = mesh->GetBounds();
    return true;
}

bool SpriteBounds(GameObject& gameObject, AABB& out)
{
    SpriteRenderer* renderer = gameObject.QueryComponentExact<SpriteRenderer>();
    Sprite* sprite = renderer != nullptr ? renderer->GetSprite().Resolve() : nullptr;
    if (sprite == nullptr)
        return false;
    out = sprite->GetBounds();
    return true;
}
} // namespace

bool CalculateGameObjectLocalAABB(GameObject& gameObject, AABB& out)
{
    if (Renderer* renderer = ShownRenderer(gameObject))
    {
        AABB world;
        // Brings the cached transform info up to date.
        renderer->GetWorldAABB(world);
        const RendererTransformInfo& info = renderer->GetTransformInfo();
        Transform* transform = gameObject.GetTransformPtr();
        // The renderer's box goes to world space by the matrix it draws with, then back by the
        // object's own transform. When the two cancel out, localAABB comes through unchanged;
        // without a transform the box stays in world space.
        Matrix4x4f toLocal = info.worldMatrix;
        if (transform != nullptr)
        {
            Matrix4x4f worldToLocal;
            transform->GetWorldToLocalMatrix(worldToLocal);
            Matrix4x4f::MultiplyAffine(worldToLocal, info.worldMatrix, toLocal);
        }
        TransformAABBByMatrix(info.localAABB, toLocal, out);
        return true;
    }
    if (MeshBounds(gameObject, out))
        return true;
    out = AABB::zero;
    return false;
}

bool CalculateGameObjectWorldAABB(GameObject& gameObject, AABB& out)
{
    if (Renderer* renderer = ShownRenderer(gameObject))
    {
        renderer->GetWorldAABB(out);
        return true;
    }
    AABB local;
    Transform* transform = gameObject.GetTransformPtr();
    // The sprite is tried only when the mesh gives nothing. Both boxes are in local space, hence
    // the transform is required here.
    if (transform == nullptr || !(MeshBounds(gameObject, local) || SpriteBounds(gameObject, local)))
    {
        out = AABB::zero;
        return false;
    }
    // A mesh box from (0, 0) to (1, 1) on an object at (5, 0, 0) with scale 2 gets centre (6, 1,
    // 0) and extent (1, 1, 0).
    TransformAABBByMatrix(local, transform->GetLocalToWorldMatrix(), out);
    return true;
}

bool CalculateGameObjectWorldAABBOrZero(AABB& out, GameObject& gameObject)
{
    out = AABB::zero;
    return CalculateGameObjectWorldAABB(gameObject, out);
}

bool GetRendererRenderingMatrix(Object& renderer, Matrix4x4f& out)
{
    // The class check makes the downcast below valid; on false, out keeps its old value.
    if (!renderer.IsDerivedFromClassID(ClassID(Renderer)))
        return false;
    out = static_cast<Renderer&>(renderer).GetTransformForRendering().GetLocalToWorldMatrix();
    return true;
}

void InstallRendererLocalBounds()
{
    SetCalculateLocalAABBFunction(&CalculateGameObjectLocalAABB);
    SetRenderingMatrixFunction(&GetRendererRenderingMatrix);
}

void RemoveRendererLocalBounds()
{
    // Clears both callbacks whichever functions were set.
    SetCalculateLocalAABBFunction(nullptr);
    SetRenderingMatrixFunction(nullptr);
}
