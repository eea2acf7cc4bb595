#pragma once
// The records a mesh keeps beside its vertices: submeshes over the shared
// index buffer, bone influences, and the blend shapes.

#include "Runtime/core/geometry/AABB.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/core/utilities/BaseTypes.h"
#include "Runtime/objects/serialize/MathSerializeTraits.h"
#include "Runtime/objects/serialize/TransferBase.h"

#include <string>
#include <vector>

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

/// Four weights and bone indices of one vertex; scripts' BoneWeight maps onto it.
struct BoneInfluence
{
    float weight[4] = {};
    int boneIndex[4] = {};

    static const char* GetTypeString() { return "BoneInfluence"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(weight[0], "weight[0]");
        transfer.Transfer(weight[1], "weight[1]");
        transfer.Transfer(weight[2], "weight[2]");
        transfer.Transfer(weight[3], "weight[3]");
        transfer.Transfer(boneIndex[0], "boneIndex[0]");
        transfer.Transfer(boneIndex[1], "boneIndex[1]");
        transfer.Transfer(boneIndex[2], "boneIndex[2]");
        transfer.Transfer(boneIndex[3], "boneIndex[3]");
    }
};
static_assert(sizeof(BoneInfluence) == 32);

/// Two influences renormalised, for two-bone skinning.
struct BoneInfluence2
{
    float weight[2];
    int boneIndex[2];
};

struct BlendShapeVertex
{
    /// Offset added to the base position of vertex index.
    Vector3f vertex = Vector3f(0, 0, 0);
    Vector3f normal = Vector3f(0, 0, 0);
    Vector3f tangent = Vector3f(0, 0, 0);
    UInt32 index = 0;

    static const char* GetTypeString() { return "BlendShapeVertex"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(vertex);
        TRANSFER(normal);
        TRANSFER(tangent);
        TRANSFER(index);
    }
};

struct MeshBlendShape
{
    UInt32 firstVertex = 0;
    UInt32 vertexCount = 0;
    bool hasNormals = false;
    bool hasTangents = false;

    static const char* GetTypeString() { return "MeshBlendShape"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(firstVertex);
        TRANSFER(vertexCount);
        TRANSFER(hasNormals);
        TRANSFER(hasTangents);
        transfer.Align();
    }
};

struct MeshBlendShapeChannel
{
    std::string name;
    UInt32 nameHash = 0;
    /// First of the channel's frames in the shapes list.
    int frameIndex = 0;
    int frameCount = 0;

    static const char* GetTypeString() { return "MeshBlendShapeChannel"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(name);
        transfer.Align();
        TRANSFER(nameHash);
        TRANSFER(frameIndex);
        TRANSFER(frameCount);
    }
};

struct BlendShapeData
{
    std::vector<BlendShapeVertex> vertices;
    std::vector<MeshBlendShape> shapes;
    std::vector<MeshBlendShapeChannel> channels;
    std::vector<float> fullWeights;

    void Clear()
    {
        vertices.clear();
        shapes.clear();
        channels.clear();
        fullWeights.clear();
    }

    static const char* GetTypeString() { return "BlendShapeData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(vertices);
        TRANSFER(shapes);
        TRANSFER(channels);
        TRANSFER(fullWeights);
    }
};
