#pragma once
// The component that makes a camera draw the screen-space elements: after
// the camera has rendered, every element whose layer the camera sees, from
// the lowest to the highest local z; and the hit test that answers which
// element lies under a screen position (the mouse events' dispatcher asks
// it). A GUI layer is never in an update manager. Main thread.

#include "Runtime/core/math/Rectf.h"
#include "Runtime/core/math/Vector2f.h"
#include "Runtime/objects/model/Behaviour.h"
#include "Runtime/objects/serialize/TransferBase.h"

class Camera;
class GUIElement;

class GUILayer : public Behaviour
{
    REGISTER_DERIVED_CLASS(GUILayer, Behaviour)
    DECLARE_OBJECT_SERIALIZE()

    GUILayer(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    void JoinUpdateManager() override {}
    void LeaveUpdateManager() override {}

    /// Applies the queued element changes, then draws the elements for the
    /// layer's camera.
    void RenderGUILayer();
    /// The element under the screen position (pixels) with the greatest
    /// local z (the lowest instance ID among equals); layer 2 is never hit.
    /// Sees the set as the last render left it. Null when none.
    GUIElement* HitTest(const Vector2f& screenPosition);

    /// The camera's pixel viewport, rounded to whole pixels.
    static Rectf GetCameraPixelRect(const Camera& camera);
};

template <class TransferFunction>
void GUILayer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

/// What the camera hook calls: the camera's own enabled GUILayer (exact
/// class) draws; none draws nothing.
void RenderCameraGUILayer(Camera& camera);

void RegisterClass_GUILayer();
