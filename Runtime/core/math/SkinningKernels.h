#pragma once
// CPU skinning of interleaved vertices by a bone palette, one, two or four bones
// per vertex. Source and destination share the layout: position (3 floats),
// then optionally normal (3 floats), then optionally tangent (4 floats, w only
// copied). The NEON suffix is the name the callers know; the bodies are SSE2.

#include "Runtime/core/math/BoneInfluence.h"
#include "Runtime/core/math/Matrix4x4f.h"

#include <cstdint>

/// The channels of a skinned vertex: 12, 24 or 40 bytes.
enum SkinChannels
{
    kSkinPosition = 0,
    kSkinPositionNormal = 1,
    kSkinPositionNormalTangent = 2,
};

/// Skins the vertices from sourceBegin up to sourceEnd (a whole number of
/// vertices) into destination. influences holds one record per vertex: an int32
/// bone index for one bone, BoneInfluence2 or BoneInfluence otherwise. Weights
/// are used as given, not renormalised. The palette is an array of matrices.
/// Nothing happens when sourceEnd is not past sourceBegin.
template <int kBonesPerVertex, SkinChannels kChannels>
void SkinVerticesNEON(const Matrix4x4f* palette, const void* sourceBegin, const void* sourceEnd,
                      const void* influences, void* destination);

using SkinVerticesFunction = void (*)(const Matrix4x4f* palette, const void* sourceBegin, const void* sourceEnd,
                                      const void* influences, void* destination);

/// The member for 1, 2 or 4 bones and the vertex format: tangents need normals
/// on this path, so (hasNormals false, hasTangents true) gives null, as does an
/// unsupported bone count.
SkinVerticesFunction SelectSkinVerticesNEON(int bonesPerVertex, bool hasNormals, bool hasTangents);
