/*
 * Checks the renderer base against the live renderer scene: lighting and sorting values, material
 * slots, bounds, visibility events and property blocks. A new renderer waits in an update list,
 * and Renderer::ProcessUpdateList moves it into the scene, where its handle names its node. Tests
 * that need a node therefore run that pass first, and those about dirty flags also flush the scene
 * so that earlier marks do not count. The scene is shared by the tests, so node counts are
 * compared with a count taken at the start.
 */
#include "Runtime/renderers/base/tests/RendererTestSupport.h"

#include "Runtime/camera/culling/CullingParameters.h"
#include "Runtime/camera/scene/RendererScene.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/objects/model/ComponentServicesInterface.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/serialize/BinaryWriteTransfer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using renderertest::RendererObject;

namespace
{
using Heard = std::vector<std::string>;

// Culling's answer that the renderer's node is the one visible dynamic node.
CullingResults SeenNode(int handle)
{
    CullingResults results;
    // Handles count the static nodes first, while this list counts from the first dynamic one:
    // handle 5 with 3 static nodes becomes index 2.
    results.lists[kDynamicRenderers].indices = {handle - GetRendererScene().GetStaticCount()};
    results.lists[kDynamicRenderers].count = 1;
    return results;
}

// Copies the indices into a vector so that they can be compared with a literal list.
std::vector<UInt32> Subsets(const Renderer& renderer)
{
    return std::vector<UInt32>(renderer.GetSubsetIndices().begin(), renderer.GetSubsetIndices().end());
}
} // namespace

TEST(Renderer, LightmapIndexStoresNoneForMinusOneAndOutOfRange)
{
    struct Case
    {
        int set;
        int get;
        bool lightmapped;
        bool hasIndex;
        bool logs;
    };
    // -1 is the silent way to say none, while 256 and -2 also end as none but log. 254 is stored
    // and reads back, yet does not count as lightmapped; 253 and 0 do.
    const Case cases[] = {
        {-1, -1, false, false, false}, {256, -1, false, false, true}, {-2, -1, false, false, true},
        {254, 254, false, true, false}, {253, 253, true, true, false}, {0, 0, true, true, false},
    };
    RendererObject object;
    for (const Case& c : cases)
    {
        // A new capture for each case, so a message from one row is not counted in the next.
        testsupport::LogCapture capture;
        object.renderer->SetLightmapIndex(c.set);
        EXPECT_EQ(object.renderer->GetLightmapIndex(), c.get) << c.set;
        EXPECT_EQ(object.renderer->IsLightmapped(), c.lightmapped) << c.set;
        EXPECT_EQ(object.renderer->HasLightmapIndex(), c.hasIndex) << c.set;
        EXPECT_EQ(testsupport::Logged().size(), c.logs ? 1u : 0u) << c.set;
        // The size check above does not stop the test, so the list may still be empty here.
        if (c.logs && !testsupport::Logged().empty())
        {
            EXPECT_EQ(testsupport::Logged()[0].message, "Lightmap index must be less than 256");
        }
    }
}

TEST(Renderer, EntersTheSceneAtTheNextUpdatePassAndTakesItsBounds)
{
    RendererObject object;
    EXPECT_FALSE(object.renderer->IsInScene());
    EXPECT_TRUE(object.renderer->IsInUpdateList());
    // Moved before the pass, so the node must take its bounds from the current position when it
    // enters.
    object.gameObject->GetTransformPtr()->SetPosition(Vector3f(10, 0, 0));
    Renderer::ProcessUpdateList();
    ASSERT_TRUE(object.renderer->IsInScene());
    EXPECT_FALSE(object.renderer->IsInUpdateList());
    const AABB& bounds = GetRendererScene().GetBounds(object.renderer->GetSceneHandle());
    EXPECT_EQ(bounds.GetCenter(), Vector3f(10, 0, 0));
    EXPECT_EQ(GetRendererScene().GetNode(object.renderer->GetSceneHandle()).renderer, object.renderer);
}

TEST(Renderer, SameMaterialCountMarksNothingAndAnotherQueuesTheBoundsOnce)
{
    RendererObject object;
    Renderer::ProcessUpdateList();
    object.renderer->SetMaterialCount(3);
    // Clears the marks left by the first count change, on the renderer here and in the scene
    // below. What is seen afterwards then comes from the second call.
    object.renderer->ClearTransformDirtyFlags();
    const int handle = object.renderer->GetSceneHandle();
    GetRendererScene().UpdateDirtyNodes();

    object.renderer->SetMaterialCount(3);
    EXPECT_FALSE(object.renderer->IsBoundsDirty());
    EXPECT_FALSE(GetRendererScene().GetNode(handle).boundsDirty);

    const int before = object.renderer->localBoundsUpdates;
    object.renderer->SetMaterialCount(4);
    object.renderer->SetMaterialCount(5);
    EXPECT_TRUE(GetRendererScene().GetNode(handle).boundsDirty);
    GetRendererScene().UpdateDirtyNodes();
    // Two changes of the count, to 4 and to 5, queue the node once, so the local bounds are worked
    // out a single time.
    EXPECT_EQ(object.renderer->localBoundsUpdates, before + 1);
    EXPECT_EQ(object.renderer->GetMaterialCount(), 5);
    EXPECT_TRUE(object.renderer->GetMaterial(4).IsNull());
}

TEST(Renderer, SubsetIndicesFollowTheMaterialSlots)
{
    RendererObject object;
    object.renderer->SetMaterialCount(3);
    object.renderer->ClearTransformDirtyFlags();
    // Slot 5 does not exist among three slots, so the 7 is not stored. The call still fills the
    // list with each slot's own number and marks the bounds dirty.
    object.renderer->SetSubsetIndex(5, 7);
    EXPECT_EQ(Subsets(*object.renderer), (std::vector<UInt32>{0, 1, 2}));
    EXPECT_TRUE(object.renderer->IsBoundsDirty());

    object.renderer->SetSubsetIndex(0, 10);
    object.renderer->SetSubsetIndex(1, 11);
    object.renderer->SetSubsetIndex(2, 12);
    object.renderer->SetMaterialCount(5);
    // Growing from 3 to 5 slots keeps the indices that were set; the new slots 3 and 4 start with
    // their own numbers.
    EXPECT_EQ(Subsets(*object.renderer), (std::vector<UInt32>{10, 11, 12, 3, 4}));
    EXPECT_EQ(object.renderer->GetSubsetIndex(1), 11);

    object.renderer->ClearSubsetIndices();
    EXPECT_FALSE(object.renderer->IsStaticBatched());
    // With the list gone a slot answers with its own number, so slot 1 gives 1 and no longer 11.
    EXPECT_EQ(object.renderer->GetSubsetIndex(1), 1);
}

TEST(Renderer, SortingKeyPacksLayerValueLowAndOrderHigh)
{
    // The layer value 2 fills the low 16 bits and the order -1 the high ones, which makes
    // 0xFFFF0002. The casts back to SInt16 restore the signs.
    const UInt32 key = MakeRendererSortingKey(2, -1);
    EXPECT_EQ(static_cast<SInt16>(key >> 16), -1);
    EXPECT_EQ(static_cast<SInt16>(key & 0xFFFF), 2);
    // -3 in 16 bits is 0xFFFD; it must not spill into the order's half of the key.
    EXPECT_EQ(MakeRendererSortingKey(-3, 0) & 0xFFFF, 0xFFFDu);

    RendererObject object;
    object.renderer->SetSortingOrder(-1);
    EXPECT_EQ(object.renderer->GetSortingKey(), 0xFFFF0000u);
    // Without sorting layers every name is the default layer.
    object.renderer->SetSortingLayerName("Nowhere");
    EXPECT_EQ(object.renderer->GetSortingLayerID(), 0u);
    EXPECT_EQ(object.renderer->GetSortingLayerName(), "");
    EXPECT_EQ(object.renderer->GetSortingLayerUserID(), 0);
}

TEST(Renderer, DisablingAVisibleRendererSendsInvisibleAndEventOneTwice)
{
    RendererObject object;
    Renderer::ProcessUpdateList();
    GetRendererScene().MarkVisible(SeenNode(object.renderer->GetSceneHandle()));
    EXPECT_TRUE(object.renderer->IsVisible());
    // The event comes before the message when the renderer appears. On disabling below, the
    // message comes first and the event follows twice.
    EXPECT_EQ(object.recorder->heard, (Heard{"event 0", "OnBecameVisible"}));

    // Drops what was heard on appearing, so the next comparison holds just what disabling sends.
    object.recorder->heard.clear();
    object.renderer->SetEnabled(false);
    EXPECT_FALSE(object.renderer->IsVisible());
    EXPECT_FALSE(object.renderer->IsInScene());
    EXPECT_EQ(object.recorder->heard, (Heard{"OnBecameInvisible", "event 1", "event 1"}));
    GetRendererScene().NotifyInvisible();
    GetRendererScene().NotifyInvisible();
}

TEST(Renderer, DisableAndEnableInOneFrameReentersAtTheNextPassUnderANewHandle)
{
    RendererObject first;
    RendererObject second;
    Renderer::ProcessUpdateList();
    const int firstHandle = first.renderer->GetSceneHandle();
    first.renderer->SetEnabled(false);
    // The removal moved the last node into the gap.
    EXPECT_EQ(second.renderer->GetSceneHandle(), firstHandle);
    first.renderer->SetEnabled(true);
    EXPECT_FALSE(first.renderer->IsInScene());
    EXPECT_TRUE(first.renderer->IsInUpdateList());
    Renderer::ProcessUpdateList();
    EXPECT_TRUE(first.renderer->IsInScene());
    // The old handle is taken by the second renderer, so the first one must come back under
    // another.
    EXPECT_NE(first.renderer->GetSceneHandle(), firstHandle);
}

TEST(Renderer, AnAdditionWhileTheSceneIsLockedIsKeptUntilTheLockEnds)
{
    RendererObject object;
    RendererScene& scene = GetRendererScene();
    const int nodes = scene.GetNodeCount();
    scene.SetLocked(true);
    // The pass runs while the scene is locked, so the renderer cannot become a node yet. The
    // addition must not be lost: once the lock is off and the pending work is applied, the node is
    // there without another update pass.
    Renderer::ProcessUpdateList();
    EXPECT_FALSE(object.renderer->IsInScene());
    scene.SetLocked(false);
    scene.ApplyPendingRemovals();
    ASSERT_TRUE(object.renderer->IsInScene());
    EXPECT_EQ(scene.GetNodeCount(), nodes + 1);
    EXPECT_EQ(scene.GetNode(object.renderer->GetSceneHandle()).renderer, object.renderer);
}

TEST(Renderer, DestroyingARendererInTheSceneTakesOutItsNode)
{
    RendererScene& scene = GetRendererScene();
    const int nodes = scene.GetNodeCount();
    {
        RendererObject object;
        Renderer::ProcessUpdateList();
        EXPECT_EQ(scene.GetNodeCount(), nodes + 1);
        GameObject& gameObject = *object.gameObject;
        const int index = gameObject.GetComponentIndex(object.renderer);
        // Detached first, so the game object does not keep a pointer to the freed renderer.
        gameObject.RemoveComponentAtIndex(index);
        DestroyObjectAndFree(object.renderer);
        EXPECT_EQ(scene.GetNodeCount(), nodes);
        // The fixture's destructor removes its callback through this pointer and then destroys the
        // components, so it needs a live renderer here. The replacement has had no update pass, so
        // it adds no node to the count.
        object.renderer = static_cast<BoxTestRenderer*>(
            GetComponentServices().AddComponent(gameObject, ClassID_BoxTestRenderer, nullptr, nullptr));
    }
    EXPECT_EQ(scene.GetNodeCount(), nodes);
}

TEST(Renderer, WorldBoundsRefreshOnceAndKeepTheScaleWhenOnlyTheBoundsChange)
{
    RendererObject object;
    AABB bounds;
    object.renderer->GetWorldAABB(bounds);
    EXPECT_EQ(object.renderer->transformUpdates, 1);
    EXPECT_FALSE(object.renderer->IsTransformDirty());
    EXPECT_FALSE(object.renderer->IsBoundsDirty());
    // Nothing changed since the first call, so the stored result is returned and the update
    // counter stays at 1.
    object.renderer->GetWorldAABB(bounds);
    EXPECT_EQ(object.renderer->transformUpdates, 1);

    object.gameObject->GetTransformPtr()->SetLocalScale(Vector3f(2, 2, 2));
    object.renderer->GetWorldAABB(bounds);
    EXPECT_EQ(bounds.GetExtent(), Vector3f(2, 2, 2));
    EXPECT_FLOAT_EQ(object.renderer->GetTransformInfo().invScale, 0.5f);
    EXPECT_EQ(object.renderer->GetTransformInfo().transformType & UniformScale, UniformScale);

    // A mesh swap: new local bounds, the same transform.
    object.renderer->localBounds = AABB(Vector3f(1, 0, 0), Vector3f(3, 1, 1));
    // Marks the bounds without touching the transform. The scale of 2 has to be kept for the next
    // result: the centre 1 becomes 2 and the extent (3, 1, 1) becomes (6, 2, 2).
    object.renderer->SetDirtyInScene();
    object.renderer->GetWorldAABB(bounds);
    EXPECT_EQ(bounds.GetCenter(), Vector3f(2, 0, 0));
    EXPECT_EQ(bounds.GetExtent(), Vector3f(6, 2, 2));
}

TEST(Renderer, NonUniformScaleMovesIntoTheLocalBounds)
{
    RendererObject object;
    object.gameObject->GetTransformPtr()->SetLocalScale(Vector3f(1, 3, 1));
    AABB bounds;
    object.renderer->GetWorldAABB(bounds);
    EXPECT_EQ(bounds.GetExtent(), Vector3f(1, 3, 1));
    // The scale of 3 is folded into the local extent, 1 times 3, and left out of the matrix. Were
    // it in both, it would count twice and the world extent would be 9.
    EXPECT_EQ(object.renderer->GetTransformInfo().localAABB.GetExtent(), Vector3f(1, 3, 1));
    // The drawn matrix is scale-free.
    EXPECT_FLOAT_EQ(object.renderer->GetTransformInfo().worldMatrix.Get(1, 1), 1.0f);
}

TEST(Renderer, MovingTheTransformQueuesTheNodeAndLayersFollowTheGameObject)
{
    RendererObject object;
    Renderer::ProcessUpdateList();
    const int handle = object.renderer->GetSceneHandle();
    RendererScene& scene = GetRendererScene();
    // Flushes whatever entering the scene queued, so the dirty mark checked next comes from the
    // move.
    scene.UpdateDirtyNodes();
    object.gameObject->GetTransformPtr()->SetPosition(Vector3f(0, 5, 0));
    EXPECT_TRUE(scene.GetNode(handle).boundsDirty);
    scene.UpdateDirtyNodes();
    EXPECT_EQ(scene.GetBounds(handle).GetCenter(), Vector3f(0, 5, 0));

    object.gameObject->SetLayer(7);
    // The node has the new layer at once, with no update in between, unlike the bounds above.
    EXPECT_EQ(scene.GetNode(handle).layer, 7);
}

TEST(Renderer, PropertyBlockIsCopiedAndHashedAndClearedToZero)
{
    RendererObject object;
    RendererPropertyBlock block;
    const float color[4] = {1, 0.5f, 0.25f, 1};
    block.AddFloats(7, 1, 4, color);
    object.renderer->SetPropertyBlock(block);
    // Emptying the source shows that the renderer holds its own copy: the four floats are still
    // there.
    block.Clear();
    ASSERT_NE(object.renderer->GetCustomProperties(), nullptr);
    EXPECT_EQ(object.renderer->GetCustomProperties()->GetValues().size(), 4u);
    const UInt32 hash = object.renderer->GetCustomPropertiesHash();
    // 0 is the hash of a renderer without a block, as the end of this test shows, so a filled
    // block must differ from it.
    EXPECT_NE(hash, 0u);

    RendererPropertyBlock copy;
    object.renderer->GetPropertyBlock(copy);
    ASSERT_EQ(copy.GetRecords().size(), 1u);
    EXPECT_EQ(copy.GetRecords()[0].nameID, 7);
    EXPECT_EQ(copy.GetRecords()[0].cols, 4);

    object.renderer->GetOrCreatePropertyBlock().AddFloats(8, 1, 1, color);
    // An edit through the reference is followed by this call to bring the hash up to date.
    object.renderer->UpdatePropertyBlockHash();
    EXPECT_NE(object.renderer->GetCustomPropertiesHash(), hash);

    object.renderer->ClearPropertyBlock();
    EXPECT_EQ(object.renderer->GetCustomProperties(), nullptr);
    EXPECT_EQ(object.renderer->GetCustomPropertiesHash(), 0u);
    // The target still holds the entry fetched earlier. Reading from a renderer without a block
    // must empty it, not leave the old values standing.
    object.renderer->GetPropertyBlock(copy);
    EXPECT_TRUE(copy.IsEmpty());
}

TEST(Renderer, CameraSideSeesTheLightingFlagsThroughTheSceneInterface)
{
    RendererObject object;
    // The same object seen through the scene's interface, so a change made on the renderer must
    // show up here.
    RendererSceneClient& client = *object.renderer;
    EXPECT_EQ(client.GetSceneRendererType(), object.renderer->GetRendererType());
    EXPECT_FALSE(client.IsSceneLightmapped());
    object.renderer->SetLightmapIndex(3);
    EXPECT_TRUE(client.IsSceneLightmapped());
    object.renderer->SetLightmapIndex(254);
    // Index 254 is stored but does not count as lightmapped, and the interface has to agree with
    // IsLightmapped on that.
    EXPECT_FALSE(client.IsSceneLightmapped());

    EXPECT_FALSE(client.GetSceneUseLightProbes());
    object.renderer->SetUseLightProbes(true);
    EXPECT_TRUE(client.GetSceneUseLightProbes());
    // No anchor: the fallback, and the hint is the renderer's own.
    EXPECT_EQ(client.GetSceneLightProbeAnchorPosition(Vector3f(1, 2, 3)), Vector3f(1, 2, 3));
    // Compares addresses: the hint handed out must be the renderer's own storage, not a copy.
    EXPECT_EQ(client.GetSceneLightProbeSearchHint(), &object.renderer->GetLightProbeSearchHint());
}
