/*
 * Turns a byte string into a short program of physics calls and runs it against the live
 * PhysicsManager. RunPhysicsFuzzInput loops over operations, and one Reader feeds them all, so the
 * meaning of a byte depends on what was read before it. The World lists record each object,
 * material and mesh as it is made, so later operations can pick from them and the end can free
 * them. Step advances the simulation and aborts if PhysicsPosesAreFinite finds a bad actor.
 * Teardown follows a fixed order: game objects, then the manager's default material, then
 * materials and meshes, then the manager's settings and the previous player loop.
 */
#include "Runtime/physics/tests/PhysicsFuzzInput.h"

#include "Host/PhysicsKit/include/PhysicsKit/PhysicsKit.h"
#include "Runtime/core/geometry/Ray.h"
#include "Runtime/core/geometry/SegmentBounds.h"
#include "Runtime/objects/model/ComponentServicesInterface.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/physics/bodies/Rigidbody.h"
#include "Runtime/physics/colliders/BoxCollider.h"
#include "Runtime/physics/colliders/CapsuleCollider.h"
#include "Runtime/physics/colliders/SphereCollider.h"
#include "Runtime/physics/controller/CharacterController.h"
#include "Runtime/physics/joints/CharacterJoint.h"
#include "Runtime/physics/joints/ConfigurableJoint.h"
#include "Runtime/physics/joints/FixedJoint.h"
#include "Runtime/physics/joints/HingeJoint.h"
#include "Runtime/physics/joints/SpringJoint.h"
#include "Runtime/physics/manager/PhysicsKitState.h"
#include "Runtime/physics/manager/PhysicsManager.h"
#include "Runtime/physics/materials/PhysicMaterial.h"
#include "Runtime/physics/meshes/MeshCollider.h"
#include "Runtime/physics/queries/PhysicsRaycast.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/physics/wheels/WheelCollider.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

// Needed because physics may destroy a component in the middle of a step, while its game object
// still lists it. The component is taken out of that list before it is freed, so the later walk in
// DestroyLooseGameObject does not meet a dangling pointer.
void ComponentRemovingLoop::DestroyObjectImmediately(Object* object, bool force)
{
    auto* component = dynamic_cast<Component*>(object);
    // A null object, an object that is not a component and a component without a game object all
    // end up with a null gameObject here, and go to the base class below.
    GameObject* gameObject = component != nullptr ? component->GetGameObjectPtr() : nullptr;
    if (gameObject == nullptr)
    {
        PlayerLoopInterface::DestroyObjectImmediately(object, force);
        return;
    }
    constexpr int kDeactivateForComponentRemoval = 2;
    // Deactivation comes first, while the component is still attached to its game object. The
    // index is looked up only afterwards, immediately before the removal that uses it.
    component->Deactivate(kDeactivateForComponentRemoval);
    gameObject->RemoveComponentAtIndex(gameObject->GetComponentIndex(component));
    DestroyObjectAndFree(component);
}

// Children are not handled here, so the caller must have destroyed them already.
// DestroyWithChildren and the final loop of RunPhysicsFuzzInput both keep to that order.
void DestroyLooseGameObject(GameObject& gameObject)
{
    // Out of its parent's children first: they hold it by a cached pointer.
    if (Transform* transform = gameObject.GetTransformPtr())
        transform->RemoveFromParent();
    // Deactivating comes before the component loop, so the components are still attached when the
    // object goes inactive.
    if (gameObject.IsActive())
        gameObject.Deactivate(0);
    gameObject.MarkBeingDestroyed();
    while (gameObject.GetComponentCount() > 0)
    {
        // Taking the last component each time leaves the indices of the others unchanged. The
        // pointer is fetched before the removal because the slot is gone afterwards, and the
        // component is freed only once the object no longer lists it.
        Component* component = gameObject.GetComponentPtrAtIndex(gameObject.GetComponentCount() - 1);
        gameObject.RemoveComponentAtIndex(gameObject.GetComponentCount() - 1);
        DestroyObjectAndFree(component);
    }
    DestroyObjectAndFree(&gameObject);
}

namespace
{
// A cursor over the input that never fails. Past the end Byte gives 0, so an operation cut short
// still completes: Float then gives -10, Small gives -8 and Bit gives false. The same bytes lead
// to the same calls, which makes a failing input repeatable. The data is borrowed and must outlive
// the reader.
class Reader
{
public:
    Reader(const std::uint8_t* data, std::size_t size) : m_Data(data), m_Size(size) {}
    bool Done() const { return m_At >= m_Size; }
    // The position moves only while bytes remain, so m_At never passes m_Size and Done stays true
    // once it has become true.
    std::uint8_t Byte() { return m_At < m_Size ? m_Data[m_At++] : 0; }
    /// Mostly ordinary values, sometimes the extremes, sometimes the raw bits of the input.
    float Float()
    {
        // Picked by kind % 8 for kinds 200 to 223, so each entry is reached by three kinds: 200,
        // 208 and 216 all give NaN, and 201 gives infinity.
        static constexpr float kExtremes[] = {NAN, INFINITY, -INFINITY, 1e38f, -1e38f, 1e-40f, 0.0f, -0.0f};
        const std::uint8_t kind = Byte();
        // One byte gives a step of 0.1 between -10.0 and 9.9: kind 100 is 0, kind 110 is 1.0 and
        // kind 199 is 9.9.
        if (kind < 200)
            return (static_cast<float>(kind) - 100.0f) * 0.1f;
        if (kind < 224)
            return kExtremes[kind % 8];
        // Kinds 224 to 255 take four more bytes, highest first, as the bits of a float: 3F 80 00
        // 00 gives 1.0 and 7F 80 00 00 gives infinity. The copy through memcpy reinterprets the
        // bits without breaking the aliasing rules.
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits = bits << 8 | Byte();
        float value;
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }
    Vector3f Vector() { return Vector3f(Float(), Float(), Float()); }
    Quaternionf Rotation()
    {
        // Unit for ordinary bytes; whatever the raw bits say otherwise.
        const Quaternionf q(Float(), Float(), Float(), Float());
        // The test below is written as a negated range so that a NaN length, for which both
        // comparisons are false, also returns the quaternion as read. Four bytes of 100 give
        // length 0 and likewise come back unnormalised, which avoids dividing by zero.
        const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        if (!(length > 1e-3f && length < 1e3f))
            return q;
        return Quaternionf(q.x / length, q.y / length, q.z / length, q.w / length);
    }
    // Ranges from -8 to 247: byte 0 gives -8, byte 8 gives 0 and byte 255 gives 247. Setters that
    // take a mode, a count or a layer therefore also see negative and very large values.
    int Small() { return static_cast<int>(Byte()) - 8; }
    bool Bit() { return (Byte() & 1) != 0; }

private:
    const std::uint8_t* m_Data;
    std::size_t m_Size;
    std::size_t m_At = 0;
};

// The cast is unchecked and relies on the class ID passed being T's own.
template <class T>
T* Add(GameObject& gameObject)
{
    return static_cast<T*>(
        GetComponentServices().AddComponentUnchecked(gameObject, T::GetClassIDStatic(), nullptr, nullptr));
}

// What one input has made so far. A parent always stands before its children in objects, because a
// new object can only be parented to one already listed and erasing keeps the order. Both ways of
// destroying objects walk the list backwards and depend on this.
struct World
{
    std::vector<GameObject*> objects;
    std::vector<PhysicMaterial*> materials;
    std::vector<Mesh*> meshes;
};

Mesh& MakeMesh(Reader& in, World& world)
{
    Mesh* mesh = ProduceObject<Mesh>();
    std::vector<Vector3f> points(in.Byte() % 10);
    for (Vector3f& point : points)
        point = in.Vector();
    std::vector<UInt32> triangles(3 * (in.Byte() % 8));
    for (UInt32& index : triangles)
        index = in.Byte() % 12;
    mesh->SetVertices(points.data(), static_cast<UInt32>(points.size()));
    if (!triangles.empty() && !points.empty())
    {
        // Indices were read as 0 to 11 and are now folded onto the points that exist: with 4
        // points, index 11 becomes 3. The emptiness test above keeps this from being a modulo by
        // zero.
        for (UInt32& index : triangles)
            index %= static_cast<UInt32>(points.size());
        mesh->SetIndices(triangles.data(), static_cast<UInt32>(triangles.size()), 0, kPrimitiveTopologyTriangles, 0);
    }
    mesh->RecalculateBounds();
    world.meshes.push_back(mesh);
    return *mesh;
}

// Used both on a new material and on one that colliders may already hold, so values also change
// under live shapes. The two combine modes come from Small and can lie anywhere from -8 to 247.
void SetMaterial(Reader& in, PhysicMaterial& material)
{
    material.SetDynamicFriction(in.Float());
    material.SetStaticFriction(in.Float());
    material.SetBounciness(in.Float());
    material.SetDynamicFriction2(in.Float());
    material.SetStaticFriction2(in.Float());
    material.SetFrictionDirection2(in.Vector());
    material.SetFrictionCombine(in.Small());
    material.SetBounceCombine(in.Small());
}

// May be called repeatedly on one object, which then carries several colliders of mixed kinds,
// with or without a body.
void AddCollider(Reader& in, GameObject& gameObject, World& world)
{
    Collider* collider = nullptr;
    switch (in.Byte() % 4)
    {
        case 0:
        {
            BoxCollider* box = Add<BoxCollider>(gameObject);
            box->SetSize(in.Vector());
            box->SetCenter(in.Vector());
            collider = box;
            break;
        }
        case 1:
        {
            SphereCollider* sphere = Add<SphereCollider>(gameObject);
            sphere->SetRadius(in.Float());
            sphere->SetCenter(in.Vector());
            collider = sphere;
            break;
        }
        case 2:
        {
            CapsuleCollider* capsule = Add<CapsuleCollider>(gameObject);
            capsule->SetRadius(in.Float());
            capsule->SetHeight(in.Float());
            capsule->SetDirection(in.Small());
            capsule->SetCenter(in.Vector());
            collider = capsule;
            break;
        }
        default:
        {
            MeshCollider* mesh = Add<MeshCollider>(gameObject);
            mesh->SetConvex(in.Bit());
            mesh->SetSmoothSphereCollisions(in.Bit());
            // The mesh is assigned after the convex and smooth-sphere flags, so both are already
            // set when the collider receives it.
            mesh->SetSharedMesh(PPtr<Mesh>(&MakeMesh(in, world)));
            collider = mesh;
            break;
        }
    }
    if (collider == nullptr)
        return;
    collider->SetIsTrigger(in.Bit());
    // The list is tested before the bit is read, so no byte is used up while there are no
    // materials. The modulo below needs a list that is not empty.
    if (!world.materials.empty() && in.Bit())
        collider->SetMaterial(PPtr<PhysicMaterial>(world.materials[in.Byte() % world.materials.size()]));
}

void MakeBody(Reader& in, GameObject& gameObject)
{
    Rigidbody* body = Add<Rigidbody>(gameObject);
    body->SetMass(in.Float());
    body->SetDrag(in.Float());
    body->SetAngularDrag(in.Float());
    body->SetUseGravity(in.Bit());
    // Kinematic for one byte value in four, so most bodies are moved by the solver.
    body->SetIsKinematic((in.Byte() & 3) == 0);
    // The mask keeps bits 1 to 6 and drops bits 0 and 7: byte 255 becomes 126 and byte 1 becomes
    // 0.
    body->SetConstraints(in.Byte() & 126);
    body->SetInterpolation(in.Byte() % 4);
    body->SetCollisionDetectionMode(in.Byte() % 3);
    body->SetVelocity(in.Vector());
    body->SetAngularVelocity(in.Vector());
    body->SetMaxAngularVelocity(in.Float());
    body->SetSleepVelocity(in.Float());
    body->SetSleepAngularVelocity(in.Float());
    body->SetSolverIterationCount(in.Small());
}

// Applies all six kinds of force with one shared mode from 0 to 5, then makes exactly one direct
// change to the body's pose, mass properties, sleep state or collision detection.
void PushBody(Reader& in, Rigidbody& body)
{
    const int mode = in.Byte() % 6;
    body.AddForce(in.Vector(), mode);
    body.AddRelativeForce(in.Vector(), mode);
    body.AddTorque(in.Vector(), mode);
    body.AddRelativeTorque(in.Vector(), mode);
    body.AddForceAtPosition(in.Vector(), in.Vector(), mode);
    body.AddExplosionForce(in.Float(), in.Vector(), in.Float(), in.Float(), mode);
    switch (in.Byte() % 8)
    {
        case 0: body.SetPosition(in.Vector()); break;
        case 1: body.SetRotation(in.Rotation()); break;
        case 2: body.MovePosition(in.Vector()); break;
        case 3: body.MoveRotation(in.Rotation()); break;
        case 4:
            body.SetCenterOfMass(in.Vector());
            body.SetInertiaTensor(in.Vector());
            body.SetInertiaTensorRotation(in.Rotation());
            break;
        case 5: body.SetDensity(in.Float()); break;
        case 6: in.Bit() ? body.Sleep() : body.WakeUp(); break;
        default: body.SetDetectCollisions(in.Bit()); break;
    }
}

// Changes state that outlives the input, which is why the caller notes that it ran and resets the
// manager at the end.
void ChangeSettings(Reader& in, PhysicsManager& manager, World& world)
{
    manager.SetGravity(in.Vector());
    manager.SetBounceThreshold(in.Float());
    manager.SetSleepVelocity(in.Float());
    manager.SetSleepAngularVelocity(in.Float());
    manager.SetMaxAngularVelocity(in.Float());
    manager.SetMinPenetrationForPenalty(in.Float());
    manager.SetSolverIterationCount(in.Small());
    // The layer numbers come from Small, so they may fall outside the 0 to 31 that game objects
    // are given.
    manager.IgnoreLayerCollision(in.Small(), in.Small(), in.Bit());
    if (in.Bit())
    {
        PhysicMaterial* material = ProduceObject<PhysicMaterial>();
        // Reset and AwakeAfterLoad run before SetMaterial, so the values from the input land on an
        // initialised material and are not overwritten by the defaults.
        material->Reset();
        material->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        SetMaterial(in, *material);
        world.materials.push_back(material);
        if (in.Bit())
            manager.SetDefaultMaterial(PPtr<PhysicMaterial>(material));
    }
    else if (!world.materials.empty())
        SetMaterial(in, *world.materials[in.Byte() % world.materials.size()]);
}

// Sends one set of values through the ray, segment, sweep and overlap calls. The results are not
// compared with anything; the calls only have to return, whatever the values are. The object may
// be null, in which case the body and collider queries are skipped.
void Query(Reader& in, PhysicsManager& manager, GameObject* some)
{
    const Vector3f origin = in.Vector();
    const Vector3f direction = in.Vector();
    const float distance = in.Float();
    // A mask of -1 has all bits set and so selects every layer; otherwise a number from -8 to 247
    // is used as the bit pattern.
    const int mask = in.Bit() ? -1 : in.Small();
    // The bindings hand the kit a unit direction; the service takes any.
    const float length = Magnitude(direction);
    // A direction that is zero, tiny or without a finite length is passed on undivided, since
    // dividing would only turn it into other non-finite values.
    const Ray ray(origin, std::isfinite(length) && length > 1e-20f ? direction / length : direction);
    RaycastHit hit;
    manager.RaycastTest(ray, distance, mask);
    manager.Raycast(ray, distance, hit, mask);
    manager.RaycastAll(ray, distance, mask);
    RaycastServiceHit serviceHit{};
    RaycastForService(ray, distance, mask, serviceHit);
    dynamic_array<SegmentRecord> segments(kMemTempAlloc);
    for (int i = 0, count = in.Byte() % 6; i < count; ++i)
        segments.push_back(SegmentRecord{i, in.Vector(), in.Vector()});
    // The call below receives only a pointer for its results, so the buffer is sized to one hit
    // per segment, 0 to 5 of them.
    std::vector<RaycastSegmentHit> hits(segments.size());
    RaycastSegmentsForService(segments, hits.data(), mask, in.Bit());
    // Sweeps and overlaps with raw radii and ends, as the bindings pass them.
    const Vector3f end = in.Vector();
    const float radius = in.Float();
    // When the bit is set both ends are the same point, so the capsule shrinks to a sphere.
    manager.CapsuleCast(origin, in.Bit() ? origin : end, radius, ray.direction, distance, hit, mask);
    manager.CapsuleCastAll(origin, end, radius, ray.direction, distance, mask);
    manager.OverlapSphere(end, radius, mask);
    manager.CheckSphere(origin, radius, mask);
    manager.CheckCapsule(origin, end, radius, mask);
    if (Rigidbody* body = some != nullptr ? some->QueryComponent<Rigidbody>() : nullptr)
    {
        body->SweepTest(ray.direction, distance, hit);
        body->SweepTestAll(ray.direction, distance);
    }
    // Asks for the base class, so a collider of whichever kind the object holds can answer.
    if (Collider* collider = some != nullptr ? some->QueryComponent<Collider>() : nullptr)
    {
        collider->Raycast(ray, distance, hit);
        Vector3f closest;
        float squared;
        collider->ClosestPointOnBounds(origin, closest, squared);
        collider->GetBounds();
    }
}

// Fields are filled one statement at a time, which fixes the order in which the input bytes are
// used.
SoftJointLimit SoftLimit(Reader& in)
{
    SoftJointLimit limit;
    limit.limit = in.Float();
    limit.bounciness = in.Float();
    limit.spring = in.Float();
    limit.damper = in.Float();
    return limit;
}

JointDrive Drive(Reader& in)
{
    JointDrive drive;
    drive.mode = in.Small();
    drive.positionSpring = in.Float();
    drive.positionDamper = in.Float();
    drive.maximumForce = in.Float();
    return drive;
}

/// A joint of some kind on a body, joined to another object's body or the world.
void AddJoint(Reader& in, GameObject& gameObject, World& world)
{
    // A joint is added only to an object that already has a body, so the operation does nothing on
    // a plain collider.
    if (gameObject.QueryComponentExact<Rigidbody>() == nullptr)
        return;
    Joint* joint = nullptr;
    switch (in.Byte() % 5)
    {
        case 0: joint = Add<HingeJoint>(gameObject); break;
        case 1: joint = Add<SpringJoint>(gameObject); break;
        case 2: joint = Add<FixedJoint>(gameObject); break;
        case 3: joint = Add<CharacterJoint>(gameObject); break;
        default: joint = Add<ConfigurableJoint>(gameObject); break;
    }
    if (joint == nullptr)
        return;
    // The list holds at least the object passed in, so the modulo is never by zero. The pick may
    // be that same object, which asks for a joint from a body to itself.
    GameObject* other = world.objects[in.Byte() % world.objects.size()];
    // The bit is read only when the other object has a body. Without a body or with a clear bit no
    // connected body is set.
    if (Rigidbody* body = other->QueryComponentExact<Rigidbody>(); body != nullptr && in.Bit())
        joint->SetConnectedBody(body);
    joint->SetAnchor(in.Vector());
}

/// One setting of a joint, with whatever values the input holds.
void TuneJoint(Reader& in, Joint& joint)
{
    switch (in.Byte() % 8)
    {
        case 0: joint.SetAxis(in.Vector()); break;
        case 1: joint.SetAnchor(in.Vector()); break;
        case 2: joint.SetConnectedAnchor(in.Vector()); break;
        case 3: joint.SetAutoConfigureConnectedAnchor(in.Bit()); break;
        case 4: joint.SetBreakForce(in.Float()); break;
        case 5: joint.SetBreakTorque(in.Float()); break;
        case 6: joint.SetEnableCollision(in.Bit()); break;
        default: break;
    }
    // After the one general setting above, the settings of the joint's own kind are all rewritten.
    // A FixedJoint matches none of these branches and gets only the general one.
    if (auto* hinge = dynamic_cast<HingeJoint*>(&joint))
    {
        // Values inside braces are evaluated left to right, so the bytes go to the fields in the
        // order written.
        JointMotor motor{in.Float(), in.Float(), in.Small()};
        hinge->SetMotor(motor);
        JointLimits limits{in.Float(), in.Float(), in.Float(), in.Float(), in.Float(), in.Float()};
        hinge->SetLimits(limits);
        JointSpring spring{in.Float(), in.Float(), in.Float()};
        hinge->SetSpring(spring);
        hinge->SetUseMotor(in.Bit());
        hinge->SetUseLimits(in.Bit());
        hinge->SetUseSpring(in.Bit());
    }
    else if (auto* spring = dynamic_cast<SpringJoint*>(&joint))
    {
        spring->SetSpring(in.Float());
        spring->SetDamper(in.Float());
        spring->SetMinDistance(in.Float());
        spring->SetMaxDistance(in.Float());
    }
    else if (auto* character = dynamic_cast<CharacterJoint*>(&joint))
    {
        character->SetSwingAxis(in.Vector());
        character->SetLowTwistLimit(SoftLimit(in));
        character->SetHighTwistLimit(SoftLimit(in));
        character->SetSwing1Limit(SoftLimit(in));
        character->SetSwing2Limit(SoftLimit(in));
        character->SetRotationDrive(Drive(in));
        character->SetTargetRotation(in.Rotation());
        character->SetTargetAngularVelocity(in.Vector());
        character->CheckConsistency();
    }
    else if (auto* configurable = dynamic_cast<ConfigurableJoint*>(&joint))
    {
        configurable->SetSecondaryAxis(in.Vector());
        configurable->SetXMotion(in.Small());
        configurable->SetAngularYMotion(in.Small());
        configurable->SetLinearLimit(SoftLimit(in));
        configurable->SetLowAngularXLimit(SoftLimit(in));
        configurable->SetAngularYLimit(SoftLimit(in));
        configurable->SetXDrive(Drive(in));
        configurable->SetSlerpDrive(Drive(in));
        configurable->SetRotationDriveMode(in.Small());
        configurable->SetProjectionMode(in.Small());
        configurable->SetProjectionDistance(in.Float());
        configurable->SetProjectionAngle(in.Float());
        configurable->SetTargetPosition(in.Vector());
        configurable->SetTargetRotation(in.Rotation());
        configurable->SetTargetVelocity(in.Vector());
        configurable->SetTargetAngularVelocity(in.Vector());
        // Two bits are involved: the first decides whether the setter is called at all, the second
        // is the value passed. Many inputs thus leave the flag as it was.
        if (in.Bit())
            configurable->SetSwapBodies(in.Bit());
        if (in.Bit())
            configurable->SetConfiguredInWorldSpace(in.Bit());
    }
}

WheelFrictionCurve Curve(Reader& in)
{
    WheelFrictionCurve curve;
    curve.extremumSlip = in.Float();
    curve.extremumValue = in.Float();
    curve.asymptoteSlip = in.Float();
    curve.asymptoteValue = in.Float();
    curve.stiffnessFactor = in.Float();
    return curve;
}

/// A wheel on the object (made when it has none) and every one of its settings from the input.
void TuneWheel(Reader& in, GameObject& gameObject)
{
    WheelCollider* wheel = gameObject.QueryComponentExact<WheelCollider>();
    if (wheel == nullptr)
        wheel = Add<WheelCollider>(gameObject);
    if (wheel == nullptr)
        return;
    wheel->SetCenter(in.Vector());
    wheel->SetRadius(in.Float());
    wheel->SetSuspensionDistance(in.Float());
    JointSpring spring{in.Float(), in.Float(), in.Float()};
    wheel->SetSuspensionSpring(spring);
    wheel->SetMass(in.Float());
    wheel->SetForwardFriction(Curve(in));
    wheel->SetSidewaysFriction(Curve(in));
    wheel->SetMotorTorque(in.Float());
    wheel->SetBrakeTorque(in.Float());
    wheel->SetSteerAngle(in.Float());
    WheelHit hit;
    // Read back straight after the changes, possibly before any step has run with this wheel.
    wheel->GetGroundHit(hit);
    wheel->GetRpm();
}

/// A character controller on the object (made when it has none), its settings and a move.
void MoveController(Reader& in, GameObject& gameObject)
{
    CharacterController* controller = gameObject.QueryComponentExact<CharacterController>();
    if (controller == nullptr)
        controller = Add<CharacterController>(gameObject);
    if (controller == nullptr)
        return;
    // One setting changes per call, so several calls are needed to combine an odd radius with an
    // odd height. The controller keeps its earlier values between calls.
    switch (in.Byte() % 4)
    {
        case 0: controller->SetRadius(in.Float()); break;
        case 1: controller->SetHeight(in.Float()); break;
        case 2: controller->SetSlopeLimit(in.Float()); break;
        default: controller->SetStepOffset(in.Float()); break;
    }
    if (in.Bit())
        controller->Move(in.Vector());
    else
        controller->SimpleMove(in.Vector());
}

// Runs 1 to 8 fixed steps: byte 0 gives 1 and byte 15 gives 8. Poses are checked after each step
// rather than once at the end, so the abort happens at the first step that leaves a bad value.
void Step(Reader& in, PhysicsManager& manager)
{
    const int steps = in.Byte() % 8 + 1;
    for (int i = 0; i < steps; ++i)
    {
        // Interpolated poses are reset before the fixed step, and Update follows it, so each round
        // goes through the same three calls in the same order.
        manager.ResetInterpolatedPoses();
        manager.FixedUpdate();
        manager.Update();
        if (!PhysicsPosesAreFinite())
            std::abort();
    }
}

void DestroyWithChildren(World& world, GameObject* some)
{
    // The object leaves the list first, so the loop below cannot match it and it is destroyed
    // once, after its children. The pointer must be in the list, as erase does not accept the end
    // iterator.
    world.objects.erase(std::find(world.objects.begin(), world.objects.end(), some));
    // Children go with their parent; they are destroyed first.
    for (int i = static_cast<int>(world.objects.size()) - 1; i >= 0; --i)
    {
        // Going from the back meets a later-made descendant before the parent it hangs from, and
        // erasing at i does not shift the entries still to be visited.
        if (world.objects[i]->GetTransformPtr()->IsChildOf(some->GetTransformPtr()))
        {
            DestroyLooseGameObject(*world.objects[i]);
            world.objects.erase(world.objects.begin() + i);
        }
    }
    DestroyLooseGameObject(*some);
}
} // namespace

// Gives true when there is no scene, as there is then nothing to check. It stops at the first bad
// actor.
bool PhysicsPosesAreFinite()
{
    NxScene* scene = GetPhysicsScene();
    if (scene == nullptr)
        return true;
    NxActor** actors = scene->getActors();
    for (NxU32 i = 0; i < scene->getNbActors(); ++i)
    {
        const NxActor& actor = *actors[i];
        const NxMat34 pose = actor.getGlobalPose();
        if (!pose.isFinite())
            return false;
        // Velocities are asked only of dynamic actors; for a static one the pose alone decides.
        if (actor.isDynamic() && (!actor.getLinearVelocity().isFinite() || !actor.getAngularVelocity().isFinite()))
            return false;
    }
    return true;
}

// Ends when the bytes run out or after 200 operations, whichever comes first, which bounds both
// the running time and the number of objects. Each round uses at least one byte.
void RunPhysicsFuzzInput(const std::uint8_t* data, std::size_t size)
{
    Reader in(data, size);
    World world;
    PhysicsManager& manager = *GetPhysicsManagerPtr();
    // Broken joints are destroyed at once.
    ComponentRemovingLoop loop;
    PlayerLoopInterface& previousLoop = GetPlayerLoop();
    // The loop is a local object, so the previous one has to be put back before returning, or the
    // global would point at a dead stack frame. It stays installed through the teardown.
    SetPlayerLoop(&loop);
    bool settingsChanged = false;
    for (int operations = 0; !in.Done() && operations < 200; ++operations)
    {
        const std::uint8_t op = in.Byte();
        // The byte that picks an object is read only when one exists. In a fresh world the bytes
        // 0, 5 therefore mean: create an object, on layer 5.
        GameObject* some = world.objects.empty() ? nullptr : world.objects[in.Byte() % world.objects.size()];
        // Creating, pushing and stepping each own two of the sixteen values, so they come up twice
        // as often as the rest. Byte 30 gives 14, which falls to the default and steps.
        switch (op % 16)
        {
            case 0:
            case 1:
            {
                GameObject* gameObject = CreateGameObjectWithTransform("fuzz");
                gameObject->SetLayer(in.Byte() % 32);
                Transform& transform = *gameObject->GetTransformPtr();
                // Only an object already in the list can become the parent, which keeps parents
                // ahead of children there.
                if (some != nullptr && in.Bit())
                    transform.SetParent(some->GetTransformPtr());
                transform.SetPosition(in.Vector());
                transform.SetRotation(in.Rotation());
                transform.SetLocalScale(in.Vector());
                // The body is made before the collider, so the first collider is added to an
                // object that already has its body.
                if (in.Bit())
                    MakeBody(in, *gameObject);
                AddCollider(in, *gameObject, world);
                world.objects.push_back(gameObject);
                break;
            }
            case 2:
                if (some != nullptr)
                    AddCollider(in, *some, world);
                break;
            case 3:
                if (some != nullptr)
                {
                    Transform& transform = *some->GetTransformPtr();
                    transform.SetPosition(in.Vector());
                    transform.SetRotation(in.Rotation());
                    transform.SetLocalScale(in.Vector());
                }
                break;
            case 4:
            case 5:
                if (Rigidbody* body = some != nullptr ? some->QueryComponentExact<Rigidbody>() : nullptr)
                    PushBody(in, *body);
                break;
            case 6:
                ChangeSettings(in, manager, world);
                settingsChanged = true;
                break;
            case 7:
                Query(in, manager, some);
                break;
            case 8:
                if (some != nullptr)
                    some->SetActive(in.Bit());
                break;
            case 9:
                if (some != nullptr)
                    DestroyWithChildren(world, some);
                break;
            case 10:
                if (some != nullptr)
                    AddJoint(in, *some, world);
                break;
            case 11:
                // Finds a joint of whichever kind through the base class; TuneJoint then works out
                // the actual kind.
                if (Joint* joint = some != nullptr ? some->QueryComponent<Joint>() : nullptr)
                    TuneJoint(in, *joint);
                break;
            case 12:
                if (some != nullptr)
                    TuneWheel(in, *some);
                break;
            case 13:
                if (some != nullptr)
                    MoveController(in, *some);
                break;
            default:
                Step(in, manager);
                break;
        }
    }
    // Newest first, so children go before their parents. Materials and meshes follow later because
    // the colliders destroyed here may still refer to them.
    for (auto it = world.objects.rbegin(); it != world.objects.rend(); ++it)
        DestroyLooseGameObject(**it);
    // The manager may hold a material from this input as its default, so the reference is cleared
    // before the materials are freed.
    manager.SetDefaultMaterial(PPtr<PhysicMaterial>());
    for (PhysicMaterial* material : world.materials)
        DestroyObjectAndFree(material);
    for (Mesh* mesh : world.meshes)
        DestroyObjectAndFree(mesh);
    // Only the settings operation moves the manager off its defaults; putting
    // every layer pair back into the scene after each input was a twentieth
    // of the fuzzer's time.
    if (settingsChanged)
    {
        // Reset restores the values and AwakeAfterLoad then applies them, so the next input starts
        // from the same settings.
        manager.Reset();
        manager.AwakeAfterLoad(kDefaultAwakeFromLoad);
    }
    SetPlayerLoop(&previousLoop);
}
