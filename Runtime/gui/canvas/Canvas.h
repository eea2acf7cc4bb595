#pragma once
// The behaviour at the root of a UI: it lists the UI renderers below it,
// merges their quads into the batches of one mesh and gets that mesh drawn
// once a frame, over the finished frame (overlay) or by the cameras. A canvas
// below another is drawn at its place in the parent's order. Root canvases
// live in the canvas manager, nested ones in their parent's child list.

#include "Runtime/gui/canvas/CanvasBatchSet.h"
#include "Runtime/gui/canvas/CanvasItemLists.h"
#include "Runtime/objects/model/Behaviour.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/player/managers/AssetClassNames.h"

struct MessageData;
class Transform;

namespace UI
{
enum CanvasRenderMode
{
    kCanvasRenderOverlay = 0,
    kCanvasRenderCamera = 1,
};

class Canvas : public Behaviour
{
    REGISTER_DERIVED_CLASS(Canvas, Behaviour)
    DECLARE_OBJECT_SERIALIZE()

    Canvas(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    /// Releases the item lists.
    ~Canvas() override;

    static void InitializeClass();
    static void CleanupClass();

    /// Enable: joins the manager or its parent canvas and asks for a rebuild.
    void JoinUpdateManager() override;
    /// Disable: leaves them, drops its batches and lets go of every entry.
    void LeaveUpdateManager() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    /// Keeps the alpha in [0, 1] and the scale factor at least 0.001.
    void CheckConsistency() override;

    CanvasItemLists& GetItemLists() { return m_ItemLists; }
    int GetRenderMode() const { return m_RenderMode; }
    float GetAlpha() const { return m_Alpha; }
    void SetAlpha(float alpha) { m_Alpha = alpha; }
    float GetScaleFactor() const { return m_ScaleFactor; }
    void SetScaleFactor(float scaleFactor) { m_ScaleFactor = scaleFactor; }
    /// This canvas's alpha times that of each canvas above it.
    float GetEffectiveAlpha() const;
    /// An overlay root canvas covers the screen: its rect transform is driven
    /// to the screen's size over the scale factor, centred, and its transform
    /// scaled by the scale factor. The layout is refreshed only on a change.
    void CoverScreen(float screenWidth, float screenHeight);

    /// Finds the nearest canvas above and moves into its child list, or
    /// into the manager without one.
    void UpdateParent();
    /// An overlay root covers the screen; then the children lay out.
    void UpdateLayout(float screenWidth, float screenHeight);
    /// Collects the entries again when the hierarchy changed and rebuilds
    /// the batches when an entry or the alpha changed; false when the canvas
    /// draws nothing. parentAlpha is the effective alpha above it.
    bool UpdateBatches(float parentAlpha);
    /// Draws the batches and, at their places, the child canvases.
    void DrawOverlay(float screenWidth, float screenHeight, float parentAlpha);
    /// Queues every batch as a mesh for the cameras.
    void SubmitToCameras(float parentAlpha);
    /// Both change flags: the entries are collected again.
    void SetDirty();

    Canvas* GetParentCanvas() const { return m_ParentCanvas; }
    float GetSortKey() const { return m_SortKey; }
    const dynamic_array<Canvas*>& GetChildCanvases() const { return m_ChildCanvases; }
    const CanvasBatchSet& GetBatches() const { return m_Batches; }
    void SetRenderMode(int mode) { m_RenderMode = mode; }

private:
    void OnTransformChanged(MessageData& data);
    Transform* GetTransformPtr() const;
    Canvas* FindParentCanvas() const;
    void Unlist();
    void RefreshWorldToCanvas();
    void RebuildEntries();
    void AddChildCanvasEntry(Canvas& child);
    /// The children in child order that stand in this canvas's entries.
    Canvas* NextDrawnChild(size_t& cursor) const;
    void DrawBatch(int batch);

    /// 0 over the finished frame, 1 drawn by the cameras.
    int m_RenderMode = 1;
    PPtr<CameraClassName> m_Camera;
    float m_Alpha = 1.0F;
    /// Not serialized.
    float m_ScaleFactor = 1.0F;
    bool m_Normals = false;
    bool m_PositionUVs = false;
    bool m_PixelPerfect = true;
    CanvasItemLists m_ItemLists;
    CanvasBatchSet m_Batches;
    /// The entries copied out of the item lists for batching.
    dynamic_array<CanvasEntry> m_BatchEntries{kMemRenderer};
    Canvas* m_ParentCanvas = nullptr;
    dynamic_array<Canvas*> m_ChildCanvases{kMemRenderer};
    /// A root's world z; a nested canvas's place among its parent's
    /// children, -1 until its entry is collected.
    float m_SortKey = 0.0F;
    /// In the manager or in the parent's child list.
    bool m_Listed = false;
};

template <class TransferFunction>
void Canvas::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Alpha, "m_Alpha");
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    transfer.Transfer(m_Camera, "m_Camera", 0x800);
    // The three flags follow one another without padding.
    transfer.Transfer(m_Normals, "m_Normals");
    transfer.Transfer(m_PositionUVs, "m_PositionUVs");
    transfer.Transfer(m_PixelPerfect, "m_PixelPerfect");
}

void RegisterClass_Canvas();
} // namespace UI
