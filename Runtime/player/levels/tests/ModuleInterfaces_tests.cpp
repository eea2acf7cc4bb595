#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/player/modules/ModuleInterfaces.h"
#include "Runtime/player/levels/SegmentBounds.h"
#include "Runtime/player/managers/PlayerSettings.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
class TestTerrain : public ITerrainManager
{
public:
    void CullAllTerrains(int) override {}
};
} // namespace

TEST(ModuleInterfaces, SlotsAreEmptyUntilAModuleInstallsItself)
{
    EXPECT_EQ(GetIPhysics(), nullptr);
    EXPECT_EQ(GetIRaycast(), nullptr);
    EXPECT_EQ(GetITerrainManager(), nullptr);
    EXPECT_EQ(GetIAudio(), nullptr);
    EXPECT_EQ(GetIAnimation(), nullptr);
    EXPECT_EQ(GetIAnimationStateNetworkProvider(), nullptr);
    EXPECT_EQ(g_IPhysics2D, nullptr);

    TestTerrain terrain;
    SetITerrainManager(&terrain);
    EXPECT_EQ(GetITerrainManager(), &terrain);
    SetITerrainManager(nullptr);
    EXPECT_EQ(GetITerrainManager(), nullptr);
}

TEST(ModuleInterfaces, TheColourSpaceIsUnknownWithoutPlayerSettings)
{
    GameManager* previous = GetManagerPtrFromSlot(kPlayerSettingsSlot);
    SetManagerInSlot(kPlayerSettingsSlot, nullptr);
    EXPECT_EQ(CurrentColorSpace(), -1);

    GameManager* settings = previous != nullptr ? previous : CreateGameManagerFromCode(ClassID(PlayerSettings));
    ASSERT_NE(settings, nullptr);
    SetManagerInSlot(kPlayerSettingsSlot, settings);
    EXPECT_EQ(CurrentColorSpace(), static_cast<PlayerSettings*>(settings)->GetDesiredColorSpace());
    SetManagerInSlot(kPlayerSettingsSlot, previous);
    if (previous == nullptr)
        DestroyObjectAndFree(settings);
}

TEST(SegmentBounds, TheBatchBoxHoldsEveryStartAndEnd)
{
    dynamic_array<SegmentRecord> segments;
    MinMaxAABB empty = ComputeSegmentBounds(segments);
    const float infinity = std::numeric_limits<float>::infinity();
    EXPECT_EQ(empty.min, Vector3f(infinity, infinity, infinity));
    EXPECT_EQ(empty.max, Vector3f(-infinity, -infinity, -infinity));

    segments.push_back({0, Vector3f(1, 2, 3), Vector3f(-1, 5, 0)});
    MinMaxAABB one = ComputeSegmentBounds(segments);
    EXPECT_EQ(one.min, Vector3f(-1, 2, 0));
    EXPECT_EQ(one.max, Vector3f(1, 5, 3));

    segments.push_back({1, Vector3f(0, -4, 1), Vector3f(7, 0, 1)});
    MinMaxAABB two = ComputeSegmentBounds(segments);
    EXPECT_EQ(two.min, Vector3f(-1, -4, 0));
    EXPECT_EQ(two.max, Vector3f(7, 5, 3));
}

TEST(SegmentBounds, ASegmentMeetsBoxesThatTouchOrOverlapIt)
{
    // A segment running backwards still makes a box of positive extent.
    const SegmentRecord segment{0, Vector3f(2, 0, 0), Vector3f(0, 0, 0)};
    struct Case
    {
        AABB box;
        bool overlaps;
    };
    const Case cases[] = {
        {AABB(Vector3f(1, 0, 0), Vector3f(0.1f, 0.1f, 0.1f)), true},
        {AABB(Vector3f(3, 0, 0), Vector3f(1, 1, 1)), true},      // touching the end
        {AABB(Vector3f(3.5f, 0, 0), Vector3f(1, 1, 1)), false},  // beyond the end
        {AABB(Vector3f(1, 2, 0), Vector3f(1, 1, 1)), false},     // above
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoundsOverlapAny(segment, &c.box, 1), c.overlaps);

    const AABB boxes[] = {cases[2].box, cases[3].box, cases[0].box};
    EXPECT_TRUE(BoundsOverlapAny(segment, boxes, 3));
    EXPECT_FALSE(BoundsOverlapAny(segment, boxes, 2));
    EXPECT_FALSE(BoundsOverlapAny(segment, boxes, 0));
}
