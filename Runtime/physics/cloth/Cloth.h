#pragma once
// The base of the simulated cloths: it owns the buffers the kit writes the
// cloth into after each step (positions, normals, indices, the parents of
// vertices made by tearing) and the per-vertex extras the renderer draws
// (texture coordinates, colours, tangents), cooks the kit cloth mesh from
// them, keeps the simulation settings, feeds the external and the random
// acceleration on every fixed step and pauses the kit cloth while there is
// a reason to (disabled, or made invisible by its renderer). The buffers are
// under the Physics label.

#include "Runtime/core/math/Vector2f.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/core/math/Vector4f.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/objects/model/Behaviour.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/objects/serialize/TransferBase.h"

class Mesh;
class NxCloth;
class NxClothDesc;
class NxClothMesh;
class NxScene;

class Cloth : public Behaviour
{
    REGISTER_DERIVED_ABSTRACT_CLASS(Cloth, Behaviour)
    DECLARE_OBJECT_SERIALIZE()

    Cloth(MemoryLabel label, ObjectCreationMode mode);
    /// Releases the kit cloth.
    ~Cloth() override;

    static void InitializeClass();
    static void CleanupClass();

    void Reset() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// The behaviour's part, then Cleanup.
    void Deactivate(int operation) override;
    /// The accelerations of this step into the kit cloth, then the wake-up a
    /// change asked for.
    void FixedUpdate() override;
    /// The behaviour's part, then one reason to pause more (disabling) or
    /// less (enabling).
    void SetEnabled(bool enabled) override;
    void JoinUpdateManager() override;
    void LeaveUpdateManager() override;

    /// Brings the draw buffers up to the kit's latest write-back.
    virtual void ProcessMeshForRenderer();
    virtual void PauseSimulation();
    virtual void ResumeSimulation();
    /// Builds the kit cloth (again).
    virtual void Create() = 0;
    /// Releases the kit cloth and its mesh and zeroes the counts.
    virtual void Cleanup();
    /// After its cloth scene's step (a skinned cloth's): the simulated vertices
    /// into the buffers the skinning handed it; nothing for other cloths.
    virtual void WriteBackSkinnedBuffers() {}
    /// The skinning's vertices of this frame (a skinned cloth's); nothing for other cloths.
    virtual void SetUpSkinnedBuffers(void*, void*, void*, int) {}
    /// Before and after its cloth scene's step, on the main thread (a skinned
    /// cloth's): its renderer skinned for it, and the written-back vertices
    /// uploaded for drawing.
    virtual void SkinBeforeClothStep() {}
    virtual void UploadAfterClothStep() {}

    // Each setter checks its range (an error, then the value clamped), stores
    // a changed value and asks for a wake-up, then writes a live kit cloth.
    /// Above 0; clamped to 0.2.
    void SetThickness(float thickness);
    float GetThickness() const { return m_Thickness; }
    /// 0..1; 0 switches bending off.
    void SetBendingStiffness(float stiffness);
    float GetBendingStiffness() const { return m_BendingStiffness; }
    /// (0, 1]; a value of 0 or less clamped to 1.
    void SetStretchingStiffness(float stiffness);
    float GetStretchingStiffness() const { return m_StretchingStiffness; }
    /// 0..1; 0 switches damping off.
    void SetDamping(float damping);
    float GetDamping() const { return m_Damping; }
    void SetUseGravity(bool use);
    bool GetUseGravity() const { return m_UseGravity; }
    void SetSelfCollision(bool collide);
    bool GetSelfCollision() const { return m_SelfCollision; }
    /// Read at the next fixed step.
    void SetExternalAcceleration(const Vector3f& acceleration);
    const Vector3f& GetExternalAcceleration() const { return m_ExternalAcceleration; }
    /// Per axis the amplitude of a fresh uniform draw in (-1, 1] each step.
    void SetRandomAcceleration(const Vector3f& acceleration);
    const Vector3f& GetRandomAcceleration() const { return m_RandomAcceleration; }

    /// Adds (delta 1) or removes (-1) a reason to pause, then pauses or resumes a live kit cloth.
    void ChangePauseCount(int delta);
    int GetPauseCount() const { return m_PauseCount; }
    bool IsPaused() const { return m_Paused; }
    bool IsWakePending() const { return m_WakePending; }

    NxCloth* GetKitCloth() const { return m_Cloth; }
    /// The simulated vertices (known count of them) and their normals.
    const Vector3f* GetVertices() const { return m_Vertices.data(); }
    const Vector3f* GetNormals() const { return m_Normals.data(); }
    UInt32 GetVertexCount() const { return m_NumVertices; }
    UInt32 GetNormalCount() const { return m_NumVertices; }
    /// The kit's latest write-back counts.
    UInt32 GetWrittenVertexCount() const { return m_NumVerticesFromKit; }
    UInt32 GetWrittenIndexCount() const { return m_NumIndicesFromKit; }
    UInt32 GetIndexCount() const { return m_NumIndices; }
    /// What the renderer draws.
    const dynamic_array<Vector3f>& GetDrawVertices() const { return *m_DrawVertices; }
    const dynamic_array<Vector3f>& GetDrawNormals() const { return *m_DrawNormals; }
    const dynamic_array<UInt16>& GetDrawIndices() const { return *m_DrawIndices; }
    UInt32 GetDrawVertexCount() const { return m_NumDrawVertices; }
    UInt32 GetDrawIndexCount() const { return m_NumDrawIndices; }
    const dynamic_array<Vector2f>& GetUV0() const { return m_UV0; }
    const dynamic_array<Vector2f>& GetUV1() const { return m_UV1; }
    const dynamic_array<UInt32>& GetColors() const { return m_Colors; }
    const dynamic_array<Vector4f>& GetTangents() const { return m_Tangents; }
    /// One colour per draw position: the mesh's, the new ones this colour.
    void FillDrawColors(UInt32 color) { m_Colors.resize_initialized(m_DrawVertices->size(), color); }
    /// The renderer took the kit's latest write-back.
    void ClearWrittenVertexCount() { m_NumVerticesFromKit = 0; }
    const dynamic_array<UInt16>& GetParentIndices() const { return m_ParentIndices; }
    const dynamic_array<UInt16>& GetVertexMap() const { return m_VertexMap; }
    bool HasVertexMap() const { return !m_VertexMap.empty(); }

    /// The random acceleration's generator, shared by all cloths: back to its
    /// start words (on every level load), and one word drawn.
    static void ReseedRandomAcceleration();
    static UInt32 NextRandomWord();
    /// The uniform number in [0, 1] a word gives: its low 23 bits times one
    /// step above 2^-23 (so the largest word gives exactly 1 after rounding).
    static float RandomUnit(UInt32 word);

protected:
    /// The range checks of the setters: an error and the replacement value
    /// for a value out of range (NaN included).
    static float CheckPositive(float value, float resetValue);
    static float CheckNotNegative(float value);
    static float CheckUnit(float value);
    /// The mesh's welded vertices and triangles, optionally in world space,
    /// with room for capacity factor times the counts; false without data.
    bool SetupMeshData(bool worldSpace, bool keepUnwelded, int capacityFactor);
    /// The kit cloth mesh of the known buffers; null (reported) on failure.
    NxClothMesh* CookMesh(bool tearable);
    /// The shared fields of a description: write-back, group, mesh, settings, flags.
    void SetupClothDesc(NxClothDesc& desc, bool tearable);
    /// Writes one flag of a live kit cloth.
    void SetKitFlag(UInt32 flag, bool on);
    /// The kit cloth once made, from this scene.
    void AdoptKitCloth(NxCloth* cloth, NxScene& scene);
    /// The settings again through their setters (ranges checked) on a live kit cloth.
    void ApplySettings();
    /// The kit wrote more vertices than are known (tearing).
    bool KitAddedVertices() const { return m_NumVerticesFromKit > m_NumVertices; }
    void RequestWake() { m_WakePending = true; }

    PPtr<Mesh> m_Mesh;
    float m_BendingStiffness;
    float m_StretchingStiffness;
    float m_Damping;
    float m_Thickness;
    bool m_UseGravity;
    bool m_SelfCollision;
    Vector3f m_ExternalAcceleration;
    Vector3f m_RandomAcceleration;

    NxCloth* m_Cloth = nullptr;
    NxScene* m_ClothScene = nullptr;
    int m_PauseCount = 0;
    /// The disabled flag counted in the pause count.
    bool m_DisabledCounted = false;
    bool m_Paused = false;
    bool m_WakePending = false;

    UInt32 m_NumVertices = 0;
    UInt32 m_NumVerticesFromKit = 0;
    UInt32 m_NumDrawVertices = 0;
    UInt32 m_NumIndices = 0;
    UInt32 m_NumIndicesFromKit = 0;
    UInt32 m_NumDrawIndices = 0;
    UInt32 m_NumParentIndices = 0;

    dynamic_array<Vector3f> m_Vertices;
    dynamic_array<Vector3f> m_Normals;
    dynamic_array<UInt16> m_Indices;
    dynamic_array<Vector3f> m_SeparateDrawVertices;
    dynamic_array<Vector3f> m_SeparateDrawNormals;
    dynamic_array<UInt16> m_SeparateDrawIndices;
    /// The simulation buffers themselves, or the separate ones with a vertex map.
    dynamic_array<Vector3f>* m_DrawVertices = &m_Vertices;
    dynamic_array<Vector3f>* m_DrawNormals = &m_Normals;
    dynamic_array<UInt16>* m_DrawIndices = &m_Indices;
    dynamic_array<Vector4f> m_Tangents;
    dynamic_array<Vector2f> m_UV0;
    dynamic_array<Vector2f> m_UV1;
    dynamic_array<UInt32> m_Colors;
    dynamic_array<UInt16> m_ParentIndices;
    /// Each drawn mesh vertex's simulation vertex; empty when they are the same.
    dynamic_array<UInt16> m_VertexMap;

private:
    /// Unlinks itself when the component goes.
    ListNode m_FixedUpdateNode;
};

template <class TransferFunction>
void Cloth::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_BendingStiffness, "m_BendingStiffness");
    transfer.Transfer(m_StretchingStiffness, "m_StretchingStiffness");
    transfer.Transfer(m_Damping, "m_Damping");
    transfer.Transfer(m_Thickness, "m_Thickness");
    transfer.Transfer(m_UseGravity, "m_UseGravity");
    transfer.Transfer(m_SelfCollision, "m_SelfCollision");
    transfer.Align();
    transfer.Transfer(m_ExternalAcceleration, "m_ExternalAcceleration");
    transfer.Transfer(m_RandomAcceleration, "m_RandomAcceleration");
}

void RegisterClass_Cloth();
