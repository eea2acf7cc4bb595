#pragma once
// The records a mesh keeps beside its vertices: submeshes over the shared
// index buffer and bone influences (BlendShapeData.h holds the blend shapes).

#include "Runtime/core/geometry/AABB.h"
#include "Runtime/core/math/BoneInfluence.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/core/utilities/BaseTypes.h"
#include "Runtime/objects/serialize/MathSerializeTraits.h"
#include "Runtime/objects/serialize/TransferBase.h"

enum MeshTopology
{
    kPrimitiveTopologyTriangles = 0,
    kPrimitiveTopologyTriangleStrip = 1,
    kPrimitiveTopologyQuads = 2,
    kPrimitiveTopologyLines = 3,
    kPrimitiveTopologyLineStrip = 4,
    kPrimitiveTopologyPoints = 5,
};

struct SubMesh
{
    /// Byte offset of the first index in the index buffer.
    UInt32 firstByte = 0;
    UInt32 indexCount = 0;
    int topology = kPrimitiveTopologyTriangles;
    /// Lowest vertex index used and the span to the highest (0 when empty).
    UInt32 firstVertex = 0;
    UInt32 vertexCount = 0;
    AABB localAABB = AABB::zero;

    static const char* GetTypeString() { return "SubMesh"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        TRANSFER(firstByte);
        TRANSFER(indexCount);
        TRANSFER(topology);
        TRANSFER(firstVertex);
        TRANSFER(vertexCount);
        TRANSFER(localAABB);
    }
};
