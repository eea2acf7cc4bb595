/*
 * Simulates a skinned mesh as cloth and puts the result back into the renderer's vertices.
 * SkinBeforeClothStep obtains the skinned vertices, SetUpSkinnedBuffers gives them to the kit as
 * constraints and keeps the buffer pointers, and after the step WriteBackSkinnedBuffers overwrites
 * that buffer. LateUpdate turns the root's motion into an acceleration and advances the fade,
 * which ApplyCoefficients multiplies into the distances. Cleanup detaches the renderer, then
 * releases the kit cloth and forgets the buffer pointers.
 */
#include "Runtime/physics/cloth/SkinnedCloth.h"

#include "Runtime/core/math/Matrix3x3f.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/physics/cloth/ClothScenes.h"
#include "Runtime/physics/controller/ControllerManager.h"
#include "Runtime/physics/manager/PhysicsKitMath.h"
#include "Runtime/physics/manager/PhysicsKitState.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/renderers/skinned/SkinnedMeshRenderer.h"

#include <cmath>
#include <cstring>

IMPLEMENT_CLASS(SkinnedCloth)
IMPLEMENT_OBJECT_SERIALIZE(SkinnedCloth)

namespace
{
/// Before the scripts' late updates, which run at order 0 and up.
constexpr int kSkinnedClothOrder = -1;
constexpr float kEnableFadeTime = 0.1f;

Vector3f ReadVector(const UInt8* at)
{
    Vector3f v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

void WriteVector(UInt8* at, const Vector3f& v)
{
    std::memcpy(at, &v, sizeof v);
}

// The matrix is stored by columns, m[row + column * 3]. A quarter turn about z has m[1] = 1 and
// m[3] = -1, so (1, 0, 0) becomes (0, 1, 0).
Vector3f Rotate(const float m[9], const Vector3f& v)
{
    return Vector3f(m[0] * v.x + m[3] * v.y + m[6] * v.z, m[1] * v.x + m[4] * v.y + m[7] * v.z,
                    m[2] * v.x + m[5] * v.y + m[8] * v.z);
}
} // namespace

SkinnedCloth::SkinnedCloth(MemoryLabel label, ObjectCreationMode mode)
    : Cloth(label, mode), m_WorldVelocityScale(0.5f), m_WorldAccelerationScale(1.0f), m_LateUpdateNode(this)
{
}

SkinnedCloth::~SkinnedCloth()
{
    // Its renderer let it go when it left the active hierarchy (Deactivate).
    // A hierarchy being destroyed frees its components in order, so the
    // renderer, still listed on the game object, may be gone: not looked up.
    ReleaseKitCloth();
}

void SkinnedCloth::Reset()
{
    Super::Reset();
    m_WorldVelocityScale = 0.5f;
    m_WorldAccelerationScale = 1.0f;
    m_Coefficients.clear();
}

SkinnedMeshRenderer* SkinnedCloth::Renderer() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->QueryComponent<SkinnedMeshRenderer>() : nullptr;
}

void SkinnedCloth::SetEnabled(bool enabled)
{
    if (enabled == GetEnabled())
        return;
    Super::SetEnabled(enabled);
    SkinnedMeshRenderer* renderer = Renderer();
    if (!enabled)
    {
        if (renderer != nullptr && renderer->GetCloth() == this)
            renderer->SetCloth(nullptr);
        return;
    }
    if (renderer != nullptr && GetKitCloth() != nullptr)
        renderer->SetCloth(this);
    m_Fade = 0.0f;
    m_FadeTarget = 1.0f;
    m_FadeTime = kEnableFadeTime;
    // The particles still have their places from before disabling; the next SetUpSkinnedBuffers
    // moves them at once.
    m_Teleport = true;
    if (renderer != nullptr)
    {
        // Distance covered while disabled must not count as one frame's motion, which would give a
        // huge velocity in LateUpdate.
        m_LastRootPosition = renderer->GetRootTransform().GetPosition();
        m_RootVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    }
}

// SetEnabled has to come first because it sets its own fade time, which the requested one then
// replaces. Enabling again during a fade-out carries on from the current value.
void SkinnedCloth::SetEnabledFading(bool enabled, float interpolationTime)
{
    if (enabled && !GetEnabled())
        SetEnabled(true);
    m_FadeTarget = enabled ? 1.0f : 0.0f;
    m_FadeTime = interpolationTime;
}

void SkinnedCloth::JoinUpdateManager()
{
    if (BehaviourManagersExist())
        GetLateBehaviourManager().QueueBehaviour(m_LateUpdateNode, kSkinnedClothOrder);
}

void SkinnedCloth::LeaveUpdateManager()
{
    m_LateUpdateNode.RemoveFromList();
}

// An early return leaves no kit cloth, so LateUpdate tries again on the next frame while the
// renderer has a mesh.
void SkinnedCloth::Create()
{
    Cleanup();
    SkinnedMeshRenderer* renderer = Renderer();
    Mesh* mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
    if (mesh == nullptr)
        return;
    m_LastRootPosition = renderer->GetRootTransform().GetPosition();
    m_RootVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    m_Mesh = PPtr<Mesh>(mesh);
    if (!SetupMeshData(false, true, 1))
        return;
    NxScene* scene = GetLeastLoadedClothScene();
    if (scene == nullptr)
        return;
    NxClothDesc desc;
    SetupClothDesc(desc, false);
    if (desc.clothMesh == nullptr)
        return;
    // Only the skinning moves it: nothing of the scene collides with it.
    desc.flags |= NX_CLF_DISABLE_COLLISION;
    NxCloth* cloth = scene->createCloth(desc);
    if (cloth == nullptr)
    {
        // No cloth took over the cloth mesh, so it would leak without this release.
        GetPhysicsSDK()->releaseClothMesh(*desc.clothMesh);
        return;
    }
    AdoptKitCloth(cloth, *scene);
    AddClothToScene(*scene, *this);
    renderer->SetCloth(this);
    ApplyCoefficients();
    m_OutPositions = m_OutNormals = m_OutTangents = nullptr;
    m_OutStride = 0;
}

void SkinnedCloth::Cleanup()
{
    SkinnedMeshRenderer* renderer = Renderer();
    if (renderer != nullptr && renderer->GetCloth() == this)
        renderer->SetCloth(nullptr);
    ReleaseKitCloth();
}

void SkinnedCloth::ReleaseKitCloth()
{
    if (GetKitCloth() != nullptr && m_ClothScene != nullptr)
        RemoveClothFromScene(*m_ClothScene, *this);
    Super::Cleanup();
    // Without a position pointer WriteBackSkinnedBuffers does nothing, so a late call cannot write
    // into an old buffer.
    m_OutPositions = m_OutNormals = m_OutTangents = nullptr;
    m_OutStride = 0;
}

// The caller's block must hold m_Coefficients.size() records of 16 bytes: 100 records read 1600
// bytes. Null copies nothing and applies the present list again.
void SkinnedCloth::SetCoefficients(const ClothConstrainCoefficients* coefficients)
{
    if (coefficients != nullptr && !m_Coefficients.empty())
        std::memcpy(m_Coefficients.data(), coefficients, m_Coefficients.size() * sizeof(ClothConstrainCoefficients));
    ApplyCoefficients();
}

void SkinnedCloth::ApplyCoefficients()
{
    if (m_Coefficients.size() < GetVertexCount())
        m_Coefficients.resize(GetVertexCount());
    NxCloth* cloth = GetKitCloth();
    // The kit reads one record per particle, so a shorter list would be read past its end.
    if (cloth == nullptr || m_Coefficients.size() < cloth->getNumberOfParticles())
        return;
    static_assert(sizeof(NxClothConstrainCoefficients) == sizeof(ClothConstrainCoefficients), "one record each");
    if (m_Fade == 1.0f)
    {
        cloth->setConstrainCoefficients(reinterpret_cast<const NxClothConstrainCoefficients*>(m_Coefficients.data()));
        return;
    }
    // Faded in a copy, so the stored distances survive: 0.05 at fade 0.4 goes to the kit as 0.02.
    std::vector<ClothConstrainCoefficients> faded = m_Coefficients;
    for (ClothConstrainCoefficients& c : faded)
        c.maxDistance *= m_Fade;
    cloth->setConstrainCoefficients(reinterpret_cast<const NxClothConstrainCoefficients*>(faded.data()));
}

void SkinnedCloth::LateUpdate()
{
    // Woken before its renderer had its mesh: made now.
    if (GetKitCloth() == nullptr && Renderer() != nullptr && Renderer()->GetMesh() != nullptr)
        Create();
    if (NxCloth* cloth = GetKitCloth())
    {
        float u[3];
        for (float& unit : u)
            unit = RandomUnit(NextRandomWord());
        SkinnedMeshRenderer* renderer = Renderer();
        const Vector3f root = renderer != nullptr ? renderer->GetRootTransform().GetPosition() : m_LastRootPosition;
        const float inverseDelta = ControllerInverseFrameTime();
        // Old minus new, so this points against the motion: going from x = 0 to 0.1 in 0.02 s
        // gives -5.
        const Vector3f velocity = (m_LastRootPosition - root) * inverseDelta;
        const Vector3f previous = m_RootVelocity;
        m_LastRootPosition = root;
        m_RootVelocity = velocity;
        const float speed = Magnitude(velocity);
        Vector3f acceleration;
        // Continuing that case from rest with scales 0.5 and 1, the drag is -5 * 5 * 0.5 = -12.5
        // and the inertia -(0 + 5) * 50 = -250, so the cloth lags behind the root. For u from 0 to
        // 1 the random factor runs from 1 to -1.
        for (int axis = 0; axis < 3; ++axis)
            acceleration[axis] = m_ExternalAcceleration[axis] + m_RandomAcceleration[axis] * (1.0f - 2.0f * u[axis]) +
                                 velocity[axis] * speed * m_WorldVelocityScale -
                                 (previous[axis] - velocity[axis]) * inverseDelta * m_WorldAccelerationScale;
        // NaN is unequal to itself; such a frame is skipped and the kit keeps its former
        // acceleration.
        if (acceleration.x == acceleration.x && acceleration.y == acceleration.y && acceleration.z == acceleration.z)
            cloth->setExternalAcceleration(ToNx(acceleration));
    }
    if (m_Fade != m_FadeTarget)
    {
        // Zero time jumps straight to the target and avoids a division by zero.
        if (m_FadeTime == 0.0f)
            m_Fade = m_FadeTarget;
        else
        {
            const float step = ControllerFrameDeltaTime() / m_FadeTime;
            // The clamp lands exactly on the target, which is what ends the fade. With 0.02 s
            // frames and a time of 0.1 s the step is 0.2, about five frames from 0 to 1.
            m_Fade = m_Fade < m_FadeTarget ? std::min(m_Fade + step, m_FadeTarget) : std::max(m_Fade - step, m_FadeTarget);
        }
        ApplyCoefficients();
        if (m_Fade == 0.0f && m_FadeTarget == 0.0f)
            SetEnabled(false);
    }
}

void SkinnedCloth::SetUpSkinnedBuffers(void* positions, void* normals, void* tangents, int stride)
{
    SkinnedMeshRenderer* renderer = Renderer();
    Mesh* mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
    if (mesh == nullptr || positions == nullptr || stride < static_cast<int>(sizeof(Vector3f)))
        return;
    // With another mesh or vertex count the vertex map no longer fits this buffer, so the cloth is
    // built again.
    if (PPtr<Mesh>(mesh) != m_Mesh || mesh->GetVertexCount() != m_VertexMap.size())
        Create();
    NxCloth* cloth = GetKitCloth();
    if (cloth == nullptr)
        return;
    Matrix3x3f inverse;
    // The rotation is taken together with the pose it belongs to; the write-back uses it after the
    // step.
    QuaternionToMatrix3x3(Inverse(renderer->GetRootTransform().GetRotation()), inverse);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            m_InverseRotation[row + column * 3] = inverse.Get(row, column);
    const UInt8* in = static_cast<const UInt8*>(positions);
    const UInt8* inNormals = static_cast<const UInt8*>(normals);
    for (UInt32 i = 0; i < m_VertexMap.size(); ++i)
    {
        const UInt16 simulated = m_VertexMap[i];
        m_Vertices[simulated] = ReadVector(in + static_cast<size_t>(i) * stride);
        if (inNormals != nullptr)
            m_Normals[simulated] = ReadVector(inNormals + static_cast<size_t>(i) * stride);
    }
    if (m_Teleport)
    {
        m_Teleport = false;
        cloth->setPositions(m_Vertices.data(), sizeof(Vector3f));
    }
    cloth->setConstrainPositions(m_Vertices.data(), sizeof(Vector3f));
    if (inNormals != nullptr)
        cloth->setConstrainNormals(m_Normals.data(), sizeof(Vector3f));
    // Set last, since Create above clears these pointers. The buffer has to stay alive until
    // WriteBackSkinnedBuffers.
    m_OutPositions = static_cast<UInt8*>(positions);
    m_OutNormals = static_cast<UInt8*>(normals);
    m_OutTangents = static_cast<UInt8*>(tangents);
    m_OutStride = stride;
}

void SkinnedCloth::WriteBackSkinnedBuffers()
{
    if (m_OutPositions == nullptr)
        return;
    // Turned in place, once per simulated vertex, into the root's own axes. A second call for the
    // same step would turn them twice.
    for (UInt32 i = 0; i < GetVertexCount(); ++i)
    {
        m_Vertices[i] = Rotate(m_InverseRotation, m_Vertices[i]);
        m_Normals[i] = Rotate(m_InverseRotation, m_Normals[i]);
    }
    for (UInt32 i = 0; i < m_VertexMap.size(); ++i)
    {
        const size_t at = static_cast<size_t>(i) * m_OutStride;
        WriteVector(m_OutPositions + at, m_Vertices[m_VertexMap[i]]);
        if (m_OutNormals != nullptr)
            WriteVector(m_OutNormals + at, m_Normals[m_VertexMap[i]]);
        // Tangents are not simulated: the skinned ones are only turned like the rest.
        if (m_OutTangents != nullptr)
            WriteVector(m_OutTangents + at, Rotate(m_InverseRotation, ReadVector(m_OutTangents + at)));
    }
}

void SkinnedCloth::SkinBeforeClothStep()
{
    SkinnedMeshRenderer* renderer = Renderer();
    UInt8* vertices = nullptr;
    int stride = 0, normalOffset = -1, tangentOffset = -1;
    if (renderer == nullptr || !renderer->SkinForCloth(vertices, stride, normalOffset, tangentOffset))
        return;
    // Positions start at offset 0, and a negative offset means the stream is absent. With stride
    // 40 and normal offset 12, vertex 2 has its normal at byte 2 * 40 + 12 = 92.
    SetUpSkinnedBuffers(vertices, normalOffset >= 0 ? vertices + normalOffset : nullptr,
                        tangentOffset >= 0 ? vertices + tangentOffset : nullptr, stride);
}

void SkinnedCloth::UploadAfterClothStep()
{
    if (SkinnedMeshRenderer* renderer = Renderer())
        renderer->UploadClothVertices();
}
