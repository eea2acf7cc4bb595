/*
 * Checks node culling on hand-built parameters at three depths: the test of a single node, the
 * frustum pass over whole lists, and the pass that also asks an occlusion kit. The helpers make
 * nodes with a fake renderer pointer, one-unit boxes and a cube frustum, so the expected index
 * lists can be worked out by hand. A stub kit gives canned answers and records what the cull
 * passes to it. The last test takes the frustum pass as the reference for what a failed occlusion
 * query must give.
 */
#include "Runtime/camera/culling/CullingNodeTests.h"
#include "Runtime/camera/occlusion/OcclusionCullingKit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// Any non-null pointer stands for a renderer: culling never follows it.
RendererSceneClient* const kSomeRenderer = reinterpret_cast<RendererSceneClient*>(16);

// A lodMask of 0 means no LOD restriction: 0 & 1 is 0 against group 0's mask, yet the layer cases
// below expect such nodes to be visible.
RendererSceneNode Node(int layer, UInt8 lodMask = 0, UInt32 lodGroup = 0)
{
    RendererSceneNode node;
    node.renderer = kSomeRenderer;
    node.layer = layer;
    node.lodMask = lodMask;
    node.lodGroupIndex = lodGroup;
    return node;
}

// The second vector is the half size, so Box(20, 0, 0) spans x from 19.5 to 20.5.
AABB Box(float x, float y, float z)
{
    return AABB(Vector3f(x, y, z), Vector3f(0.5f, 0.5f, 0.5f));
}

// The box |x|, |y|, |z| <= 10 as six inward-facing planes.
void SetCubeFrustum(SceneCullingParameters& params)
{
    const Vector3f axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a)
    {
        // A point is inside while dot(normal, p) + 10 is not negative: the +x normal keeps x >=
        // -10 and the -x normal keeps x <= 10.
        params.cullingPlanes[2 * a] = Plane(axes[a], 10);
        params.cullingPlanes[2 * a + 1] = Plane(-axes[a], 10);
    }
    params.cullingPlaneCount = 6;
}

// Copies the first count entries only, since count and not the array's size says how many indices
// are valid.
std::vector<int> Visible(const VisibleIndices& list)
{
    return std::vector<int>(list.indices.begin(), list.indices.begin() + list.count);
}

class TestOcclusionKit : public OcclusionCullingKit
{
public:
    // Fills the list even when it reports failure, so a test can show that the statics of a failed
    // query are not used.
    int QueryCameraVisibility(const Plane*, int, const Vector3f&, int flags, std::vector<int>& visibleStatics) override
    {
        lastFlags = flags;
        visibleStatics = statics;
        return failure;
    }
    // Looks at the low x side alone: with occluderX 4, Box(3, 0, 0) starts at 2.5 and is visible,
    // while Box(6, 0, 0) starts at 5.5 and is hidden.
    bool IsBoxVisible(const Vector3f& minimum, const Vector3f&) override { return minimum.x < occluderX; }
    void SetVisibleStaticCount(int count) override { toldCount = count; }

    std::vector<int> statics;
    int failure = kOcclusionQueryOk;
    float occluderX = 1000;
    int lastFlags = 0;
    // Starts at a value no count can have, so that being told 0 differs from not being told.
    int toldCount = -1;
};
} // namespace

TEST(CullingNodeTests, NodeTestTakesLayersLodAndDistances)
{
    // A node passes when its lodMask shares a bit with its group's entry: lodMask 2 fails in group
    // 0 (2 & 1 = 0) and passes in group 1 (2 & 2 = 2).
    const UInt8 lodMasks[2] = {1, 2};
    struct Case
    {
        const char* name;
        RendererSceneNode node;
        AABB bounds;
        std::function<void(SceneCullingParameters&)> setup;
        bool visible;
    };
    // Limits layer 3, which the distance cases put their nodes on. The distance runs to the box's
    // centre: at 10.01 the near side is only 9.51 away, yet the node is culled.
    auto spherical = [](float distance) {
        return [distance](SceneCullingParameters& p) {
            p.layerCullMode = kLayerCullSpherical;
            p.layerCullDistances[3] = distance;
        };
    };
    auto none = [](SceneCullingParameters&) {};
    // A node is left out in two ways: it has no renderer, or it still has one but is flagged as
    // disabled.
    RendererSceneNode empty = Node(0);
    empty.renderer = nullptr;
    RendererSceneNode pending = Node(0);
    pending.disabled = true;
    const std::vector<Case> cases = {
        {"layer 31 with its bit", Node(31), Box(0, 0, 0), [](SceneCullingParameters& p) { p.layerCullingMask = 1u << 31; }, true},
        {"layer 31 without its bit", Node(31), Box(0, 0, 0), [](SceneCullingParameters& p) { p.layerCullingMask = ~(1u << 31); }, false},
        // Layers outside 0..31 read as layer 0, at both ends.
        {"layer 32 reads as 0", Node(32), Box(0, 0, 0), [](SceneCullingParameters& p) { p.layerCullingMask = 1; }, true},
        {"layer -1 reads as 0", Node(-1), Box(0, 0, 0), [](SceneCullingParameters& p) { p.layerCullingMask = 1; }, true},
        {"layer -5 with bit 0 clear", Node(-5), Box(0, 0, 0), [](SceneCullingParameters& p) { p.layerCullingMask = ~1u; }, false},
        {"empty slot", empty, Box(0, 0, 0), none, false},
        {"pending removal", pending, Box(0, 0, 0), none, false},
        {"LOD level not active", Node(0, 2, 0), Box(0, 0, 0), none, false},
        {"LOD level active", Node(0, 2, 1), Box(0, 0, 0), none, true},
        {"LOD group outside the masks", Node(0, 1, 7), Box(0, 0, 0), none, false},
        {"sphere: exactly at the distance", Node(3), Box(10, 0, 0), spherical(10), true},
        {"sphere: just beyond", Node(3), Box(10.01f, 0, 0), spherical(10), false},
        {"sphere: distance 0 is no limit", Node(3), Box(1e6f, 0, 0), spherical(0), true},
        {"planar: in front", Node(3), Box(0, 0, 4), [](SceneCullingParameters& p) {
             // The limit plane lies at z = 5, and neither box touches it: this one spans 3.5 to
             // 4.5, the next 5.5 to 6.5.
             p.layerCullMode = kLayerCullPlanar;
             p.cullPlaneNormal = Vector3f(0, 0, -1);
             p.layerCullDistances[3] = 5;
         }, true},
        {"planar: behind", Node(3), Box(0, 0, 6), [](SceneCullingParameters& p) {
             p.layerCullMode = kLayerCullPlanar;
             p.cullPlaneNormal = Vector3f(0, 0, -1);
             p.layerCullDistances[3] = 5;
         }, false},
    };
    for (const Case& c : cases)
    {
        SceneCullingParameters params;
        params.lodMasks = lodMasks;
        params.lodMaskCount = 2;
        c.setup(params);
        EXPECT_EQ(IsNodeVisible(c.node, c.bounds, params), c.visible) << c.name;
    }
}

TEST(CullingNodeTests, FrustumPassThenNodeTestPerList)
{
    const AABB bounds[4] = {Box(0, 0, 0), Box(20, 0, 0), Box(0, -10.4f, 0), Box(5, 5, 5)};
    const RendererSceneNode nodes[4] = {Node(0), Node(0), Node(0), Node(4)};
    SceneCullingParameters params;
    SetCubeFrustum(params);
    params.layerCullingMask = 1;
    params.lists[kStaticRenderers] = {bounds, nodes, 4};
    // Starts one entry further on, so the results show that indices count from the list's own
    // first node: the box at y = -10.4 is 2 in the static list and 1 here.
    params.lists[kDynamicRenderers] = {bounds + 1, nodes + 1, 3};
    CullingResults results;
    CullNodeListsByFrustum(params, results);
    // The box reaching into the volume by 0.1 passes; layer 4 is masked off.
    EXPECT_EQ(Visible(results.lists[kStaticRenderers]), (std::vector<int>{0, 2}));
    EXPECT_EQ(Visible(results.lists[kDynamicRenderers]), (std::vector<int>{1}));
    EXPECT_EQ(results.lists[kDynamicRenderers].nodeCount, 3);
    EXPECT_EQ(results.lists[kTerrainRenderers].count, 0);
}

TEST(CullingNodeTests, OcclusionTakesTheKitsStaticsAndBoxes)
{
    const AABB bounds[3] = {Box(0, 0, 0), Box(3, 0, 0), Box(6, 0, 0)};
    RendererSceneNode nodes[3] = {Node(0), Node(0), Node(0)};
    // Of the kit's statics {2, 1, 9} only 2 remains: 1 is disabled here and 9 is past the three
    // nodes. Node 2 stays although IsBoxVisible would refuse its box, so statics go by the kit's
    // list and not by the box query.
    nodes[1].disabled = true;
    SceneCullingParameters params;
    SetCubeFrustum(params);
    params.useOcclusionCulling = true;
    params.useShadowOcclusion = true;
    params.lists[kStaticRenderers] = {bounds, nodes, 3};
    params.lists[kDynamicRenderers] = {bounds, nodes, 3};
    TestOcclusionKit kit;
    // The kit's list may name what is culled otherwise, or indices it has no node for.
    kit.statics = {2, 1, 9};
    kit.occluderX = 4;
    CullingResults results;
    CullNodeListsWithOcclusion(params, results, kit);
    EXPECT_EQ(kit.lastFlags & 2, 2);
    EXPECT_EQ(Visible(results.lists[kStaticRenderers]), (std::vector<int>{2}));
    // The kit hears the count left after the node test, 1, and not the 3 it named.
    EXPECT_EQ(kit.toldCount, 1);
    EXPECT_EQ(Visible(results.lists[kDynamicRenderers]), (std::vector<int>{0}));
    EXPECT_TRUE(params.useOcclusionCulling);
}

TEST(CullingNodeTests, FailedOcclusionQueryFallsBackToTheFrustum)
{
    // Box 1 lies outside the cube and is the one the failing kit names, so using its answer would
    // show: the frustum pass gives {0, 2}.
    const AABB bounds[3] = {Box(0, 0, 0), Box(30, 0, 0), Box(6, 0, 0)};
    const RendererSceneNode nodes[3] = {Node(0), Node(0), Node(0)};
    SceneCullingParameters params;
    SetCubeFrustum(params);
    params.useOcclusionCulling = true;
    params.useShadowOcclusion = true;
    for (int l = 0; l < kCullingNodeListCount; ++l)
        params.lists[l] = {bounds, nodes, 3};
    CullingResults frustum;
    CullNodeListsByFrustum(params, frustum);

    TestOcclusionKit failing;
    failing.failure = kOcclusionQueryFailed;
    failing.statics = {1};
    for (OcclusionCullingKit* kit : {static_cast<OcclusionCullingKit*>(&failing), &GetOcclusionCullingKit()})
    {
        // Set again for each kit, because the failed query of the round before has cleared both
        // flags.
        params.useOcclusionCulling = true;
        params.useShadowOcclusion = true;
        CullingResults results;
        CullNodeListsWithOcclusion(params, results, *kit);
        EXPECT_FALSE(params.useOcclusionCulling);
        EXPECT_FALSE(params.useShadowOcclusion);
        for (int l = 0; l < kCullingNodeListCount; ++l)
            EXPECT_EQ(Visible(results.lists[l]), Visible(frustum.lists[l])) << "list " << l;
    }
}
