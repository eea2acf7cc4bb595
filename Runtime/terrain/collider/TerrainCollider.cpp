/*
 * Turns a heightmap into a physics shape and keeps that shape, the tree capsules and the
 * heightmap's list of colliders in step. Create runs Cleanup first, so a rebuild starts from
 * nothing, then joins the list once the shape exists and adds the tree capsules last. Cleanup
 * undoes all of it, and also runs when the terrain data announces its destruction.
 */
#include "Runtime/terrain/collider/TerrainCollider.h"

#include "PhysicsKit/PhysicsKit.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/physics/colliders/CapsuleCollider.h"
#include "Runtime/physics/contacts/ContactReportGroup.h"
#include "Runtime/physics/manager/PhysicsKitMath.h"
#include "Runtime/physics/manager/PhysicsKitState.h"
#include "Runtime/player/modules/ModuleInterfaces.h"
#include "Runtime/terrain/data/TerrainChangedFlags.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_CLASS_WITH_CALLBACKS(TerrainCollider, &TerrainCollider::InitializeClass, nullptr, nullptr)
IMPLEMENT_OBJECT_SERIALIZE(TerrainCollider)

namespace
{
// Floor for a capsule's radius and height, so a tree scaled to zero still gets positive
// dimensions.
constexpr float kSmallestCapsule = 0.00001f;
} // namespace

// The cast relies on InitializeClass registering this handler for TerrainCollider only.
void TerrainColliderHeardChange(Object& receiver, int, MessageData& data)
{
    static_cast<TerrainCollider&>(receiver).OnTerrainChanged(data.GetInt());
}

void TerrainCollider::InitializeClass()
{
    RegisterMessageHandler(ClassID(TerrainCollider), kOnTerrainChanged, &TerrainColliderHeardChange,
                           kMessageParameterInt);
}

TerrainCollider::TerrainCollider(MemoryLabel label, ObjectCreationMode mode) : Collider(label, mode)
{
}

TerrainCollider::~TerrainCollider()
{
    // Both the capsules' userData and the heightmap's list refer to this object, so neither may
    // outlive it.
    ReleaseTreeShapes();
    LeaveHeightmap();
}

// Cleanup also clears m_ListedIn, which points into the dying data; left set, a later
// LeaveHeightmap would use a destroyed heightmap. Other flags change nothing here.
void TerrainCollider::OnTerrainChanged(int flags)
{
    // The data's destructor tells its users before its height field goes.
    if (flags == kDataDestroyed)
        Cleanup();
}

void TerrainCollider::SetTerrainData(PPtr<TerrainData> data)
{
    if (data == m_TerrainData)
        return;
    m_TerrainData = data;
    Create(nullptr);
}

void TerrainCollider::LeaveHeightmap()
{
    if (m_ListedIn != nullptr)
        m_ListedIn->RemoveCollider(*this);
    m_ListedIn = nullptr;
}

void TerrainCollider::Create(const Rigidbody* ignore)
{
    Cleanup();
    TerrainData* data = m_TerrainData;
    ITerrainManager* terrains = GetITerrainManager();
    if (data == nullptr || terrains == nullptr)
        return;
    // Every early return up to the list entry below leaves the collider unlisted and without tree
    // capsules.
    Heightmap& heightmap = data->GetHeightmap();
    auto* field = static_cast<NxHeightField*>(terrains->GetHeightField(heightmap));
    if (field == nullptr)
        return;
    const Vector3f scale = heightmap.GetScale();
    NxHeightFieldShapeDesc desc;
    desc.heightField = field;
    // A sample of kMaxHeightValue comes out scale.y high.
    desc.heightScale = scale.y / float(kMaxHeightValue);
    desc.rowScale = scale.x;
    desc.columnScale = scale.z;
    // Clears the low seven bits: index 300 is passed as 256, and the remaining 44 is the part left
    // to the samples.
    desc.materialIndexHighBits = static_cast<NxU16>(terrains->GetDefaultMaterialIndex(heightmap) & ~0x7F);
    // The samples carry the material's low bits, so the kit has no hole
    // material to find; 1 is what the shape is told and given back.
    desc.holeMaterial = 1;
    desc.meshFlags = 1;
    const Vector3f size = terrains->GetTerrainSize(heightmap);
    // A flat or empty axis gets 0 instead of a division by zero, so TexCoordAt yields 0 along it.
    m_InverseSize = Vector3f(size.x != 0.0f ? 1.0f / size.x : 0.0f, size.y != 0.0f ? 1.0f / size.y : 0.0f,
                             size.z != 0.0f ? 1.0f / size.z : 0.0f);
    FinishCreate(desc, false, ignore);
    if (m_Shape == nullptr)
        return;
    heightmap.AddCollider(*this);
    m_ListedIn = &heightmap;
    if (m_CreateTreeColliders && IsGameRunning())
        CreateTreeColliders();
}

void TerrainCollider::CreateTreeColliders()
{
    TerrainData* data = m_TerrainData;
    NxScene* scene = GetPhysicsScene();
    if (data == nullptr || scene == nullptr)
        return;
    const TreeStore& trees = data->GetTreeStore();
    const Vector3f size = data->GetHeightmap().GetSize();
    Vector3f origin(0.0f, 0.0f, 0.0f);
    Quaternionf unusedRotation;
    GetWorldPose(origin, unusedRotation);
    NxCapsuleShapeDesc capsule;
    capsule.userData = this;
    capsule.materialIndex = static_cast<NxU16>(MaterialIndexOf(GetMaterial()));
    NxActorDesc actor;
    // The actor refers to this one capsule by address, so changing the capsule in the loop is
    // enough to describe the next tree.
    const NxShapeDesc* shapes[1] = {&capsule};
    actor.shapes = shapes;
    actor.shapeCount = 1;
    GameObject* own = GetGameObjectPtr();
    actor.group = ContactReportGroupFor(own != nullptr ? own->GetSupportedMessages() : 0);
    for (const TreeInstance& tree : trees.GetInstances())
    {
        if (tree.index < 0 || tree.index >= static_cast<int>(trees.GetPrototypes().size()))
            continue;
        GameObject* prefab = trees.GetPrototypes()[size_t(tree.index)].prefab;
        if (prefab == nullptr)
            continue;
        const CapsuleCollider* source = prefab->QueryComponent<CapsuleCollider>();
        if (source == nullptr)
            continue;
        // With width scale 2 and radius 0.5, r is 1. The kit's capsule height leaves out the two
        // round ends, so height 4 at scale 1.5 gives 6 - 2 = 4. A tree wider than it is tall would
        // go negative and is held at kSmallestCapsule, nearly a sphere.
        const float r = std::fabs(tree.widthScale) * source->GetRadius();
        capsule.radius = std::max(kSmallestCapsule, r);
        capsule.height = std::max(kSmallestCapsule,
                                  std::max(kSmallestCapsule, std::fabs(tree.heightScale * source->GetHeight())) - 2 * r);
        capsule.group = static_cast<NxU16>(prefab->GetLayer());
        const Vector3f& centre = source->GetCenter();
        // Tree positions are fractions of the terrain size: 0.25 on a side of 1000 lies 250 from
        // the origin. The capsule's centre offset scales with the tree.
        const Vector3f at = origin +
                            Vector3f(tree.position.x * size.x, tree.position.y * size.y, tree.position.z * size.z) +
                            Vector3f(centre.x * tree.widthScale, centre.y * tree.heightScale, centre.z * tree.widthScale);
        actor.globalPose = PoseToNx(at, Quaternionf::identity);
        NxActor* made = scene->createActor(actor);
        if (made == nullptr)
        {
            // One failure gives up all the tree capsules, including those already made; the
            // terrain shape stays.
            ErrorString("Could not create tree colliders. Maybe there are more Trees then PhysX can handle?");
            ReleaseTreeShapes();
            return;
        }
        // The shape is enough to keep, since ReleaseTreeShapes reaches the actor through it.
        m_TreeShapes.push_back(made->getShapes()[0]);
    }
}

// Without a scene there is nothing to release the actors from, and only the list is emptied.
void TerrainCollider::ReleaseTreeShapes()
{
    NxScene* scene = FindPhysicsScene();
    for (NxShape* shape : m_TreeShapes)
        if (scene != nullptr)
            scene->releaseActor(shape->getActor());
    m_TreeShapes.clear();
}

void TerrainCollider::Cleanup()
{
    Collider::Cleanup();
    ReleaseTreeShapes();
    LeaveHeightmap();
}

void TerrainCollider::GetShapeWorldPose(Vector3f& position, Quaternionf& rotation) const
{
    GetWorldPose(position, rotation);
    rotation = Quaternionf::identity;
}

void TerrainCollider::UpdateStaticPose()
{
    SetStaticShapePose();
}

bool TerrainCollider::GetRelativeToParentPositionAndRotation(Transform&, Transform& bodyTransform,
                                                             Matrix4x4f& matrix)
{
    return GetShapePoseInBody(bodyTransform, matrix);
}

void TerrainCollider::TransformChanged(int changeMask)
{
    Collider::TransformChanged(changeMask);
    // With a Rigidbody the pose is left to the base class's handling above.
    if (m_Shape != nullptr && GetRigidbody() == nullptr)
        UpdateStaticPose();
}

// With the terrain at x 100 and 1000 wide, a point at x 350 gives 0.25. Points outside the terrain
// are not clamped.
Vector2f TerrainCollider::TexCoordAt(const Vector3f& point) const
{
    Vector3f position(0.0f, 0.0f, 0.0f);
    Quaternionf rotation;
    GetWorldPose(position, rotation);
    // z over the size in z: taking the stored height factor would give a far corner of (1, size.z / size.y).
    return Vector2f((point.x - position.x) * m_InverseSize.x, (point.z - position.z) * m_InverseSize.z);
}
