#pragma once
// A mesh's blend shapes: per-vertex offsets grouped into shapes (frames), and
// the named channels that each run over a range of those frames.

#include "Runtime/core/math/Vector3f.h"
#include "Runtime/core/utilities/BaseTypes.h"
#include "Runtime/objects/serialize/MathSerializeTraits.h"
#include "Runtime/objects/serialize/TransferBase.h"

#include <string>
#include <vector>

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
    /// The channel's name; an empty text for an index outside the channels.
    const char* GetChannelName(int index) const;
    /// The first channel of exactly that name, else -1.
    int FindChannel(const char* name) const;
    /// The first channel of that name hash, else -1.
    int FindChannelByHash(UInt32 hash) const;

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
