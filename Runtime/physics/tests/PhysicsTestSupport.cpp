/*
 * Sets up a physics world for one test, fills it with objects, steps it and takes it down again,
 * and records the physics messages an object receives. SetUp installs the fixture's own loop,
 * clock and manager; objects and meshes made through the fixture are kept in its lists, and
 * TearDown frees them before the manager they depend on. Time moves only through Step or when a
 * test writes to the clock. The recorder's handlers are registered once for its class and pass
 * their data to Record, which stores a line as seen from the receiver's side.
 */
#include "Runtime/physics/tests/PhysicsTestSupport.h"

#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/objects/serialize/tests/TransferTestSupport.h"
#include "Runtime/physics/bodies/Rigidbody.h"
#include "Runtime/physics/colliders/BoxCollider.h"
#include "Runtime/physics/contacts/ContactRecord.h"
#include "Runtime/physics/manager/PhysicsKitState.h"
#include "Runtime/physics/controller/ControllerManager.h"
#include "Runtime/physics/tests/PhysicsFuzzInput.h"
#include "Runtime/renderers/mesh/Mesh.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_CLASS_WITH_CALLBACKS(MessageRecorder3D, &MessageRecorder3D::InitializeClass, nullptr, nullptr)

namespace
{
constexpr int kDeactivateForComponentRemoval = 2;

// The message is a template argument, so each handler knows its name without a lookup. The
// downcast holds because these handlers are registered for the recorder's class ID alone.
template <const MessageDescriptor* Message>
void RecordMessage(Object& receiver, int, MessageData& data)
{
    static_cast<MessageRecorder3D&>(receiver).Record(Message->name, data);
}

// Gives "?" when there is no component or it is on no game object, so that a line can still be
// recorded.
std::string NameOf(const Component* component)
{
    return component != nullptr && component->GetGameObjectPtr() != nullptr ? component->GetGameObjectPtr()->GetName()
                                                                             : "?";
}
} // namespace

void MessageRecorder3D::InitializeClass()
{
    RegisterMessageHandler(ClassID_MessageRecorder3D, kOnCollisionEnter, &RecordMessage<&kOnCollisionEnter>, 0);
    RegisterMessageHandler(ClassID_MessageRecorder3D, kOnCollisionStay, &RecordMessage<&kOnCollisionStay>, 0);
    RegisterMessageHandler(ClassID_MessageRecorder3D, kOnCollisionExit, &RecordMessage<&kOnCollisionExit>, 0);
    RegisterMessageHandler(ClassID_MessageRecorder3D, kOnTriggerEnter, &RecordMessage<&kOnTriggerEnter>, 0);
    RegisterMessageHandler(ClassID_MessageRecorder3D, kOnTriggerStay, &RecordMessage<&kOnTriggerStay>, 0);
    RegisterMessageHandler(ClassID_MessageRecorder3D, kOnTriggerExit, &RecordMessage<&kOnTriggerExit>, 0);
    RegisterMessageHandler(ClassID_MessageRecorder3D, kOnJointBreak, &RecordMessage<&kOnJointBreak>, 0);
    RegisterMessageHandler(ClassID_MessageRecorder3D, kOnControllerColliderHit,
                           &RecordMessage<&kOnControllerColliderHit>, 0);
}

// Chooses how to read the data by its parameter type; whatever is not a collision, a number or a
// controller hit is read as a Collider.
void MessageRecorder3D::Record(const char* message, MessageData& data)
{
    Line line;
    line.message = message;
    if (data.type == kMessageParameterCollision)
    {
        // As the script side builds its Collision.
        const ContactRecord& record = *data.GetPointer<ContactRecord>();
        // One record serves both bodies and is turned round for the receiver. A stored normal of
        // (0, 1, 0) stays so for side 0 and becomes (0, -1, 0) for the other. The relative
        // velocity goes the opposite way: it is negated for side 0 and kept for the other.
        const bool towardA = record.side == 0;
        line.other = NameOf(towardA ? static_cast<const Component*>(record.colliderB) : record.colliderA);
        line.relativeVelocity = towardA ? -record.relativeVelocity : record.relativeVelocity;
        line.normalForce = towardA ? record.normalForce : -record.normalForce;
        for (const ContactPointRecord& point : record.points)
        {
            line.normals.push_back(towardA ? point.normal : -point.normal);
            line.thisColliders.push_back(towardA ? point.colliderA : point.colliderB);
        }
    }
    else if (data.type == kMessageParameterNumber)
        line.number = data.GetFloat();
    else if (data.type == kMessageParameterControllerHit)
    {
        // The tests' hit argument is the engine's record itself.
        const ControllerHitRecord* hit = data.GetPointer<ControllerHitRecord>();
        // Without a hit record the line is still added, holding little more than the message name.
        if (hit != nullptr)
        {
            line.other = NameOf(hit->collider);
            line.normals.push_back(hit->normal);
            line.point = hit->point;
            line.moveDirection = hit->moveDirection;
            line.number = hit->moveLength;
        }
    }
    else
        line.other = NameOf(data.GetPointer<Collider>());
    m_Lines.push_back(line);
    // Called last, so the callback already finds the new line in m_Lines.
    if (m_After != nullptr)
        m_After(*this, message);
}

// Joins message and other name with a space. A message that names no other object, such as a joint
// break, therefore ends in a space, which matters when comparing texts.
std::vector<std::string> MessageRecorder3D::Texts() const
{
    std::vector<std::string> texts;
    for (const Line& line : m_Lines)
        texts.push_back(line.message + " " + line.other);
    return texts;
}

void PhysicsScene::SetUp()
{
    m_PreviousLoop = &GetPlayerLoop();
    SetPlayerLoop(&m_Loop);
    SetGameClock(&m_Clock);
    m_Manager = static_cast<PhysicsManager*>(CreateGameManagerFromCode(ClassID(PhysicsManager)));
    // The slot is filled before the manager is woken, so anything that looks the manager up while
    // it wakes can find it.
    SetManagerInSlot(kPhysicsManagerSlot, m_Manager);
    m_Manager->AwakeAfterLoad(kDefaultAwakeFromLoad);
    // The tests' scenes hold 3D physics: the kit's scenes are there from the
    // start, as the first 3D object of a level would make them.
    GetPhysicsScene();
}

// Takes things down in reverse order of need: objects first, while manager and meshes still exist,
// then meshes, then the manager. Destroy removes what it frees from m_Objects, children included,
// so the loop ends and back() is never a freed object.
void PhysicsScene::TearDown()
{
    // The last made first; each goes with its children (Destroy).
    while (!m_Objects.empty())
        Destroy(*m_Objects.back());
    for (Mesh* mesh : m_Meshes)
        DestroyObjectAndFree(mesh);
    m_Meshes.clear();
    // Emptied before the manager is freed, so a lookup cannot reach a dead one.
    SetManagerInSlot(kPhysicsManagerSlot, nullptr);
    DestroyObjectAndFree(m_Manager);
    m_Manager = nullptr;
    SetGameClock(nullptr);
    SetPlayerLoop(m_PreviousLoop);
}

GameObject& PhysicsScene::MakeObject(const char* name, const Vector3f& position, const Quaternionf& rotation,
                                     GameObject* parent)
{
    GameObject* gameObject = CreateGameObjectWithTransform(name);
    Transform& transform = *gameObject->GetTransformPtr();
    // The parent comes before the pose because position and rotation are world values: a child
    // asked for at (3, 10, 0) stands there wherever its parent is.
    if (parent != nullptr)
        transform.SetParent(parent->GetTransformPtr(), 0);
    transform.SetPosition(position);
    transform.SetRotation(rotation);
    // The fixture owns the object from here on. To remove it early, use Destroy, which also takes
    // it off this list.
    m_Objects.push_back(gameObject);
    return *gameObject;
}

Component* PhysicsScene::AddByClassID(GameObject& gameObject, int classID)
{
    return GetComponentServices().AddComponentUnchecked(gameObject, classID, nullptr, nullptr);
}

BoxCollider& PhysicsScene::MakeBox(const char* name, const Vector3f& position, const Vector3f& size, bool dynamic)
{
    GameObject& gameObject = MakeObject(name, position);
    // The body is added before the collider, so the collider finds it on the object when it is
    // made.
    if (dynamic)
        Add<Rigidbody>(gameObject);
    BoxCollider& box = Add<BoxCollider>(gameObject);
    box.SetSize(size);
    return box;
}

// With no triangles the mesh has vertices only. The fixture keeps the mesh and frees it in
// TearDown.
Mesh& PhysicsScene::MakeMesh(const std::vector<Vector3f>& points, const std::vector<UInt32>& triangles)
{
    Mesh* mesh = ProduceObject<Mesh>();
    mesh->SetVertices(points.data(), static_cast<UInt32>(points.size()));
    if (!triangles.empty())
        mesh->SetIndices(triangles.data(), static_cast<UInt32>(triangles.size()), 0, kPrimitiveTopologyTriangles, 0);
    mesh->RecalculateBounds();
    m_Meshes.push_back(mesh);
    return *mesh;
}

Mesh& PhysicsScene::MakeUnitCube()
{
    std::vector<Vector3f> corners;
    // The bits of i choose the signs of x, y and z: i = 5 is binary 101 and gives (0.5, -0.5,
    // 0.5).
    for (int i = 0; i < 8; ++i)
        corners.emplace_back((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
    // Two triangles a side over eight shared corners, wound so that (b - a) x (c - a) points
    // outwards: 0, 2, 1 gives (0, 0, -1) on the side at z = -0.5. Keep this order when editing.
    return MakeMesh(corners, {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                              2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5});
}

// Writes a made mesh to bytes and reads them into a new one, which is then woken as if loaded from
// disk.
Mesh& PhysicsScene::MakeLoadedMesh(const std::vector<Vector3f>& points, const std::vector<UInt32>& triangles)
{
    Mesh& made = MakeMesh(points, triangles);
    const serializetest::Bytes bytes =
        serializetest::WriteWith([&](BinaryWriteTransfer& transfer) { made.Transfer(transfer); });
    // MakeMesh has just put the first mesh at the end of the list. It must come off before it is
    // freed, or TearDown would free it a second time.
    m_Meshes.pop_back();
    DestroyObjectAndFree(&made);
    Mesh* mesh = ProduceObject<Mesh>();
    serializetest::ReadWith(bytes, [&](BinaryReadTransfer& transfer) { mesh->Transfer(transfer); });
    mesh->AwakeAfterLoad(kDidLoadFromDisk);
    m_Meshes.push_back(mesh);
    return *mesh;
}

void PhysicsScene::RemoveComponent(Component& component)
{
    // As the engine removes one: deactivated first, while it is still on its game object.
    component.Deactivate(kDeactivateForComponentRemoval);
    GameObject& gameObject = component.GetGameObject();
    // Detached before it is freed, so the game object does not keep a pointer to a dead component.
    gameObject.RemoveComponentAtIndex(gameObject.GetComponentIndex(&component));
    DestroyObjectAndFree(&component);
}

void PhysicsScene::Step(int count)
{
    for (int i = 0; i < count; ++i)
    {
        // The clock moves before the update, so the manager sees the time at the end of the step
        // it runs. Setting the current time to match leaves no remainder to interpolate over.
        m_Clock.m_FixedTime += m_Clock.m_FixedDelta;
        m_Clock.m_CurTime = m_Clock.m_FixedTime;
        Manager().FixedUpdate();
    }
}

void PhysicsScene::Destroy(GameObject& gameObject)
{
    // Children first, as the engine destroys a hierarchy: a child made before
    // its parent would otherwise keep a freed parent, and no parent outlives
    // the objects hanging on its body.
    Transform& transform = TransformOf(gameObject);
    // The loop relies on a destroyed child leaving its parent's list; the count is read afresh
    // each time round.
    while (transform.GetChildCount() > 0)
        Destroy(transform.GetChild(transform.GetChildCount() - 1)->GetGameObject());
    // A child that was not made by MakeObject is not in the list, so not finding it is normal.
    auto found = std::find(m_Objects.begin(), m_Objects.end(), &gameObject);
    if (found != m_Objects.end())
        m_Objects.erase(found);
    DestroyLooseGameObject(gameObject);
}

// The axis may have any length except zero, as it is normalized here. The factor is pi / 180, so
// 90 degrees become about 1.5708 radians.
Quaternionf AxisDegrees(const Vector3f& axis, float degrees)
{
    return AxisAngleToQuaternion(Normalize(axis), degrees * 0.017453292519943295f);
}
