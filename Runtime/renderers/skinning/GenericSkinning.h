#pragma once
// The portable skinning kernels: one family of nine (1, 2 or 4 bones per
// vertex; positions, positions and normals, or positions, normals and
// tangents) over any stride and channel offsets. Per vertex the bones'
// matrices are blended by weight and the vertex goes through the blend; the
// normal and tangent through its upper 3x3, not renormalised; tangent w is
// copied. They give the vector kernels' results for the layouts those take.

#include "Runtime/core/math/Matrix4x4f.h"

enum GenericSkinChannels
{
    kGenericSkinPositions = 0,
    kGenericSkinPositionsNormals = 1,
    kGenericSkinPositionsNormalsTangents = 2,
};

/// Bytes per source and destination vertex, and where normal and tangent sit in one.
struct GenericSkinLayout
{
    int inStride;
    int outStride;
    int normalOffset;
    int tangentOffset;
};

/// bonesPerVertex 1, 2 or 4 (anything else skins nothing). influences: an
/// int32 bone index per vertex for one bone, BoneInfluence2 for two,
/// BoneInfluence for four.
void SkinGeneric(int bonesPerVertex, GenericSkinChannels channels, const Matrix4x4f* bones, const void* source,
                 const void* influences, void* destination, int vertexCount, const GenericSkinLayout& layout);
