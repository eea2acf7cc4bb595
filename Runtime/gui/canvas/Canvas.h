#pragma once
// The behaviour at the root of a UI: it lists the UI renderers below it and
// draws them in one batch. This build has no canvas drawing yet: a canvas
// keeps its serialized settings and its item lists, and lets go of every
// entry when it is disabled or destroyed.

#include "Runtime/gui/canvas/CanvasItemLists.h"
#include "Runtime/objects/model/Behaviour.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/player/managers/AssetClassNames.h"

namespace UI
{
class Canvas : public Behaviour
{
    REGISTER_DERIVED_CLASS(Canvas, Behaviour)
    DECLARE_OBJECT_SERIALIZE()

    Canvas(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    /// Releases the item lists.
    ~Canvas() override;

    /// Nothing yet: no canvas manager draws canvases.
    void JoinUpdateManager() override {}
    /// Slot 28: a disabled canvas lists nothing; ends by releasing the item lists.
    void LeaveUpdateManager() override;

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

private:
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
