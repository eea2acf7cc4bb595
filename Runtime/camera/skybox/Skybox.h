#pragma once
// A camera's own sky: a material that replaces the scene's sky material for
// the camera on the same game object, and the drawing of a sky for a camera.
// The component registers with no manager.

#include "Runtime/objects/model/Behaviour.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/objects/serialize/TransferBase.h"
#include "Runtime/shaders/material/Material.h"

class Camera;

class Skybox : public Behaviour
{
    REGISTER_DERIVED_CLASS(Skybox, Behaviour)
    DECLARE_OBJECT_SERIALIZE()

    Skybox(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    void JoinUpdateManager() override {}
    void LeaveUpdateManager() override {}

    /// Null when none is set or it does not resolve.
    Material* GetMaterial() const;
    void SetMaterial(Material* material);

    PPtr<Material> m_CustomSkybox;
};

template <class TransferFunction>
void Skybox::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_CustomSkybox, "m_CustomSkybox", 0x800);
}

/// The sky a camera draws: its enabled Skybox component's material when that
/// resolves, else the scene's sky material; null when neither is there.
Material* GetCameraSkyboxMaterial(Camera& camera);

/// Draws the sky around the camera with the material, behind everything drawn
/// before it with a depth just short of the far plane: six quads with one
/// pass each for a six-pass shader, else the cube once per pass with the
/// directions as texture coordinates. The device's world, view and
/// projection matrices are the same afterwards. Nothing for a null material.
void RenderSkybox(Material* material, Camera& camera);

void RegisterClass_Skybox();
