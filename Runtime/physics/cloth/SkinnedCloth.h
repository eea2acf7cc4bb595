#pragma once
// Cloth that follows the skinned mesh renderer of its game object: the
// renderer's mesh simulated in its local space in a cloth scene of its own,
// every vertex held near its skinned place by its coefficients (a distance
// and a collision sphere), the character's motion fed in as scaled world
// velocity and acceleration, and the constraints faded in and out. It runs
// in the late behaviour pass, never in the fixed step. The skinning hands it
// the skinned vertices each frame (SetUpSkinnedBuffers, through the module
// interface) and the cloth job writes the simulated ones back into them.

#include "Runtime/physics/cloth/Cloth.h"

#include <vector>

class SkinnedMeshRenderer;
class Transform;

struct ClothConstrainCoefficients
{
    float maxDistance = 0.05f;
    float maxDistanceBias = 0.0f;
    float collisionSphereRadius = 0.5f;
    float collisionSphereDistance = 0.0f;

    static const char* GetTypeString() { return "ClothConstrainCoefficients"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(maxDistance, "maxDistance");
        transfer.Transfer(maxDistanceBias, "maxDistanceBias");
        transfer.Transfer(collisionSphereRadius, "collisionSphereRadius");
        transfer.Transfer(collisionSphereDistance, "collisionSphereDistance");
    }
};
static_assert(sizeof(ClothConstrainCoefficients) == 16, "scripts copy the records as one block");

class SkinnedCloth : public Cloth
{
    REGISTER_DERIVED_CLASS(SkinnedCloth, Cloth)
    DECLARE_OBJECT_SERIALIZE()

    SkinnedCloth(MemoryLabel label, ObjectCreationMode mode);
    /// Leaves its cloth scene.
    ~SkinnedCloth() override;

    void Reset() override;
    /// The cloth's part, then the fading state of enabling (value 0 towards 1
    /// in 0.1 s, the particles placed on the next skinned vertices).
    void SetEnabled(bool enabled) override;
    void JoinUpdateManager() override;
    void LeaveUpdateManager() override;
    /// Not in the fixed pass: the late pass steps it.
    void FixedUpdate() override {}
    /// The accelerations of this frame (random, the root's scaled velocity and
    /// reversed acceleration), then the fade. A cloth woken before its
    /// renderer had a mesh is made here.
    void LateUpdate() override;
    void Create() override;
    void Cleanup() override;

    const std::vector<ClothConstrainCoefficients>& GetCoefficients() const { return m_Coefficients; }
    /// Copies as many records as the cloth has (its vertex count) and applies them.
    void SetCoefficients(const ClothConstrainCoefficients* coefficients);
    float GetWorldVelocityScale() const { return m_WorldVelocityScale; }
    void SetWorldVelocityScale(float scale) { m_WorldVelocityScale = scale; }
    float GetWorldAccelerationScale() const { return m_WorldAccelerationScale; }
    void SetWorldAccelerationScale(float scale) { m_WorldAccelerationScale = scale; }
    /// Enables first when enabling; then fades the constraints' distances towards
    /// full (on) or none (off, which ends disabled) over the time.
    void SetEnabledFading(bool enabled, float interpolationTime);
    float GetFade() const { return m_Fade; }
    float GetFadeTarget() const { return m_FadeTarget; }

    /// The renderer's skinned vertices of this frame (normals and tangents
    /// may be null): the constraint places, and the particles' places after
    /// enabling; kept for the write-back.
    void SetUpSkinnedBuffers(void* positions, void* normals, void* tangents, int stride) override;
    /// After the cloth job's step: the simulated vertices into the kept buffers.
    void WriteBackSkinnedBuffers() override;
    /// The renderer skins its pose for this cloth and hands it over.
    void SkinBeforeClothStep() override;
    void UploadAfterClothStep() override;

private:
    SkinnedMeshRenderer* Renderer() const;
    /// Out of its cloth scene and the kit cloth released; the renderer untouched.
    void ReleaseKitCloth();
    /// Grown to the vertex count with the defaults, then into the kit cloth
    /// (the distances times the fade while fading).
    void ApplyCoefficients();

    float m_WorldVelocityScale;
    float m_WorldAccelerationScale;
    std::vector<ClothConstrainCoefficients> m_Coefficients;
    float m_Fade = 0.0f;
    float m_FadeTarget = 1.0f;
    float m_FadeTime = 0.1f;
    bool m_Teleport = false;
    Vector3f m_LastRootPosition = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_RootVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    /// The inverse of the root's world rotation at the last skinning.
    float m_InverseRotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    UInt8* m_OutPositions = nullptr;
    UInt8* m_OutNormals = nullptr;
    UInt8* m_OutTangents = nullptr;
    int m_OutStride = 0;
    ListNode m_LateUpdateNode;
};

template <class TransferFunction>
void SkinnedCloth::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_WorldVelocityScale, "m_WorldVelocityScale");
    transfer.Transfer(m_WorldAccelerationScale, "m_WorldAccelerationScale");
    transfer.Transfer(m_Coefficients, "m_Coefficients", 1);
}

void RegisterClass_SkinnedCloth();
