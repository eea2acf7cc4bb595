/*
 * Owns the single Box2D world and the objects that must live as long as it does. Contact events
 * and filter questions travel from Box2D through two small adapters to the engine's listener and
 * filter, which are looked up at each call. A non-null world pointer marks the whole record as
 * created; creation and destruction both test it, so repeated calls do nothing.
 */
#include "Runtime/physics2d/world/Physics2DState.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/physics2d/bodies/Rigidbody2D.h"
#include "Runtime/physics2d/colliders/Collider2D.h"
#include "Runtime/physics2d/contacts/CollisionListener2D.h"
#include "Runtime/physics2d/joints/Joint2D.h"
#include "Runtime/physics2d/world/ContactFilter2D.h"
#include "Runtime/physics2d/world/Physics2DManager.h"

#include <box2d/box2d.h>

namespace
{
// Box2D's callback interfaces, handed on to the engine's listener and
// filter (whose headers stay free of Box2D).
class ContactListenerAdapter : public b2ContactListener
{
public:
    void BeginContact(b2Contact* contact) override { GetCollisionListener2D().BeginContact(contact); }
    void EndContact(b2Contact* contact) override { GetCollisionListener2D().EndContact(contact); }
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override
    {
        GetCollisionListener2D().PreSolve(contact, oldManifold);
    }
};

class ContactFilterAdapter : public b2ContactFilter
{
public:
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override
    {
        return GetContactFilter2D().ShouldCollide(fixtureA, fixtureB);
    }
};

struct Physics2DState
{
    Physics2DManager* manager = nullptr;
    b2World* world = nullptr;
    b2Body* groundBody = nullptr;
    CollisionListener2D* contactListener = nullptr;
    ContactFilter2D contactFilter;
    ContactListenerAdapter listenerAdapter;
    // Box2D's base listener has empty callbacks, so a plain instance discards every event.
    b2ContactListener emptyListener;
    ContactFilterAdapter filterAdapter;
};

// The world keeps the addresses of the adapters in here, so they must stay in place until the
// world is deleted.
Physics2DState g_State;
} // namespace

void CreatePhysics2DState()
{
    if (g_State.world != nullptr)
        return;
    // Made before the world because the listener adapter dereferences this pointer on every
    // contact event.
    g_State.contactListener = VELTO_NEW(CollisionListener2D, kMemPhysics)();
    g_State.manager = VELTO_NEW(Physics2DManager, kMemPhysics)();
    g_State.world = VELTO_NEW(b2World, kMemPhysics)(b2Vec2(0.0f, -9.81f));
    g_State.world->SetContactListener(&g_State.listenerAdapter);
    g_State.world->SetContactFilter(&g_State.filterAdapter);
    b2BodyDef ground;
    ground.type = b2_staticBody;
    // At the origin with no rotation, the ground body's local coordinates equal world coordinates.
    ground.position.Set(0.0f, 0.0f);
    ground.angle = 0.0f;
    ground.allowSleep = true;
    ground.awake = true;
    ground.enabled = true;
    ground.gravityScale = 1.0f;
    g_State.groundBody = g_State.world->CreateBody(&ground);
}

// The loops call GetNext after the Forget calls, so those calls must leave the Box2D object itself
// alive; deleting the world frees it afterwards.
void DestroyPhysics2DState()
{
    if (g_State.world == nullptr)
        return;
    // The world frees its bodies, fixtures and joints; components still
    // alive drop their pointers first.
    for (b2Joint* joint = g_State.world->GetJointList(); joint != nullptr; joint = joint->GetNext())
    {
        if (Joint2D* component = JointOfBox2DJoint(*joint))
            component->ForgetJoint();
    }
    for (b2Body* body = g_State.world->GetBodyList(); body != nullptr; body = body->GetNext())
    {
        for (b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
        {
            if (Collider2D* collider = ColliderOfFixture(*fixture))
                collider->ForgetFixtures();
        }
        // The ground body is in this list too, so a body need not have a component.
        if (Rigidbody2D* rigidbody = RigidbodyOfBody(*body))
            rigidbody->ForgetBody();
    }
    // The world goes before the listener its adapter leads to. Clearing the pointers lets
    // CreatePhysics2DState build everything again.
    VELTO_DELETE(g_State.world, kMemPhysics);
    g_State.world = nullptr;
    g_State.groundBody = nullptr;
    VELTO_DELETE(g_State.manager, kMemPhysics);
    g_State.manager = nullptr;
    VELTO_DELETE(g_State.contactListener, kMemPhysics);
    g_State.contactListener = nullptr;
}

Physics2DManager* GetPhysics2DManager()
{
    return g_State.manager;
}

b2World* GetPhysics2DWorld()
{
    return g_State.world;
}

b2Body* GetPhysics2DGroundBody()
{
    return g_State.groundBody;
}

// Valid only between creation and destruction, unlike the filter, which is a plain member of the
// record.
CollisionListener2D& GetCollisionListener2D()
{
    return *g_State.contactListener;
}

ContactFilter2D& GetContactFilter2D()
{
    return g_State.contactFilter;
}

// Without a world the call has no effect, and a newly created world starts with the engine's
// listener. Contacts that begin or end while the empty one is set are not reported later.
void UseEmptyContactListener2D(bool empty)
{
    if (g_State.world != nullptr)
        g_State.world->SetContactListener(empty ? &g_State.emptyListener : &g_State.listenerAdapter);
}

// Also false when there is no world, so callers test the world pointer themselves. The operation
// opens the message: "Setting the 2D gravity refused: the 2D physics world is stepping".
bool IsPhysics2DWorldLocked(const char* operation)
{
    if (g_State.world == nullptr || !g_State.world->IsLocked())
        return false;
    ErrorString(FormatString("%s refused: the 2D physics world is stepping", operation));
    return true;
}
