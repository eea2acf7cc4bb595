/*
 * Checks the masks, fades and entry bookkeeping of the LOD group manager on local instances,
 * without real groups or a scene. Cameras sit on the z axis, mostly with a 60 degree view, so the
 * expected levels can be worked out by hand. The tests cover choice by distance, bias and maximum
 * level, the cross-fade, forced masks, orthographic views, removal and the limit of eight levels.
 */
#include "Runtime/camera/lod/LODGroupManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
const float kDefaultHeights[3] = {0.6f, 0.3f, 0.1f};

struct Pick
{
    UInt8 mask;
    float fade;
};

Pick PickAt(const LODGroupManager& manager, const LODCameraParameters& camera, int entry)
{
    // The filler values 0xEE and -1 are none of the expected results, so a slot the calculation
    // skipped would show up.
    std::vector<UInt8> masks(static_cast<size_t>(manager.GetEntryCount()), 0xEE);
    std::vector<float> fades(static_cast<size_t>(manager.GetEntryCount()), -1.0f);
    manager.CalculateLODMasks(camera, masks.data(), fades.data());
    EXPECT_EQ(masks[0], 0);
    return {masks[static_cast<size_t>(entry)], fades[static_cast<size_t>(entry)]};
}

LODCameraParameters CameraAt(float z)
{
    LODCameraParameters camera;
    camera.position = Vector3f(0, 0, z);
    camera.fieldOfView = 60.0f;
    return camera;
}
} // namespace

TEST(LODGroupManager, LevelByDistanceBiasAndMaximumLevel)
{
    LODGroupManager manager;
    const int group = manager.AddLODGroup(nullptr, {kDefaultHeights, 3, 0.0f}, Vector3f(0, 0, 0), 1.0f);
    EXPECT_EQ(group, 1);
    struct Case
    {
        float distance;
        float bias;
        int maximumLevel;
        UInt8 mask;
    };
    // 2 tan 30 = 1.1547: level 0 while 1.1547 d < 1 / 0.6, level 1 while < 1 / 0.3, culled beyond 8.66.
    const Case cases[] = {
        {1.0f, 1, 0, 1}, {2.0f, 1, 0, 2}, {5.0f, 1, 0, 4}, {8.6f, 1, 0, 4}, {8.7f, 1, 0, 0},
        {2.0f, 2, 0, 1}, {1.0f, 1, 1, 2}, {1.0f, 1, 3, 0}, {1.0f, 1, 8, 0},
    };
    // Bias 2 halves the scaled distance: at 2 it is 1.155 instead of 2.309, which brings level 0
    // back. Maximum level 3 equals the level count and 8 has no bit, so both give mask 0.
    for (const Case& c : cases)
    {
        manager.SetLODBias(c.bias);
        manager.SetMaximumLODLevel(c.maximumLevel);
        const Pick pick = PickAt(manager, CameraAt(c.distance), group);
        EXPECT_EQ(pick.mask, c.mask) << "distance " << c.distance << " bias " << c.bias << " from " << c.maximumLevel;
        EXPECT_EQ(pick.fade, pick.mask ? 1.0f : 0.0f);
    }
}

TEST(LODGroupManager, CrossFadeInsideTheBand)
{
    LODGroupManager manager;
    const int group = manager.AddLODGroup(nullptr, {kDefaultHeights, 3, 0.1f}, Vector3f(0, 0, 0), 1.0f);
    EXPECT_NEAR(manager.GetEntry(group).fadeBand, 1.0f / 0.5f - 1.0f / 0.6f, 1e-6f);
    // Level 0 switches at 1.6667: just inside, levels 0 and 1 are drawn together.
    const float p0 = LODGroupManager::CalculateLODParameters(CameraAt(0));
    const float reach = 1.6f;
    // Dividing by p0 cancels the view factor, so the scaled distance is 1.6. That is 0.067 before
    // the switch in a band of 0.333: a fade of 0.2.
    const Pick pick = PickAt(manager, CameraAt(reach / p0), group);
    EXPECT_EQ(pick.mask, 3);
    EXPECT_NEAR(pick.fade, (1.0f / 0.6f - reach) / manager.GetEntry(group).fadeBand, 1e-4f);
}

TEST(LODGroupManager, ForcedMasksOrthographicAndRemoval)
{
    LODGroupManager manager;
    // Made-up addresses serve as identities; the manager stores and returns them without
    // dereferencing.
    LODGroup* const first = reinterpret_cast<LODGroup*>(8);
    LODGroup* const second = reinterpret_cast<LODGroup*>(16);
    const int a = manager.AddLODGroup(first, {kDefaultHeights, 3, 0.0f}, Vector3f(0, 0, 0), 1.0f);
    const int b = manager.AddLODGroup(second, {kDefaultHeights, 3, 0.0f}, Vector3f(0, 0, 100), 1.0f);
    manager.SetForcedMask(a, 4);
    EXPECT_EQ(PickAt(manager, CameraAt(50), a).mask, 4);
    // 256 is non-zero and so still forces, but its low byte is 0: the group is hidden.
    manager.SetForcedMask(a, 256);
    EXPECT_EQ(PickAt(manager, CameraAt(50), a).mask, 0);

    LODCameraParameters ortho = CameraAt(1000);
    ortho.orthographic = true;
    ortho.orthographicSize = 1.0f; // view height 2: level 1 (switch 3.33), however far
    EXPECT_EQ(PickAt(manager, ortho, b).mask, 2);

    // The second group moves from slot 2 into slot 1, and is then the last entry, so removing it
    // moves nobody.
    EXPECT_EQ(manager.RemoveLODGroup(a), second);
    EXPECT_EQ(manager.GetEntryCount(), 2);
    EXPECT_EQ(manager.GetEntry(1).group, second);
    EXPECT_EQ(manager.RemoveLODGroup(1), nullptr);
    EXPECT_EQ(manager.GetEntryCount(), 1);
}

// A group with more levels than a mask can select must not write past the entry.
TEST(LODGroupManager, MoreThanEightLevelsAreCutToEight)
{
    std::vector<float> heights;
    for (int i = 0; i < 12; ++i)
        heights.push_back(0.9f / static_cast<float>(i + 1));
    LODGroupManager manager;
    const int group = manager.AddLODGroup(nullptr, {heights.data(), 12, 0.0f}, Vector3f(0, 0, 0), 1.0f);
    EXPECT_EQ(manager.GetEntry(group).levelCount, 8);
    EXPECT_EQ(manager.GetEntry(group).forcedMask, 0);
    // The eighth height is 0.9 / 8, so the cull distance is 8 / 0.9 = 8.89; levels nine to twelve
    // add nothing to it.
    EXPECT_NEAR(manager.GetEntry(group).cullDistanceSquared, (8 / 0.9f) * (8 / 0.9f), 1e-3f);
}
