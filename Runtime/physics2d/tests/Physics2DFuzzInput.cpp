/*
 * Turns a string of bytes into a bounded run of calls on the 2D physics engine: creating,
 * changing, querying, stepping and destroying objects. A cursor hands out bytes, numbers and
 * vectors, and the helpers use them to build colliders, outlines, joints and queries. The main
 * loop picks an operation and usually a target from a list of live objects, which is the only
 * record of what must be destroyed later. Nothing checks results: an input passes if its calls
 * finish without a failure. Objects and settings outlive a single call in the engine, so each run
 * ends by destroying the former and resetting the latter.
 */
#include "Runtime/physics2d/tests/Physics2DFuzzInput.h"

#include "Runtime/objects/model/ComponentServicesInterface.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/physics2d/bodies/Rigidbody2D.h"
#include "Runtime/physics2d/colliders/BoxCollider2D.h"
#include "Runtime/physics2d/colliders/CircleCollider2D.h"
#include "Runtime/physics2d/colliders/EdgeCollider2D.h"
#include "Runtime/physics2d/colliders/PolygonCollider2D.h"
#include "Runtime/physics2d/joints/DistanceJoint2D.h"
#include "Runtime/physics2d/joints/HingeJoint2D.h"
#include "Runtime/physics2d/joints/SliderJoint2D.h"
#include "Runtime/physics2d/joints/SpringJoint2D.h"
#include "Runtime/physics2d/joints/WheelJoint2D.h"
#include "Runtime/physics2d/world/Physics2DManager.h"
#include "Runtime/physics2d/world/Physics2DSettings.h"
#include "Runtime/physics2d/world/Physics2DState.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
// A cursor over bytes it does not own, which must outlive it. Reading past the end gives zeros, so
// a helper can finish building an object without checking for the end; a float read there is -10
// and an Int is -8.
class Reader
{
public:
    Reader(const std::uint8_t* data, std::size_t size) : m_Data(data), m_Size(size) {}
    bool Done() const { return m_At >= m_Size; }
    std::uint8_t Byte() { return m_At < m_Size ? m_Data[m_At++] : 0; }
    /// Mostly ordinary values, sometimes the raw bits of the input.
    float Float()
    {
        // Kinds 0 to 199 map to -10.0 to 9.9 in steps of 0.1, so 150 gives 5.0. The other 56
        // values take four more bytes as raw bits, which is how NaN, infinities and huge or tiny
        // values get in.
        const std::uint8_t kind = Byte();
        if (kind < 200)
            return (static_cast<float>(kind) - 100.0f) * 0.1f;
        std::uint32_t bits = 0;
        // The first byte read becomes the highest, so 7F 80 00 00 gives positive infinity.
        for (int i = 0; i < 4; ++i)
            bits = bits << 8 | Byte();
        float value;
        // Copying the bits avoids the undefined behaviour of reading an integer through a float
        // pointer.
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }
    Vector2f Vector() { return Vector2f(Float(), Float()); }
    // The range is -8 to 247, so settings also receive negative counts and indices.
    int Int() { return static_cast<int>(Byte()) - 8; }

private:
    const std::uint8_t* m_Data;
    std::size_t m_Size;
    std::size_t m_At = 0;
};

// The cast is unchecked, so the class ID that T reports has to belong to T itself.
template <class T>
T* Add(GameObject& gameObject)
{
    return static_cast<T*>(
        GetComponentServices().AddComponentUnchecked(gameObject, T::GetClassIDStatic(), nullptr, nullptr));
}

void Destroy(GameObject& gameObject)
{
    // Out of its parent's children first: they hold it by a cached pointer.
    if (Transform* transform = gameObject.GetTransformPtr())
        transform->RemoveFromParent();
    // Deactivation comes while the components are still attached, before the object is marked and
    // taken apart.
    if (gameObject.IsActive())
        gameObject.Deactivate(0);
    gameObject.MarkBeingDestroyed();
    // Components go from the highest index down. Each leaves the object's list before it is freed,
    // so the object never lists a freed component.
    while (gameObject.GetComponentCount() > 0)
    {
        Component* component = gameObject.GetComponentPtrAtIndex(gameObject.GetComponentCount() - 1);
        gameObject.RemoveComponentAtIndex(gameObject.GetComponentCount() - 1);
        DestroyObjectAndFree(component);
    }
    DestroyObjectAndFree(&gameObject);
}

/// A path of up to 13 points read one by one, or, after a count byte of
/// 0xFF, a long outline from a few bytes: round a centre one to three times
/// (self-crossing past once), each radius from a short cycle of input bytes,
/// so that spikes, pockets and collinear runs come with dozens or hundreds
/// of points. It has 3 to 66 points, or 3 to 258 when its first byte is 0xF0
/// (seed long_outlines_full_range); not 0xFF, which the fuzzer writes often:
/// with up to 258 points in most long outlines, cutting them into convex
/// pieces was a third of the fuzzer's time. (At up to 8191 points one such
/// input took seconds in a fuzz build, hundreds of times an ordinary one; the
/// budget's own tests hold the longer outlines.) Once an input has one, its
/// world is no longer stepped: the pieces of such outlines all meet at the
/// centre, and Box2D finds each new contact by walking the body's list of
/// contacts, so two bodies of many pieces over each other cost the square of
/// their contacts in every step (minutes, in the library, for a few thousand
/// pieces). Their building, rebuilding, queries and destruction are the
/// engine's own.
std::vector<Vector2f> Outline(Reader& in, bool& longOutline)
{
    const std::uint8_t count = in.Byte();
    if (count != 0xFF)
    {
        // There is no minimum: a count of 14 gives an empty path and 15 a single point, so
        // degenerate paths are tried too.
        std::vector<Vector2f> points(count % 14);
        for (Vector2f& point : points)
            point = in.Vector();
        return points;
    }
    // The flag is only ever raised, so one long outline ends stepping for the rest of the input,
    // even if its object is destroyed later.
    longOutline = true;
    const bool fullRange = in.Byte() == 0xF0;
    // A byte modulo 256 is unchanged, so the full range is 3 to 258; modulo 64 gives 3 to 66.
    // Adding 3 means there are always enough points for a triangle.
    const std::size_t length = in.Byte() % (fullRange ? 256 : 64) + 3;
    const int turns = in.Byte() % 3 + 1;
    std::uint8_t radii[16];
    // Only the first 1 to 16 radii are filled, and the index i % cycle below never goes past them.
    const std::size_t cycle = in.Byte() % 16 + 1;
    for (std::size_t i = 0; i < cycle; ++i)
        radii[i] = in.Byte();
    const float scale = in.Float();
    std::vector<Vector2f> points(length);
    for (std::size_t i = 0; i < length; ++i)
    {
        // Dividing by length, not length - 1, keeps the last point from repeating the first. With
        // 2 turns and 8 points the step is 90 degrees, so points 4 to 7 lie at the same angles as
        // 0 to 3.
        const float angle = 6.2831853f * static_cast<float>(turns) * static_cast<float>(i) / static_cast<float>(length);
        // A radius byte of 0 gives 1.0 and 255 about 8.97, before scaling. The scale can be zero,
        // negative or not finite, which collapses, mirrors or spoils the outline.
        const float radius = (1.0f + static_cast<float>(radii[i % cycle]) / 32.0f) * scale;
        points[i] = Vector2f(radius * std::cos(angle), radius * std::sin(angle));
    }
    return points;
}

void AddCollider(Reader& in, GameObject& gameObject, bool& longOutline)
{
    switch (in.Byte() % 4)
    {
        case 0:
        {
            BoxCollider2D* box = Add<BoxCollider2D>(gameObject);
            box->SetSize(in.Vector());
            box->SetCenter(in.Vector());
            break;
        }
        case 1:
        {
            CircleCollider2D* circle = Add<CircleCollider2D>(gameObject);
            circle->SetRadius(in.Float());
            circle->SetCenter(in.Vector());
            break;
        }
        case 2:
        {
            // Zero to 11 points, so chains too short to have an edge are passed in as well.
            std::vector<Vector2f> points(in.Byte() % 12);
            for (Vector2f& point : points)
                point = in.Vector();
            Add<EdgeCollider2D>(gameObject)->SetPoints(points.data(), static_cast<int>(points.size()));
            break;
        }
        default:
        {
            PolygonCollider2D* polygon = Add<PolygonCollider2D>(gameObject);
            const int paths = in.Byte() % 3 + 1;
            // The path count is set before any path is filled, so that each index p below exists.
            polygon->GetPolygonForChange().SetPathCount(static_cast<size_t>(paths));
            for (int p = 0; p < paths; ++p)
            {
                const std::vector<Vector2f> points = Outline(in, longOutline);
                polygon->GetPolygonForChange().SetPath(p, points.data(), points.size());
            }
            // The paths are edited directly in the polygon's data, so the shape is rebuilt once,
            // after the last of them.
            polygon->RebuildShape();
            break;
        }
    }
    // The pointers of the cases are out of scope here, so a collider is looked up by the shared
    // base type.
    if (Collider2D* collider = gameObject.QueryComponent<Collider2D>())
        collider->SetIsTrigger((in.Byte() & 1) != 0);
}

// Each case sets what is special to its joint type; the connected body and anchors follow through
// the common base. The joint is thus first configured without a connection and then changed while
// it exists.
void AddJoint(Reader& in, GameObject& gameObject, const std::vector<GameObject*>& objects)
{
    AnchoredJoint2D* joint = nullptr;
    switch (in.Byte() % 5)
    {
        case 0:
        {
            DistanceJoint2D* distance = Add<DistanceJoint2D>(gameObject);
            distance->SetDistance(in.Float());
            distance->SetMaxDistanceOnly((in.Byte() & 1) != 0);
            joint = distance;
            break;
        }
        case 1:
        {
            SpringJoint2D* spring = Add<SpringJoint2D>(gameObject);
            spring->SetFrequency(in.Float());
            spring->SetDampingRatio(in.Float());
            spring->SetDistance(in.Float());
            joint = spring;
            break;
        }
        case 2:
        {
            HingeJoint2D* hinge = Add<HingeJoint2D>(gameObject);
            // The limits are not sorted, so lower may exceed upper. Braces fix the reading order:
            // the first float read is the first field.
            hinge->SetLimits(JointAngleLimits2D{in.Float(), in.Float()});
            hinge->SetMotor(JointMotor2D{in.Float(), in.Float()});
            joint = hinge;
            break;
        }
        case 3:
        {
            SliderJoint2D* slider = Add<SliderJoint2D>(gameObject);
            slider->SetAngle(in.Float());
            slider->SetLimits(JointTranslationLimits2D{in.Float(), in.Float()});
            slider->SetMotor(JointMotor2D{in.Float(), in.Float()});
            joint = slider;
            break;
        }
        default:
        {
            WheelJoint2D* wheel = Add<WheelJoint2D>(gameObject);
            wheel->SetSuspension(JointSuspension2D{in.Float(), in.Float(), in.Float()});
            wheel->SetMotor(JointMotor2D{in.Float(), in.Float()});
            joint = wheel;
            break;
        }
    }
    if (joint == nullptr)
        return;
    if (!objects.empty())
    {
        // The partner may be the object itself, or one without a rigid body, so links to itself
        // and missing connections both occur.
        GameObject* other = objects[in.Byte() % objects.size()];
        joint->SetConnectedBody(PPtr<Rigidbody2D>(other->QueryComponentExact<Rigidbody2D>()));
    }
    joint->SetAnchor(in.Vector());
    joint->SetConnectedAnchor(in.Vector());
}

// A few values are shared among all the queries in different roles, so one input tries the same
// odd number as a distance, a radius, an angle or a bound. Bounds may come in reverse order. The
// result arrays are reused and their contents ignored.
void Query(Reader& in)
{
    Physics2DManager& manager = *GetPhysics2DManager();
    dynamic_array<RaycastHit2D> hits(kMemTempAlloc);
    dynamic_array<Collider2D*> colliders(kMemTempAlloc);
    const Vector2f a = in.Vector(), b = in.Vector();
    const float f = in.Float(), g = in.Float();
    manager.RaycastAll(a, b, f, -1, g, f, hits);
    manager.LinecastAll(a, b, -1, f, g, hits);
    manager.CircleCastAll(a, f, b, g, -1, -1e30f, 1e30f, hits);
    manager.BoxCastAll(a, b, f, b, g, -1, -1e30f, 1e30f, hits);
    manager.GetRayIntersectionAll(Vector3f(a.x, a.y, f), Vector3f(b.x, b.y, g), f, -1, hits);
    manager.OverlapPointAll(a, -1, f, g, colliders);
    manager.OverlapCircleAll(a, f, -1, -1e30f, 1e30f, colliders);
    manager.OverlapAreaAll(a, b, -1, f, g, colliders);
}
} // namespace

// Empty input performs no operation and only resets the settings.
void RunPhysics2DFuzzInput(const std::uint8_t* data, std::size_t size)
{
    Reader in(data, size);
    std::vector<GameObject*> objects;
    Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    bool longOutline = false;
    // The limit of 200 operations bounds the time one input can take; unused bytes are ignored.
    for (int operations = 0; !in.Done() && operations < 200; ++operations)
    {
        const std::uint8_t op = in.Byte();
        // The index byte is read only when there is something to choose from. In an empty world
        // the target is null, and the operations that need one do nothing.
        GameObject* some = objects.empty() ? nullptr : objects[in.Byte() % objects.size()];
        // Creating (0 and 1) and stepping (10 and 11, by default) each get two of the twelve
        // values, twice the share of the others.
        switch (op % 12)
        {
            case 0:
            case 1:
            {
                GameObject* gameObject = CreateGameObjectWithTransform("fuzz");
                Transform& transform = *gameObject->GetTransformPtr();
                // Only an object already in the list can become a parent, and only at creation.
                // Parents therefore always stand before their descendants in the list, which both
                // destruction loops rely on.
                if (some != nullptr && (in.Byte() & 1) != 0)
                    transform.SetParent(some->GetTransformPtr());
                transform.SetPosition(Vector3f(in.Float(), in.Float(), in.Float()));
                transform.SetLocalEulerAngles(Vector3f(0.0f, 0.0f, in.Float()));
                transform.SetLocalScale(Vector3f(in.Float(), in.Float(), 1.0f));
                if ((in.Byte() & 1) != 0)
                {
                    // The body is added before the collider, so the collider is created on an
                    // object that already has one. Without it the object holds a collider alone.
                    Rigidbody2D* body = Add<Rigidbody2D>(*gameObject);
                    body->SetMass(in.Float());
                    body->SetDrag(in.Float());
                    body->SetAngularDrag(in.Float());
                    body->SetGravityScale(in.Float());
                    // One byte value in four makes the body kinematic, so most stay dynamic and
                    // respond to forces.
                    body->SetIsKinematic((in.Byte() & 3) == 0);
                    body->SetFixedAngle((in.Byte() & 3) == 0);
                    body->SetInterpolation(in.Byte() % 4);
                    body->SetCollisionDetectionMode(in.Byte() % 3);
                    body->SetVelocity(in.Vector());
                    body->SetAngularVelocity(in.Float());
                }
                AddCollider(in, *gameObject, longOutline);
                objects.push_back(gameObject);
                break;
            }
            case 2:
                if (some != nullptr)
                    AddJoint(in, *some, objects);
                break;
            case 3:
                if (some != nullptr)
                    AddCollider(in, *some, longOutline);
                break;
            case 4:
                if (some != nullptr)
                {
                    // The scale may be zero or negative, which flattens or mirrors colliders that
                    // already exist.
                    some->GetTransformPtr()->SetPosition(Vector3f(in.Float(), in.Float(), 0.0f));
                    some->GetTransformPtr()->SetLocalScale(Vector3f(in.Float(), in.Float(), 1.0f));
                }
                break;
            case 5:
                if (Rigidbody2D* body = some != nullptr ? some->QueryComponentExact<Rigidbody2D>() : nullptr)
                {
                    body->AddForceAtPosition(in.Vector(), in.Vector(), in.Byte() & 1);
                    body->AddTorque(in.Float(), in.Byte() & 1);
                    body->MovePosition(in.Vector());
                    body->MoveRotation(in.Float());
                    body->SetCenterOfMass(in.Vector());
                    body->SetInertia(in.Float());
                    body->SetPosition(in.Vector());
                    body->SetRotation(in.Float());
                    // Only one byte value in eight switches simulation off, so that most bodies
                    // keep taking part in later steps.
                    body->SetSimulated((in.Byte() & 7) != 0);
                }
                break;
            case 6:
                // These settings are shared by the whole world and affect the objects already in
                // it, not just later ones.
                settings->SetGravity(in.Vector());
                settings->SetVelocityIterations(in.Int());
                settings->SetPositionIterations(in.Int());
                settings->SetVelocityThreshold(in.Float());
                settings->IgnoreLayerCollision(in.Int(), in.Int(), (in.Byte() & 1) != 0);
                break;
            case 7:
                Query(in);
                break;
            case 8:
                if (some != nullptr)
                    some->SetActive((in.Byte() & 1) != 0);
                break;
            case 9:
                if (some != nullptr)
                {
                    // The object leaves the list before the scan, so it cannot be matched against
                    // itself and destroyed twice.
                    objects.erase(std::find(objects.begin(), objects.end(), some));
                    // Children go with their parent; they are destroyed first.
                    for (int i = static_cast<int>(objects.size()) - 1; i >= 0; --i)
                    {
                        // Going backwards meets grandchildren before children, so each object's
                        // parent is still alive when it detaches. Erasing at i shifts only entries
                        // already visited.
                        if (objects[i]->GetTransformPtr()->IsChildOf(some->GetTransformPtr()))
                        {
                            Destroy(*objects[i]);
                            objects.erase(objects.begin() + i);
                        }
                    }
                    Destroy(*some);
                }
                break;
            default:
            {
                // The byte is read even when a long outline forbids stepping, so the rest of the
                // input is read the same way. Otherwise 1 to 8 rounds run, each a fixed update
                // followed by a frame update.
                const int steps = in.Byte() % 8 + 1;
                for (int i = 0; i < steps && !longOutline; ++i)
                {
                    GetPhysics2DManager()->FixedUpdate();
                    GetPhysics2DManager()->Update();
                }
                break;
            }
        }
    }
    // The reverse order destroys descendants before their parents, as above.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        Destroy(**it);
    // The settings object outlives this call, so without the reset one input's gravity or
    // iteration counts would change the outcome of the next.
    settings->Reset();
}
