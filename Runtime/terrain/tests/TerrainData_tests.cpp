// The terrain asset: its users and the change messages they hear, and its
// stored form as an outside writer (the generator) lays it out, with the
// checks a damaged heightmap or detail list meets at load.

#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/objects/serialize/tests/TransferTestSupport.h"
#include "Runtime/terrain/data/TerrainChangedFlags.h"
#include "Runtime/terrain/tests/TerrainTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace
{
using terraintest::HeardChange;
using terraintest::HeardChanges;
using terraintest::TerrainDataHolder;

// Builds the serializer's byte container from the file's bytes by iterators, so the two container
// types need not match.
serializetest::Bytes ReadRecord(const char* fileName)
{
    const std::vector<unsigned char> bytes = terraintest::ReadSceneFile(fileName);
    return serializetest::Bytes(bytes.begin(), bytes.end());
}

// Runs only the transfer, never the awake, so a test that wants textures built calls
// AwakeAfterLoad itself. The returned size is what callers compare with bytes.size() to show that
// the whole record was consumed; tests of damaged or cut records ignore it.
size_t Read(TerrainData& data, const serializetest::Bytes& bytes)
{
    return serializetest::ReadWith(bytes, [&](BinaryReadTransfer& transfer) { data.VirtualTransferRead(transfer); });
}
} // namespace

TEST(TerrainData, TheManagerIsInstalledWithTheClasses)
{
    // Nothing in this body installs a manager, so the check passes only when the program's set-up
    // has already done so.
    EXPECT_NE(GetITerrainManager(), nullptr);
}

TEST(TerrainData, UsersAreInstanceIDsAndNullIsZero)
{
    TerrainDataHolder data;
    EXPECT_TRUE(data->GetUsers().empty());
    EXPECT_FALSE(data->HasUser(nullptr));
    // Null is stored as ID 0, and since the users form a set, the second add changes nothing.
    data->AddUser(nullptr);
    data->AddUser(nullptr);
    EXPECT_TRUE(data->HasUser(nullptr));
    EXPECT_EQ(data->GetUsers(), std::set<int>{0});
    // One removal undoes both adds, because users are not counted; the second finds no entry and
    // must do no harm.
    data->RemoveUser(nullptr);
    data->RemoveUser(nullptr);
    EXPECT_TRUE(data->GetUsers().empty());
}

TEST(TerrainData, EachChangeSendsItsFlagsToUsersInInstanceIDOrder)
{
    // The IDs are fixed and the object with the larger one is added first, so order of adding and
    // order of ID differ: -4 must hear before 6 although it joined second.
    GameObject& later = terraintest::MakeListeningObject(6);
    GameObject& earlier = terraintest::MakeListeningObject(-4);
    TerrainDataHolder data;
    data->AddUser(&later);
    data->AddUser(&earlier);
    Heightmap& heightmap = data->GetHeightmap();
    heightmap.SetResolution(0);
    const float in[4] = {0.1f, 0.2f, 0.3f, 0.4f};

    const struct
    {
        const char* name;
        // A plain function pointer takes only lambdas without captures, which is why the heightmap
        // and the samples come in as parameters.
        void (*change)(Heightmap& heightmap, const float* in);
        int flags;
    } cases[] = {
        {"immediate heights", [](Heightmap& h, const float* v) { h.SetHeights(1, 1, 2, 2, v, false); }, 1},
        {"deferred heights", [](Heightmap& h, const float* v) { h.SetHeights(1, 1, 2, 2, v, true); }, 4},
        {"size", [](Heightmap& h, const float*) { h.SetSize(Vector3f(5.0f, 6.0f, 7.0f)); }, 1},
        {"resolution", [](Heightmap& h, const float*) { h.SetResolution(65); }, 1},
        {"a rectangle off the grid", [](Heightmap& h, const float* v) { h.SetHeights(90, 90, 2, 2, v, false); }, 1},
    };
    // The cases share one heightmap and run in order, so each starts from what the last one left.
    // After the resolution case the grid has 65 samples a side, 0 to 64, which puts the rectangle
    // at 90, 90 wholly outside; users are told all the same.
    for (const auto& c : cases)
    {
        // Also drops whatever SetResolution(0) sent during the set-up, so the first case hears
        // only its own change.
        HeardChanges().clear();
        c.change(heightmap, in);
        const std::vector<HeardChange> expected = {{-4, c.flags}, {6, c.flags}};
        EXPECT_EQ(HeardChanges(), expected) << c.name;
    }
    HeardChanges().clear();
    heightmap.SetDefaultPhysicMaterial(PPtr<PhysicMaterial>());
    EXPECT_TRUE(HeardChanges().empty()) << "a new material tells no one";

    terraintest::DestroyListeningObject(later);
    terraintest::DestroyListeningObject(earlier);
}

TEST(TerrainData, DestructionTellsEveryLiveUserOnceWhileTheDataIsWhole)
{
    GameObject& first = terraintest::MakeListeningObject();
    GameObject& second = terraintest::MakeListeningObject();
    GameObject& gone = terraintest::MakeListeningObject();
    // The ID is taken while the object still exists, because it is needed after the object is
    // destroyed, to look for it in the user set.
    const int goneID = gone.GetInstanceID();
    // Held by a bare pointer and not by a TerrainDataHolder, since the destruction itself is under
    // test and happens in the middle of the body.
    TerrainData* data = ProduceObject<TerrainData>();
    data->GetHeightmap().SetResolution(65);
    data->AddUser(&first);
    data->AddUser(&second);
    data->AddUser(&gone);
    terraintest::DestroyListeningObject(gone);

    // Static locals can be used inside a lambda that captures nothing. They outlive a run of the
    // test, so both are set afresh before use.
    static TerrainData* s_Data;
    static std::vector<int> s_WidthsSeen;
    s_Data = data;
    s_WidthsSeen.clear();
    // Runs inside the notification, on the user's side, and so reads the heightmap at the very
    // moment the data sends its message.
    const auto seeWidth = [](TerrainChangeRecorder&, int) {
        s_WidthsSeen.push_back(s_Data->GetHeightmap().GetWidth());
    };
    first.QueryComponentExact<TerrainChangeRecorder>()->m_During = seeWidth;
    second.QueryComponentExact<TerrainChangeRecorder>()->m_During = seeWidth;

    // A user that no longer resolves is skipped, and kept.
    HeardChanges().clear();
    // Three IDs are held but two objects are left, so two changes are heard. The recorders also
    // note a width each here, which is why both lists are cleared before the destruction.
    data->NotifyUsers(kTreesChanged);
    EXPECT_EQ(HeardChanges().size(), 2u);
    EXPECT_TRUE(data->GetUsers().count(goneID) == 1);

    HeardChanges().clear();
    s_WidthsSeen.clear();
    DestroyObjectAndFree(data);
    // These objects got their IDs without the test choosing them, so the smaller and larger are
    // sorted out here to match the ascending order in which users are told.
    const int low = std::min(first.GetInstanceID(), second.GetInstanceID());
    const int high = std::max(first.GetInstanceID(), second.GetInstanceID());
    const std::vector<HeardChange> expected = {{low, kDataDestroyed}, {high, kDataDestroyed}};
    EXPECT_EQ(HeardChanges(), expected);
    // 65 is the resolution set above. Seeing it twice shows the heightmap is still intact when
    // each user hears kDataDestroyed; telling users after the members were torn down would break
    // this.
    EXPECT_EQ(s_WidthsSeen, (std::vector<int>{65, 65}));
    terraintest::DestroyListeningObject(first);
    terraintest::DestroyListeningObject(second);
}

TEST(TerrainData, TheGeneratorsRecordReadsIntoEveryDatabaseAndWritesBackTheSameBytes)
{
    const terraintest::OracleScene scene = terraintest::LoadOracleScene("small");
    const serializetest::Bytes bytes = ReadRecord("small.terrain");
    ASSERT_FALSE(bytes.empty());
    TerrainDataHolder data;
    testsupport::LogCapture log;
    EXPECT_EQ(Read(*data, bytes), bytes.size());
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_STREQ(data->GetName(), "small");

    const SplatDatabase& splats = data->GetSplatDatabase();
    ASSERT_EQ(splats.GetSplatPrototypes().size(), 2u);
    EXPECT_EQ(splats.GetSplatPrototypes()[1].tileSize, Vector2f(4.0f, 8.0f));
    EXPECT_EQ(splats.GetSplatPrototypes()[1].tileOffset, Vector2f(1.5f, 2.5f));
    EXPECT_EQ(splats.GetAlphaTextures().size(), 1u);
    EXPECT_EQ(splats.GetAlphamapResolution(), 64);
    EXPECT_EQ(splats.GetBaseMapResolution(), 128);

    const DetailDatabase& details = data->GetDetailDatabase();
    ASSERT_EQ(details.GetPatches().size(), 1u);
    EXPECT_EQ(details.GetPatchCount(), 1);
    EXPECT_EQ(details.GetPatchSamples(), 8);
    EXPECT_EQ(details.GetPatches()[0].layerIndices, (std::vector<UInt8>{1}));
    // Eight samples a side for the one layer listed make 8 * 8 * 1 = 64 counts. The size is
    // asserted first because the next check steps three elements into the array.
    ASSERT_EQ(details.GetPatches()[0].numberOfObjects.size(), 64u);
    EXPECT_EQ(std::vector<UInt8>(details.GetPatches()[0].numberOfObjects.begin(),
                                 details.GetPatches()[0].numberOfObjects.begin() + 3),
              (std::vector<UInt8>{7, 8, 9}));
    ASSERT_EQ(details.GetDetailPrototypes().size(), 2u);
    EXPECT_EQ(details.GetDetailPrototypes()[1].minWidth, 2.0f);
    EXPECT_EQ(details.GetDetailPrototypes()[1].noiseSpread, 11.0f);
    EXPECT_EQ(details.GetDetailPrototypes()[1].renderMode, 1);
    EXPECT_FLOAT_EQ(details.GetDetailPrototypes()[0].dryColor.g, 0.7f);

    const TreeStore& trees = data->GetTreeStore();
    ASSERT_EQ(trees.GetInstances().size(), 2u);
    EXPECT_EQ(trees.GetInstances()[1].position, Vector3f(0.75f, 0.0f, 0.25f));
    EXPECT_EQ(trees.GetInstances()[1].widthScale, 2.0f);
    EXPECT_EQ(trees.GetInstances()[0].color.g, 200);
    EXPECT_EQ(trees.GetInstances()[0].lightmapColor.a, 40);
    ASSERT_EQ(trees.GetPrototypes().size(), 1u);

    const Heightmap& heightmap = data->GetHeightmap();
    EXPECT_EQ(heightmap.GetWidth(), scene.width);
    EXPECT_EQ(heightmap.GetLevels(), scene.levels);
    EXPECT_EQ(heightmap.GetScale(), scene.scale);
    ASSERT_EQ(heightmap.GetRawHeights().size(), scene.values.size());
    // The sizes were asserted equal above, so one index serves both arrays, and the first mismatch
    // ends the test instead of reporting thousands.
    for (size_t i = 0; i < scene.values.size(); ++i)
        ASSERT_EQ(heightmap.GetRawHeights()[i], scene.values[i]) << i;
    // A sample's address is x * height + z.
    EXPECT_EQ(heightmap.GetHeight(3, 5), float(scene.values[3 * 65 + 5]) * scene.scale.y / 32766.0f);

    // Written before any awake, which would put a new alpha map in place of the stored reference
    // that does not resolve. Comparing all the bytes also covers fields the checks above do not
    // name, and their order.
    const serializetest::Bytes written =
        serializetest::WriteWith([&](BinaryWriteTransfer& transfer) { data->VirtualTransferWrite(transfer); });
    EXPECT_EQ(written, bytes);
}

TEST(TerrainData, ADamagedHeightmapIsReportedAndMadeFlat)
{
    const char* files[] = {"small-samples-short.terrain", "small-errors-short.terrain", "small-ranges-short.terrain",
                           "small-not-square.terrain", "small-nine-levels.terrain"};
    for (const char* file : files)
    {
        SCOPED_TRACE(file);
        TerrainDataHolder data;
        testsupport::LogCapture log;
        const serializetest::Bytes bytes = ReadRecord(file);
        Read(*data, bytes);
        EXPECT_TRUE(log.Contains("unusable heightmap"));
        const Heightmap& heightmap = data->GetHeightmap();
        EXPECT_EQ(heightmap.GetWidth(), 33);
        EXPECT_EQ(heightmap.GetHeightSamples(), 33);
        EXPECT_EQ(heightmap.GetLevels(), 1);
        EXPECT_EQ(heightmap.GetRawHeights().size(), 33u * 33u);
        // With 33 samples a side there are 32 cells, which makes 2 * 2 patches of 16 cells at
        // level 0 and one patch at level 1: 4 + 1 = 5 errors. The ranges hold two values a patch,
        // hence 10. Both arrays must be remade along with the heights.
        EXPECT_EQ(heightmap.GetPatchErrors().size(), 5u);
        EXPECT_EQ(heightmap.GetPatchHeightRanges().size(), 10u);
        // The rest of the record still loads.
        EXPECT_EQ(data->GetTreeStore().GetInstances().size(), 2u);
    }
}

TEST(TerrainData, AFreshAssetWrittenAndReadBackLoadsWithoutAReport)
{
    // Left as constructed, so the load checks must accept the sizes a new asset writes for itself.
    TerrainDataHolder fresh;
    const serializetest::Bytes bytes =
        serializetest::WriteWith([&](BinaryWriteTransfer& transfer) { fresh->VirtualTransferWrite(transfer); });
    TerrainDataHolder data;
    testsupport::LogCapture log;
    EXPECT_EQ(Read(*data, bytes), bytes.size());
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_EQ(data->GetHeightmap().GetWidth(), 33);
}

TEST(TerrainData, DetailCountsThatDisagreeWithTheirLayersAreReportedAndEmptied)
{
    TerrainDataHolder data;
    testsupport::LogCapture log;
    Read(*data, ReadRecord("small-details-short.terrain"));
    EXPECT_TRUE(log.Contains("a patch's counts do not match its layers"));
    const DetailDatabase& details = data->GetDetailDatabase();
    // The count goes to zero together with the list, so that code which loops by the count finds
    // no patch to index.
    EXPECT_EQ(details.GetPatchCount(), 0);
    EXPECT_TRUE(details.GetPatches().empty());
    // The rest of the record still loads.
    EXPECT_EQ(details.GetDetailPrototypes().size(), 2u);
    EXPECT_EQ(data->GetHeightmap().GetWidth(), 65);
}

TEST(TerrainData, ATruncatedRecordNeverLeavesAnInconsistentHeightmap)
{
    const serializetest::Bytes bytes = ReadRecord("small.terrain");
    // The cuts fall at nothing at all, inside the first four bytes, early on, halfway and close to
    // the end. The record must be longer than 40 bytes, as the sizes are unsigned and the ranges
    // are taken from its start.
    for (size_t keep : {size_t(0), size_t(3), size_t(40), bytes.size() / 2, bytes.size() - 30, bytes.size() - 1})
    {
        SCOPED_TRACE(keep);
        TerrainDataHolder data;
        testsupport::LogCapture log;
        Read(*data, serializetest::Bytes(bytes.begin(), bytes.begin() + std::ptrdiff_t(keep)));
        const Heightmap& heightmap = data->GetHeightmap();
        // Neither the log nor the width is fixed here, since they depend on where the cut falls.
        // What must hold for each cut is that the arrays agree with the sizes the heightmap
        // reports.
        EXPECT_EQ(heightmap.GetRawHeights().size(), size_t(heightmap.GetWidth()) * size_t(heightmap.GetHeightSamples()));
        EXPECT_EQ(heightmap.GetPatchErrors().size(), heightmap.GetPatchCount());
        // Sampling the middle reads the heights through those sizes, so a disagreement would show
        // up as a read outside the array.
        EXPECT_NO_FATAL_FAILURE(heightmap.GetInterpolatedHeight(0.5f, 0.5f));
    }
}

TEST(TerrainData, ALoadedAssetAwakesWithAlphaMapsForItsLayersAndABaseMap)
{
    const serializetest::Bytes bytes = ReadRecord("small.terrain");
    GameObject& user = terraintest::MakeListeningObject();
    TerrainDataHolder data;
    // Added before the read and still told after it, so reading a record must leave the users in
    // place.
    data->AddUser(&user);
    testsupport::LogCapture log;
    Read(*data, bytes);
    // Forgets anything sent during the read, so that the list holds only what the awake sends.
    HeardChanges().clear();
    data->AwakeAfterLoad(kDidLoadFromDisk);
    // Once for the asset, once more for its trees' prototypes prepared again.
    EXPECT_EQ(HeardChanges(), (std::vector<HeardChange>{{user.GetInstanceID(), kRebuildAll},
                                                        {user.GetInstanceID(), kRebuildAll}}));

    // The stored alpha map does not resolve: a fresh one, all layer 0, takes its place.
    SplatDatabase& splats = data->GetSplatDatabase();
    ASSERT_EQ(splats.GetAlphaTextures().size(), 1u);
    Texture2D* alpha = splats.GetAlphaTexture(0);
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->GetDataWidth(), 64);
    // Room for the whole top level, 64 * 64, matching the width just checked.
    std::vector<ColorRGBA32> texels(64 * 64);
    ASSERT_TRUE(alpha->GetPixels32(0, texels.data()));
    // Texel 100 is row 1, column 36. Red carries the weight of layer 0, so full red with the other
    // channels at zero gives that layer everything.
    EXPECT_EQ(texels[100], ColorRGBA32(255, 0, 0, 0));

    // Both layer textures are missing: the base map blends layer 0 as white.
    EXPECT_TRUE(log.Contains("Terrain splat 0 is null."));
    ASSERT_NE(splats.GetBasemap(), nullptr);
    EXPECT_EQ(splats.GetBasemap()->GetDataWidth(), 128);
    // The awake has already blended the base map, so no later frame has to do it.
    EXPECT_FALSE(splats.IsBasemapDirty());
    std::vector<ColorRGBA32> base(128 * 128);
    ASSERT_TRUE(splats.GetBasemap()->GetPixels32(0, base.data()));
    EXPECT_EQ(base[777], ColorRGBA32(254, 254, 254, 0));
    // The awake made this texture as an object of its own, so the test destroys it separately from
    // the data.
    DestroyObjectAndFree(alpha);
    data->RemoveUser(&user);
    terraintest::DestroyListeningObject(user);
}

// The splat maps' sides as a file stores them, outside what the setters
// take: the read keeps them to 16..2048 with a warning, and the awake blends
// a base map of the kept side (2^31 a side failed at load, 40000 took
// gigabytes).
TEST(TerrainData, StoredSplatResolutionsOutsideTheSettersRangeAreKeptToIt)
{
    // Sides no other field holds, found in the written record.
    TerrainDataHolder fresh;
    // Both values lie inside 16 to 2048, so the setters store them unchanged, and they differ, so
    // the pair also tells which field comes first.
    fresh->GetSplatDatabase().SetAlphamapResolution(31);
    fresh->GetSplatDatabase().SetBaseMapResolution(29);
    const serializetest::Bytes written =
        serializetest::WriteWith([&](BinaryWriteTransfer& transfer) { fresh->VirtualTransferWrite(transfer); });
    const std::int32_t pair[2] = {31, 29};
    // Looks for the two integers as eight adjacent bytes, alphamap first. If the fields were
    // reordered or separated in the record, the search would fail at the assert below and not
    // patch some other field.
    const auto at = std::search(written.begin(), written.end(), reinterpret_cast<const unsigned char*>(pair),
                                reinterpret_cast<const unsigned char*>(pair) + sizeof(pair));
    ASSERT_NE(at, written.end());
    const std::ptrdiff_t offset = at - written.begin();

    const struct
    {
        std::int32_t alphamap, baseMap;
        int keptAlphamap, keptBaseMap;
        // Part of the expected message, or null when the log must stay empty.
        const char* warning;
    } cases[] = {
        {512, 40000, 512, 2048, "stored base map resolution 40000 is outside 16 to 2048: 2048 is used"},
        {512, 2147483647, 512, 2048, "stored base map resolution 2147483647"},
        {512, -7, 512, 16, "stored base map resolution -7"},
        {0, 64, 16, 64, "stored alphamap resolution 0"},
        {2147483647, 64, 2048, 64, "stored alphamap resolution 2147483647"},
        {2048, 16, 2048, 16, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.alphamap << " and " << c.baseMap);
        // Each case patches its own copy, so no value carries over from the case before.
        serializetest::Bytes bytes = written;
        // Overwrites in place, four bytes a field, which bypasses the setters and keeps the
        // record's length, so the read must still consume all of it.
        std::memcpy(&bytes[size_t(offset)], &c.alphamap, 4);
        std::memcpy(&bytes[size_t(offset) + 4], &c.baseMap, 4);
        TerrainDataHolder data;
        testsupport::LogCapture log;
        EXPECT_EQ(Read(*data, bytes), bytes.size());
        data->AwakeAfterLoad(kDidLoadFromDisk);
        SplatDatabase& splats = data->GetSplatDatabase();
        // Sides are compared as signed numbers: -7 goes up to 16 and is not taken for a huge
        // value, while 2147483647 comes down to 2048.
        EXPECT_EQ(splats.GetAlphamapResolution(), c.keptAlphamap);
        EXPECT_EQ(splats.GetBaseMapResolution(), c.keptBaseMap);
        ASSERT_NE(splats.GetBasemap(), nullptr);
        EXPECT_EQ(splats.GetBasemap()->GetDataWidth(), c.keptBaseMap);
        // The case of 2048 and 16 stands on both limits at once and expects silence, which shows
        // that the range includes its ends.
        if (c.warning != nullptr)
            EXPECT_TRUE(log.Contains(c.warning));
        else
            EXPECT_EQ(log.Count(), 0u);
    }
}
