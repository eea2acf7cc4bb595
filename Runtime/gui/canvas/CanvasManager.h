#pragma once
// The root canvases of the process, kept in descending world z, so the one
// nearest the viewer is drawn last, and the three frame steps that lay out,
// submit and draw them. The canvas class makes the manager and installs the
// steps in the player loop when it is initialised. Main thread.

#include "Runtime/core/memory/dynamic_array.h"

namespace UI
{
class Canvas;

class CanvasManager
{
public:
    /// Before the first root canvas whose sort key is smaller.
    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);
    /// Descending sort key; equal keys keep their order.
    void Sort();
    const dynamic_array<Canvas*>& GetRoots() const { return m_Roots; }

private:
    dynamic_array<Canvas*> m_Roots{kMemRenderer};
};

/// Null outside the canvas class's lifetime.
CanvasManager* GetCanvasManagerPtr();
void CreateCanvasManager();
void DestroyCanvasManager();

/// Early in the frame: every root canvas and, below it, its children lay out.
void UpdateCanvasLayouts();
/// Late in the frame: the camera canvases are queued for the cameras.
void SubmitCameraCanvases();
/// After the cameras: the overlay canvases are drawn over the frame.
void DrawOverlayCanvases();
} // namespace UI
