/*
 * Manages the life of a collider's Box2D fixtures, with m_Shapes as the list of those that exist.
 * Joining the update manager, loading, property changes and transform messages lead to Create,
 * usually through Recreate, which runs Cleanup first. A subclass's Create finds its body and
 * matrix with FindAttachedBody and ends in CreateFixtures, which fills in the material and links
 * each fixture back to its collider. Leaving the manager, deactivation and destruction take the
 * fixtures away again. Contact records are kept by the physics manager, which is told before
 * fixtures are destroyed.
 */
#include "Runtime/physics2d/colliders/Collider2D.h"

#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/physics2d/bodies/Rigidbody2D.h"
#include "Runtime/physics2d/world/Physics2DManager.h"
#include "Runtime/physics2d/world/Physics2DSettings.h"
#include "Runtime/physics2d/world/Physics2DState.h"

#include <box2d/box2d.h>

#include <algorithm>

IMPLEMENT_CLASS_WITH_CALLBACKS(Collider2D, &Collider2D::InitializeClass, nullptr, nullptr)
IMPLEMENT_OBJECT_SERIALIZE(Collider2D)

namespace
{
// The "animation wrote a property" awake mode.
constexpr int kAwakeFromAnimation = 16;
// Used when neither the collider's material nor the default one resolves; restitution is then 0.
constexpr float kDefaultFriction = 0.4f;

// The material the fixtures take: the collider's, else the settings' default.
const PhysicsMaterial2D* ResolveMaterial(PPtr<PhysicsMaterial2D> material)
{
    Object* object = material.Resolve();
    // The class check guards the static_cast below: a reference that resolves to another type is
    // treated like an empty one.
    if (object == nullptr || !object->IsDerivedFromClassID(ClassID(PhysicsMaterial2D)))
    {
        const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
        object = settings != nullptr ? settings->GetDefaultMaterial().Resolve() : nullptr;
        if (object == nullptr || !object->IsDerivedFromClassID(ClassID(PhysicsMaterial2D)))
            return nullptr;
    }
    return static_cast<const PhysicsMaterial2D*>(object);
}
} // namespace

Collider2D* ColliderOfFixture(const b2Fixture& fixture)
{
    // Reads back the pointer that CreateFixtures stores; the const_cast only reaches the accessor
    // and nothing is written.
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture&>(fixture).GetUserData().pointer);
}

Rigidbody2D* RigidbodyOfBody(const b2Body& body)
{
    return reinterpret_cast<Rigidbody2D*>(const_cast<b2Body&>(body).GetUserData().pointer);
}

Collider2D::Collider2D(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_IsTrigger(false), m_ErrorState(kCollider2DNoError), m_Shapes(kMemDynamicArray)
{
}

Collider2D::~Collider2D()
{
    // A collider freed without deactivation must not leave fixtures naming it.
    if (!m_Shapes.empty())
        Cleanup(false);
    // Records left behind keep a list of their own, not this one.
    m_ContactRecords.Unlink();
}

void Collider2D::InitializeClass()
{
    RegisterMessageHandler<Collider2D, &Collider2D::OnTransformChanged>(kOnTransformChanged, kMessageParameterInt);
    RegisterMessageHandler<Collider2D, &Collider2D::OnLayersChanged>(kOnLayersChanged, 0);
}

// The enabled flag is not part of this test; Recreate and CreateFixtures check it separately.
bool Collider2D::IsBuildable() const
{
    const GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActive();
}

void Collider2D::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    // Read before the base call, which may join the update manager and so fill m_Shapes.
    const bool built = !m_Shapes.empty();
    Super::AwakeAfterLoad(mode);
    if (!IsBuildable())
        return;
    // Joining the update manager has just built the shapes from the loaded
    // data: building them again would only repeat it (for a long edge, its
    // every proxy destroyed and made anew).
    if ((mode == kDefaultAwakeFromLoad || mode == kInstantiateOrCreateFromCodeAwakeFromLoad) && !built &&
        !m_Shapes.empty())
        return;
    // A load drops the old contacts, while an animated property change keeps them for the rebuild.
    // Other modes leave the fixtures as they are.
    if (mode == kDefaultAwakeFromLoad || mode == kInstantiateOrCreateFromCodeAwakeFromLoad)
        Recreate(false, nullptr);
    else if (static_cast<int>(mode) == kAwakeFromAnimation)
        Recreate(true, nullptr);
}

void Collider2D::Reset()
{
    Super::Reset();
    m_Material = PPtr<PhysicsMaterial2D>();
    m_IsTrigger = false;
}

void Collider2D::Deactivate(int operation)
{
    Super::Deactivate(operation);
    Cleanup(false);
    if (Physics2DManager* manager = GetPhysics2DManager())
    {
        // Both calls name the collider itself, so they run whether or not it had fixtures.
        manager->RemoveColliderContacts(*this);
        manager->RemoveIgnoredPairs(*this);
    }
}

void Collider2D::JoinUpdateManager()
{
    // Building over existing fixtures would lose track of them, because CreateFixtures empties the
    // list without destroying what it names.
    if (m_Shapes.empty())
        Create(nullptr);
}

void Collider2D::LeaveUpdateManager()
{
    Cleanup(false);
}

b2Body* Collider2D::FindAttachedBody(const Rigidbody2D* ignore, Matrix4x4f& shapeMatrix)
{
    GameObject& gameObject = GetGameObject();
    Transform* transform = gameObject.GetTransformPtr();
    if (transform == nullptr)
    {
        shapeMatrix.SetIdentity();
        return GetPhysics2DGroundBody();
    }
    // A body that is ignored, inactive or has no Box2D body yet is passed over, and the search
    // goes on to the next ancestor.
    auto usable = [ignore](Rigidbody2D* body) {
        return body != nullptr && body != ignore && body->IsActive() && body->GetBody() != nullptr;
    };
    Rigidbody2D* own = gameObject.QueryComponentExact<Rigidbody2D>();
    if (usable(own))
    {
        // The body's frame already holds this object's position and rotation, so only scale is
        // left to apply: at scale (2, 1) the point (1, 1) becomes (2, 1).
        shapeMatrix.SetScale(transform->GetWorldScaleLossy());
        return own->GetBody();
    }
    for (Transform* parent = transform->GetParent(); parent != nullptr; parent = parent->GetParent())
    {
        GameObject* parentObject = parent->GetGameObjectPtr();
        Rigidbody2D* body = parentObject != nullptr ? parentObject->QueryComponentExact<Rigidbody2D>() : nullptr;
        if (!usable(body))
            continue;
        // A Box2D body has position and rotation but no scale, so the ancestor's scale is left out
        // of the inverse and stays in the product. With an unrotated ancestor at x = 10 with scale
        // 2, a child at local x = 1 lies at world x = 12 and maps to 2.
        Matrix4x4f parentFromWorld;
        parent->GetWorldToLocalMatrixNoScale(parentFromWorld);
        shapeMatrix = parentFromWorld * transform->GetLocalToWorldMatrix();
        return body->GetBody();
    }
    // The ground body's frame is world space, so the full local-to-world matrix applies.
    shapeMatrix = transform->GetLocalToWorldMatrix();
    return GetPhysics2DGroundBody();
}

void Collider2D::CreateFixtures(b2FixtureDef& definition, b2Body& body, b2Shape* const* shapes, int shapeCount)
{
    // Returning here leaves m_Shapes untouched, so fixtures that Cleanup could not remove from a
    // locked world stay listed.
    if (!IsBuildable() || !GetEnabled() || IsPhysics2DWorldLocked("Building a 2D collider"))
        return;
    if (const PhysicsMaterial2D* material = ResolveMaterial(m_Material))
    {
        definition.friction = material->GetFriction();
        definition.restitution = material->GetBounciness();
    }
    else
    {
        definition.friction = kDefaultFriction;
        definition.restitution = 0.0f;
    }
    definition.restitutionThreshold = GetPhysics2DVelocityThreshold();
    // Box2D sees no density: its own mass computation (run inside CreateFixture
    // and DestroyFixture) stops the program on a shape far off its body's
    // origin. The engine's mass rule takes each shape at density 1 itself.
    definition.density = 0.0f;
    // The back link that ColliderOfFixture reads.
    definition.userData.pointer = reinterpret_cast<uintptr_t>(this);
    definition.isSensor = m_IsTrigger;

    // Drops pointers only. Fixtures still listed here would stay on their body with nothing left
    // to destroy them, so Cleanup must have run before.
    m_Shapes.clear();
    // Most colliders are one fixture: its pointer sits in the collider, so
    // making and destroying one (10,000 at a scene's end) asks nothing of the heap.
    if (shapes == nullptr || shapeCount == 1)
        m_Shapes.assign_external(&m_LoneShape, 0, 1);
    else
        m_Shapes.reserve(static_cast<size_t>(shapeCount));
    // With no array the caller has already set definition.shape. Box2D clones the shape in
    // CreateFixture, so callers may build it on the stack.
    if (shapes == nullptr)
        m_Shapes.push_back(body.CreateFixture(&definition));
    else
    {
        for (int i = 0; i < shapeCount; ++i)
        {
            // Each piece shares the material, user data and sensor flag and differs only in its
            // shape.
            b2FixtureDef piece = definition;
            piece.shape = shapes[i];
            m_Shapes.push_back(body.CreateFixture(&piece));
        }
    }
    // Done once after the last fixture, as the fixtures carry no density for Box2D to work from.
    // The ground body has no component and is skipped.
    if (Rigidbody2D* rigidbody = RigidbodyOfBody(body))
        rigidbody->RecalculateMassData();
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->NoteFixturesBuilt();
}

void Collider2D::Cleanup(bool contactsSurvive)
{
    if (!m_Shapes.empty() && !IsPhysics2DWorldLocked("Destroying a 2D collider"))
    {
        // Must come before DestroyFixture, which also destroys the fixture's contacts.
        if (Physics2DManager* manager = GetPhysics2DManager())
            manager->InvalidateColliderContacts(*this, contactsSurvive ? 4 : 0);
        // Taken while the first fixture still exists; the mass update below needs the body after
        // the list is empty.
        b2Body* body = m_Shapes[0]->GetBody();
        // Newest first: the body lists its fixtures newest first and walks the
        // list to each one, so the creation order made large colliders quadratic.
        for (size_t i = m_Shapes.size(); i-- > 0;)
            m_Shapes[i]->GetBody()->DestroyFixture(m_Shapes[i]);
        m_Shapes.clear_dealloc();
        if (Rigidbody2D* rigidbody = RigidbodyOfBody(*body))
            rigidbody->RecalculateMassData();
    }
    // Cleared on each teardown, so a Create that fails must set its error after this, as it does
    // under Recreate.
    m_ErrorState = kCollider2DNoError;
}

void Collider2D::DropFixturesWithBody()
{
    if (m_Shapes.empty())
        return;
    // Destroying the fixtures one by one would walk the body's contacts and
    // work out its mass once per fixture, only for the body to go next.
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->RemoveColliderContacts(*this);
    m_Shapes.clear_dealloc();
    m_ErrorState = kCollider2DNoError;
}

void Collider2D::Recreate(bool contactsSurvive, const Rigidbody2D* ignore)
{
    if (!IsBuildable())
    {
        Cleanup(false);
        return;
    }
    // Contacts are kept only if a rebuild follows; a disabled collider drops them even when the
    // caller asked to keep them.
    Cleanup(contactsSurvive && GetEnabled());
    if (GetEnabled())
        Create(ignore);
}

void Collider2D::SetIsTrigger(bool trigger)
{
    if (m_IsTrigger == trigger)
        return;
    m_IsTrigger = trigger;
    // An inactive or disabled collider only stores the flag, which CreateFixtures applies at the
    // next build. A live one is rebuilt with its contacts dropped.
    if (IsBuildable() && GetEnabled())
        Recreate(false, nullptr);
}

Rigidbody2D* Collider2D::GetAttachedRigidbody() const
{
    if (m_Shapes.empty())
        return nullptr;
    // One fixture is enough to ask, because CreateFixtures puts them all on the same body.
    b2Body* body = m_Shapes[0]->GetBody();
    if (body == nullptr || body->GetType() == b2_staticBody)
        return nullptr;
    return RigidbodyOfBody(*body);
}

bool Collider2D::OverlapPoint(const Vector2f& point) const
{
    if (!IsBuildable())
        return false;
    // The point is in world coordinates. Box2D's edge and chain shapes have no inside, so
    // TestPoint is false for them.
    const b2Vec2 p(point.x, point.y);
    for (b2Fixture* fixture : m_Shapes)
    {
        if (fixture->GetShape()->TestPoint(fixture->GetBody()->GetTransform(), p))
            return true;
    }
    return false;
}

AABB Collider2D::GetBounds() const
{
    const GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? const_cast<GameObject*>(gameObject)->GetTransformPtr() : nullptr;
    const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
    if (m_Shapes.empty())
        return AABB(position, Vector3f(0.0f, 0.0f, 0.0f));
    // Starts inverted, so the first box replaces both corners.
    b2Vec2 lower(b2_maxFloat, b2_maxFloat);
    b2Vec2 upper(-b2_maxFloat, -b2_maxFloat);
    for (b2Fixture* fixture : m_Shapes)
    {
        const b2Shape* shape = fixture->GetShape();
        const b2Transform& bodyTransform = fixture->GetBody()->GetTransform();
        // Edges and polygons show their outline without the skin radius.
        const bool shrink = shape->GetType() == b2Shape::e_polygon || shape->GetType() == b2Shape::e_edge;
        // A chain has one child per edge, so its box is the union over its children.
        for (int child = 0; child < shape->GetChildCount(); ++child)
        {
            b2AABB box;
            shape->ComputeAABB(&box, bodyTransform, child);
            if (shrink)
            {
                // Takes back the radius that ComputeAABB added: with radius 0.01, a box from -0.51
                // to 0.51 becomes -0.5 to 0.5.
                box.lowerBound += b2Vec2(shape->m_radius, shape->m_radius);
                box.upperBound -= b2Vec2(shape->m_radius, shape->m_radius);
            }
            lower = b2Min(lower, box.lowerBound);
            upper = b2Max(upper, box.upperBound);
        }
    }
    // AABB takes centre and half size: x from 1 to 4 gives centre 2.5 and extent 1.5. Depth is
    // zero at the Transform's z.
    return AABB(Vector3f((lower.x + upper.x) * 0.5f, (lower.y + upper.y) * 0.5f, position.z),
                Vector3f((upper.x - lower.x) * 0.5f, (upper.y - lower.y) * 0.5f, 0.0f));
}

void Collider2D::RefilterShapes()
{
    // Every piece: a polygon's other pieces must not keep stale filtering.
    for (b2Fixture* fixture : m_Shapes)
        fixture->Refilter();
}

void Collider2D::OnTransformChanged(MessageData& data)
{
    const Physics2DManager* manager = GetPhysics2DManager();
    // Messages are ignored while the manager has them switched off; with no manager they are
    // handled.
    if (manager != nullptr && !manager->GetTransformMessagesEnabled())
        return;
    const int mask = data.GetInt();
    if ((mask & 0x20) != 0)
    {
        // Null on the ground body and also without fixtures, so finding a candidate in either case
        // leads to a rebuild.
        Rigidbody2D* current = GetAttachedRigidbody();
        GameObject* gameObject = GetGameObjectPtr();
        Rigidbody2D* candidate = gameObject != nullptr ? FindAttachedRigidbody2D(*gameObject, nullptr) : nullptr;
        if (current != candidate)
        {
            Recreate(true, nullptr);
            return;
        }
    }
    // Reached when the attached body is unchanged. A mask of 0x20 alone then rebuilds nothing,
    // while 0x22 rebuilds here. The return above keeps one message from rebuilding twice.
    if ((mask & (1 | 2 | 8)) != 0)
        Recreate(true, nullptr);
}

void Collider2D::OnLayersChanged(MessageData&)
{
    RefilterShapes();
}
