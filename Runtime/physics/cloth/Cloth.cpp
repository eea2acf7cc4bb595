/*
 * Runs a piece of cloth on a mesh through the physics kit and prepares the arrays it is drawn
 * from. Building one has a fixed order: SetupMeshData welds the mesh and sizes the arrays,
 * SetupClothDesc passes their addresses to the kit and cooks the mesh, and AdoptKitCloth stores
 * the result until Cleanup releases it. While the cloth lives, the kit writes positions, normals,
 * indices and counts into those arrays, and ProcessMeshForRenderer carries them over to the draw
 * arrays. Setters store a checked value and ask for a wake when it changed. FixedUpdate applies
 * the accelerations and serves the wake requests, and a count of pause reasons decides whether the
 * cloth may move.
 */
#include "Runtime/physics/cloth/Cloth.h"

#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/math/XorShift128.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/physics/manager/PhysicsKitMath.h"
#include "Runtime/physics/manager/PhysicsKitState.h"
#include "Runtime/physics/manager/PhysicsManager.h"
#include "Runtime/physics/meshes/MemoryStream.h"
#include "Runtime/physics/meshes/MeshCooking.h"
#include "Runtime/renderers/mesh/Mesh.h"

#include <algorithm>

IMPLEMENT_CLASS_WITH_CALLBACKS(Cloth, &Cloth::InitializeClass, nullptr, &Cloth::CleanupClass)
IMPLEMENT_OBJECT_SERIALIZE(Cloth)

namespace
{
/// Behind the fixed behaviours of the scripts, as the constant force.
constexpr int kClothOrder = -1;
// The kit's mesh data and its cooking description use different bits for 16-bit indices, so these
// two constants must not be swapped.
constexpr NxU32 kMeshData16BitIndices = 1;
constexpr NxU32 kCookIndices16Bit = 2;

/// The random acceleration's generator: one state for every cloth.
constexpr XorShift128 kRandomStart = {1u, 0x6C078966u, 0x714ACB3Fu, 0xDBFFE6DCu};
// Cloths draw from this in the order they update, so the values one cloth gets depend on how many
// others run before it.
XorShift128 g_Random = kRandomStart;

const char* const kGreaterThanZero = "value must be greater than 0";
const char* const kNotNegative = "value must be greater than or equal to 0";
const char* const kAtMostOne = "value must be smaller than or equal to 1";
} // namespace

// The test is written as a negation so that NaN, which fails every comparison, is also replaced by
// resetValue.
float Cloth::CheckPositive(float value, float resetValue)
{
    if (!(value > 0.0f))
    {
        ErrorString(kGreaterThanZero);
        return resetValue;
    }
    return value;
}

float Cloth::CheckNotNegative(float value)
{
    if (!(value >= 0.0f))
    {
        ErrorString(kNotNegative);
        return 0.0f;
    }
    return value;
}

// NaN passes the upper test and is caught by CheckNotNegative, which returns 0. So 1.5 becomes 1,
// while -0.5 and NaN become 0.
float Cloth::CheckUnit(float value)
{
    if (value > 1.0f)
    {
        ErrorString(kAtMostOne);
        return 1.0f;
    }
    return CheckNotNegative(value);
}

// The setting defaults here are repeated in Reset, so change both together.
Cloth::Cloth(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_BendingStiffness(0.0f), m_StretchingStiffness(1.0f), m_Damping(0.0f),
      m_Thickness(0.2f), m_UseGravity(true), m_SelfCollision(false), m_ExternalAcceleration(0.0f, 0.0f, 0.0f),
      m_RandomAcceleration(0.0f, 0.0f, 0.0f), m_Vertices(kMemPhysics), m_Normals(kMemPhysics), m_Indices(kMemPhysics),
      m_SeparateDrawVertices(kMemPhysics), m_SeparateDrawNormals(kMemPhysics), m_SeparateDrawIndices(kMemPhysics),
      m_Tangents(kMemPhysics), m_UV0(kMemPhysics), m_UV1(kMemPhysics), m_Colors(kMemPhysics),
      m_ParentIndices(kMemPhysics), m_VertexMap(kMemPhysics), m_FixedUpdateNode(this)
{
}

// Parts of a derived class are already destroyed here, so the call names this class's own Cleanup.
Cloth::~Cloth()
{
    Cloth::Cleanup();
}

// Seeding here and again in CleanupClass makes the random sequence start from the same state each
// time the class is set up.
void Cloth::InitializeClass()
{
    ReseedRandomAcceleration();
}

void Cloth::CleanupClass()
{
    ReseedRandomAcceleration();
}

// Writes the fields only. An existing kit cloth gets the defaults when ApplySettings runs, as
// AwakeAfterLoad does.
void Cloth::Reset()
{
    Super::Reset();
    m_BendingStiffness = 0.0f;
    m_StretchingStiffness = 1.0f;
    m_Damping = 0.0f;
    m_Thickness = 0.2f;
    m_UseGravity = true;
    m_SelfCollision = false;
    m_ExternalAcceleration = m_RandomAcceleration = Vector3f(0.0f, 0.0f, 0.0f);
}

void Cloth::ReseedRandomAcceleration()
{
    g_Random = kRandomStart;
}

UInt32 Cloth::NextRandomWord()
{
    return g_Random.Next();
}

float Cloth::RandomUnit(UInt32 word)
{
    return XorShift128::ToUnit(word);
}

// Feeds each field back through its own setter. That clamps loaded values that are out of range,
// and it reaches the kit although nothing changed, because the setters pass on thickness,
// stiffness, damping and flags outside their change test.
void Cloth::ApplySettings()
{
    SetThickness(m_Thickness);
    SetBendingStiffness(m_BendingStiffness);
    SetStretchingStiffness(m_StretchingStiffness);
    SetDamping(m_Damping);
    SetExternalAcceleration(m_ExternalAcceleration);
    SetRandomAcceleration(m_RandomAcceleration);
    SetUseGravity(m_UseGravity);
    SetSelfCollision(m_SelfCollision);
}

// Also runs on an object that already has a kit cloth, which is then updated and woken instead of
// being built again. An inactive object gives up its kit cloth.
void Cloth::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    if (m_Cloth != nullptr)
        ApplySettings();
    Super::AwakeAfterLoad(mode);
    if (IsActive())
    {
        if (m_Cloth != nullptr)
            RequestWake();
        else
            Create();
    }
    else
        Cleanup();
    // A cloth loaded disabled has that reason to pause counted, so enabling
    // it later brings the count back to 0.
    if (!GetEnabled() && !m_DisabledCounted)
    {
        m_DisabledCounted = true;
        ++m_PauseCount;
    }
    // Has to follow Create, because PauseSimulation does nothing without a kit cloth and
    // AdoptKitCloth clears m_Paused.
    if (!GetEnabled() || m_PauseCount != 0)
        PauseSimulation();
}

void Cloth::Deactivate(int operation)
{
    Super::Deactivate(operation);
    Cleanup();
}

// m_DisabledCounted keeps the disabled state from being counted twice, once here and once in
// AwakeAfterLoad, and lets enabling take back only what was added.
void Cloth::SetEnabled(bool enabled)
{
    if (enabled == GetEnabled())
        return;
    Super::SetEnabled(enabled);
    if (!enabled && !m_DisabledCounted)
    {
        m_DisabledCounted = true;
        ChangePauseCount(1);
    }
    else if (enabled && m_DisabledCounted)
    {
        m_DisabledCounted = false;
        ChangePauseCount(-1);
    }
}

// The count changes even without a kit cloth, and AwakeAfterLoad looks at it once one exists. With
// the component disabled and one other reason the count is 2; enabling brings it to 1 and the
// cloth stays paused until it reaches 0.
void Cloth::ChangePauseCount(int delta)
{
    m_PauseCount += delta;
    if (m_Cloth == nullptr)
        return;
    if (m_PauseCount != 0)
        PauseSimulation();
    else
        ResumeSimulation();
}

// m_Paused is set only if this call put the cloth to sleep. A cloth that had already come to rest
// is therefore not woken by ResumeSimulation.
void Cloth::PauseSimulation()
{
    if (m_Cloth != nullptr && !m_Cloth->isSleeping())
    {
        m_Paused = true;
        m_Cloth->putToSleep();
    }
}

void Cloth::ResumeSimulation()
{
    if (!m_Paused)
        return;
    m_Paused = false;
    if (m_Cloth != nullptr)
        m_Cloth->wakeUp(kPhysicsWakeCounter);
}

void Cloth::JoinUpdateManager()
{
    if (BehaviourManagersExist())
        GetFixedBehaviourManager().QueueBehaviour(m_FixedUpdateNode, kClothOrder);
}

void Cloth::LeaveUpdateManager()
{
    m_FixedUpdateNode.RemoveFromList();
}

// The acceleration setters only store their values; this is where they reach the kit, so a change
// takes effect at the next fixed update.
void Cloth::FixedUpdate()
{
    if (m_Cloth == nullptr)
        return;
    Vector3f acceleration;
    for (int axis = 0; axis < 3; ++axis)
    {
        // A word is drawn for each axis even when its random acceleration is 0, so every update of
        // a live cloth advances the shared generator by three. The factor runs from 1 at u = 0 to
        // -1 at u = 1: a random acceleration of 4 with u = 0.25 adds 4 * 0.5 = 2.
        const float u = RandomUnit(NextRandomWord());
        acceleration[axis] = m_ExternalAcceleration[axis] + m_RandomAcceleration[axis] * (1.0f - 2.0f * u);
    }
    m_Cloth->setExternalAcceleration(ToNx(acceleration));
    // Several setter calls between two updates lead to a single wake here. A paused cloth must
    // stay asleep; its request is dropped below without loss, since ResumeSimulation wakes the
    // cloth itself.
    if (m_WakePending && !m_Paused)
        m_Cloth->wakeUp(kPhysicsWakeCounter);
    m_WakePending = false;
}

// Reads the current flags first so that the other switches of the kit cloth keep their state.
void Cloth::SetKitFlag(UInt32 flag, bool on)
{
    if (m_Cloth == nullptr)
        return;
    const NxU32 flags = m_Cloth->getFlags();
    m_Cloth->setFlags(on ? (flags | flag) : (flags & ~flag));
}

// A rejected value gives the default 0.2, not the previous thickness. The kit part stays outside
// the change test because ApplySettings passes the stored value itself, which never counts as a
// change.
void Cloth::SetThickness(float thickness)
{
    thickness = CheckPositive(thickness, 0.2f);
    if (thickness != m_Thickness)
    {
        m_Thickness = thickness;
        RequestWake();
    }
    if (m_Cloth != nullptr)
    {
        m_Cloth->setThickness(m_Thickness);
        m_Cloth->setSelfCollisionThickness(m_Thickness);
    }
}

void Cloth::SetBendingStiffness(float stiffness)
{
    stiffness = CheckUnit(stiffness);
    if (stiffness != m_BendingStiffness)
    {
        m_BendingStiffness = stiffness;
        RequestWake();
    }
    if (m_Cloth == nullptr)
        return;
    // A stiffness of 0 is never sent as a coefficient; clearing the flag below switches bending
    // off instead. SetupClothDesc follows the same rule for a new cloth.
    if (m_BendingStiffness > 0.0f)
        m_Cloth->setBendingStiffness(m_BendingStiffness);
    SetKitFlag(NX_CLF_BENDING, m_BendingStiffness > 0.0f);
}

// CheckUnit does not fit here because 0 is not allowed. Values above 1 are clamped to 1, and 0,
// negative values and NaN fall back to 1 as well.
void Cloth::SetStretchingStiffness(float stiffness)
{
    if (stiffness > 1.0f)
    {
        ErrorString(kAtMostOne);
        stiffness = 1.0f;
    }
    stiffness = CheckPositive(stiffness, 1.0f);
    if (stiffness != m_StretchingStiffness)
    {
        m_StretchingStiffness = stiffness;
        RequestWake();
    }
    if (m_Cloth != nullptr)
        m_Cloth->setStretchingStiffness(m_StretchingStiffness);
}

void Cloth::SetDamping(float damping)
{
    damping = CheckUnit(damping);
    if (damping != m_Damping)
    {
        m_Damping = damping;
        RequestWake();
    }
    if (m_Cloth == nullptr)
        return;
    // As with bending, 0 turns the effect off through the flag and leaves the kit's coefficient
    // alone.
    if (m_Damping > 0.0f)
        m_Cloth->setDampingCoefficient(m_Damping);
    SetKitFlag(NX_CLF_DAMPING, m_Damping > 0.0f);
}

void Cloth::SetUseGravity(bool use)
{
    if (use != m_UseGravity)
    {
        m_UseGravity = use;
        RequestWake();
    }
    SetKitFlag(NX_CLF_GRAVITY, m_UseGravity);
}

void Cloth::SetSelfCollision(bool collide)
{
    if (collide != m_SelfCollision)
    {
        m_SelfCollision = collide;
        RequestWake();
    }
    SetKitFlag(NX_CLF_SELFCOLLISION, m_SelfCollision);
}

void Cloth::SetExternalAcceleration(const Vector3f& acceleration)
{
    if (!(acceleration == m_ExternalAcceleration))
    {
        m_ExternalAcceleration = acceleration;
        RequestWake();
    }
}

void Cloth::SetRandomAcceleration(const Vector3f& acceleration)
{
    if (!(acceleration == m_RandomAcceleration))
    {
        m_RandomAcceleration = acceleration;
        RequestWake();
    }
}

// Returns false without a mesh or when no collision data can be extracted. capacityFactor reserves
// room for vertices that tearing adds. keepUnwelded always leaves a vertex map, makes no separate
// draw arrays and collects no UVs or colors.
bool Cloth::SetupMeshData(bool worldSpace, bool keepUnwelded, int capacityFactor)
{
    Mesh* mesh = m_Mesh.Resolve();
    if (mesh == nullptr)
        return false;
    dynamic_array<UInt16> remap;
    if (!ExtractCollisionData(*mesh, m_Vertices, m_Indices, remap))
        return false;
    const UInt32 meshVertexCount = mesh->GetVertexCount();
    m_NumVertices = static_cast<UInt32>(m_Vertices.size());
    m_NumIndices = static_cast<UInt32>(m_Indices.size());
    // The kit fills these through the pointers given in SetupClothDesc; starting at 0 keeps counts
    // of an earlier cloth from being taken for new geometry.
    m_NumVerticesFromKit = m_NumIndicesFromKit = m_NumParentIndices = 0;

    dynamic_array<Vector2f> uv0(meshVertexCount, kMemTempAlloc), uv1(meshVertexCount, kMemTempAlloc);
    dynamic_array<UInt32> colors(meshVertexCount, kMemTempAlloc);
    const bool hasUV0 = mesh->GetUV(0, uv0.data());
    const bool hasUV1 = mesh->GetUV(1, uv1.data());
    const bool hasColors = mesh->GetColors32(colors.data());

    // Welding keeps the first vertex of each position; the map stays when a
    // merged vertex draws with attributes other than its kept vertex's.
    m_VertexMap.clear();
    // remap gives the simulated vertex of each mesh vertex and is empty when none merged. For a
    // remap of 0, 1, 0, 2, keptAt becomes 0, 1, 3, and only mesh vertex 2 is compared, with vertex
    // 0. One difference in UVs or color is enough to keep the map.
    if (!remap.empty())
    {
        dynamic_array<UInt32> keptAt(m_NumVertices, 0xFFFFFFFFu, kMemTempAlloc);
        for (UInt32 i = 0; i < meshVertexCount; ++i)
            if (keptAt[remap[i]] == 0xFFFFFFFFu)
                keptAt[remap[i]] = i;
        bool differ = false;
        for (UInt32 i = 0; i < meshVertexCount && !differ; ++i)
        {
            const UInt32 kept = keptAt[remap[i]];
            if (kept == i)
                continue;
            differ = (hasUV0 && !(uv0[i].x == uv0[kept].x && uv0[i].y == uv0[kept].y)) ||
                     (hasUV1 && !(uv1[i].x == uv1[kept].x && uv1[i].y == uv1[kept].y)) ||
                     (hasColors && colors[i] != colors[kept]);
        }
        if (differ || keepUnwelded)
            m_VertexMap = remap;
    }
    // Kept unwelded, every mesh vertex names its simulated one, itself when none merged.
    if (keepUnwelded && m_VertexMap.empty())
    {
        m_VertexMap.resize_uninitialized(meshVertexCount);
        for (UInt32 i = 0; i < meshVertexCount; ++i)
            m_VertexMap[i] = static_cast<UInt16>(i);
    }

    // The arrays get their full size now, because SetupClothDesc gives the kit their addresses and
    // a later resize could move them. A factor of 2 with 100 vertices leaves room for 100 more. At
    // 1 nothing can be added, so no parent indices are kept.
    const UInt32 factor = static_cast<UInt32>(std::max(capacityFactor, 1));
    m_Vertices.resize_initialized(m_NumVertices * factor, Vector3f(0.0f, 0.0f, 0.0f));
    m_Normals.resize_initialized(m_NumVertices * factor, Vector3f(0.0f, 0.0f, 0.0f));
    m_Indices.resize_initialized(m_NumIndices * factor, 0);
    if (factor >= 2)
        m_ParentIndices.resize_initialized(m_NumVertices * factor, 0);
    else
        m_ParentIndices.clear();

    // With a map that must be respected when drawing, the mesh's own vertices and triangles are
    // drawn and take their positions from the simulated ones. Otherwise the draw pointers lead
    // straight to the simulated arrays and no copy is needed.
    const bool separateDraw = HasVertexMap() && !keepUnwelded;
    if (separateDraw)
    {
        std::vector<int> triangles;
        m_SeparateDrawIndices.clear();
        for (int s = 0; s < mesh->GetSubMeshCount(); ++s)
        {
            mesh->GetTrianglesOfSubMesh(triangles, s);
            for (int index : triangles)
                m_SeparateDrawIndices.push_back(static_cast<UInt16>(index));
        }
        m_NumDrawIndices = static_cast<UInt32>(m_SeparateDrawIndices.size());
        m_SeparateDrawIndices.resize_initialized(m_NumDrawIndices + (factor - 1) * m_NumIndices, 0);
        m_NumDrawVertices = meshVertexCount;
        // Tearing adds simulated vertices, so the spare room is counted in those: 24 mesh vertices
        // welded to 8 with a factor of 2 need 24 + 8 = 32 places.
        const UInt32 drawCapacity = meshVertexCount + (factor - 1) * m_NumVertices;
        m_SeparateDrawVertices.resize_initialized(drawCapacity, Vector3f(0.0f, 0.0f, 0.0f));
        m_SeparateDrawNormals.resize_initialized(drawCapacity, Vector3f(0.0f, 0.0f, 0.0f));
        m_DrawVertices = &m_SeparateDrawVertices;
        m_DrawNormals = &m_SeparateDrawNormals;
        m_DrawIndices = &m_SeparateDrawIndices;
    }
    else
    {
        m_SeparateDrawVertices.clear();
        m_SeparateDrawNormals.clear();
        m_SeparateDrawIndices.clear();
        m_DrawVertices = &m_Vertices;
        m_DrawNormals = &m_Normals;
        m_DrawIndices = &m_Indices;
        m_NumDrawVertices = m_NumVertices;
        m_NumDrawIndices = m_NumIndices;
    }

    dynamic_array<Vector3f> meshNormals(meshVertexCount, kMemTempAlloc);
    // Mesh vertices that share a simulated vertex write to the same place, so the normal of the
    // last one stays. A mesh without normals only gets a warning, and the setup goes on.
    if (mesh->GetNormals(meshNormals.data()))
    {
        for (UInt32 i = 0; i < meshVertexCount; ++i)
            m_Normals[remap.empty() ? i : remap[i]] = meshNormals[i];
    }
    else
        WarningString("Cloth simulation requires normals!");

    m_UV0.clear();
    m_UV1.clear();
    m_Colors.clear();
    m_Tangents.clear();
    if (!keepUnwelded)
    {
        // Per draw vertex: the mesh's own, or the kept vertices' when the map went.
        const UInt32 drawn = m_NumDrawVertices;
        const UInt32 capacity = static_cast<UInt32>(m_DrawVertices->size());
        dynamic_array<UInt32> sources(drawn, kMemTempAlloc);
        for (UInt32 i = 0; i < drawn; ++i)
            sources[i] = i;
        // For a remap of 0, 1, 0, 2 the loop first sets sources[0] to 2 and then overwrites it
        // with 0, which leaves 0, 1, 3.
        if (!separateDraw && !remap.empty())
        {
            // Backwards, so the first mesh vertex of each position wins.
            for (UInt32 m = meshVertexCount; m-- > 0;)
                sources[remap[m]] = m;
        }
        if (hasUV0)
        {
            m_UV0.resize_initialized(capacity, Vector2f(0.0f, 0.0f));
            for (UInt32 i = 0; i < drawn; ++i)
                m_UV0[i] = uv0[sources[i]];
        }
        if (hasUV1)
        {
            m_UV1.resize_initialized(capacity, Vector2f(0.0f, 0.0f));
            for (UInt32 i = 0; i < drawn; ++i)
                m_UV1[i] = uv1[sources[i]];
        }
        if (hasColors)
        {
            m_Colors.resize_initialized(capacity, 0);
            for (UInt32 i = 0; i < drawn; ++i)
                m_Colors[i] = colors[sources[i]];
        }
    }

    Transform* transform = GetGameObject().GetTransformPtr();
    // Happens before cooking, so the cooked mesh is in the same space as the arrays. Positions
    // take the whole matrix, scale included; normals are only rotated, which keeps their length.
    if (worldSpace && transform != nullptr)
    {
        Matrix4x4f localToWorld;
        transform->GetLocalToWorldMatrix(localToWorld);
        const Quaternionf rotation = transform->GetRotation();
        for (UInt32 i = 0; i < m_NumVertices; ++i)
        {
            m_Vertices[i] = localToWorld.MultiplyPoint3(m_Vertices[i]);
            m_Normals[i] = RotateVectorByQuat(rotation, m_Normals[i]);
        }
    }
    return true;
}

// Cooks the vertices and indices in use, not the array sizes, which include the empty room for
// tearing. Returns null without an SDK or when cooking fails. A mesh that ends up in an adopted
// cloth is released by Cleanup.
NxClothMesh* Cloth::CookMesh(bool tearable)
{
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    if (sdk == nullptr)
        return nullptr;
    NxClothMeshDesc desc;
    desc.numVertices = m_NumVertices;
    desc.numTriangles = m_NumIndices / 3;
    desc.pointStrideBytes = sizeof(Vector3f);
    desc.triangleStrideBytes = 3 * sizeof(UInt16);
    desc.points = m_Vertices.data();
    desc.triangles = m_Indices.data();
    desc.flags = kCookIndices16Bit | (tearable ? NX_CLOTH_MESH_TEARABLE : 0u);
    MemoryStream stream;
    if (!NxCookClothMesh(desc, stream))
    {
        ErrorString("Failed cooking cloth");
        return nullptr;
    }
    return sdk->createClothMesh(stream);
}

// Needs the arrays from SetupMeshData. The description holds pointers into this object, the counts
// included, so neither the object nor its arrays may move while the kit cloth exists.
void Cloth::SetupClothDesc(NxClothDesc& desc, bool tearable)
{
    NxMeshData& data = desc.meshData;
    data.verticesPosBegin = m_Vertices.data();
    data.verticesNormalBegin = m_Normals.data();
    data.verticesPosByteStride = data.verticesNormalByteStride = sizeof(Vector3f);
    // The whole capacity, unlike the count in CookMesh: the difference is what tearing may fill.
    data.maxVertices = static_cast<NxU32>(m_Vertices.size());
    data.numVerticesPtr = &m_NumVerticesFromKit;
    data.indicesBegin = m_Indices.data();
    data.indicesByteStride = sizeof(UInt16);
    data.maxIndices = static_cast<NxU32>(m_Indices.size());
    data.numIndicesPtr = &m_NumIndicesFromKit;
    if (!m_ParentIndices.empty())
    {
        data.parentIndicesBegin = m_ParentIndices.data();
        data.parentIndicesByteStride = sizeof(UInt16);
        data.maxParentIndices = static_cast<NxU32>(m_ParentIndices.size());
        data.numParentIndicesPtr = &m_NumParentIndices;
    }
    data.flags = kMeshData16BitIndices;
    desc.collisionGroup = static_cast<NxU16>(GetGameObject().GetLayer());
    desc.clothMesh = CookMesh(tearable);
    desc.bendingStiffness = m_BendingStiffness;
    desc.stretchingStiffness = m_StretchingStiffness;
    desc.dampingCoefficient = m_Damping;
    desc.thickness = desc.selfCollisionThickness = m_Thickness;
    desc.userData = this;
    // Builds the flags by the same rules as the setters, so a new cloth and one changed later
    // behave alike. Keep the two in step.
    desc.flags = 0;
    if (m_BendingStiffness > 0.0f)
        desc.flags |= NX_CLF_BENDING;
    if (m_Damping > 0.0f)
        desc.flags |= NX_CLF_DAMPING;
    if (m_UseGravity)
        desc.flags |= NX_CLF_GRAVITY;
    if (m_SelfCollision)
        desc.flags |= NX_CLF_SELFCOLLISION;
}

// The scene is stored because the cloth has to be released through the scene that owns it.
// m_Paused starts false, since PauseSimulation has not yet acted on this cloth.
void Cloth::AdoptKitCloth(NxCloth* cloth, NxScene& scene)
{
    m_Cloth = cloth;
    m_ClothScene = &scene;
    m_Paused = false;
}

// May run repeatedly, as deactivation and destruction both call it; without a kit cloth it only
// resets state. The pause count is left alone, so the reasons to pause still hold for the next
// cloth.
void Cloth::Cleanup()
{
    if (m_Cloth != nullptr)
    {
        // The mesh has to be fetched while the cloth still exists, and released only after the
        // cloth that uses it.
        NxClothMesh* mesh = m_Cloth->getClothMesh();
        m_ClothScene->releaseCloth(*m_Cloth);
        if (mesh != nullptr && GetPhysicsSDK() != nullptr)
            GetPhysicsSDK()->releaseClothMesh(*mesh);
        m_Cloth = nullptr;
        m_ClothScene = nullptr;
    }
    m_Paused = false;
    m_NumVertices = m_NumVerticesFromKit = m_NumDrawVertices = 0;
    m_NumIndices = m_NumIndicesFromKit = m_NumDrawIndices = 0;
}

// Brings the draw data up to date with what the kit wrote: vertices added by tearing first, then
// positions, normals and indices, which rely on the extended map and counts.
void Cloth::ProcessMeshForRenderer()
{
    if (KitAddedVertices())
    {
        // The counts are unsigned, so this relies on the kit's count being the larger one.
        const UInt32 added = m_NumVerticesFromKit - m_NumVertices;
        const UInt32 drawBase = m_NumDrawVertices;
        for (UInt32 k = 0; k < added; ++k)
        {
            const UInt32 simulated = m_NumVertices + k;
            const UInt32 parent = simulated < m_ParentIndices.size() ? m_ParentIndices[simulated] : 0;
            // The new vertex draws as the one it tore from.
            UInt32 parentDraw = parent;
            if (HasVertexMap())
            {
                // With separate draw arrays the map has one entry per draw vertex, so the new
                // entry's index equals its draw slot. With 24 draw and 8 simulated vertices, a kit
                // count of 9 adds entry 24 with value 8. The search below then finds the first
                // draw vertex of the parent to copy attributes from.
                m_VertexMap.push_back(static_cast<UInt16>(simulated));
                for (UInt32 i = 0; i < m_VertexMap.size(); ++i)
                    if (m_VertexMap[i] == parent)
                    {
                        parentDraw = i;
                        break;
                    }
            }
            const UInt32 slot = drawBase + k;
            // Attributes that were not collected have empty arrays, so the size tests skip them
            // and also stop writes past the reserved room.
            if (slot < m_UV0.size() && parentDraw < m_UV0.size())
                m_UV0[slot] = m_UV0[parentDraw];
            if (slot < m_UV1.size() && parentDraw < m_UV1.size())
                m_UV1[slot] = m_UV1[parentDraw];
            if (slot < m_Colors.size() && parentDraw < m_Colors.size())
                m_Colors[slot] = m_Colors[parentDraw];
            if (slot < m_Tangents.size() && parentDraw < m_Tangents.size())
                m_Tangents[slot] = m_Tangents[parentDraw];
        }
        // Moved forward only after the loop, which still needs the old counts as its base; from
        // then on these vertices no longer count as new.
        m_NumVertices = m_NumVerticesFromKit;
        m_NumDrawVertices += added;
    }
    // The pointer test leaves out a cloth that kept its map but draws the simulated arrays
    // directly. There the kit's output is already in place and only the index counts have to
    // follow.
    if (HasVertexMap() && m_DrawVertices != &m_Vertices)
    {
        const UInt32 count = std::min<UInt32>(static_cast<UInt32>(m_VertexMap.size()), m_NumDrawVertices);
        for (UInt32 i = 0; i < count; ++i)
        {
            (*m_DrawVertices)[i] = m_Vertices[m_VertexMap[i]];
            (*m_DrawNormals)[i] = m_Normals[m_VertexMap[i]];
        }
        if (m_NumIndicesFromKit > m_NumIndices)
        {
            for (UInt32 i = m_NumIndices; i < m_NumIndicesFromKit && m_NumDrawIndices < m_DrawIndices->size(); ++i)
            {
                UInt16 index = m_Indices[i];
                if (index >= m_NumVertices && index < m_VertexMap.size())
                    index = m_VertexMap[index];
                (*m_DrawIndices)[m_NumDrawIndices++] = index;
            }
            m_NumIndices = m_NumIndicesFromKit;
        }
    }
    else if (m_NumIndicesFromKit > m_NumIndices)
        m_NumIndices = m_NumDrawIndices = m_NumIndicesFromKit;
}
