/*
 * Builds, steps and tears down the small scene the 2D tests share, and records the messages its
 * objects receive. SetUp installs the clock and the settings manager; the Make functions then
 * create objects and enter them in m_Objects, which owns them until Destroy or TearDown. Step
 * advances the clock and runs the manager's fixed update, during which contact messages reach
 * MessageRecorder2D::Record through the handlers that InitializeClass registers.
 */
#include "Runtime/physics2d/tests/Physics2DTestSupport.h"

#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/physics2d/colliders/BoxCollider2D.h"
#include "Runtime/physics2d/colliders/Collider2D.h"
#include "Runtime/physics2d/colliders/EdgeCollider2D.h"
#include "Runtime/physics2d/contacts/CollisionRecord2D.h"

#include <algorithm>

IMPLEMENT_CLASS_WITH_CALLBACKS(MessageRecorder2D, &MessageRecorder2D::InitializeClass, nullptr, nullptr)

namespace
{
// The handler's arguments are not used to tell which message arrived, so the descriptor is a
// template argument and each message gets its own function that knows its name.
template <const MessageDescriptor* Message>
void RecordMessage(Object& receiver, int, MessageData& data)
{
    static_cast<MessageRecorder2D&>(receiver).Record(Message->name, data);
}
} // namespace

void MessageRecorder2D::InitializeClass()
{
    RegisterMessageHandler(ClassID_MessageRecorder2D, kOnCollisionEnter2D, &RecordMessage<&kOnCollisionEnter2D>, 0);
    RegisterMessageHandler(ClassID_MessageRecorder2D, kOnCollisionStay2D, &RecordMessage<&kOnCollisionStay2D>, 0);
    RegisterMessageHandler(ClassID_MessageRecorder2D, kOnCollisionExit2D, &RecordMessage<&kOnCollisionExit2D>, 0);
    RegisterMessageHandler(ClassID_MessageRecorder2D, kOnTriggerEnter2D, &RecordMessage<&kOnTriggerEnter2D>, 0);
    RegisterMessageHandler(ClassID_MessageRecorder2D, kOnTriggerStay2D, &RecordMessage<&kOnTriggerStay2D>, 0);
    RegisterMessageHandler(ClassID_MessageRecorder2D, kOnTriggerExit2D, &RecordMessage<&kOnTriggerExit2D>, 0);
}

// Collision messages carry a CollisionRecord2D, while trigger messages carry the other collider
// itself. A trigger line therefore keeps zero vectors and a point count of 0.
void MessageRecorder2D::Record(const char* message, MessageData& data)
{
    Line line{message, Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f), 0};
    const Collider2D* other = nullptr;
    if (data.type == kMessageParameterCollision2D)
    {
        const CollisionRecord2D& record = *data.GetPointer<CollisionRecord2D>();
        // One record describes the contact for both sides. With towardA set the receiver is on A's
        // side, so the other collider is B and both vectors are negated: a normal of (0, 1) is
        // recorded as (0, -1).
        other = record.towardA ? record.colliderB : record.colliderA;
        // As a script sees it: the normal toward the receiver, its velocity minus the other's.
        const float sign = record.towardA ? -1.0f : 1.0f;
        line.normal = record.normal * sign;
        line.relativeVelocity = record.relativeVelocity * sign;
        line.pointCount = record.pointCount;
    }
    else
        other = data.GetPointer<Collider2D>();
    line.text += " ";
    // A null collider, or one without a game object, is written as "?".
    line.text += other != nullptr && other->GetGameObjectPtr() != nullptr ? other->GetGameObjectPtr()->GetName() : "?";
    // Stored before the callback runs, so m_After finds the new line at the end of m_Lines.
    m_Lines.push_back(line);
    if (m_After != nullptr)
        m_After(*this, message);
}

void Physics2DScene::SetUp()
{
    SetGameClock(&m_Clock);
    m_Settings = static_cast<Physics2DSettings*>(CreateGameManagerFromCode(ClassID(Physics2DSettings)));
    SetManagerInSlot(kPhysics2DSettingsSlot, m_Settings);
}

void Physics2DScene::TearDown()
{
    // Children first, so no parent outlives the objects hanging on its body.
    for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
        Destroy(**it);
    m_Objects.clear();
    // The slot is emptied before the settings are freed, so it never points at a destroyed
    // manager.
    SetManagerInSlot(kPhysics2DSettingsSlot, nullptr);
    DestroyObjectAndFree(m_Settings);
    m_Settings = nullptr;
    if (b2World* world = GetPhysics2DWorld())
        (void)world;
    // The clock is a member of the fixture, so the global pointer to it must be gone before the
    // fixture is.
    SetGameClock(nullptr);
}

GameObject& Physics2DScene::MakeObject(const char* name, const Vector3f& position, float degrees, GameObject* parent)
{
    GameObject* gameObject = CreateGameObjectWithTransform(name);
    Transform& transform = *gameObject->GetTransformPtr();
    if (parent != nullptr)
        transform.SetParent(parent->GetTransformPtr(), 0);
    transform.SetPosition(position);
    // Degrees become radians here: 90 turns into about 1.5708. The parent is already set, so the
    // pose is applied at the object's final place in the hierarchy.
    transform.SetRotation(EulerToQuaternion(Vector3f(0.0f, 0.0f, degrees * 0.017453292f)));
    m_Objects.push_back(gameObject);
    return *gameObject;
}

Component* Physics2DScene::AddByClassID(GameObject& gameObject, int classID)
{
    return GetComponentServices().AddComponentUnchecked(gameObject, classID, nullptr, nullptr);
}

Rigidbody2D& Physics2DScene::MakeBox(const char* name, const Vector3f& position, const Vector2f& size, float degrees)
{
    GameObject& gameObject = MakeObject(name, position, degrees);
    // The body goes on before the collider, so the object already has a Rigidbody2D when the box
    // is made.
    Rigidbody2D& body = Add<Rigidbody2D>(gameObject);
    Add<BoxCollider2D>(gameObject).SetSize(size);
    return body;
}

GameObject& Physics2DScene::MakeGroundLine(const char* name, const std::vector<Vector2f>& points)
{
    GameObject& gameObject = MakeObject(name);
    Add<EdgeCollider2D>(gameObject).SetPoints(points.data(), static_cast<int>(points.size()));
    return gameObject;
}

void Physics2DScene::Step(int count)
{
    for (int i = 0; i < count; ++i)
    {
        // Both times move before the update and end equal, so a frame update straight after a step
        // sees no time past it. Tests of interpolation set m_CurTime away from this point
        // themselves.
        m_Clock.m_FixedTime += m_Clock.m_FixedDelta;
        m_Clock.m_CurTime = m_Clock.m_FixedTime;
        Manager().FixedUpdate();
    }
}

void Physics2DScene::Destroy(GameObject& gameObject)
{
    auto found = std::find(m_Objects.begin(), m_Objects.end(), &gameObject);
    if (found != m_Objects.end())
        m_Objects.erase(found);
    // Out of its parent's children first: they hold it by a cached pointer.
    if (Transform* transform = gameObject.GetTransformPtr())
        transform->RemoveFromParent();
    if (gameObject.IsActive())
        gameObject.Deactivate(0);
    gameObject.MarkBeingDestroyed();
    while (gameObject.GetComponentCount() > 0)
    {
        // Components come off from the back, so no index shifts, and each is detached before it is
        // freed, so the object never lists a dead one.
        Component* component = gameObject.GetComponentPtrAtIndex(gameObject.GetComponentCount() - 1);
        gameObject.RemoveComponentAtIndex(gameObject.GetComponentCount() - 1);
        DestroyObjectAndFree(component);
    }
    DestroyObjectAndFree(&gameObject);
}
