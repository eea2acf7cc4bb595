#pragma once
// The legacy emitter that starts particles on a mesh (class 87): at its
// vertices, at random or one after the other, or at random points of its
// triangles, with an optional speed along the surface normal. The mesh
// follows the mesh filter of the same game object.

#include "Runtime/objects/model/PPtr.h"
#include "Runtime/particles/legacy/ParticleEmitter.h"
#include "Runtime/renderers/mesh/Mesh.h"

class MeshParticleEmitter : public ParticleEmitter
{
    REGISTER_DERIVED_CLASS(MeshParticleEmitter, ParticleEmitter)
    DECLARE_OBJECT_SERIALIZE()

    MeshParticleEmitter(MemoryLabel label, ObjectCreationMode mode);

    void ResetToDefaults() override;
    void InitNewParticles(LegacyParticleArray& particles, const Vector3f& velocityOffset, const Matrix3x3f& emission,
                          size_t first) override;

    PPtr<Mesh> GetMesh() const { return m_Mesh; }
    void SetMesh(PPtr<Mesh> mesh) { m_Mesh = mesh; }
    /// The mesh filter's hook: the emitter of its game object follows its mesh.
    static void FollowMeshFilter(GameObject& gameObject, PPtr<Mesh> mesh);

    bool m_InterpolateTriangles;
    bool m_Systematic;
    float m_MinNormalVelocity;
    float m_MaxNormalVelocity;

private:
    struct Frame;
    void InitFromPoint(LegacyParticle& particle, const Frame& frame, const Vector3f& point, const Vector3f& normal,
                       bool hasNormal);
    void InitFromTriangle(LegacyParticle& particle, const Frame& frame, const UInt16* corners);

    int m_VertexCounter;
    PPtr<Mesh> m_Mesh;
};

template <class TransferFunction>
void MeshParticleEmitter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_InterpolateTriangles, "m_InterpolateTriangles");
    transfer.Transfer(m_Systematic, "m_Systematic");
    transfer.Align();
    transfer.Transfer(m_MinNormalVelocity, "m_MinNormalVelocity");
    transfer.Transfer(m_MaxNormalVelocity, "m_MaxNormalVelocity");
    transfer.Transfer(m_Mesh, "m_Mesh");
}

void RegisterClass_MeshParticleEmitter();
