/*
 * Checks how the renderer scene links baked occlusion data to live renderers and portals. A fake
 * kit supplies tables of user indices, the fixture fills the settings' arrays, and linking then
 * has to match the two. The tests read the result from the scene's node order, each portal's gate
 * index and the gate bits that the scene passes to the kit. The kit must be installed before the
 * settings load and stay until they are destroyed.
 */
#include "Runtime/camera/occlusion/OcclusionArea.h"
#include "Runtime/camera/occlusion/OcclusionCullingKit.h"
#include "Runtime/camera/occlusion/OcclusionPortal.h"
#include "Runtime/camera/occlusion/SceneSettings.h"
#include "Runtime/camera/scene/RendererScene.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/objects/model/ComponentServicesInterface.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/ManagerSlotTable.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace
{
// Data of fixed object and gate user indices; remembers the gate buffer it was given.
class TableOcclusionKit : public NullOcclusionCullingKit
{
public:
    // The kit installs itself for its own lifetime, so a test only has to own one.
    TableOcclusionKit() { SetOcclusionCullingKit(this); }
    ~TableOcclusionKit() override { SetOcclusionCullingKit(nullptr); }

    // The result is just a non-null token that the kit never reads through, so FreeData has
    // nothing to release.
    OcclusionData* LoadData(const UInt8*, size_t) override { return reinterpret_cast<OcclusionData*>(this); }
    void FreeData(OcclusionData*) override {}
    int GetObjectCount(const OcclusionData*) override { return static_cast<int>(objectUsers.size()); }
    int GetObjectUserIndex(const OcclusionData*, int object) override { return objectUsers[static_cast<size_t>(object)]; }
    int GetGateCount(const OcclusionData*) override { return static_cast<int>(gateUsers.size()); }
    int GetGateUserIndex(const OcclusionData*, int gate) override { return gateUsers[static_cast<size_t>(gate)]; }
    // Counts open queries: 1 while data are linked, 0 once the links are dropped.
    void BeginQuery(const OcclusionData*) override { ++queries; }
    void EndQuery() override { --queries; }
    // Keeps the pointer rather than a copy, so later changes by the scene to its gate buffer show
    // up in GateOpen.
    void SetGateStates(const UInt8* bits) override { gateBits = bits; }

    std::vector<int> objectUsers;
    std::vector<int> gateUsers;
    const UInt8* gateBits = nullptr;
    int queries = 0;
};

class LinkedRenderer : public RendererSceneClient
{
public:
    AABB GetSceneWorldBounds() override { return AABB::zero; }
    int GetSceneLayer() const override { return 0; }
    const RendererTransformInfo& GetSceneTransformInfo() override { return m_Info; }
    void SetSceneHandle(int handle) override { m_Handle = handle; }
    int GetSceneHandle() const override { return m_Handle; }
    void RendererBecameVisible() override {}
    void RendererBecameInvisible() override {}
    int m_Handle = -1;

private:
    RendererTransformInfo m_Info;
};

// Objects stand for the renderers the scene settings name.
std::map<Object*, LinkedRenderer*>& RendererOfToken()
{
    static std::map<Object*, LinkedRenderer*> table;
    return table;
}

// Installed as the scene's way from an object to its renderer; an object without an entry in the
// table gives null.
RendererSceneClient* ResolveToken(Object* object)
{
    auto it = RendererOfToken().find(object);
    return it != RendererOfToken().end() ? it->second : nullptr;
}

// Three renderers in the scene, each named by entry 0, 1 or 2 of the settings' object array
// through a token object.
struct LinkFixture : ::testing::Test
{
    LinkFixture()
    {
        SetSceneRendererOfObjectFunction(&ResolveToken);
        settings = ProduceObject<SceneSettings>();
        SetManagerInSlot(kSceneSettingsSlot, settings);
        for (LinkedRenderer& renderer : renderers)
        {
            // The handle is kept in the renderer because the scene moves nodes when it links and
            // reports the new place through SetSceneHandle.
            renderer.m_Handle = GetRendererScene().AddRenderer(renderer);
            Object* token = ProduceObject<OcclusionArea>();
            tokens.push_back(token);
            RendererOfToken()[token] = &renderer;
            settings->m_PVSObjectsArray.push_back(PPtr<SceneRendererClassName>::FromInstanceID(token->GetInstanceID()));
        }
    }
    ~LinkFixture() override
    {
        // The links go first, while the renderers, settings and kit they refer to still exist.
        GetRendererScene().ClearOcclusionData();
        for (LinkedRenderer& renderer : renderers)
            if (renderer.m_Handle != -1)
                GetRendererScene().RemoveRenderer(renderer.m_Handle);
        SetManagerInSlot(kSceneSettingsSlot, nullptr);
        DestroyObjectAndFree(settings);
        for (Object* token : tokens)
            DestroyObjectAndFree(token);
        RendererOfToken().clear();
        SetSceneRendererOfObjectFunction(nullptr);
    }
    void Load()
    {
        // The value of the byte is of no matter to this kit; the array only has to be non-empty,
        // or the settings would skip loading.
        const UInt8 byte = 1;
        settings->SetOcclusionBytes(&byte, 1);
    }
    // Gates are packed eight to a byte, lowest bit first: gate 10 would be bit 2 of byte 1.
    bool GateOpen(int gate) const { return (kit.gateBits[gate / 8] >> (gate % 8)) & 1; }

    // Declared first, so it is installed before the fixture's constructor body runs and removed
    // after the destructor body has destroyed the settings.
    TableOcclusionKit kit;
    SceneSettings* settings = nullptr;
    LinkedRenderer renderers[3];
    std::vector<Object*> tokens;
};

TEST_F(LinkFixture, StaticsComeFirstInTheDataOrderWithPlaceholdersForTheAbsent)
{
    // Object 0 names renderer 2, object 1 names entry 7 of an array of three, object 2 names
    // renderer 0 and object 3 names renderer 2 again.
    kit.objectUsers = {2, 7, 0, 2};
    Load();
    RendererScene& scene = GetRendererScene();
    scene.MarkOcclusionStale();
    scene.BeginCameraRender();
    ASSERT_TRUE(scene.HasLinkedOcclusionData());
    EXPECT_EQ(kit.queries, 1);
    ASSERT_EQ(scene.GetStaticCount(), 4);
    EXPECT_EQ(scene.GetNode(0).renderer, &renderers[2]);
    EXPECT_EQ(scene.GetNode(1).renderer, nullptr);
    EXPECT_EQ(scene.GetNode(2).renderer, &renderers[0]);
    // The second object of the same renderer gets a placeholder.
    EXPECT_EQ(scene.GetNode(3).renderer, nullptr);
    // No object names renderer 1, so it follows the four static nodes and has no occlusion index.
    EXPECT_EQ(scene.GetNode(4).renderer, &renderers[1]);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(scene.GetNode(i).occlusionIndex, i);
    EXPECT_EQ(scene.GetNode(4).occlusionIndex, -1);
    // Nodes have moved, so each renderer's handle must have been updated to its new place.
    for (LinkedRenderer& renderer : renderers)
        EXPECT_EQ(scene.GetNode(renderer.m_Handle).renderer, &renderer);

    // Not stale: the next camera keeps the links; stale: they are made again.
    scene.BeginCameraRender();
    EXPECT_EQ(kit.queries, 1);
    scene.MarkOcclusionStale();
    EXPECT_EQ(kit.queries, 0);
    EXPECT_EQ(scene.GetStaticCount(), 0);
    // The two placeholders are gone and only the real renderers remain, 5 nodes becoming 3.
    EXPECT_EQ(scene.GetNodeCount(), 3);
}

TEST_F(LinkFixture, PortalsGetTheirGatesAndOpenOrCloseThem)
{
    kit.objectUsers = {0};
    // Portal indices start after the three object entries: 3 is portal 0, 4 is portal 1, and 99
    // would be portal 96, which does not exist.
    kit.gateUsers = {3, 4, 99};
    GameObject* holder = CreateGameObjectWithTransform("portals");
    OcclusionPortal* closed = static_cast<OcclusionPortal*>(
        GetComponentServices().AddComponent(*holder, ClassID(OcclusionPortal), nullptr, nullptr));
    // This portal has no game object and keeps its default state, which counts as open.
    OcclusionPortal* open = ProduceObject<OcclusionPortal>();
    closed->SetOpen(false);
    settings->m_PVSPortalsArray.push_back(PPtr<OcclusionPortal>(closed));
    settings->m_PVSPortalsArray.push_back(PPtr<OcclusionPortal>(open));
    Load();
    GetRendererScene().LinkOcclusionData();
    ASSERT_NE(kit.gateBits, nullptr);
    EXPECT_EQ(closed->GetGateIndex(), 0);
    EXPECT_EQ(open->GetGateIndex(), 1);
    EXPECT_FALSE(GateOpen(0));
    EXPECT_TRUE(GateOpen(1));

    // The change reaches the linked gate at once, without linking again.
    closed->SetOpen(true);
    EXPECT_TRUE(GateOpen(0));
    closed->SetOpen(false);
    EXPECT_FALSE(GateOpen(0));
    // A deactivated portal never blocks sight.
    holder->SetActive(false);
    EXPECT_TRUE(GateOpen(0));

    testsupport::LogCapture capture;
    // The data have gates 0 to 2, so 3 is the first index out of range.
    GetRendererScene().SetPortalOpen(3, true);
    ASSERT_EQ(testsupport::Logged().size(), 1u);
    EXPECT_EQ(testsupport::Logged()[0].message, "Invalid portal index");

    // Links are dropped before the portals they refer to are destroyed.
    GetRendererScene().ClearOcclusionData();
    DestroyObjectAndFree(open);
    holder->MarkBeingDestroyed();
    // Taken from the end, so removing one component does not shift the index of those still to be
    // removed.
    while (holder->GetComponentCount() > 0)
    {
        Component* component = holder->GetComponentPtrAtIndex(holder->GetComponentCount() - 1);
        holder->RemoveComponentAtIndex(holder->GetComponentCount() - 1);
        DestroyObjectAndFree(component);
    }
    DestroyObjectAndFree(holder);
}

TEST_F(LinkFixture, WithoutDataNothingIsLinked)
{
    // The settings are in their slot but Load was not called, so the link attempt finds no data
    // and must not open a query.
    GetRendererScene().LinkOcclusionData();
    EXPECT_FALSE(GetRendererScene().HasLinkedOcclusionData());
    EXPECT_EQ(GetRendererScene().GetStaticCount(), 0);
    EXPECT_EQ(kit.queries, 0);
}

} // namespace
