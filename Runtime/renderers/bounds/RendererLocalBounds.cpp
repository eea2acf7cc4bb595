/*
 * Gives the LOD code a game object's local box and a renderer's drawing matrix through two
 * installed callbacks. The box comes from the first renderer in component order, or else from the
 * mesh filter's mesh.
 */
#include "Runtime/renderers/bounds/RendererLocalBounds.h"

#include "Runtime/camera/lod/LocalBounds.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/renderers/base/Renderer.h"
#include "Runtime/renderers/meshrenderer/MeshFilter.h"

bool CalculateRendererLocalAABB(GameObject& gameObject, AABB& out)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Component& component = gameObject.GetComponentAtIndex(i);
        if (!component.IsDerivedFromClassID(ClassID(Renderer)))
            continue;
        Renderer& renderer = static_cast<Renderer&>(component);
        if (renderer.GetEnabled() && gameObject.IsActive())
        {
            AABB world;
            // Brings the cached local bounds up to date.
            renderer.GetWorldAABB(world);
            // The cached box is returned as it stands, with no matrix applied.
            out = renderer.GetTransformInfo().localAABB;
            return true;
        }
        // The first renderer settles the search: if it is disabled or the object inactive, later
        // renderers are not tried and the mesh filter is next.
        break;
    }
    if (MeshFilter* filter = static_cast<MeshFilter*>(gameObject.FindComponentOfExactClass(ClassID(MeshFilter))))
    {
        if (Mesh* mesh = filter->GetSharedMesh().Resolve())
        {
            out = mesh->GetBounds();
            return true;
        }
    }
    out = AABB::zero;
    return false;
}

bool GetRendererRenderingMatrix(Object& renderer, Matrix4x4f& out)
{
    // Any other object is refused before the downcast, and out is left unwritten.
    if (!renderer.IsDerivedFromClassID(ClassID(Renderer)))
        return false;
    out = static_cast<Renderer&>(renderer).GetTransformForRendering().GetLocalToWorldMatrix();
    return true;
}

void InstallRendererLocalBounds()
{
    SetCalculateLocalAABBFunction(&CalculateRendererLocalAABB);
    SetRenderingMatrixFunction(&GetRendererRenderingMatrix);
}

void RemoveRendererLocalBounds()
{
    SetCalculateLocalAABBFunction(nullptr);
    SetRenderingMatrixFunction(nullptr);
}
