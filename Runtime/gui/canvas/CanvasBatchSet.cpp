/*
 * Turns planned canvas geometry into one mesh and the per-batch arrays needed to draw it.
 * BuildCanvasBatches empties the set, plans, writes the vertices and then makes one submesh per
 * batch, so a batch number is valid for the submeshes, materials, texture blocks and nested flags
 * alike. The set owns its mesh, held by instance ID, and its property blocks, and Destroy frees
 * both.
 */
#include "Runtime/gui/canvas/CanvasBatchSet.h"

#include "Runtime/core/math/Vector4f.h"
#include "Runtime/objects/model/Object.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/renderers/base/RendererPropertyBlock.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/textures/base/Texture.h"

#include <cstring>

namespace
{
// Gives null when no object can be produced. The caller has to keep the instance ID, as
// CanvasBatchSet::Destroy finds the mesh through it.
Mesh* MakeBatchedMesh()
{
    Mesh* mesh = ProduceObject<Mesh>(0, kMemBaseObject);
    if (mesh == nullptr)
        return nullptr;
    mesh->Reset();
    mesh->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    mesh->SetHideFlags(kHideAndDontSave);
    mesh->SetName("BatchedMesh");
    mesh->MarkDynamic();
    return mesh;
}

RendererPropertyBlock* MakeTextureBlock(SInt32 textureID)
{
    // Texture 0 and a texture that no longer resolves both give null, and DrawBatch then sets no
    // block. Otherwise the new block belongs to the set, which deletes it under the same memory
    // label.
    Texture* texture = textureID != 0 ? PPtr<Texture>::FromInstanceID(textureID).Resolve() : nullptr;
    if (texture == nullptr)
        return nullptr;
    const ShaderPropertyID mainTex = Tintora::GetPropertyID("_MainTex");
    RendererPropertyBlock* block = VELTO_NEW(RendererPropertyBlock, kMemRenderer)();
    block->SetTexture(mainTex, texture->GetDimension(), texture->GetTextureID());
    return block;
}

void WriteNormalsAndTangents(const CanvasEntry* entries, const CanvasBatchPlan& plan, Vector3f* normals,
                             Vector4f* tangents)
{
    // Visits batches, entries and vertices in the order of WriteCanvasBatchVertices, so that each
    // normal meets its vertex. An entry's vertices all share one normal, its local -z, and one
    // tangent, its local +x.
    for (const CanvasBatch& batch : plan.batches)
    {
        for (int k = 0; k < batch.entryCount && !batch.isNested; ++k)
        {
            const CanvasEntry& entry = entries[plan.sorted[batch.firstSorted + k]];
            const Vector3f normal = entry.toCanvas.MultiplyVector3(Vector3f(0.0F, 0.0F, -1.0F));
            const Vector3f tangent = entry.toCanvas.MultiplyVector3(Vector3f(1.0F, 0.0F, 0.0F));
            for (SInt32 v = 0; v < CanvasDrawnVertexCount(entry); ++v)
            {
                *normals++ = normal;
                *tangents++ = Vector4f(tangent.x, tangent.y, tangent.z, -1.0F);
            }
        }
    }
}
} // namespace

Mesh* CanvasBatchSet::GetMesh() const
{
    // Looking the mesh up by ID gives null instead of a stale pointer once the object is gone.
    return meshID != 0 ? PPtr<Mesh>::FromInstanceID(meshID).Resolve() : nullptr;
}

void CanvasBatchSet::Destroy()
{
    if (Mesh* mesh = GetMesh())
        DestroyObjectAndFree(mesh);
    // With the ID at 0 and the arrays emptied, a second call finds nothing to free.
    meshID = 0;
    for (RendererPropertyBlock* block : textureBlocks)
    {
        if (block != nullptr)
            VELTO_DELETE(block, kMemRenderer);
    }
    textureBlocks.clear();
    materials.clear();
    isNested.clear();
}

void BuildCanvasBatches(const CanvasEntry* entries, int count, float alpha, bool normals, bool positionUVs,
                        CanvasBatchSet& set)
{
    // Frees the previous mesh and blocks before their IDs and pointers are overwritten.
    set.Destroy();
    // Recorded even if the mesh cannot be made, so UpdateBatches does not see a changed alpha and
    // try again at each draw.
    set.builtAlpha = alpha;
    CanvasBatchPlan plan;
    PlanCanvasBatches(entries, count, plan);
    Mesh* mesh = MakeBatchedMesh();
    if (mesh == nullptr)
        return;
    set.meshID = mesh->GetInstanceID();

    const UInt32 vertexCount = static_cast<UInt32>(plan.totalVertexCount);
    dynamic_array<UIVertex> vertices(vertexCount, kMemTempAlloc);
    dynamic_array<Vector2f> secondUVs(positionUVs ? vertexCount : 0, kMemTempAlloc);
    WriteCanvasBatchVertices(entries, plan, alpha, vertices.data(), positionUVs ? secondUVs.data() : nullptr);

    dynamic_array<Vector3f> positions(vertexCount, kMemTempAlloc);
    dynamic_array<UInt32> colors(vertexCount, kMemTempAlloc);
    dynamic_array<Vector2f> uvs(vertexCount, kMemTempAlloc);
    for (UInt32 i = 0; i < vertexCount; ++i)
    {
        positions[i] = vertices[i].position;
        // The colour's four bytes are copied as they lie in memory, so no channel is reordered.
        std::memcpy(&colors[i], &vertices[i].color, sizeof(UInt32));
        uvs[i] = Vector2f(vertices[i].u, vertices[i].v);
    }
    mesh->SetVertices(positions.data(), vertexCount);
    mesh->SetColors32(colors.data(), vertexCount);
    mesh->SetUV(0, uvs.data(), vertexCount);
    if (positionUVs)
        mesh->SetUV(1, secondUVs.data(), vertexCount);
    if (normals)
    {
        dynamic_array<Vector3f> normalValues(vertexCount, kMemTempAlloc);
        dynamic_array<Vector4f> tangentValues(vertexCount, kMemTempAlloc);
        WriteNormalsAndTangents(entries, plan, normalValues.data(), tangentValues.data());
        mesh->SetNormals(normalValues.data(), vertexCount);
        mesh->SetTangents(tangentValues.data(), vertexCount);
    }

    dynamic_array<UInt32> indices(kMemTempAlloc);
    WriteCanvasQuadIndices(plan.totalVertexCount, indices);
    // The submeshes have to exist before SetIndices fills them by number.
    mesh->SetSubMeshCount(static_cast<UInt32>(plan.batches.size()));
    size_t firstIndex = 0;
    for (size_t b = 0; b < plan.batches.size(); ++b)
    {
        const CanvasBatch& batch = plan.batches[b];
        // Every batch is a submesh, a nested canvas's an empty one.
        const size_t indexCount = static_cast<size_t>(batch.vertexCount / 4) * 6;
        // Batches of 8 vertices, a nested canvas and 4 vertices take 12, 0 and 6 indices, starting
        // at 0, 12 and 12. An empty batch passes null because firstIndex may already stand at the
        // end of the array.
        mesh->SetIndices(indexCount != 0 ? &indices[firstIndex] : nullptr, static_cast<UInt32>(indexCount),
                         static_cast<UInt32>(b), kPrimitiveTopologyTriangles, 0);
        firstIndex += indexCount;
        set.materials.push_back(batch.isNested ? 0 : batch.material);
        set.textureBlocks.push_back(batch.isNested ? nullptr : MakeTextureBlock(batch.texture));
        set.isNested.push_back(batch.isNested ? 1 : 0);
    }
    // Comes last, when the positions and all submeshes are in place.
    mesh->RecalculateBounds();
}
