#pragma once
// What a canvas draws: the batches its entries make, as the submeshes of one
// mesh named "BatchedMesh", with each batch's material, its texture block
// ("_MainTex") and whether it stands for a nested canvas. The mesh and the
// blocks are made again on every rebuild. Main thread.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/gui/canvas/CanvasBatchBuilder.h"
#include "Runtime/gui/canvas/CanvasEntry.h"

class Mesh;
class RendererPropertyBlock;

struct CanvasBatchSet
{
    dynamic_array<SInt32> materials{kMemRenderer};
    /// Null where the batch has no texture.
    dynamic_array<RendererPropertyBlock*> textureBlocks{kMemRenderer};
    dynamic_array<UInt8> isNested{kMemRenderer};
    /// By instance ID: at shutdown the mesh may go before its canvas.
    SInt32 meshID = 0;
    /// Below any alpha, so the first update always builds.
    float builtAlpha = -1.0F;

    CanvasBatchSet() = default;
    CanvasBatchSet(const CanvasBatchSet&) = delete;
    CanvasBatchSet& operator=(const CanvasBatchSet&) = delete;
    ~CanvasBatchSet() { Destroy(); }

    int GetBatchCount() const { return static_cast<int>(isNested.size()); }
    /// Null before the first build or once the mesh is gone.
    Mesh* GetMesh() const;
    /// Destroys the mesh and the blocks; the set is empty after.
    void Destroy();
};

/// Sorts and merges the entries into batches and writes their mesh: canvas
/// space positions, colours modulated by each entry and the alpha, with
/// normals and tangents or position UVs when asked.
void BuildCanvasBatches(const CanvasEntry* entries, int count, float alpha, bool normals, bool positionUVs,
                        CanvasBatchSet& set);
