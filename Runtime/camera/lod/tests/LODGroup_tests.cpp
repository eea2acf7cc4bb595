/*
 * Runs real LOD groups on game objects against the shared renderer scene and LOD group manager.
 * Box renderers stand in the scene, and each is named by a token object, because a level refers to
 * its renderers by instance ID; a resolver installed by the fixture leads from token to renderer.
 * The tests then change levels, enabling or activity and read the result back from the scene
 * nodes, the manager's entry or the log. As scene and manager outlive a test, the fixture has to
 * undo its registrations.
 */
#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/camera/lod/LODGroup.h"
#include "Runtime/camera/occlusion/OcclusionArea.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

using cameratest::BoxSceneRenderer;

namespace
{
std::map<Object*, BoxSceneRenderer*>& LODRendererOfToken()
{
    static std::map<Object*, BoxSceneRenderer*> table;
    return table;
}

// An object outside the table resolves to null, meaning it has no renderer in the scene.
RendererSceneClient* ResolveLODToken(Object* object)
{
    auto it = LODRendererOfToken().find(object);
    return it != LODRendererOfToken().end() ? it->second : nullptr;
}

// Three renderers in the scene, each named through an object of its own.
struct LODGroupFixture : ::testing::Test
{
    LODGroupFixture()
    {
        // Installed before any group gets levels, since binding renderers goes through this
        // resolver.
        SetSceneRendererOfObjectFunction(&ResolveLODToken);
        for (int i = 0; i < 3; ++i)
        {
            renderers.push_back(std::make_unique<BoxSceneRenderer>(Vector3f(float(i), 0, 0), 0));
            renderers.back()->m_Handle = GetRendererScene().AddRenderer(*renderers.back());
            tokens.push_back(ProduceObject<OcclusionArea>());
            LODRendererOfToken()[tokens.back()] = renderers.back().get();
        }
        holder = CreateGameObjectWithTransform("lod");
        group = static_cast<LODGroup*>(
            GetComponentServices().AddComponent(*holder, ClassID(LODGroup), nullptr, nullptr));
    }
    ~LODGroupFixture() override
    {
        // The group goes first, while its renderers and their scene nodes still exist, because
        // leaving writes to both. The resolver is removed last.
        DestroyGroup(holder);
        for (auto& renderer : renderers)
            GetRendererScene().RemoveRenderer(renderer->m_Handle);
        for (Object* token : tokens)
            DestroyObjectAndFree(token);
        LODRendererOfToken().clear();
        SetSceneRendererOfObjectFunction(nullptr);
    }
    // Takes components off from the end, so the remaining indexes stay valid, and detaches each
    // before freeing it. The object itself is freed once it is empty; null is accepted, as for a
    // holder that was never made.
    static void DestroyGroup(GameObject* gameObject)
    {
        if (gameObject == nullptr)
            return;
        gameObject->MarkBeingDestroyed();
        while (gameObject->GetComponentCount() > 0)
        {
            Component* component = gameObject->GetComponentPtrAtIndex(gameObject->GetComponentCount() - 1);
            gameObject->RemoveComponentAtIndex(gameObject->GetComponentCount() - 1);
            DestroyObjectAndFree(component);
        }
        DestroyObjectAndFree(gameObject);
    }
    // Level i draws the listed renderers.
    std::vector<LOD> Levels(std::vector<std::vector<int>> members)
    {
        std::vector<LOD> lods;
        float height = 0.6f;
        for (const auto& level : members)
        {
            LOD lod;
            lod.screenRelativeHeight = height;
            height *= 0.5f;
            for (int r : level)
                lod.renderers.push_back(LODRenderer{PPtr<LODRendererClassName>::FromInstanceID(tokens[size_t(r)]->GetInstanceID())});
            lods.push_back(lod);
        }
        return lods;
    }
    const RendererSceneNode& NodeOf(int r) { return GetRendererScene().GetNode(renderers[size_t(r)]->m_Handle); }

    std::vector<std::unique_ptr<BoxSceneRenderer>> renderers;
    std::vector<Object*> tokens;
    GameObject* holder = nullptr;
    LODGroup* group = nullptr;
};

TEST_F(LODGroupFixture, RegisteringWritesTheGroupIndexAndLevelBitsIntoTheNodes)
{
    // Renderer 1 is in levels 0 and 1, so its mask is 1 | 2 = 3; renderer 2 is only in level 2,
    // bit value 4.
    group->SetLODs(Levels({{0, 1}, {1}, {2}}));
    ASSERT_GT(group->GetLODGroupIndex(), 0);
    const UInt32 index = static_cast<UInt32>(group->GetLODGroupIndex());
    EXPECT_EQ(NodeOf(0).lodGroupIndex, index);
    EXPECT_EQ(NodeOf(0).lodMask, 1);
    EXPECT_EQ(NodeOf(1).lodMask, 3);
    EXPECT_EQ(NodeOf(2).lodMask, 4);
    UInt32 groupIndex = 0;
    UInt8 mask = 0;
    group->GetRendererLODInfo(*renderers[1], groupIndex, mask);
    EXPECT_EQ(groupIndex, index);
    EXPECT_EQ(mask, 3);

    // Disabling and deactivating differ: a disabled group keeps its renderers and their level bits
    // but points them at entry 0, whose mask is 0, so they are not drawn. An inactive one lets go
    // of them, which clears bits and link.
    group->SetEnabled(false);
    EXPECT_EQ(group->GetLODGroupIndex(), 0);
    EXPECT_EQ(NodeOf(0).lodGroupIndex, 0u);
    EXPECT_EQ(NodeOf(0).lodMask, 1);
    holder->SetActive(false);
    EXPECT_EQ(group->GetLODGroupIndex(), -1);
    EXPECT_EQ(NodeOf(1).lodMask, 0);
    EXPECT_EQ(renderers[1]->m_LODGroup, nullptr);
}

TEST_F(LODGroupFixture, ARendererOfAnotherGroupIsWarnedAboutAndLeftAlone)
{
    group->SetLODs(Levels({{0}}));
    GameObject* secondHolder = CreateGameObjectWithTransform("second");
    LODGroup* second = static_cast<LODGroup*>(
        GetComponentServices().AddComponent(*secondHolder, ClassID(LODGroup), nullptr, nullptr));
    testsupport::LogCapture capture;
    // Renderer 0 already belongs to the first group, so one warning is due and the link stays,
    // while renderer 2 is still bound to the second group.
    second->SetLODs(Levels({{0, 2}}));
    ASSERT_EQ(testsupport::Logged().size(), 1u);
    EXPECT_EQ(testsupport::Logged()[0].message,
              "Renderer '" + std::string(tokens[0]->GetName()) + "' is registered with more than one LODGroup ('" +
                  second->GetName() + "' and '" + group->GetName() + "').");
    EXPECT_EQ(renderers[0]->m_LODGroup, group);
    EXPECT_EQ(renderers[2]->m_LODGroup, second);

    // Removing the first group's entry moves the second's into its slot.
    const int firstIndex = group->GetLODGroupIndex();
    // The second group must pass its new index on to its nodes; otherwise they would read the mask
    // of a slot that is gone.
    holder->SetActive(false);
    EXPECT_EQ(second->GetLODGroupIndex(), firstIndex);
    EXPECT_EQ(NodeOf(2).lodGroupIndex, static_cast<UInt32>(firstIndex));
    // The fixture only knows its own holder, so this one is destroyed here, before the renderers
    // it is bound to.
    DestroyGroup(secondHolder);
}

TEST_F(LODGroupFixture, MoreThanEightLevelsAreCutAtLoad)
{
    std::vector<std::vector<int>> members(10, std::vector<int>{});
    // The only renderer sits in the tenth level. Cutting to eight drops that level, so its node
    // must end without level bits.
    members[9] = {0};
    group->SetLODs(Levels(members));
    group->AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_EQ(group->GetLODs().size(), 8u);
    EXPECT_EQ(NodeOf(0).lodMask, 0);
}

TEST_F(LODGroupFixture, ForcingALODSetsTheManagersMaskOrWarnsAndChangesNothing)
{
    group->SetLODs(Levels({{0}, {1}, {2}}));
    const int index = group->GetLODGroupIndex();
    ASSERT_GT(index, 0);
    const char* const warning = "SetLODs: Attempting to force a LOD outside the number available LODs";
    // The steps build on each other: forcing 3 of three levels is refused and must leave mask 2
    // from the step before. An accepted index i gives the mask 1 << i.
    const struct
    {
        int force;
        int mask;
        bool warned;
    } steps[] = {
        {1, 2, false},
        {3, 2, true},   // the LOD count itself
        {2, 4, false},
        {-1, 0, false}, // a negative index stops the forcing
        {0, 1, false},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.force);
        // A new capture per step keeps an earlier warning out of the count.
        testsupport::LogCapture capture;
        group->ForceLOD(step.force);
        EXPECT_EQ(GetLODGroupManager().GetEntry(index).forcedMask, step.mask);
        EXPECT_EQ(capture.Count(), step.warned ? 1u : 0u);
        if (step.warned)
        {
            EXPECT_EQ(testsupport::Logged()[0].message, warning);
        }
    }

    // Disabled: entry 0, whose mask nothing reads; no warning.
    group->SetEnabled(false);
    {
        testsupport::LogCapture capture;
        group->ForceLOD(1);
        EXPECT_EQ(capture.Count(), 0u);
    }
    // Not registered at all: warned.
    holder->SetActive(false);
    ASSERT_EQ(group->GetLODGroupIndex(), -1);
    testsupport::LogCapture capture;
    group->ForceLOD(1);
    ASSERT_EQ(capture.Count(), 1u);
    EXPECT_EQ(testsupport::Logged()[0].message, warning);
}

TEST_F(LODGroupFixture, BoundsWithoutRenderersAreAUnitBoxAtTheOriginOverTheWorldScale)
{
    // The fixture's renderers are no components: none has bounds.
    group->SetLODs(Levels({{0, 1}, {2}}));
    const struct
    {
        float scale;
        float size;
    } cases[] = {{1.0f, 1.0f}, {2.0f, 0.5f}, {0.00005f, 1.0f}};
    // At scale 2 the unit box gives size 0.5. At 0.00005 dividing would give 20000, but the
    // expected size is 1: so small a scale is not divided by.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.scale);
        holder->GetTransformPtr()->SetLocalScale(Vector3f(c.scale, c.scale, c.scale));
        // A point off the origin and a forced level are set first, so that the checks below can
        // tell a reset from a value that was never touched.
        group->m_LocalReferencePoint = Vector3f(3, 3, 3);
        group->ForceLOD(1);
        group->RecalculateBounds();
        EXPECT_EQ(group->m_LocalReferencePoint, Vector3f(0, 0, 0));
        EXPECT_FLOAT_EQ(group->m_Size, c.size);
        // Re-registered: the forcing is gone.
        EXPECT_EQ(GetLODGroupManager().GetEntry(group->GetLODGroupIndex()).forcedMask, 0);
    }
}

} // namespace
