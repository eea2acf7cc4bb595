/*
 * Exercises the lightmap settings and light probe objects from the outside: defaults, the
 * serialized bytes and type trees, the dual lightmaps rule, the texture ID cache, the append limit
 * and how a scene finds its probes. Objects are made with ProduceObject and held in Owned, so they
 * are destroyed at the end of a scope or by an explicit reset. Plain TEST cases use a
 * free-standing settings object. The LightmapScene cases put one in the manager slot first,
 * because GetLightProbes() reaches the probes through that slot. Tests that compare texture IDs
 * create a recording device before their textures.
 */
#include "Runtime/camera/lightmaps/LightmapSettings.h"
#include "Runtime/camera/lightprobes/LightProbeGroup.h"
#include "Runtime/camera/lightprobes/LightProbes.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/gfxdevice/tests/RecordingGfxDevice.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/objects/serialize/TypeTreeTransfer.h"
#include "Runtime/objects/serialize/TransferUtility.h"
#include "Runtime/objects/serialize/tests/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using serializetest::AppendInt;
using serializetest::Bytes;
using serializetest::ReadWith;
using serializetest::WriteWith;
using testsupport::LogCapture;

// Objects from ProduceObject are released through DestroyObjectAndFree instead of a plain delete,
// so unique_ptr needs this deleter.
struct LightmapTestDeleter
{
    void operator()(Object* object) const { DestroyObjectAndFree(object); }
};
template <class T>
using Owned = std::unique_ptr<T, LightmapTestDeleter>;

namespace
{
// Builds count entries that share one texture in the first slot. With no texture given the
// references stay empty, which lets a test tell old entries from appended ones by their cached ID.
std::vector<LightmapData> Lightmaps(size_t count, const Texture2D* texture = nullptr)
{
    std::vector<LightmapData> lightmaps(count);
    for (LightmapData& data : lightmaps)
        data.m_Lightmap = texture;
    return lightmaps;
}

} // namespace

/// A scene's settings in the lightmap settings slot while the fixture lives.
class LightmapScene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Settings.reset(ProduceObject<LightmapSettings>());
        SetManagerInSlot(kLightmapSettingsSlot, m_Settings.get());
    }
    void TearDown() override
    {
        // The slot is given a raw pointer, so it is emptied before the settings are destroyed; the
        // other order would leave it pointing at a freed object.
        SetManagerInSlot(kLightmapSettingsSlot, nullptr);
        m_Settings.reset();
    }
    LightmapSettings& Settings() { return *m_Settings; }

    Owned<LightmapSettings> m_Settings;
};

TEST(LightmapSettings, StartsWithDualLightmapsAndNothingElse)
{
    Owned<LightmapSettings> settings(ProduceObject<LightmapSettings>());
    EXPECT_EQ(settings->GetLightmapsMode(), 1);
    EXPECT_EQ(settings->GetBakedColorSpace(), 0);
    EXPECT_FALSE(settings->UseDualLightmapsInForward());
    EXPECT_TRUE(settings->GetLightmaps().empty());
    EXPECT_EQ(settings->GetLightProbes(), nullptr);
    EXPECT_EQ(settings->GetCachedLightmapCount(), 0);
}

// The stream as the file format lays it out: the probes reference (two ints),
// the lightmap count with two texture references each, mode, colour space,
// the forward flag and padding to 4.
TEST(LightmapSettings, TheStreamHoldsProbesLightmapsModeColorSpaceAndFlag)
{
    // A live object, so that the first reference in the stream can be resolved as well as read.
    Owned<LightProbes> probes(ProduceObject<LightProbes>());
    Bytes bytes;
    // A reference is two ints, here the instance ID followed by 0.
    AppendInt(bytes, probes->GetInstanceID());
    AppendInt(bytes, 0);
    AppendInt(bytes, 2);
    // Two references per lightmap: 10 and 0 belong to the first, 12 and 14 to the second. The
    // third texture has no place in the stream, which is why it is still 0 after reading.
    for (int reference : {10, 0, 12, 14})
    {
        AppendInt(bytes, reference);
        AppendInt(bytes, 0);
    }
    AppendInt(bytes, 2);
    AppendInt(bytes, 1);
    // The flag takes one byte and the three zeros pad it to 4. The whole stream is 8 + 4 + 32 + 4
    // + 4 + 4 = 56 bytes.
    bytes.insert(bytes.end(), {1, 0, 0, 0});

    Owned<LightmapSettings> settings(ProduceObject<LightmapSettings>());
    const size_t end = ReadWith(bytes, [&](BinaryReadTransfer& transfer) { settings->Transfer(transfer); });
    // Ending exactly at the last byte shows that no field was skipped or read twice and that the
    // padding after the flag was consumed.
    EXPECT_EQ(end, bytes.size());
    EXPECT_EQ(settings->GetLightProbes(), probes.get());
    ASSERT_EQ(settings->GetLightmaps().size(), 2u);
    EXPECT_EQ(settings->GetLightmaps()[0].m_Lightmap.GetInstanceID(), 10);
    EXPECT_EQ(settings->GetLightmaps()[0].m_IndirectLightmap.GetInstanceID(), 0);
    EXPECT_EQ(settings->GetLightmaps()[1].m_Lightmap.GetInstanceID(), 12);
    EXPECT_EQ(settings->GetLightmaps()[1].m_IndirectLightmap.GetInstanceID(), 14);
    EXPECT_EQ(settings->GetLightmaps()[1].m_ThirdLightmap.GetInstanceID(), 0);
    EXPECT_EQ(settings->GetLightmapsMode(), 2);
    EXPECT_EQ(settings->GetBakedColorSpace(), 1);
    // Mode 2 is not dual lightmaps, whatever the flag says.
    EXPECT_FALSE(settings->UseDualLightmapsInForward());

    // Written back, the same bytes.
    const Bytes written = WriteWith([&](BinaryWriteTransfer& transfer) { settings->Transfer(transfer); });
    EXPECT_EQ(written, bytes);
}

TEST(LightmapSettings, TheTypeTreeNamesTheStoredFieldsInOrder)
{
    Owned<LightmapSettings> settings(ProduceObject<LightmapSettings>());
    TypeTree tree;
    GenerateTypeTree(*settings, tree);
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.push_back(std::string(child.m_Name.c_str()) + ":" + child.m_Type.c_str());
    // Both names and order matter, since they describe the stored layout. The cache and its count
    // are absent because they are rebuilt instead of stored.
    EXPECT_EQ(names, (std::vector<std::string>{"m_LightProbes:PPtr<LightProbes>", "m_Lightmaps:vector",
                                               "m_LightmapsMode:int", "m_BakedColorSpace:int",
                                               "m_UseDualLightmapsInForward:bool"}));

    Owned<LightProbes> probes(ProduceObject<LightProbes>());
    TypeTree probesTree;
    GenerateTypeTree(*probes, probesTree);
    names.clear();
    for (const TypeTree& child : probesTree.m_Children)
        names.push_back(std::string(child.m_Name.c_str()) + ":" + child.m_Type.c_str());
    // The probes' arrays are stored under names that differ from the members', so renaming a
    // member must not change these strings. The name comes first, from the base class.
    EXPECT_EQ(names, (std::vector<std::string>{"m_Name:string", "bakedPositions:vector", "bakedCoefficients:vector",
                                               "tetrahedra:vector", "hullRays:vector"}));
}

TEST(LightmapSettings, DualLightmapsInForwardNeedDualModeAndTheFlag)
{
    struct Case
    {
        int mode;
        bool flag;
        bool expected;
    };
    // The second row shows that dual mode alone is not enough; the last two show that the flag has
    // no effect in directional or single mode.
    const Case cases[] = {{1, true, true}, {1, false, false}, {2, true, false}, {0, true, false}};
    Owned<LightmapSettings> settings(ProduceObject<LightmapSettings>());
    for (const Case& c : cases)
    {
        settings->SetLightmapsMode(c.mode);
        settings->SetUseDualLightmapsInForwardFlag(c.flag);
        EXPECT_EQ(settings->UseDualLightmapsInForward(), c.expected) << c.mode << " " << c.flag;
    }
}

TEST(LightmapSettings, TheCacheHoldsEachLightmapsDeviceTextureIDsAndNoThird)
{
    // Declared ahead of the textures so that it is destroyed after them.
    GfxDeviceTests::RecordingGfxDevice device;
    Owned<Texture2D> first(ProduceObject<Texture2D>());
    Owned<Texture2D> second(ProduceObject<Texture2D>());
    // An ID of 0 stands for an unresolved texture, so the comparisons below would prove nothing if
    // a real texture had it.
    ASSERT_NE(first->GetTextureID().m_ID, 0);
    // A live object of the wrong class: its instance ID exists, but must not resolve as a texture.
    Owned<LightProbes> notATexture(ProduceObject<LightProbes>());

    std::vector<LightmapData> lightmaps(3);
    lightmaps[0].m_Lightmap = first.get();
    lightmaps[0].m_IndirectLightmap = second.get();
    lightmaps[1].m_IndirectLightmap = first.get();
    // A reference to something else, or to nothing, gives 0.
    lightmaps[2].m_Lightmap = PPtr<Texture2D>::FromInstanceID(notATexture->GetInstanceID());
    lightmaps[2].m_IndirectLightmap = PPtr<Texture2D>::FromInstanceID(123456);
    Owned<LightmapSettings> settings(ProduceObject<LightmapSettings>());
    settings->SetLightmaps(lightmaps);
    ASSERT_EQ(settings->GetCachedLightmapCount(), 3);

    const int a = first->GetTextureID().m_ID;
    const int b = second->GetTextureID().m_ID;
    // One row per lightmap, in the order lightmap, indirect, third. Row 1 has an indirect texture
    // alone, so its first ID stays 0 instead of the indirect one moving up.
    const int expected[3][3] = {{a, b, 0}, {0, a, 0}, {0, 0, 0}};
    for (int i = 0; i < 3; ++i)
    {
        int ids[3];
        settings->GetLightmapTextureIDs(i, ids);
        EXPECT_EQ(ids[0], expected[i][0]) << i;
        EXPECT_EQ(ids[1], expected[i][1]) << i;
        EXPECT_EQ(ids[2], expected[i][2]) << i;
    }
    // Filled with 7 so that a call which left the output untouched would fail. Index 3 is the
    // first one past a cache of three.
    int outside[3] = {7, 7, 7};
    settings->GetLightmapTextureIDs(3, outside);
    EXPECT_EQ(outside[0] + outside[1] + outside[2], 0);

    // A texture gone since the cache was built: the next rebuild after load forgets it.
    second.reset();
    settings->AwakeAfterLoad(kDidLoadFromDisk);
    int ids[3];
    settings->GetLightmapTextureIDs(0, ids);
    EXPECT_EQ(ids[0], a);
    EXPECT_EQ(ids[1], 0);
}

// Covers appending below the limit, exactly up to it, across it, when already full, and with
// nothing to add. For 250 + 10 there is room for 254 - 250 = 4, so four are kept and one message
// reports the cut.
TEST(LightmapSettings, AppendingStopsAtTheLimitOf254)
{
    struct Case
    {
        size_t current;
        size_t added;
        size_t result;
        const char* message;
    };
    const Case cases[] = {
        {2, 3, 5, nullptr},
        {250, 4, 254, nullptr},
        {250, 10, 254,
         "Can't append 10 lightmaps, since that would exceed the 254 lightmaps limit. Appending only 4 lightmaps. "
         "Objects that use lightmaps past that limit won't get proper lightmaps."},
        {254, 3, 254, "Can't append 3 lightmaps, since that would exceed the 254 lightmaps limit. Appending only 0 "
                      "lightmaps."},
        {10, 0, 10, nullptr},
    };
    GfxDeviceTests::RecordingGfxDevice device;
    Owned<Texture2D> texture(ProduceObject<Texture2D>());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.current) + " + " + std::to_string(c.added));
        Owned<LightmapSettings> settings(ProduceObject<LightmapSettings>());
        // The existing lightmaps carry no texture while the appended ones do, so a cached ID tells
        // which group an entry came from.
        settings->SetLightmaps(Lightmaps(c.current));
        // Capturing starts after SetLightmaps, so the count below covers the append alone.
        LogCapture log;
        settings->AppendLightmaps(Lightmaps(c.added, texture.get()));
        ASSERT_EQ(settings->GetLightmaps().size(), c.result);
        if (c.message != nullptr)
        {
            ASSERT_EQ(log.Count(), 1u);
            EXPECT_TRUE(log.Contains(c.message)) << log.Entries()[0].message;
        }
        else
        {
            EXPECT_EQ(log.Count(), 0u);
        }
        // The cache follows the lightmaps; the appended ones come after the old ones.
        EXPECT_EQ(settings->GetCachedLightmapCount(), static_cast<int>(c.result));
        // Skipped when nothing was appended. Otherwise the entry at the old size is the first new
        // one and the entry before it the last old one: for 2 + 3, index 2 has the texture's ID
        // and index 1 has 0.
        if (c.result > c.current)
        {
            int ids[3];
            settings->GetLightmapTextureIDs(static_cast<int>(c.current), ids);
            EXPECT_EQ(ids[0], texture->GetTextureID().m_ID);
            settings->GetLightmapTextureIDs(static_cast<int>(c.current) - 1, ids);
            EXPECT_EQ(ids[0], 0);
        }
    }
}

TEST_F(LightmapScene, TheScenesProbesAreThoseItsSettingsReference)
{
    // The fixture's object must be the one the global accessor finds, or the checks below would
    // look at other settings.
    EXPECT_EQ(GetLightmapSettingsPtr(), &Settings());
    EXPECT_EQ(GetLightProbes(), nullptr);
    Owned<LightProbes> probes(ProduceObject<LightProbes>());
    Settings().SetLightProbes(probes.get());
    EXPECT_EQ(GetLightProbes(), probes.get());
    EXPECT_EQ(Settings().GetLightProbesInstanceID(), probes->GetInstanceID());

    // Cleared, the objects stop using probes.
    Settings().SetLightProbes(nullptr);
    EXPECT_EQ(GetLightProbes(), nullptr);
    EXPECT_EQ(Settings().GetLightProbesInstanceID(), 0);

    // Destroyed, the reference resolves to nothing.
    Settings().SetLightProbes(probes.get());
    // The settings still hold the reference here; the lookup has to notice that its target is gone
    // instead of returning an old pointer.
    probes.reset();
    EXPECT_EQ(GetLightProbes(), nullptr);
}

TEST_F(LightmapScene, AReferenceToAnotherClassIsNoProbes)
{
    // Any live object that is not light probes would do; it has to exist so that the class, and
    // not a missing object, makes the lookup fail.
    Owned<LightmapSettings> other(ProduceObject<LightmapSettings>());
    Bytes bytes;
    AppendInt(bytes, other->GetInstanceID());
    AppendInt(bytes, 0);
    // Four zero ints finish the stream: no lightmaps, mode 0, colour space 0, and the flag with
    // its padding.
    for (int i = 0; i < 4; ++i)
        AppendInt(bytes, 0);
    ReadWith(bytes, [&](BinaryReadTransfer& transfer) { Settings().Transfer(transfer); });
    // The stored ID survives although it resolves to null, so the class is checked on lookup and
    // not when reading.
    EXPECT_EQ(Settings().GetLightProbesInstanceID(), other->GetInstanceID());
    EXPECT_EQ(GetLightProbes(), nullptr);
}

TEST(LightProbeGroup, StoresOnlyItsBehaviourFields)
{
    Owned<LightProbeGroup> group(ProduceObject<LightProbeGroup>());
    TypeTree tree;
    GenerateTypeTree(*group, tree);
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.push_back(child.m_Name.c_str());
    // Both fields come from the base class; the group's own transfer adds none.
    EXPECT_EQ(names, (std::vector<std::string>{"m_GameObject", "m_Enabled"}));
}
