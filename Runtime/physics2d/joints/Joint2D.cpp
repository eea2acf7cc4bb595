/*
 * Ties a joint component's life to that of its Box2D joint. Enabling, connecting another body and
 * changing the collision setting all go through Recreate, which destroys the old joint and calls
 * the derived class's Create; that fills in a definition and passes it to CreateJoint, which adds
 * the bodies and stores the result in m_Joint. Disabling, deactivating and resetting call Destroy
 * directly. Both ends do nothing while the world is locked, so m_Joint keeps pointing at the joint
 * that is still there.
 */
#include "Runtime/physics2d/joints/Joint2D.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/physics2d/bodies/Rigidbody2D.h"
#include "Runtime/physics2d/world/Physics2DState.h"

#include <box2d/box2d.h>

IMPLEMENT_CLASS(Joint2D)
IMPLEMENT_OBJECT_SERIALIZE(Joint2D)

Joint2D* JointOfBox2DJoint(const b2Joint& joint)
{
    // CreateJoint stores the component's address here as an integer; a joint whose user data was
    // left at zero gives null.
    return reinterpret_cast<Joint2D*>(const_cast<b2Joint&>(joint).GetUserData().pointer);
}

Joint2D::Joint2D(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode), m_CollideConnected(false)
{
}

Joint2D::~Joint2D()
{
    // Virtual calls no longer reach derived overrides in a base destructor, so the base version is
    // named outright. Without this the world would keep a joint whose user data points to a dead
    // component.
    if (m_Joint != nullptr)
        Joint2D::Destroy(false);
}

void Joint2D::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // Made or changed from code: Reset may have taken the joint the join built.
    if (mode == kDefaultAwakeFromLoad || mode == kInstantiateOrCreateFromCodeAwakeFromLoad)
        Recreate();
}

void Joint2D::Reset()
{
    Super::Reset();
    Destroy(false);
    m_ConnectedRigidBody = PPtr<Rigidbody2D>();
    m_CollideConnected = false;
}

void Joint2D::Deactivate(int operation)
{
    // False drops a saved reference angle, so a hinge or slider measures its bodies anew when it
    // is next activated.
    Destroy(false);
    Super::Deactivate(operation);
}

void Joint2D::JoinUpdateManager()
{
    Recreate();
}

void Joint2D::LeaveUpdateManager()
{
    Destroy(false);
}

void Joint2D::Recreate()
{
    // With true, a hinge or slider reads its reference angle before the joint goes, and the Create
    // below uses it again.
    Destroy(true);
    const GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->IsActive() && GetEnabled())
        Create();
}

void Joint2D::Destroy(bool)
{
    b2World* world = GetPhysics2DWorld();
    // Box2D does not allow joints to be destroyed during a step, for instance from a contact
    // callback.
    if (m_Joint == nullptr || world == nullptr || IsPhysics2DWorldLocked("Destroying a 2D joint"))
        return;
    world->DestroyJoint(m_Joint);
    m_Joint = nullptr;
}

void Joint2D::SetConnectedBody(PPtr<Rigidbody2D> body)
{
    m_ConnectedRigidBody = body;
    Recreate();
}

void Joint2D::SetCollideConnected(bool collide)
{
    m_CollideConnected = collide;
    Recreate();
}

Rigidbody2D* Joint2D::ResolveConnectedRigidbody() const
{
    Object* object = m_ConnectedRigidBody.Resolve();
    // The class is checked before the cast; a reference to another kind of object counts as no
    // connection, and GetBodyB then falls back to the ground body.
    if (object == nullptr || !object->IsDerivedFromClassID(ClassID(Rigidbody2D)))
        return nullptr;
    return static_cast<Rigidbody2D*>(object);
}

b2Body* Joint2D::GetBodyA()
{
    GameObject* gameObject = GetGameObjectPtr();
    Rigidbody2D* body = gameObject != nullptr ? gameObject->QueryComponentExact<Rigidbody2D>() : nullptr;
    if (body == nullptr)
        return nullptr;
    // The body may not have been made yet when the joint is enabled, so it is requested before it
    // is read.
    body->Create();
    return body->GetBody();
}

b2Body* Joint2D::GetBodyB()
{
    Rigidbody2D* connected = ResolveConnectedRigidbody();
    if (connected == nullptr)
        return GetPhysics2DGroundBody();
    connected->Create();
    return connected->GetBody();
}

bool Joint2D::CanCreate() const
{
    const GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive() || GetPhysics2DWorld() == nullptr)
        return false;
    if (m_ConnectedRigidBody.IsNull())
        return true;
    const Rigidbody2D* connected = ResolveConnectedRigidbody();
    // A reference that is set but resolves to nothing still allows the joint, anchored to the
    // ground; only a resolved, inactive body prevents it.
    return connected == nullptr || connected->IsActive();
}

void Joint2D::CreateJoint(b2JointDef& definition)
{
    GameObject* gameObject = GetGameObjectPtr();
    b2World* world = GetPhysics2DWorld();
    if (gameObject == nullptr || !gameObject->IsActive() || world == nullptr ||
        IsPhysics2DWorldLocked("Creating a 2D joint"))
        return;
    b2Body* bodyA = GetBodyA();
    b2Body* bodyB = GetBodyB();
    if (bodyA == nullptr)
    {
        // The flag is never cleared, so later rebuilds of this component fail silently.
        if (!m_WarnedWithoutBody)
            WarningStringObject(FormatString("Cannot create 2D joint on '%s' as it has no Rigidbody2D.\n",
                                             gameObject->GetName()),
                                GetInstanceID());
        m_WarnedWithoutBody = true;
        return;
    }
    if (bodyB == nullptr)
        return;
    // Happens when the connected Rigidbody2D is the one on this game object. Unlike the missing
    // body, this warns on each attempt.
    if (bodyA == bodyB)
    {
        WarningStringObject(FormatString("Cannot create 2D joint on '%s' as it connects to itself.\n",
                                         gameObject->GetName()),
                            GetInstanceID());
        return;
    }
    definition.bodyA = bodyA;
    definition.bodyB = bodyB;
    definition.collideConnected = m_CollideConnected;
    definition.userData.pointer = reinterpret_cast<uintptr_t>(this);
    // m_Joint is overwritten unchecked, so an earlier joint has to be destroyed first, as Recreate
    // does.
    m_Joint = world->CreateJoint(&definition);
}

float Joint2D::MeasureReferenceAngle()
{
    b2Body* bodyA = GetBodyA();
    b2Body* bodyB = GetBodyB();
    return bodyA != nullptr && bodyB != nullptr ? bodyB->GetAngle() - bodyA->GetAngle() : 0.0f;
}

float Joint2D::InverseTimeStep(float timeStep)
{
    // A step of 0.02 gives 50. Zero, negative and NaN steps fail the comparison and give 0, which
    // callers take as "no answer" instead of dividing by zero.
    return timeStep >= 1e-4f ? 1.0f / timeStep : 0.0f;
}

Vector2f Joint2D::GetReactionForce(float timeStep) const
{
    const float inverse = InverseTimeStep(timeStep);
    if (m_Joint == nullptr || inverse == 0.0f)
        return Vector2f(0.0f, 0.0f);
    const b2Vec2 force = m_Joint->GetReactionForce(inverse);
    return Vector2f(force.x, force.y);
}

float Joint2D::GetReactionTorque(float timeStep) const
{
    const float inverse = InverseTimeStep(timeStep);
    if (m_Joint == nullptr || inverse == 0.0f)
        return 0.0f;
    return m_Joint->GetReactionTorque(inverse);
}
