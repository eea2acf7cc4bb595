#pragma once
// The per-vertex bone records skinning reads as raw streams and meshes store.

#include <cstdint>

/// Four weights and bone indices of one vertex; scripts' BoneWeight maps onto it.
struct BoneInfluence
{
    float weight[4] = {};
    std::int32_t boneIndex[4] = {};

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
static_assert(sizeof(BoneInfluence) == 32, "influence records are read as raw streams");

/// Two influences renormalised, for two-bone skinning.
struct BoneInfluence2
{
    float weight[2];
    std::int32_t boneIndex[2];
};
static_assert(sizeof(BoneInfluence2) == 16, "influence records are read as raw streams");
