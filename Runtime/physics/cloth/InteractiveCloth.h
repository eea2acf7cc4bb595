#pragma once
// The free-standing cloth: a mesh simulated in world space in the main
// scene, with friction, density, gas pressure, two-way collision, tearing
// and attachments to colliders, pushed by scripts with directed forces.
// A torn cloth holds no pressure any more.

#include "Runtime/physics/cloth/Cloth.h"

#include <vector>

class Collider;

struct ClothAttachment
{
    PPtr<Collider> m_Collider;
    bool m_TwoWayInteraction = false;
    bool m_Tearable = false;

    static const char* GetTypeString() { return "ClothAttachment"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Collider, "m_Collider");
        transfer.Transfer(m_TwoWayInteraction, "m_TwoWayInteraction");
        transfer.Transfer(m_Tearable, "m_Tearable");
        transfer.Align();
    }
};

class InteractiveCloth : public Cloth
{
    REGISTER_DERIVED_CLASS(InteractiveCloth, Cloth)
    DECLARE_OBJECT_SERIALIZE()

    InteractiveCloth(MemoryLabel label, ObjectCreationMode mode);

    void Reset() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// The shared step, then the tear check.
    void FixedUpdate() override;
    void ProcessMeshForRenderer() override;
    /// Also static and without collisions while paused.
    void PauseSimulation() override;
    void ResumeSimulation() override;
    void Create() override;

    /// 0..1.
    void SetFriction(float friction);
    float GetFriction() const { return m_Friction; }
    /// Above 0; clamped to 1. A new density builds the kit cloth again.
    void SetDensity(float density);
    float GetDensity() const { return m_Density; }
    /// Not negative; 0 switches pressure off.
    void SetPressure(float pressure);
    float GetPressure() const { return m_Pressure; }
    /// Not negative; 0 switches two-way collision off.
    void SetCollisionResponse(float response);
    float GetCollisionResponse() const { return m_CollisionResponse; }
    /// Not negative; 0 is not tearable. Switching tearability builds the kit cloth again.
    void SetTearFactor(float factor);
    float GetTearFactor() const { return m_TearFactor; }
    void SetAttachmentTearFactor(float factor);
    float GetAttachmentTearFactor() const { return m_AttachmentTearFactor; }
    /// 0..1.
    void SetAttachmentResponse(float response);
    float GetAttachmentResponse() const { return m_AttachmentResponse; }
    /// A mesh other than the one the kit cloth was built from builds it again.
    void SetMesh(PPtr<Mesh> mesh);
    PPtr<Mesh> GetMesh() const { return m_Mesh; }
    bool IsTorn() const { return m_Torn; }
    const std::vector<ClothAttachment>& GetAttachedColliders() const { return m_AttachedColliders; }
    void SetAttachedColliders(const std::vector<ClothAttachment>& attachments) { m_AttachedColliders = attachments; }

    /// Wakes the cloth (unless paused) and pushes the vertices within the
    /// radius; nothing without a kit cloth.
    void AddForceAtPosition(const Vector3f& force, const Vector3f& position, float radius, int mode);
    /// Holds the vertices inside the collider's shape; false when nothing attached.
    bool AttachToCollider(Collider* collider, bool tearable, bool twoWay);
    void DetachFromCollider(Collider* collider);

private:
    /// A torn cloth gives up its pressure.
    void CheckTear();

    float m_Friction;
    float m_Density;
    float m_Pressure;
    float m_CollisionResponse;
    float m_TearFactor;
    float m_AttachmentTearFactor;
    float m_AttachmentResponse;
    std::vector<ClothAttachment> m_AttachedColliders;
    bool m_Torn = false;
    PPtr<Mesh> m_CreatedMesh;
};

template <class TransferFunction>
void InteractiveCloth::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Mesh, "m_Mesh");
    transfer.Transfer(m_Friction, "m_Friction");
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_Pressure, "m_Pressure");
    transfer.Transfer(m_CollisionResponse, "m_CollisionResponse");
    transfer.Transfer(m_AttachmentTearFactor, "m_AttachmentTearFactor");
    transfer.Transfer(m_AttachmentResponse, "m_AttachmentResponse");
    transfer.Transfer(m_TearFactor, "m_TearFactor");
    transfer.Transfer(m_AttachedColliders, "m_AttachedColliders");
}

void RegisterClass_InteractiveCloth();
