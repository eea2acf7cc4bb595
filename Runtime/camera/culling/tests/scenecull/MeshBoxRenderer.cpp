/*
 * Gives culling a local box taken from the mesh, or a zero box when the pointer yields none.
 */
#include "Runtime/camera/culling/tests/scenecull/MeshBoxRenderer.h"

#include "Runtime/objects/serialize/TransferFunctions.h"

IMPLEMENT_CLASS(MeshBoxRenderer)
IMPLEMENT_OBJECT_SERIALIZE(MeshBoxRenderer)

void MeshBoxRenderer::UpdateLocalAABB()
{
    const Mesh* mesh = m_Mesh;
    GetWritableTransformInfo().localAABB = mesh != nullptr ? mesh->GetBounds() : AABB::zero;
}
