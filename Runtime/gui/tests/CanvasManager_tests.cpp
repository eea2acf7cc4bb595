// Canvases over a hierarchy, without a device: root canvases in descending
// world z in the manager and nested ones in their parent's list, the entries
// collected from the renderers below a canvas (masks closed, a nested canvas
// at the place of its first own renderer), and the batched mesh they make.

#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/gui/canvas/Canvas.h"
#include "Runtime/gui/canvas/CanvasManager.h"
#include "Runtime/gui/canvas/RectTransform.h"
#include "Runtime/gui/canvas/UIRenderer.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/camera/intermediate/IntermediateRenderers.h"
#include "Runtime/camera/scene/RendererScene.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"
#include "Runtime/renderers/intermediate/MeshIntermediateRenderer.h"
#include "Runtime/renderers/mesh/Mesh.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
/// Material IDs no object has: batching only compares them.
constexpr SInt32 kM1 = 0x70000001, kM2 = 0x70000002;

GameObject& CanvasObject(const char* name, Transform* parent, const Vector3f& position)
{
    GameObject* gameObject = CreateGameObjectWithTransform(name);
    if (parent != nullptr)
        gameObject->GetTransformPtr()->SetParent(parent, 0);
    gameObject->GetTransformPtr()->SetLocalPosition(position);
    return *gameObject;
}

template <class T>
T& Add(GameObject& gameObject, int classID)
{
    if (T* existing = gameObject.QueryComponent<T>())
        return *existing;
    return *static_cast<T*>(GetComponentServices().AddComponent(gameObject, classID, nullptr, nullptr));
}

/// A renderer of one quad over (x, y, w, h) in its own space.
UI::UIRenderer& QuadRenderer(GameObject& gameObject, float x, float y, float w, float h, SInt32 material)
{
    auto& renderer = Add<UI::UIRenderer>(gameObject, ClassID(UIRenderer));
    UIVertex quad[4];
    const float xs[4] = {x, x, x + w, x + w}, ys[4] = {y, y + h, y + h, y};
    for (int i = 0; i < 4; ++i)
    {
        quad[i].position = Vector3f(xs[i], ys[i], 0);
        quad[i].color = ColorRGBA32(255, 255, 255, 255);
        quad[i].u = quad[i].v = 0.0F;
    }
    renderer.SetVertices(quad, 4);
    renderer.SetMaterialAndTexture(material, 0);
    return renderer;
}

void ExpectRectOf(const Rectf& rect, float width, float height)
{
    EXPECT_FLOAT_EQ(rect.width, width);
    EXPECT_FLOAT_EQ(rect.height, height);
}

struct Hierarchy
{
    std::vector<GameObject*> objects;
    GameObject& Make(const char* name, GameObject* parent, const Vector3f& position = Vector3f(0, 0, 0))
    {
        objects.push_back(&CanvasObject(name, parent != nullptr ? parent->GetTransformPtr() : nullptr, position));
        return *objects.back();
    }
    ~Hierarchy()
    {
        for (auto object = objects.rbegin(); object != objects.rend(); ++object)
            cameratest::DestroyWithComponents(**object);
    }
};

std::vector<int> RootsOf(const std::vector<UI::Canvas*>& canvases)
{
    std::vector<int> order;
    for (UI::Canvas* root : UI::GetCanvasManagerPtr()->GetRoots())
    {
        for (size_t i = 0; i < canvases.size(); ++i)
        {
            if (canvases[i] == root)
                order.push_back(static_cast<int>(i));
        }
    }
    return order;
}

TEST(CanvasManager, RootsKeepDescendingZAndNestedCanvasesJoinTheirParent)
{
    ASSERT_NE(UI::GetCanvasManagerPtr(), nullptr);
    EXPECT_EQ(GetPlayerLoopHooks().CanvasUpdate, &UI::UpdateCanvasLayouts);
    EXPECT_EQ(GetPlayerLoopHooks().CanvasPrepareCameraCanvases, &UI::SubmitCameraCanvases);
    EXPECT_EQ(GetPlayerLoopHooks().CanvasRenderOverlays, &UI::DrawOverlayCanvases);

    Hierarchy scene;
    std::vector<UI::Canvas*> canvases;
    for (float z : {5.0F, -3.0F, 10.0F})
        canvases.push_back(&Add<UI::Canvas>(scene.Make("root", nullptr, Vector3f(0, 0, z)), ClassID(Canvas)));
    EXPECT_EQ(RootsOf(canvases), (std::vector<int>{2, 0, 1}));

    GameObject& nestedObject = scene.Make("nested", &canvases[0]->GetGameObject());
    auto& nested = Add<UI::Canvas>(nestedObject, ClassID(Canvas));
    EXPECT_EQ(nested.GetParentCanvas(), canvases[0]);
    ASSERT_EQ(canvases[0]->GetChildCanvases().size(), 1u);
    EXPECT_EQ(RootsOf(canvases), (std::vector<int>{2, 0, 1}));

    // Disabled, a canvas leaves the manager; enabled again, it goes back by its z.
    canvases[2]->SetEnabled(false);
    EXPECT_EQ(RootsOf(canvases), (std::vector<int>{0, 1}));
    canvases[2]->SetEnabled(true);
    EXPECT_EQ(RootsOf(canvases), (std::vector<int>{2, 0, 1}));

    // Re-parented to the top, the nested canvas becomes a root.
    nestedObject.GetTransformPtr()->SetParent(nullptr, 0);
    EXPECT_EQ(nested.GetParentCanvas(), nullptr);
    EXPECT_TRUE(canvases[0]->GetChildCanvases().empty());
    EXPECT_EQ(UI::GetCanvasManagerPtr()->GetRoots().size(), 4u);
}

TEST(CanvasManager, CollectsItsRenderersIntoBatchesOfOneMesh)
{
    Hierarchy scene;
    GameObject& root = scene.Make("canvas", nullptr, Vector3f(100, 0, 0));
    auto& canvas = Add<UI::Canvas>(root, ClassID(Canvas));
    // Apart from one another, with materials M1, M2, M1.
    QuadRenderer(scene.Make("a", &root, Vector3f(0, 0, 0)), 0, 0, 10, 10, kM1);
    QuadRenderer(scene.Make("b", &root, Vector3f(20, 0, 0)), 0, 0, 10, 10, kM2);
    UI::UIRenderer& c = QuadRenderer(scene.Make("c", &root, Vector3f(40, 0, 0)), 0, 0, 10, 10, kM1);

    ASSERT_TRUE(canvas.UpdateBatches(1.0F));
    const CanvasBatchSet& batches = canvas.GetBatches();
    EXPECT_EQ(std::vector<SInt32>(batches.materials.begin(), batches.materials.end()), (std::vector<SInt32>{kM1, kM2}));
    ASSERT_NE(batches.GetMesh(), nullptr);
    EXPECT_STREQ(batches.GetMesh()->GetName(), "BatchedMesh");
    EXPECT_EQ(batches.GetMesh()->GetSubMeshCount(), 2);
    EXPECT_EQ(batches.GetMesh()->GetSubMesh(0).indexCount, 12u);
    // Canvas space: the renderers' own offsets, not the canvas's.
    std::vector<Vector3f> positions(static_cast<size_t>(batches.GetMesh()->GetVertexCount()));
    ASSERT_EQ(positions.size(), 12u);
    batches.GetMesh()->GetVertices(positions.data());
    EXPECT_EQ(positions[4], Vector3f(40, 0, 0));

    // Nothing changed: the same mesh stays.
    // A rebuilt mesh is a new object: a new instance ID.
    const int built = batches.GetMesh()->GetInstanceID();
    ASSERT_TRUE(canvas.UpdateBatches(1.0F));
    EXPECT_EQ(batches.GetMesh()->GetInstanceID(), built);
    c.SetColor(ColorRGBA32(1, 2, 3, 4));
    ASSERT_TRUE(canvas.UpdateBatches(1.0F));
    EXPECT_NE(batches.GetMesh()->GetInstanceID(), built);

    // Moved over the first, the third comes after the M2 batch.
    c.GetGameObject().GetTransformPtr()->SetLocalPosition(Vector3f(5, 5, 0));
    canvas.SetDirty();
    ASSERT_TRUE(canvas.UpdateBatches(1.0F));
    EXPECT_EQ(std::vector<SInt32>(batches.materials.begin(), batches.materials.end()),
              (std::vector<SInt32>{kM1, kM2, kM1}));

    // No alpha, here or above: nothing to draw.
    EXPECT_FALSE(canvas.UpdateBatches(0.0F));
    canvas.SetAlpha(0.0F);
    EXPECT_FALSE(canvas.UpdateBatches(1.0F));
}

TEST(CanvasManager, ANestedCanvasStandsAtItsFirstRendererAndMasksAllClose)
{
    Hierarchy scene;
    GameObject& root = scene.Make("canvas", nullptr);
    auto& canvas = Add<UI::Canvas>(root, ClassID(Canvas));
    GameObject& maskObject = scene.Make("mask", &root);
    UI::UIRenderer& mask = QuadRenderer(maskObject, 0, 0, 50, 50, kM1);
    mask.SetMask(true);
    QuadRenderer(scene.Make("masked", &maskObject), 10, 10, 5, 5, kM1);
    GameObject& childObject = scene.Make("child canvas", &root);
    auto& child = Add<UI::Canvas>(childObject, ClassID(Canvas));
    // Its rect, where the parent places it, lies apart from the mask.
    auto& childRect = Add<UI::RectTransform>(childObject, ClassID(RectTransform));
    childRect.SetPosition(Vector2f(200, 200));
    childRect.SetSizeDelta(Vector2f(10, 10));
    QuadRenderer(scene.Make("in child", &childObject), 100, 100, 5, 5, kM2);
    // A child canvas with no renderer of its own stands nowhere.
    auto& empty = Add<UI::Canvas>(scene.Make("empty canvas", &root), ClassID(Canvas));

    ASSERT_TRUE(canvas.UpdateBatches(1.0F));
    const CanvasItemLists& lists = canvas.GetItemLists();
    std::vector<int> kinds;
    for (const CanvasItemData& record : lists.itemData)
        kinds.push_back(record.entry.isNestedCanvas ? 9 : record.entry.kind);
    // The mask, its child, the mask closed before the child canvas's renderer, the child canvas.
    EXPECT_EQ(kinds, (std::vector<int>{kCanvasEntryMask, kCanvasEntryNormal, kCanvasEntryMaskClose, 9}));
    EXPECT_FLOAT_EQ(child.GetSortKey(), 0.0F);
    EXPECT_FLOAT_EQ(empty.GetSortKey(), -1.0F);
    const CanvasBatchSet& batches = canvas.GetBatches();
    // Depth 0: the mask (its copy of an unknown material is none, key 0) and,
    // tied with it and after it in collection order, the nested canvas; the
    // masked child overlaps the mask, and the closing draw both.
    EXPECT_EQ(std::vector<int>(batches.isNested.begin(), batches.isNested.end()), (std::vector<int>{0, 1, 0, 0}));
    ASSERT_TRUE(child.UpdateBatches(1.0F));
    EXPECT_EQ(child.GetBatches().materials[0], kM2);
}

TEST(CanvasManager, TheLayoutStepCoversTheScreenWithOverlayRoots)
{
    Hierarchy scene;
    GameObject& root = scene.Make("overlay", nullptr);
    auto& canvas = Add<UI::Canvas>(root, ClassID(Canvas));
    canvas.SetRenderMode(UI::kCanvasRenderOverlay);
    auto& rect = Add<UI::RectTransform>(root, ClassID(RectTransform));
    PlayerSubsystemHooks& hooks = GetPlayerSubsystemHooks();
    auto* saved = hooks.getScreenSize;
    hooks.getScreenSize = [](int& width, int& height) {
        width = 320;
        height = 480;
    };
    UI::UpdateCanvasLayouts();
    // A player without a graphics device still renders its frame: nothing is drawn.
    UI::DrawOverlayCanvases();
    hooks.getScreenSize = saved;
    EXPECT_EQ(rect.GetSizeDelta(), Vector2f(320, 480));
    EXPECT_EQ(root.GetTransformPtr()->GetLocalPosition(), Vector3f(160, 240, 0));
}

TEST(CanvasManager, CameraCanvasesQueueOneMeshPerBatchInSortingOrder)
{
    Hierarchy scene;
    GameObject& root = scene.Make("camera canvas", nullptr);
    auto& canvas = Add<UI::Canvas>(root, ClassID(Canvas));
    canvas.SetRenderMode(UI::kCanvasRenderCamera);
    QuadRenderer(scene.Make("a", &root), 0, 0, 10, 10, kM1);
    QuadRenderer(scene.Make("b", &root), 20, 0, 10, 10, kM2);
    // An overlay canvas is drawn over the frame, never queued.
    GameObject& overlay = scene.Make("overlay canvas", nullptr);
    Add<UI::Canvas>(overlay, ClassID(Canvas)).SetRenderMode(UI::kCanvasRenderOverlay);
    QuadRenderer(scene.Make("c", &overlay), 0, 0, 10, 10, kM1);

    IntermediateRenderers& queue = GetRendererScene().GetIntermediateRenderers();
    const int before = queue.GetCount();
    UI::SubmitCameraCanvases();
    ASSERT_EQ(queue.GetCount(), before + 2);
    for (int i = 0; i < 2; ++i)
    {
        auto* queued = static_cast<MeshIntermediateRenderer*>(queue.GetNodes()[before + i].renderer);
        ASSERT_NE(queued, nullptr);
        EXPECT_EQ(queued->GetMesh(), canvas.GetBatches().GetMesh());
        EXPECT_EQ(queued->GetSubMeshIndex(), i);
        EXPECT_EQ(queued->GetSortingKey(), static_cast<UInt32>(i) << 16) << "sorting order " << i;
    }
    queue.Clear(static_cast<size_t>(before));
}

TEST(CanvasRectTransform, AddedFromCodeItKeepsThePositionAndReParentedItKeepsItsWorldRect)
{
    Hierarchy scene;
    // Made from code, the rect takes the transform's position as its own.
    GameObject& placed = scene.Make("placed", nullptr);
    auto& placedRect = Add<UI::RectTransform>(placed, ClassID(RectTransform));
    placed.GetTransformPtr()->SetLocalPosition(Vector3f(7, 8, 3));
    placedRect.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    EXPECT_EQ(placedRect.GetPosition(), Vector2f(7, 8));
    EXPECT_EQ(placed.GetTransformPtr()->GetLocalPosition(), Vector3f(7, 8, 3));

    // Beside a sprite renderer without a sprite the rect is one unit square.
    GameObject& sprite = scene.Make("sprite", nullptr);
    GetComponentServices().AddComponent(sprite, ClassID(SpriteRenderer), nullptr, nullptr);
    EXPECT_EQ(Add<UI::RectTransform>(sprite, ClassID(RectTransform)).GetSizeDelta(), Vector2f(1, 1));
    EXPECT_EQ(placedRect.GetSizeDelta(), Vector2f(100, 100));

    GameObject& wide = scene.Make("wide", nullptr);
    auto& wideRect = Add<UI::RectTransform>(wide, ClassID(RectTransform));
    wideRect.SetSizeDelta(Vector2f(200, 100));
    wideRect.UpdateLayout();
    GameObject& narrow = scene.Make("narrow", nullptr);
    auto& narrowRect = Add<UI::RectTransform>(narrow, ClassID(RectTransform));
    narrowRect.SetPosition(Vector2f(50, 0));
    narrowRect.UpdateLayout();
    GameObject& child = scene.Make("child", &wide);
    auto& childRect = Add<UI::RectTransform>(child, ClassID(RectTransform));
    childRect.SetAnchors(Vector2f(0, 0), Vector2f(1, 1));
    childRect.SetSizeDelta(Vector2f(0, 0));
    childRect.UpdateLayout();
    ExpectRectOf(childRect.GetRect(), 200, 100);
    const Vector3f world = child.GetTransformPtr()->GetPosition();

    // Under the 100-wide parent it stays 200 x 100 where it was.
    child.GetTransformPtr()->SetParent(narrow.GetTransformPtr(), Transform::kWorldPositionStays);
    ExpectRectOf(childRect.GetRect(), 200, 100);
    EXPECT_EQ(childRect.GetSizeDelta(), Vector2f(100, 0));
    EXPECT_EQ(child.GetTransformPtr()->GetPosition(), world);
    EXPECT_EQ(childRect.GetPosition(), Vector2f(-50, 0));
}
} // namespace
