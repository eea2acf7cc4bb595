#pragma once
// Marks a camera's game object as one that shows flares: while enabled, the
// flare manager keeps a brightness per flare for that camera and draws its
// flares after it renders.

#include "Runtime/objects/model/Behaviour.h"
#include "Runtime/objects/serialize/TransferBase.h"

class Camera;

class FlareLayer : public Behaviour
{
    REGISTER_DERIVED_CLASS(FlareLayer, Behaviour)
    DECLARE_OBJECT_SERIALIZE()

    FlareLayer(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    ~FlareLayer() override;

    void JoinUpdateManager() override;
    void LeaveUpdateManager() override;

private:
    /// The camera of the game object; null without one.
    Camera* GetCamera();
    /// Instance ID of the camera added, 0 when none.
    int m_AddedCamera = 0;
};

template <class TransferFunction>
void FlareLayer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

void RegisterClass_FlareLayer();
