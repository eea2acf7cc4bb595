/*
 * Checks the built-in quality levels, the type tree and the stored bytes of QualitySettings.
 * AppendLevel spells out by hand the byte layout of one level, and two tests use it: one compares
 * a default-built level with the first default level, the other builds the whole expected stream
 * for a round trip. The type tree test lists the same fields in the same order, so a change to the
 * stored fields has to be made in both places.
 */
#include "Runtime/player/managers/QualitySettings.h"

#include "Runtime/objects/serialize/TypeTree.h"
#include "Runtime/objects/serialize/TypeTreeTransfer.h"
#include "Runtime/player/managers/tests/PlayerManagersTestSupport.h"

#include <gtest/gtest.h>

#include <iterator>

namespace
{
// Appends one level in stored order, which differs from the column order of the default table
// below: the two flags come before vSyncCount. They take one byte each, so the Align after them is
// needed before the next four-byte value. Calls can be chained because each append returns the
// stream.
void AppendLevel(ExpectedStream& stream, const QualitySetting& level)
{
    stream.String(level.name)
        .Int(level.pixelLightCount)
        .Int(level.shadows)
        .Int(level.shadowResolution)
        .Int(level.shadowProjection)
        .Int(level.shadowCascades)
        .Float(level.shadowDistance)
        .Int(level.blendWeights)
        .Int(level.textureQuality)
        .Int(level.anisotropicTextures)
        .Int(level.antiAliasing)
        .Bool(level.softParticles)
        .Bool(level.softVegetation)
        .Align()
        .Int(level.vSyncCount)
        .Float(level.lodBias)
        .Int(level.maximumLODLevel)
        .Int(level.particleRaycastBudget)
        .Align();
}
} // namespace

TEST(QualitySettings, FactoryMakesNoLevelsAndResetTheDefaultSix)
{
    // An object straight from ProduceObject has an empty level list. The six levels are expected
    // only on the one made through ManagerScope further down.
    QualitySettings* bare = ProduceObject<QualitySettings>();
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(bare->m_QualitySettings.empty());
    EXPECT_EQ(bare->m_StrippedMaximumLODLevel, 0);
    // No scope owns this object, so the test has to free it itself.
    DestroyObjectAndFree(bare);

    // One row per default level. shadowProjection and maximumLODLevel have no column because they
    // are the same in all six levels; the loop checks them against the constants 1 and 0.
    struct Expected
    {
        const char* name;
        int pixelLightCount, shadows, shadowResolution, shadowCascades;
        float shadowDistance;
        int blendWeights, textureQuality, anisotropicTextures, antiAliasing, vSyncCount;
        bool softParticles, softVegetation;
        float lodBias;
        int particleRaycastBudget;
    };
    const Expected expected[] = {
        {"Fastest", 0, 0, 0, 1, 15, 1, 1, 0, 0, 0, false, false, 0.3f, 4},
        {"Fast", 0, 0, 0, 1, 20, 2, 0, 0, 0, 0, false, false, 0.4f, 16},
        {"Simple", 1, 1, 0, 1, 20, 2, 0, 1, 0, 0, false, false, 0.7f, 64},
        {"Good", 2, 2, 1, 2, 40, 2, 0, 1, 0, 1, false, true, 1.0f, 256},
        {"Beautiful", 3, 2, 2, 2, 70, 4, 0, 2, 2, 1, true, true, 1.5f, 1024},
        {"Fantastic", 4, 2, 2, 4, 150, 4, 0, 2, 2, 1, true, true, 2.0f, 4096},
    };

    ManagerScope<QualitySettings> quality;
    // The index is zero-based, so 3 selects "Good", the fourth row.
    EXPECT_EQ(quality->m_CurrentQuality, 3);
    // Has to be an ASSERT: the loop indexes the manager's list by the table's length, and a
    // shorter list would be read past its end.
    ASSERT_EQ(quality->m_QualitySettings.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        const QualitySetting& level = quality->m_QualitySettings[i];
        const Expected& want = expected[i];
        // Adds the level name to failure messages, since the checks in the loop are otherwise
        // identical for each row.
        SCOPED_TRACE(want.name);
        EXPECT_EQ(level.name, want.name);
        EXPECT_EQ(level.pixelLightCount, want.pixelLightCount);
        EXPECT_EQ(level.shadows, want.shadows);
        EXPECT_EQ(level.shadowResolution, want.shadowResolution);
        EXPECT_EQ(level.shadowProjection, 1);
        EXPECT_EQ(level.shadowCascades, want.shadowCascades);
        // Exact float comparison works here because the value is expected to come unchanged from a
        // literal, with no arithmetic in between.
        EXPECT_EQ(level.shadowDistance, want.shadowDistance);
        EXPECT_EQ(level.blendWeights, want.blendWeights);
        EXPECT_EQ(level.textureQuality, want.textureQuality);
        EXPECT_EQ(level.anisotropicTextures, want.anisotropicTextures);
        EXPECT_EQ(level.antiAliasing, want.antiAliasing);
        EXPECT_EQ(level.vSyncCount, want.vSyncCount);
        EXPECT_EQ(level.softParticles, want.softParticles);
        EXPECT_EQ(level.softVegetation, want.softVegetation);
        EXPECT_EQ(level.lodBias, want.lodBias);
        EXPECT_EQ(level.maximumLODLevel, 0);
        EXPECT_EQ(level.particleRaycastBudget, want.particleRaycastBudget);
    }

    // A fresh level, the element template of the stored form, is "Fastest".
    ExpectedStream fresh;
    ExpectedStream fastest;
    AppendLevel(fresh, QualitySetting());
    AppendLevel(fastest, quality->m_QualitySettings[0]);
    // Comparing bytes covers each field that AppendLevel writes in one check, the name included,
    // so a default-built level must also be called "Fastest".
    EXPECT_EQ(fresh.Bytes(), fastest.Bytes());
}

// Pins the layout description that goes with the stored data. Each row starts with its nesting
// depth, and the size column is -1 where a node has no plain scalar size, as for strings, arrays
// and structures. Rows are compared in order, so moving a field fails just as removing one does.
TEST(QualitySettings, TypeTreeListsTheIndexTheLevelsAndTheLODFloor)
{
    ManagerScope<QualitySettings> quality;
    const std::vector<FieldRow> expected = {
        {0, "Base", "QualitySettings", -1, 0x0},
        {1, "m_CurrentQuality", "int", 4, 0x800},
        {1, "m_QualitySettings", "vector", -1, 0x800},
        {2, "Array", "Array", -1, 0x800},
        {3, "size", "int", 4, 0x800},
        {3, "data", "QualitySetting", -1, 0x800},
        {4, "name", "string", -1, 0x800},
        {4, "pixelLightCount", "int", 4, 0x800},
        {4, "shadows", "int", 4, 0x800},
        {4, "shadowResolution", "int", 4, 0x800},
        {4, "shadowProjection", "int", 4, 0x800},
        {4, "shadowCascades", "int", 4, 0x800},
        {4, "shadowDistance", "float", 4, 0x800},
        {4, "blendWeights", "int", 4, 0x800},
        {4, "textureQuality", "int", 4, 0x800},
        {4, "anisotropicTextures", "int", 4, 0x800},
        {4, "antiAliasing", "int", 4, 0x800},
        {4, "softParticles", "bool", 1, 0x800},
        {4, "softVegetation", "bool", 1, 0x801},
        {4, "vSyncCount", "int", 4, 0x800},
        {4, "lodBias", "float", 4, 0x800},
        {4, "maximumLODLevel", "int", 4, 0x800},
        {4, "particleRaycastBudget", "int", 4, 0x800},
        {1, "m_StrippedMaximumLODLevel", "int", 4, 0x0},
    };
    TypeTree tree;
    GenerateTypeTree(*quality, tree);
    EXPECT_EQ(FlattenTypeTree(tree), expected);
    EXPECT_EQ(tree.m_Version, 5);
    // The path skips the root and names each nested node, following the depths 1, 2 and 3 in the
    // table. The element type has its own version, separate from the manager's.
    const TypeTree* level = tree.FindByPath("m_QualitySettings.Array.data");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->m_Version, 2);
}

TEST(QualitySettings, LevelsRoundTripInStoredOrder)
{
    ManagerScope<QualitySettings> quality;
    // Shrinking from six levels keeps the first two, so index 0 is still "Fastest" and index 1 is
    // "Fast" until it is overwritten below.
    quality->m_QualitySettings.resize(2);
    // A reference into the vector: it stays valid only while the list is not resized again, and it
    // is still used when the expected stream is built.
    QualitySetting& custom = quality->m_QualitySettings[1];
    custom.name = "Custom";
    custom.pixelLightCount = 5;
    custom.shadows = 2;
    custom.shadowResolution = 3;
    custom.shadowProjection = 0;
    custom.shadowCascades = 4;
    custom.shadowDistance = 99.5f;
    custom.blendWeights = 2;
    custom.textureQuality = 7;
    custom.anisotropicTextures = 3;
    custom.antiAliasing = 8;
    custom.vSyncCount = 2;
    // The two flags get opposite values, so writing them in the wrong order would change the
    // bytes.
    custom.softParticles = false;
    custom.softVegetation = true;
    custom.lodBias = 1.25f;
    custom.maximumLODLevel = 6;
    custom.particleRaycastBudget = 512;
    quality->m_CurrentQuality = 1;
    quality->m_StrippedMaximumLODLevel = 2;

    ExpectedStream expected;
    // The stream opens with the current index, 1, and then the element count, 2. The 2 appended
    // after both levels is m_StrippedMaximumLODLevel, not another count.
    expected.Int(1).Int(2);
    AppendLevel(expected, quality->m_QualitySettings[0]);
    AppendLevel(expected, custom);
    expected.Int(2);

    // The target starts with six levels and index 3, so ending with two levels and index 1 shows
    // that reading replaces the defaults instead of adding to them.
    ManagerScope<QualitySettings> copy;
    EXPECT_EQ(ExpectRoundTrip(*quality, *copy), expected.Bytes());
    ASSERT_EQ(copy->m_QualitySettings.size(), 2u);
    EXPECT_EQ(copy->m_QualitySettings[1].name, "Custom");
    EXPECT_EQ(copy->m_QualitySettings[1].particleRaycastBudget, 512);
    EXPECT_EQ(copy->m_CurrentQuality, 1);
    EXPECT_EQ(copy->m_StrippedMaximumLODLevel, 2);
}
