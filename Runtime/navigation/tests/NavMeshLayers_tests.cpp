/*
 * Checks the navigation layer table: default names, costs and edit types, what a reset restores,
 * range checks on indices, the stored bytes and the generated type tree. Each test holds its
 * manager in a LayersScope, so it starts from reset values and leaves no change to the next test.
 * The storage test compares the written buffer with bytes put together from the getters, so the
 * expected layout does not come from the transfer code itself. It then reads the buffer into a
 * second manager.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/navigation/layers/NavMeshLayers.h"
#include "Runtime/objects/serialize/TransferUtility.h"
#include "Runtime/objects/serialize/TypeTree.h"
#include "Runtime/objects/serialize/TypeTreeTransfer.h"

namespace
{
// A manager made from the registry and reset, destroyed with the holder.
struct LayersScope
{
    LayersScope()
    {
        layers = static_cast<NavMeshLayers*>(Object::CreateByClassID(ClassID(NavMeshLayers)));
        layers->Reset();
    }
    ~LayersScope() { DestroyObjectAndFree(layers); }
    NavMeshLayers* layers = nullptr;
};

TEST(NavMeshLayers, DefaultsAndNames)
{
    LayersScope scope;
    NavMeshLayers& layers = *scope.layers;
    struct Case
    {
        const char* name;
        int layer;
        float cost;
        int editType;
    };
    const Case cases[] = {{"Default", 0, 1.0f, 2}, {"Not Walkable", 1, 1.0f, 0}, {"Jump", 2, 2.0f, 2}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(layers.GetNavMeshLayerFromName(c.name), c.layer) << c.name;
        EXPECT_EQ(layers.GetLayerCost(unsigned(c.layer)), c.cost) << c.name;
        EXPECT_EQ(layers.GetLayer(c.layer).editType, c.editType) << c.name;
    }
    // An unknown name gives -1. Asserted before any layer is called "swamp", so the 3 found
    // further down can only come from SetLayerName.
    EXPECT_EQ(layers.GetNavMeshLayerFromName("swamp"), -1);
    EXPECT_EQ(layers.GetLayer(31).editType, 3);

    layers.SetLayerName(3, "swamp");
    layers.SetLayerName(7, "swamp");
    EXPECT_EQ(layers.GetNavMeshLayerFromName("swamp"), 3) << "the lower of two equal names";
    layers.SetLayerCost(3, 10.0f);
    // Layer 0 is renamed just before the reset to show both sides of it: the built-in name comes
    // back, while layer 3 keeps its name and only its cost falls from 10 to 1.
    layers.SetLayerName(0, "Ground");
    layers.Reset();
    EXPECT_EQ(layers.GetNavMeshLayerFromName("swamp"), 3) << "user names survive a reset";
    EXPECT_EQ(layers.GetLayerCost(3), 1.0f);
    EXPECT_EQ(layers.GetNavMeshLayerFromName("Default"), 0);
}

TEST(NavMeshLayers, OutOfRangeIndicesAreReported)
{
    LayersScope scope;
    testsupport::LogCapture log;
    // 32 is the first index past the end. unsigned(-1) is the largest unsigned value, which a
    // signed comparison with the upper bound alone would let through as -1.
    for (unsigned layer : {32u, unsigned(-1)})
    {
        log.Clear();
        scope.layers->SetLayerCost(layer, 5.0f);
        EXPECT_TRUE(log.Contains("Index out of bounds")) << layer;
        // Cleared again, or the setter's message would satisfy the check on the getter.
        log.Clear();
        EXPECT_EQ(scope.layers->GetLayerCost(layer), 0.0f);
        EXPECT_TRUE(log.Contains("Index out of bounds")) << layer;
    }
    // The refused writes must not have landed elsewhere: had 32 been masked to 0, layer 0 would
    // now cost 5.
    for (int layer = 0; layer < NavMeshLayers::kLayerCount; ++layer)
        EXPECT_EQ(scope.layers->GetLayerCost(unsigned(layer)), layer == 2 ? 2.0f : 1.0f);
}

// The 32 records as the stored form lays them out: length, bytes, padding
// to 4, cost, edit type.
std::vector<UInt8> StoredRecords(const NavMeshLayers& layers)
{
    std::vector<UInt8> bytes;
    auto put = [&bytes](const void* data, size_t size) {
        const auto* p = static_cast<const UInt8*>(data);
        bytes.insert(bytes.end(), p, p + size);
    };
    for (int layer = 0; layer < NavMeshLayers::kLayerCount; ++layer)
    {
        const NavMeshLayerData& data = layers.GetLayer(layer);
        const UInt32 length = UInt32(data.name.size());
        put(&length, 4);
        put(data.name.data(), data.name.size());
        // Counting from the start of the vector works because every record ends on a multiple of
        // 4. "swamp" takes 4 + 5 = 9 bytes, three zeros bring it to 12, and cost and edit type
        // make 20; "Jump" needs no padding.
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
        put(&data.cost, 4);
        put(&data.editType, 4);
    }
    return bytes;
}

TEST(NavMeshLayers, StoredFormRoundTrips)
{
    LayersScope scope;
    scope.layers->SetLayerName(3, "swamp");
    scope.layers->SetLayerCost(3, 10.0f);
    dynamic_array<UInt8> buffer(kMemTempAlloc);
    WriteObjectToBuffer(*scope.layers, buffer);
    const std::vector<UInt8> records = StoredRecords(*scope.layers);
    // Must hold before the comparison, which starts records.size() bytes before the buffer's end
    // and would otherwise begin in front of it.
    ASSERT_GE(buffer.size(), records.size());
    EXPECT_EQ(std::memcmp(buffer.data() + buffer.size() - records.size(), records.data(), records.size()), 0)
        << "the records close the stored form, laid out field by field";

    LayersScope other;
    ReadObjectFromBuffer(*other.layers, buffer);
    EXPECT_EQ(other.layers->GetNavMeshLayerFromName("swamp"), 3);
    EXPECT_EQ(other.layers->GetLayerCost(3), 10.0f);
    EXPECT_EQ(other.layers->GetLayerCost(2), 2.0f);
}

TEST(NavMeshLayers, TypeTreeNamesTheRecords)
{
    LayersScope scope;
    TypeTree tree;
    GenerateTypeTree(*scope.layers, tree);
    EXPECT_EQ(std::string(tree.m_Type.c_str()), "NavMeshLayers");
    struct Case
    {
        const char* path;
        UInt32 nameFlag, costFlag;
    };
    // Edit types 2 (Default), 0 (Not Walkable) and 3 (user layers).
    const Case cases[] = {{"Built-in Layer 0", 0x10, 0}, {"Built-in Layer 1", 0x10, 0x10}, {"User Layer 28", 0, 0}};
    // In these rows the name is flagged when bit 0 of the edit type is clear, the cost when bit 1
    // is clear: 2 flags the name alone, 0 flags both, 3 neither.
    for (const Case& c : cases)
    {
        const TypeTree* record = tree.FindByPath(c.path);
        ASSERT_NE(record, nullptr) << c.path;
        EXPECT_EQ(std::string(record->m_Type.c_str()), "NavMeshLayerData");
        const TypeTree* name = tree.FindByPath((std::string(c.path) + ".name").c_str());
        const TypeTree* cost = tree.FindByPath((std::string(c.path) + ".cost").c_str());
        const TypeTree* editType = tree.FindByPath((std::string(c.path) + ".editType").c_str());
        ASSERT_NE(name, nullptr);
        ASSERT_NE(cost, nullptr);
        ASSERT_NE(editType, nullptr);
        EXPECT_EQ(name->m_MetaFlag & 0x10u, c.nameFlag) << c.path;
        EXPECT_EQ(cost->m_MetaFlag & 0x10u, c.costFlag) << c.path;
        EXPECT_EQ(editType->m_MetaFlag & 0x11u, 0x11u);
    }
    // 32 layers less the three built-in ones leave 29 user layers, numbered 0 to 28.
    EXPECT_EQ(tree.FindByPath("User Layer 29"), nullptr);
}
} // namespace
