#pragma once
// Projects a material (a blob shadow, a decal) onto every renderer inside its
// frustum: at its place in the render queues it draws the renderers the
// camera sees again with its material, handing the shader where each vertex
// falls in its texture and depth range through "_Projector",
// "_ProjectorDistance" and "_ProjectorClip". Registered with the render
// manager as a renderable while enabled. Main thread.

#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/objects/model/Behaviour.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/objects/serialize/TransferBase.h"
#include "Runtime/shaders/material/Material.h"

/// The matrices of one projector draw, before the renderer's world matrix.
struct ProjectorMatrices
{
    /// World to the projector's texture: its centre axis at (0.5, 0.5).
    Matrix4x4f textureProjection;
    /// World to depth along the axis over the far plane (in x).
    Matrix4x4f distance;
    /// World to depth from the near plane over the depth range (in x).
    Matrix4x4f clip;
    /// World to the projector's clip space; its planes bound the frustum.
    Matrix4x4f viewProjection;
};

class Projector : public Behaviour, public Renderable
{
    REGISTER_DERIVED_CLASS(Projector, Behaviour)
    DECLARE_OBJECT_SERIALIZE()

    Projector(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    ~Projector() override;

    /// Keeps the depth range and the sizes away from zero.
    void CheckConsistency() override;
    void Reset() override;
    /// Joins the renderables at the material's queue (2501 for the geometry
    /// queue 2000 or without a material); again on each enable, so a changed
    /// material queue takes effect.
    void JoinUpdateManager() override;
    void LeaveUpdateManager() override;

    void RenderRenderable(const CullingOutput& culling) override;

    /// From the transform (without scale) and the settings.
    ProjectorMatrices ComputeMatrices();
    /// The queue it registers at.
    int GetRenderQueue() const;
    /// Null when none is set or it does not resolve.
    Material* GetMaterial() const;

    // Script access reads and writes these.
    float m_NearClipPlane = 0.1f;
    float m_FarClipPlane = 100.0f;
    float m_FieldOfView = 60.0f;
    float m_AspectRatio = 1.0f;
    bool m_Orthographic = false;
    float m_OrthographicSize = 10.0f;
    BitField m_IgnoreLayers = BitField{0};
    PPtr<Material> m_Material;

    static void PostInitializeClass();

private:
    bool m_Registered = false;
};

template <class TransferFunction>
void Projector::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_NearClipPlane, "m_NearClipPlane", 0x800);
    transfer.Transfer(m_FarClipPlane, "m_FarClipPlane", 0x800);
    transfer.Transfer(m_FieldOfView, "m_FieldOfView", 0x800);
    TRANSFER(m_AspectRatio);
    TRANSFER(m_Orthographic);
    transfer.Align();
    TRANSFER(m_OrthographicSize);
    transfer.Transfer(m_Material, "m_Material", 0x800);
    TRANSFER(m_IgnoreLayers);
}

void RegisterClass_Projector();
