#pragma once
// Draws one cascade's gathered casters with their materials' shadow caster
// passes, once the light's view and projection are set: sorted so that equal
// material values, mesh and transform kind follow each other (and batch),
// nearest first within them. Main thread.

#include "Runtime/camera/shadows/ShadowCasterCulling.h"

#include <cstdint>

struct ShadowCasterSortItem
{
    /// Bits 16-31 mesh, 14-15 transform kind, 0-13 depth from the camera.
    uint32_t key = 0;
    /// The material's shadow caster values.
    uint32_t materialKey = 0;
    int casterIndex = 0;
    int partIndex = 0;
};

/// 0..16383 from clip-space z / w (0 behind the near plane, 16383 past the far one).
uint32_t ShadowSortDepth(float zOverW);
/// The low 16 bits of the mesh, the transform kind's low two bits and the
/// depth of the point seen through worldToClip, packed as the sorts key them.
uint32_t ShadowSortKey(int meshID, int transformType, const Matrix4x4f& worldToClip, const Vector3f& point);
/// Ascending by material key, then key.
void SortShadowCasterItems(ShadowCasterSortItem* items, size_t count);

void RenderShadowCasters(int cascadeIndex, const ShadowCasters& casters, const ShadowCasterParts& parts,
                         const ShadowCullData& cullData);
