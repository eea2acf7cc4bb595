// The reference world: the 3D physics test scene (its plain JSON form) built
// over Bullet alone by the physics kit's mapping, then stepped with the same
// scripted pushes, printing every body's pose at the scene's printed steps:
// "pose <step> <name> <x> <y> <z> <qx> <qy> <qz> <qw>".
//
// It includes only Bullet and nlohmann-json. What the engine and the kit
// compute before Bullet sees a value (a Transform's world pose, a shape's
// pose in its body's frame, mass from shapes, damping per step, force modes)
// is written out here again, with the same float operations in the same
// order, so that both worlds start from the same bits:
// - bodies are made first, in the scene's order, each at its Transform's
//   pose with unit inertia; then every collider in the scene's order: on its
//   body (followed by the body's mass from its shapes) or, without one, as a
//   static body of its own;
// - a body is a btRigidBody over a btCompoundShape laid out around its centre
//   of mass: body transform = pose x mass-local pose, child = inverse of the
//   mass-local pose x the shape's pose in the body (exactly the identity when
//   the two poses are equal); a lone child at the identity is the body's
//   shape itself; a static body's mass-local pose is its lone shape's pose,
//   and its pose reads back as last given;
// - boxes have margin 0, meshes the skin width, the contact materials come
//   from the two shapes, the higher combine mode winning;
// - damping is v / (1 + dt d) per step; the solver's iterations are the
//   largest any awake body asks for;
// - a trigger is a collision object of its own over its shape, without
//   contact response, added after its actor's body (on a body: as its
//   collider comes), whose pairs make no manifolds (so the broadphase's ids,
//   and with them the manifolds' order, are the kit's), moved with its actor
//   at every teleport and after every step the actor is awake; its messages
//   come from the pairs before each solver.

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
using json = nlohmann::json;

// The engine's math: vectors, quaternions and 4x4 matrices (column-major,
// Get(row, column)) as its Transform and colliders compute them.

struct Vec3
{
    float x = 0, y = 0, z = 0;
};
Vec3 operator+(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator*(float s, const Vec3& a) { return {a.x * s, a.y * s, a.z * s}; }
Vec3 Cross(const Vec3& a, const Vec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vec3 Scale(const Vec3& a, const Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

struct Quat
{
    float x = 0, y = 0, z = 0, w = 1;
};
Quat operator*(const Quat& q, const Quat& r)
{
    return {q.w * r.x + r.w * q.x + (q.y * r.z - q.z * r.y), q.w * r.y + r.w * q.y + (q.z * r.x - q.x * r.z),
            q.w * r.z + r.w * q.z + (q.x * r.y - q.y * r.x), q.w * r.w - (q.x * r.x + q.y * r.y + q.z * r.z)};
}
Quat NormalizeRotationSafe(const Quat& q)
{
    const float length = std::sqrt(((q.x * q.x + q.y * q.y) + q.z * q.z) + q.w * q.w);
    if (length < 1e-5f)
        return Quat{};
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}
Vec3 Rotate(const Quat& q, const Vec3& v)
{
    const Vec3 u{q.x, q.y, q.z};
    const Vec3 t = 2.0f * Cross(u, v);
    return v + q.w * t + Cross(u, t);
}

struct Mat4
{
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float& Get(int row, int column) { return m[column * 4 + row]; }
    float Get(int row, int column) const { return m[column * 4 + row]; }
};
void WriteRotation(const Quat& q, Mat4& m)
{
    float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    m.Get(0, 0) = 1.0f - (yy + zz);
    m.Get(1, 0) = xy + wz;
    m.Get(2, 0) = xz - wy;
    m.Get(0, 1) = xy - wz;
    m.Get(1, 1) = 1.0f - (xx + zz);
    m.Get(2, 1) = yz + wx;
    m.Get(0, 2) = xz + wy;
    m.Get(1, 2) = yz - wx;
    m.Get(2, 2) = 1.0f - (xx + yy);
    m.Get(3, 0) = m.Get(3, 1) = m.Get(3, 2) = 0.0f;
    m.Get(0, 3) = m.Get(1, 3) = m.Get(2, 3) = 0.0f;
    m.Get(3, 3) = 1.0f;
}
Mat4 SetTR(const Vec3& p, const Quat& q)
{
    Mat4 m;
    WriteRotation(q, m);
    m.m[12] = p.x;
    m.m[13] = p.y;
    m.m[14] = p.z;
    return m;
}
Mat4 SetTRInverse(const Vec3& p, const Quat& q)
{
    Mat4 m;
    WriteRotation(Quat{-q.x, -q.y, -q.z, q.w}, m);
    const Vec3 t{-p.x, -p.y, -p.z};
    for (int row = 0; row < 4; ++row)
        m.Get(row, 3) += m.Get(row, 0) * t.x + m.Get(row, 1) * t.y + m.Get(row, 2) * t.z;
    return m;
}
Mat4 MultiplyAffine(const Mat4& a, const Mat4& b)
{
    Mat4 r;
    for (int column = 0; column < 4; ++column)
    {
        for (int row = 0; row < 3; ++row)
            r.Get(row, column) =
                a.Get(row, 0) * b.Get(0, column) + a.Get(row, 1) * b.Get(1, column) + a.Get(row, 2) * b.Get(2, column);
        r.Get(3, column) = 0.0f;
    }
    for (int row = 0; row < 3; ++row)
        r.Get(row, 3) += a.Get(row, 3);
    r.Get(3, 3) = 1.0f;
    return r;
}

// The kit's math: row-major 3x3 matrices and rigid poses.

struct Mat33
{
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Mat33 operator*(const Mat33& b) const
    {
        Mat33 r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                r.m[i][j] = m[i][0] * b.m[0][j] + m[i][1] * b.m[1][j] + m[i][2] * b.m[2][j];
        return r;
    }
    btVector3 operator*(const btVector3& v) const
    {
        return btVector3(m[0][0] * v.x() + m[0][1] * v.y() + m[0][2] * v.z(),
                         m[1][0] * v.x() + m[1][1] * v.y() + m[1][2] * v.z(),
                         m[2][0] * v.x() + m[2][1] * v.y() + m[2][2] * v.z());
    }
    Mat33 Transpose() const
    {
        Mat33 r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                r.m[i][j] = m[j][i];
        return r;
    }
};
Mat33 FromQuat(float x, float y, float z, float w)
{
    Mat33 r;
    r.m[0][0] = 1.0f - 2.0f * (y * y + z * z);
    r.m[0][1] = 2.0f * (x * y - w * z);
    r.m[0][2] = 2.0f * (x * z + w * y);
    r.m[1][0] = 2.0f * (x * y + w * z);
    r.m[1][1] = 1.0f - 2.0f * (x * x + z * z);
    r.m[1][2] = 2.0f * (y * z - w * x);
    r.m[2][0] = 2.0f * (x * z - w * y);
    r.m[2][1] = 2.0f * (y * z + w * x);
    r.m[2][2] = 1.0f - 2.0f * (x * x + y * y);
    return r;
}
Quat ToQuat(const Mat33& a)
{
    const auto& m = a.m;
    Quat q;
    const float trace = m[0][0] + m[1][1] + m[2][2];
    if (trace > 0.0f)
    {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q.w = 0.25f * s;
        q.x = (m[2][1] - m[1][2]) / s;
        q.y = (m[0][2] - m[2][0]) / s;
        q.z = (m[1][0] - m[0][1]) / s;
    }
    else if (m[0][0] > m[1][1] && m[0][0] > m[2][2])
    {
        const float s = std::sqrt(1.0f + m[0][0] - m[1][1] - m[2][2]) * 2.0f;
        q.w = (m[2][1] - m[1][2]) / s;
        q.x = 0.25f * s;
        q.y = (m[0][1] + m[1][0]) / s;
        q.z = (m[0][2] + m[2][0]) / s;
    }
    else if (m[1][1] > m[2][2])
    {
        const float s = std::sqrt(1.0f + m[1][1] - m[0][0] - m[2][2]) * 2.0f;
        q.w = (m[0][2] - m[2][0]) / s;
        q.x = (m[0][1] + m[1][0]) / s;
        q.y = 0.25f * s;
        q.z = (m[1][2] + m[2][1]) / s;
    }
    else
    {
        const float s = std::sqrt(1.0f + m[2][2] - m[0][0] - m[1][1]) * 2.0f;
        q.w = (m[1][0] - m[0][1]) / s;
        q.x = (m[0][2] + m[2][0]) / s;
        q.y = (m[1][2] + m[2][1]) / s;
        q.z = 0.25f * s;
    }
    return q;
}

struct Pose
{
    Mat33 M;
    btVector3 t{0, 0, 0};
    Pose operator*(const Pose& b) const { return Pose{M * b.M, M * b.t + t}; }
    Pose InverseRT() const
    {
        const Mat33 r = M.Transpose();
        return Pose{r, -(r * t)};
    }
};
btMatrix3x3 ToBt(const Mat33& m)
{
    return btMatrix3x3(m.m[0][0], m.m[0][1], m.m[0][2], m.m[1][0], m.m[1][1], m.m[1][2], m.m[2][0], m.m[2][1],
                       m.m[2][2]);
}
Mat33 ToKit(const btMatrix3x3& b)
{
    Mat33 m;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m.m[r][c] = b[r][c];
    return m;
}
btTransform ToBt(const Pose& p) { return btTransform(ToBt(p.M), p.t); }
Pose ToKit(const btTransform& t) { return Pose{ToKit(t.getBasis()), t.getOrigin()}; }
Pose PoseOf(const Vec3& position, const Quat& rotation)
{
    return Pose{FromQuat(rotation.x, rotation.y, rotation.z, rotation.w), btVector3(position.x, position.y, position.z)};
}
Pose KitPoseOf(const Mat4& matrix)
{
    Pose pose;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            pose.M.m[row][column] = matrix.Get(row, column);
    pose.t = btVector3(matrix.Get(0, 3), matrix.Get(1, 3), matrix.Get(2, 3));
    return pose;
}

constexpr float kPi = 3.14159265358979f;
constexpr float kSkinWidth = 0.01f;
constexpr float kDefaultFriction = 0.6f;

// Materials: index 0 is the built-in default.
struct Material
{
    float dynamicFriction = kDefaultFriction;
    float restitution = 0.0f;
    int frictionCombine = 0;
    int bounceCombine = 0;
};
std::vector<Material> g_Materials(1);

float Combine(int mode, float a, float b)
{
    switch (mode)
    {
        case 1: return std::min(a, b);
        case 2: return a * b;
        case 3: return std::max(a, b);
        default: return (a + b) * 0.5f;
    }
}

struct Shape
{
    std::string kind;
    btVector3 dimensions{0, 0, 0};
    float radius = 0, height = 0;
    Pose localPose;
    int material = 0;
    btCollisionShape* bullet = nullptr;
    int childIndex = -1;
    /// A trigger's own collision object, as the kit keeps it: no contact
    /// response, in the broadphase for the reports' candidates only.
    btCollisionObject* triggerObject = nullptr;

    Shape() = default;
    Shape(const Shape&) = delete;
    Shape& operator=(const Shape&) = delete;
    /// Its Bullet shape and trigger object are its own (the world is gone by then).
    ~Shape()
    {
        delete triggerObject;
        delete bullet;
    }
};

/// The user index that marks a trigger's collision object.
constexpr int kTriggerObject = 2;

/// The kit's dispatcher: trigger objects make no manifolds (their pairs are
/// the reports', tested there).
class Dispatcher : public btCollisionDispatcher
{
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) override
    {
        if (body0->getUserIndex() == kTriggerObject || body1->getUserIndex() == kTriggerObject)
            return false;
        return btCollisionDispatcher::needsCollision(body0, body1);
    }
};

const Shape* ShapeOfWrapper(const btCollisionObjectWrapper* wrapper)
{
    for (; wrapper != nullptr; wrapper = wrapper->m_parent)
        if (void* shape = wrapper->getCollisionShape()->getUserPointer())
            return static_cast<const Shape*>(shape);
    return nullptr;
}

bool ContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int,
                  const btCollisionObjectWrapper* wrapper1, int, int)
{
    const Shape* a = ShapeOfWrapper(wrapper0);
    const Shape* b = ShapeOfWrapper(wrapper1);
    if (a == nullptr || b == nullptr)
        return true;
    const Material& ma = g_Materials[static_cast<size_t>(a->material)];
    const Material& mb = g_Materials[static_cast<size_t>(b->material)];
    point.m_combinedFriction =
        Combine(std::max(ma.frictionCombine, mb.frictionCombine), ma.dynamicFriction, mb.dynamicFriction);
    point.m_combinedRestitution = Combine(std::max(ma.bounceCombine, mb.bounceCombine), ma.restitution, mb.restitution);
    return true;
}

class Motion : public btMotionState
{
public:
    void getWorldTransform(btTransform& transform) const override { transform = target; }
    void setWorldTransform(const btTransform& transform) override { target = transform; }
    btTransform target = btTransform::getIdentity();
};

/// The kit's world: the trigger reports are collected after the collision
/// detection of a step, before its solver.
class ReferenceWorld : public btSoftRigidDynamicsWorld
{
public:
    using btSoftRigidDynamicsWorld::btSoftRigidDynamicsWorld;
    void solveConstraints(btContactSolverInfo& info) override
    {
        if (beforeSolver)
            beforeSolver();
        btSoftRigidDynamicsWorld::solveConstraints(info);
    }
    std::function<void()> beforeSolver;
};

// One body of the world, as the kit's actor keeps it.
struct Actor
{
    std::string name;
    bool dynamic = false;
    bool kinematic = false;
    Motion motion;
    btCompoundShape* compound = nullptr;
    btRigidBody* body = nullptr;
    std::vector<std::unique_ptr<Shape>> shapes;
    std::vector<std::unique_ptr<Shape>> triggers;
    float mass = 1.0f;
    btVector3 inertia{1, 1, 1};
    Pose massLocalPose;
    /// A static body's pose as last given.
    Pose staticPose;
    float linearDamping = 0, angularDamping = 0.05f;
    int iterations = 6;
    btVector3 smoothForce{0, 0, 0}, smoothTorque{0, 0, 0};

    Actor() = default;
    Actor(const Actor&) = delete;
    Actor& operator=(const Actor&) = delete;
    /// The body and its compound are its own; the shapes go after them.
    ~Actor()
    {
        delete body;
        delete compound;
    }

    Pose GlobalPose() const
    {
        return dynamic ? ToKit(body->getWorldTransform()) * massLocalPose.InverseRT() : staticPose;
    }
    btVector3 WorldInertiaTimes(const btVector3& value) const
    {
        const btMatrix3x3& basis = body->getWorldTransform().getBasis();
        const btVector3 local = basis.transpose() * value;
        return basis * btVector3(local.x() * inertia.x(), local.y() * inertia.y(), local.z() * inertia.z());
    }
};

struct World
{
    std::unique_ptr<btSoftBodyRigidBodyCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    // Before the world, so the world is destroyed first, while its objects still live.
    std::vector<std::unique_ptr<Actor>> actors;
    std::unique_ptr<ReferenceWorld> world;
    std::vector<std::unique_ptr<btTriangleIndexVertexArray>> meshInterfaces;
    std::vector<std::unique_ptr<btBvhTriangleMeshShape>> meshTrees;
    std::vector<std::vector<btVector3>> meshVertices;
    std::vector<std::vector<unsigned short>> meshIndices;
    std::vector<std::vector<float>> meshFloats;
};

// The engine's scene: objects with their Transforms and components.
struct SceneObject
{
    json source;
    int parent = -1;
    Vec3 position, scale{1, 1, 1};
    Quat rotation;
    Actor* body = nullptr;
};
std::vector<SceneObject> g_Objects;
std::map<std::string, int> g_ObjectIndex;

Vec3 ToVec3(const json& v)
{
    return {static_cast<float>(v[0].get<double>()), static_cast<float>(v[1].get<double>()),
            static_cast<float>(v[2].get<double>())};
}

void WorldPose(int index, Vec3& position, Quat& rotation)
{
    Vec3 p = g_Objects[static_cast<size_t>(index)].position;
    Quat r = g_Objects[static_cast<size_t>(index)].rotation;
    for (int a = g_Objects[static_cast<size_t>(index)].parent; a >= 0; a = g_Objects[static_cast<size_t>(a)].parent)
    {
        const SceneObject& up = g_Objects[static_cast<size_t>(a)];
        p = up.position + Rotate(up.rotation, Scale(up.scale, p));
        r = up.rotation * r;
    }
    position = p;
    rotation = r;
}

Vec3 TransformPoint(int index, const Vec3& point)
{
    Vec3 p = point;
    for (int t = index; t >= 0; t = g_Objects[static_cast<size_t>(t)].parent)
    {
        const SceneObject& o = g_Objects[static_cast<size_t>(t)];
        p = o.position + Rotate(o.rotation, Scale(o.scale, p));
    }
    return p;
}

struct Mat3
{
    float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    float& Get(int row, int column) { return m[column * 3 + row]; }
    float Get(int row, int column) const { return m[column * 3 + row]; }
};
Mat3 Rotation3(const Quat& q)
{
    Mat4 full;
    WriteRotation(q, full);
    Mat3 r;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            r.Get(row, column) = full.Get(row, column);
    return r;
}
Mat3 operator*(const Mat3& a, const Mat3& b)
{
    Mat3 out;
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            out.Get(row, column) =
                a.Get(row, 0) * b.Get(0, column) + a.Get(row, 1) * b.Get(1, column) + a.Get(row, 2) * b.Get(2, column);
    return out;
}
Mat3 LocalRotationAndScale(const SceneObject& o)
{
    Mat3 m = Rotation3(o.rotation);
    const float scale[3] = {o.scale.x, o.scale.y, o.scale.z};
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            m.Get(row, column) *= scale[column];
    return m;
}

/// The lossy scale: the diagonal of inverse(world rotation) x world rotation-and-scale.
Vec3 WorldScale(int index)
{
    Mat3 m = LocalRotationAndScale(g_Objects[static_cast<size_t>(index)]);
    for (int a = g_Objects[static_cast<size_t>(index)].parent; a >= 0; a = g_Objects[static_cast<size_t>(a)].parent)
        m = LocalRotationAndScale(g_Objects[static_cast<size_t>(a)]) * m;
    Vec3 position;
    Quat rotation;
    WorldPose(index, position, rotation);
    const Mat3 s = Rotation3(Quat{-rotation.x, -rotation.y, -rotation.z, rotation.w}) * m;
    return Vec3{s.Get(0, 0), s.Get(1, 1), s.Get(2, 2)};
}

// The kit's actor operations.

void ApplyMassProperties(Actor& actor)
{
    btRigidBody& body = *actor.body;
    if (actor.kinematic)
    {
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setActivationState(DISABLE_DEACTIVATION);
    }
    else
    {
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(actor.mass, actor.inertia);
        if (body.getActivationState() == DISABLE_DEACTIVATION)
            body.forceActivationState(ACTIVE_TAG);
    }
    body.updateInertiaTensor();
}

/// The kit moves its actor's trigger objects with the actor.
void SyncTriggers(Actor& actor, World& world)
{
    for (auto& trigger : actor.triggers)
    {
        trigger->triggerObject->setWorldTransform(ToBt(actor.GlobalPose() * trigger->localPose));
        world.world->updateSingleAabb(trigger->triggerObject);
    }
}

void SetBodyTransform(Actor& actor, const btTransform& transform, World& world)
{
    actor.body->setWorldTransform(transform);
    actor.body->setInterpolationWorldTransform(transform);
    actor.motion.target = transform;
    world.world->updateSingleAabb(actor.body);
    SyncTriggers(actor, world);
    if (actor.dynamic && !actor.kinematic)
        actor.body->activate(true);
}

void SetGlobalPose(Actor& actor, const Pose& pose, World& world)
{
    actor.staticPose = pose;
    SetBodyTransform(actor, ToBt(pose * actor.massLocalPose), world);
}

void MoveGlobalPose(Actor& actor, const Pose& pose, World& world)
{
    if (!actor.kinematic)
    {
        SetGlobalPose(actor, pose, world);
        return;
    }
    actor.motion.target = ToBt(pose * actor.massLocalPose);
}

btRigidBody* MakeBody(Actor& actor)
{
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, &actor.motion, actor.compound);
    auto* body = new btRigidBody(info);
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    body->setFriction(0.0f);
    body->setRestitution(0.0f);
    return body;
}

Actor& CreateDynamic(World& world, const std::string& name, const json& b)
{
    auto owned = std::make_unique<Actor>();
    Actor& actor = *owned;
    actor.name = name;
    actor.dynamic = true;
    actor.kinematic = b["isKinematic"].get<bool>();
    actor.compound = new btCompoundShape(true);
    actor.motion.target = btTransform::getIdentity();
    actor.body = MakeBody(actor);
    actor.mass = std::max(static_cast<float>(b["mass"].get<double>()), 1e-7f);
    actor.inertia = btVector3(1, 1, 1);
    actor.linearDamping = static_cast<float>(b["drag"].get<double>());
    actor.angularDamping = static_cast<float>(b["angularDrag"].get<double>());
    ApplyMassProperties(actor);
    const int constraints = b["constraints"].get<int>();
    auto free = [constraints](int flag) { return (constraints & flag) ? 0.0f : 1.0f; };
    actor.body->setLinearFactor(btVector3(free(2), free(4), free(8)));
    actor.body->setAngularFactor(btVector3(free(16), free(32), free(64)));
    const float linear = std::sqrt(std::max(0.0f, 0.15f * 0.15f));
    const float angular = std::sqrt(std::max(0.0f, 0.14f * 0.14f));
    actor.body->setSleepingThresholds(linear, angular);
    actor.body->setLinearVelocity(btVector3(0, 0, 0));
    actor.body->setAngularVelocity(btVector3(0, 0, 0));
    if (!b["useGravity"].get<bool>())
        actor.body->setFlags(actor.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    const btTransform transform = btTransform::getIdentity();
    actor.motion.target = transform;
    actor.body->setWorldTransform(transform);
    actor.body->setInterpolationWorldTransform(transform);
    world.world->addRigidBody(actor.body);
    actor.body->setCcdSweptSphereRadius(0.0f);
    actor.body->setCcdMotionThreshold(0.0f);
    world.actors.push_back(std::move(owned));
    return actor;
}

btCollisionShape* MakeBulletShape(Shape& shape, World& world, int mesh)
{
    btCollisionShape* bullet = nullptr;
    if (shape.kind == "box")
    {
        auto* box = new btBoxShape(shape.dimensions);
        box->setMargin(0.0f);
        bullet = box;
    }
    else if (shape.kind == "sphere")
        bullet = new btSphereShape(shape.radius);
    else if (shape.kind == "capsule")
        bullet = new btCapsuleShape(shape.radius, shape.height);
    else
    {
        auto* triangles =
            new btBvhTriangleMeshShape(world.meshInterfaces[static_cast<size_t>(mesh)].get(), true, false);
        triangles->setOptimizedBvh(world.meshTrees[static_cast<size_t>(mesh)]->getOptimizedBvh());
        triangles->setMargin(kSkinWidth);
        bullet = triangles;
    }
    bullet->setUserPointer(&shape);
    return bullet;
}

btTransform ChildPose(const Actor& actor, const Shape& shape)
{
    if (ToBt(shape.localPose) == ToBt(actor.massLocalPose))
        return btTransform::getIdentity();
    return ToBt(actor.massLocalPose.InverseRT() * shape.localPose);
}

void AddChild(Actor& actor, Shape& shape)
{
    shape.childIndex = actor.compound->getNumChildShapes();
    actor.compound->addChildShape(ChildPose(actor, shape), shape.bullet);
}

void UpdateChildren(Actor& actor)
{
    for (auto& shape : actor.shapes)
        actor.compound->updateChildTransform(shape->childIndex, ChildPose(actor, *shape), true);
}

/// The body over its lone shape or over the compound; true when that changed.
bool SelectBodyShape(Actor& actor)
{
    if (!actor.dynamic && actor.compound->getNumChildShapes() == 1)
        for (auto& shape : actor.shapes)
            if (shape->childIndex == 0 && !(ToBt(shape->localPose) == ToBt(actor.massLocalPose)))
            {
                actor.massLocalPose = shape->localPose;
                UpdateChildren(actor);
                const btTransform transform = ToBt(actor.staticPose * actor.massLocalPose);
                actor.body->setWorldTransform(transform);
                actor.body->setInterpolationWorldTransform(transform);
                actor.motion.target = transform;
            }
    btCollisionShape* shape = actor.compound;
    if (actor.compound->getNumChildShapes() == 1)
    {
        btCollisionShape* child = actor.compound->getChildShape(0);
        const btTransform& placed = actor.compound->getChildTransform(0);
        if (!child->isCompound() && placed.getOrigin() == btVector3(0, 0, 0) &&
            placed.getBasis() == btMatrix3x3::getIdentity())
            shape = child;
    }
    if (actor.body->getCollisionShape() == shape)
        return false;
    actor.body->setCollisionShape(shape);
    return true;
}

void DropBodyPairs(Actor& actor, World& world)
{
    world.world->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(actor.body->getBroadphaseHandle(),
                                                                                 world.world->getDispatcher());
}

void MassProperties(const Shape& shape, float& volume, btMatrix3x3& unit)
{
    unit = btMatrix3x3::getIdentity();
    if (shape.kind == "box")
    {
        const btVector3& half = shape.dimensions;
        volume = 8.0f * half.x() * half.y() * half.z();
        const float x2 = half.x() * half.x(), y2 = half.y() * half.y(), z2 = half.z() * half.z();
        unit.setValue((y2 + z2) / 3.0f, 0, 0, 0, (x2 + z2) / 3.0f, 0, 0, 0, (x2 + y2) / 3.0f);
    }
    else if (shape.kind == "sphere")
    {
        const float r = shape.radius;
        volume = 4.0f / 3.0f * kPi * r * r * r;
        const float i = 0.4f * r * r;
        unit.setValue(i, 0, 0, 0, i, 0, 0, 0, i);
    }
    else
    {
        const float r = shape.radius, h = shape.height;
        const float cylinder = kPi * r * r * h;
        const float spheres = 4.0f / 3.0f * kPi * r * r * r;
        volume = cylinder + spheres;
        const float axial = cylinder * r * r * 0.5f + spheres * 0.4f * r * r;
        const float across =
            cylinder * (h * h / 12.0f + r * r * 0.25f) + spheres * (0.4f * r * r + h * h * 0.25f + 0.375f * h * r);
        unit.setValue(across / volume, 0, 0, 0, axial / volume, 0, 0, 0, across / volume);
    }
}

void ComputeMassFromShapes(Actor& actor, float totalMass)
{
    struct Part
    {
        float volume;
        btVector3 centre;
        btMatrix3x3 inertia;
    };
    std::vector<Part> parts;
    float totalVolume = 0.0f;
    for (const auto& shape : actor.shapes)
    {
        float volume;
        btMatrix3x3 unit;
        MassProperties(*shape, volume, unit);
        const btMatrix3x3 rotation = ToBt(shape->localPose.M);
        // The shapes' centres are their origins here: no hulls, and meshes only on static bodies.
        parts.push_back({volume, shape->localPose.M * btVector3(0, 0, 0) + shape->localPose.t,
                         rotation * unit * rotation.transpose()});
        totalVolume += volume;
    }
    const float mass = totalMass;
    btVector3 centre(0, 0, 0);
    for (const Part& part : parts)
        centre += part.centre * (mass * part.volume / totalVolume);
    centre /= mass;
    btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (const Part& part : parts)
    {
        const float m = mass * part.volume / totalVolume;
        const btVector3 r = part.centre - centre;
        const btMatrix3x3 shift(r.dot(r) - r.x() * r.x(), -r.x() * r.y(), -r.x() * r.z(), -r.y() * r.x(),
                                r.dot(r) - r.y() * r.y(), -r.y() * r.z(), -r.z() * r.x(), -r.z() * r.y(),
                                r.dot(r) - r.z() * r.z());
        tensor = tensor + part.inertia.scaled(btVector3(m, m, m)) + shift.scaled(btVector3(m, m, m));
    }
    btMatrix3x3 diagonal = tensor;
    btMatrix3x3 axes;
    axes.setIdentity();
    diagonal.diagonalize(axes, 0.00001f, 20);
    actor.mass = mass;
    actor.inertia = btVector3(diagonal[0][0], diagonal[1][1], diagonal[2][2]);
    actor.massLocalPose = Pose{ToKit(axes), centre};
}

void UpdateMassFromShapes(Actor& actor, World& world)
{
    const Pose pose = actor.GlobalPose();
    ComputeMassFromShapes(actor, actor.mass);
    ApplyMassProperties(actor);
    UpdateChildren(actor);
    const bool switched = SelectBodyShape(actor);
    const btTransform transform = ToBt(pose * actor.massLocalPose);
    actor.body->setWorldTransform(transform);
    actor.body->setInterpolationWorldTransform(transform);
    actor.motion.target = transform;
    actor.body->updateInertiaTensor();
    world.world->updateSingleAabb(actor.body);
    if (switched)
        DropBodyPairs(actor, world);
}

void RefreshBody(Actor& actor, World& world)
{
    SelectBodyShape(actor);
    actor.compound->recalculateLocalAabb();
    world.world->updateSingleAabb(actor.body);
    DropBodyPairs(actor, world);
    if (actor.dynamic && !actor.kinematic)
        actor.body->activate(true);
}

int MaterialIndex(const json& collider, const json& scene)
{
    if (collider["material"].is_null())
        return 0;
    const auto& materials = scene["materials"];
    for (size_t i = 0; i < materials.size(); ++i)
        if (materials[i]["name"] == collider["material"])
            return static_cast<int>(i) + 1;
    return 0;
}

int MeshIndex(const json& collider, const json& scene)
{
    const auto& meshes = scene["meshes"];
    for (size_t i = 0; i < meshes.size(); ++i)
        if (meshes[i]["name"] == collider["mesh"])
            return static_cast<int>(i);
    return -1;
}

/// A cooked mesh under the collider's scale: the positions times the scale,
/// the triangles as they are (the scene's meshes have no equal positions).
int CookMesh(World& world, const json& mesh, const Vec3& scale)
{
    std::vector<btVector3> vertices;
    for (const auto& v : mesh["vertices"])
    {
        const Vec3 p = ToVec3(v);
        vertices.emplace_back(p.x * scale.x + p.y * 0.0f + p.z * 0.0f, p.x * 0.0f + p.y * scale.y + p.z * 0.0f,
                              p.x * 0.0f + p.y * 0.0f + p.z * scale.z);
    }
    std::vector<unsigned short> indices;
    for (const auto& i : mesh["triangles"])
        indices.push_back(static_cast<unsigned short>(i.get<int>()));
    world.meshVertices.push_back(std::move(vertices));
    world.meshIndices.push_back(std::move(indices));
    const auto& stored = world.meshVertices.back();
    const auto& storedIndices = world.meshIndices.back();
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(storedIndices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(storedIndices.data());
    part.m_triangleIndexStride = 3 * sizeof(unsigned short);
    part.m_numVertices = static_cast<int>(stored.size());
    // The kit keeps its vertices as three floats each.
    std::vector<float> packed;
    for (const btVector3& v : stored)
    {
        packed.push_back(v.x());
        packed.push_back(v.y());
        packed.push_back(v.z());
    }
    world.meshFloats.push_back(std::move(packed));
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(world.meshFloats.back().data());
    part.m_vertexStride = 3 * sizeof(float);
    part.m_indexType = PHY_SHORT;
    part.m_vertexType = PHY_FLOAT;
    auto meshInterface = std::make_unique<btTriangleIndexVertexArray>();
    meshInterface->addIndexedMesh(part, PHY_SHORT);
    world.meshTrees.push_back(std::make_unique<btBvhTriangleMeshShape>(meshInterface.get(), true, true));
    world.meshInterfaces.push_back(std::move(meshInterface));
    return static_cast<int>(world.meshInterfaces.size()) - 1;
}

std::unique_ptr<Shape> MakeShape(const json& collider, int objectIndex, const json& scene)
{
    auto shape = std::make_unique<Shape>();
    shape->kind = collider["type"].get<std::string>();
    shape->material = MaterialIndex(collider, scene);
    if (shape->kind == "box")
    {
        const Vec3 size = ToVec3(collider["size"]);
        const Vec3 s = WorldScale(objectIndex);
        shape->dimensions = btVector3(std::fabs(s.x * size.x * 0.5f), std::fabs(s.y * size.y * 0.5f),
                                      std::fabs(s.z * size.z * 0.5f));
    }
    else if (shape->kind == "sphere")
    {
        const Vec3 s = WorldScale(objectIndex);
        const float largest = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        shape->radius = std::max(1e-5f, std::fabs(static_cast<float>(collider["radius"].get<double>()) * largest));
    }
    else if (shape->kind == "capsule")
    {
        const Vec3 s = WorldScale(objectIndex);
        const float across = std::max(std::fabs(s.x), std::fabs(s.z));
        const float r = static_cast<float>(collider["radius"].get<double>()) * across;
        shape->radius = std::max(1e-5f, r);
        shape->height = std::max(
            1e-5f, std::max(1e-5f, std::fabs(static_cast<float>(collider["height"].get<double>()) * s.y)) - 2.0f * r);
    }
    return shape;
}

/// The collider's world pose as its class computes it.
void ShapeWorldPose(const json& collider, int objectIndex, Vec3& position, Quat& rotation)
{
    WorldPose(objectIndex, position, rotation);
    const std::string kind = collider["type"].get<std::string>();
    if (kind != "mesh")
        position = TransformPoint(objectIndex, ToVec3(collider["center"]));
    if (kind == "capsule")
    {
        const int direction = collider["direction"].get<int>();
        Quat turn{1.0f, 0.0f, 0.0f, -4.37114e-08f};
        if (direction == 0)
            turn = Quat{0.0f, 0.0f, 0.70710677f, 0.70710677f};
        else if (direction == 2)
            turn = Quat{0.70710677f, 0.0f, 0.0f, 0.70710677f};
        rotation = rotation * turn;
    }
}

/// A trigger's own collision object over its shape, as the kit makes it (at the identity until placed).
btCollisionObject* MakeTriggerObject(Shape& shape)
{
    auto* object = new btCollisionObject();
    object->setCollisionShape(shape.bullet);
    object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
    object->setUserPointer(&shape);
    object->setUserIndex(kTriggerObject);
    shape.triggerObject = object;
    return object;
}

void AddCollider(World& world, const json& collider, int objectIndex, const json& scene)
{
    // The nearest body up the hierarchy.
    Actor* body = nullptr;
    int bodyObject = objectIndex;
    for (; bodyObject >= 0 && body == nullptr; bodyObject = g_Objects[static_cast<size_t>(bodyObject)].parent)
        body = g_Objects[static_cast<size_t>(bodyObject)].body;
    if (body != nullptr)
        ++bodyObject;
    Vec3 position;
    Quat rotation;
    ShapeWorldPose(collider, objectIndex, position, rotation);
    std::unique_ptr<Shape> shape = MakeShape(collider, objectIndex, scene);
    int mesh = -1;
    if (shape->kind == "mesh")
        mesh = CookMesh(world, scene["meshes"][static_cast<size_t>(MeshIndex(collider, scene))], WorldScale(objectIndex));
    const bool trigger = collider.value("isTrigger", false);
    if (body != nullptr)
    {
        // The body's parent loop stepped one past it; find it again.
        int owner = objectIndex;
        while (g_Objects[static_cast<size_t>(owner)].body != body)
            owner = g_Objects[static_cast<size_t>(owner)].parent;
        Vec3 bodyPosition;
        Quat bodyRotation;
        WorldPose(owner, bodyPosition, bodyRotation);
        const Mat4 relative =
            MultiplyAffine(SetTRInverse(bodyPosition, bodyRotation), SetTR(position, rotation));
        shape->localPose = KitPoseOf(relative);
        shape->bullet = MakeBulletShape(*shape, world, mesh);
        if (trigger)
        {
            // Its own object, in the broadphase at once, placed with the body after the refresh.
            btCollisionObject* object = MakeTriggerObject(*shape);
            body->triggers.push_back(std::move(shape));
            world.world->addCollisionObject(object, btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::AllFilter);
        }
        else
        {
            AddChild(*body, *shape);
            body->shapes.push_back(std::move(shape));
        }
        RefreshBody(*body, world);
        SyncTriggers(*body, world);
        body->body->setCcdSweptSphereRadius(0.0f);
        body->body->setCcdMotionThreshold(0.0f);
        UpdateMassFromShapes(*body, world);
        return;
    }
    // A static body of its own at the origin; the shape at its world pose.
    auto owned = std::make_unique<Actor>();
    Actor& actor = *owned;
    actor.name = g_Objects[static_cast<size_t>(objectIndex)].source["name"].get<std::string>();
    actor.compound = new btCompoundShape(true);
    shape->bullet = MakeBulletShape(*shape, world, mesh);
    if (trigger)
    {
        // The kit's trigger: its own object over the shape, the body's compound left empty.
        MakeTriggerObject(*shape);
        actor.triggers.push_back(std::move(shape));
    }
    else
    {
        AddChild(actor, *shape);
        actor.shapes.push_back(std::move(shape));
    }
    actor.body = MakeBody(actor);
    SelectBodyShape(actor);
    actor.motion.target = btTransform::getIdentity();
    actor.body->setWorldTransform(btTransform::getIdentity());
    actor.body->setInterpolationWorldTransform(btTransform::getIdentity());
    world.world->addRigidBody(actor.body);
    // The kit adds the trigger's object after the body and places it with the actor.
    for (auto& t : actor.triggers)
        world.world->addCollisionObject(t->triggerObject, btBroadphaseProxy::SensorTrigger,
                                        btBroadphaseProxy::AllFilter);
    SyncTriggers(actor, world);
    actor.body->setCcdSweptSphereRadius(0.0f);
    actor.body->setCcdMotionThreshold(0.0f);
    Shape& added = trigger ? *actor.triggers.back() : *actor.shapes.back();
    added.localPose = actor.GlobalPose().InverseRT() * PoseOf(position, rotation);
    UpdateChildren(actor);
    const bool switched = SelectBodyShape(actor);
    world.world->updateSingleAabb(actor.body);
    if (switched)
        DropBodyPairs(actor, world);
    SyncTriggers(actor, world);
    world.actors.push_back(std::move(owned));
}

// The step.

void PrepareStep(Actor& actor, float dt)
{
    if (!actor.dynamic || actor.kinematic)
        return;
    btRigidBody& body = *actor.body;
    if (dt > 0.0f && (!actor.smoothForce.isZero() || !actor.smoothTorque.isZero()))
    {
        body.applyCentralForce(actor.smoothForce / dt);
        body.applyTorque(actor.smoothTorque / dt);
    }
    actor.smoothForce.setZero();
    actor.smoothTorque.setZero();
    body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
    body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
    const float limit = 7.0f;
    const btScalar speed = body.getAngularVelocity().length();
    if (speed > limit)
        body.setAngularVelocity(body.getAngularVelocity() * (limit / speed));
    if (dt > 0.0f && body.isActive())
    {
        const double step = dt;
        body.setLinearVelocity(body.getLinearVelocity() * static_cast<btScalar>(1.0 / (1.0 + step * actor.linearDamping)));
        body.setAngularVelocity(body.getAngularVelocity() *
                                static_cast<btScalar>(1.0 / (1.0 + step * actor.angularDamping)));
    }
}

void Step(World& world, float dt)
{
    int iterations = 0;
    for (auto& actor : world.actors)
    {
        if (actor->dynamic && !actor->kinematic && actor->body->isActive())
            iterations = std::max(iterations, actor->iterations);
    }
    world.world->getSolverInfo().m_numIterations = iterations > 0 ? iterations : 4;
    for (auto& actor : world.actors)
        PrepareStep(*actor, dt);
    world.world->stepSimulation(dt, 0, dt);
}

// The scripted pushes, through the kit's force modes.

bool AcceptsForce(Actor& actor)
{
    if (!actor.dynamic || actor.kinematic)
        return false;
    actor.body->activate(true);
    return actor.body->isActive();
}

void AddForce(Actor& actor, const btVector3& force, int mode)
{
    if (!AcceptsForce(actor))
        return;
    btRigidBody& body = *actor.body;
    switch (mode)
    {
        case 0: body.applyCentralForce(force); break;
        case 5: body.applyCentralForce(force * actor.mass); break;
        case 1: body.applyCentralImpulse(force); break;
        case 2: body.applyCentralImpulse(force * actor.mass); break;
        case 3: actor.smoothForce += force; break;
        case 4: actor.smoothForce += force * actor.mass; break;
    }
}

void AddTorque(Actor& actor, const btVector3& torque, int mode, bool wake = true)
{
    if (wake ? !AcceptsForce(actor) : (!actor.dynamic || actor.kinematic || !actor.body->isActive()))
        return;
    btRigidBody& body = *actor.body;
    switch (mode)
    {
        case 0: body.applyTorque(torque); break;
        case 5: body.applyTorque(actor.WorldInertiaTimes(torque)); break;
        case 1: body.applyTorqueImpulse(torque); break;
        case 2: body.applyTorqueImpulse(actor.WorldInertiaTimes(torque)); break;
        case 3: actor.smoothTorque += torque; break;
        case 4: actor.smoothTorque += actor.WorldInertiaTimes(torque); break;
    }
}

btVector3 ToBt(const json& v)
{
    const Vec3 p = ToVec3(v);
    return btVector3(p.x, p.y, p.z);
}

void Apply(World& world, Actor& actor, const json& action)
{
    const std::string call = action["call"].get<std::string>();
    const btVector3 value = ToBt(action["value"]);
    const int mode = action.value("mode", 0);
    if (call == "SetVelocity")
    {
        actor.body->setLinearVelocity(value);
        if (value.length2() > 0.0f && !actor.kinematic)
            actor.body->activate(true);
    }
    else if (call == "SetAngularVelocity")
    {
        actor.body->setAngularVelocity(value);
        if (value.length2() > 0.0f && !actor.kinematic)
            actor.body->activate(true);
    }
    else if (call == "AddForce")
        AddForce(actor, value, mode);
    else if (call == "AddTorque")
        AddTorque(actor, value, mode);
    else if (call == "AddForceAtPosition")
    {
        const btVector3 arm = ToBt(action["position"]) - actor.body->getCenterOfMassPosition();
        AddForce(actor, value, mode);
        // The arm's torque, without waking the body again.
        AddTorque(actor, arm.cross(value), mode, false);
    }
    else if (call == "MovePosition")
    {
        Pose pose = ToKit(actor.motion.target) * actor.massLocalPose.InverseRT();
        if (!actor.kinematic)
            pose = actor.GlobalPose();
        pose.t = value;
        MoveGlobalPose(actor, pose, world);
    }
}

/// After the step the engine writes each awake body's pose to its Transform;
/// a kinematic body's Transform change comes back as a teleport to it.
void WriteBackKinematic(Actor& actor, World& world)
{
    const Pose pose = actor.GlobalPose();
    const Quat q = NormalizeRotationSafe(ToQuat(pose.M));
    const Pose shown = Pose{FromQuat(q.x, q.y, q.z, q.w), pose.t};
    SetGlobalPose(actor, shown, world);
    MoveGlobalPose(actor, shown, world);
}

void PrintPoses(int step, const std::vector<Actor*>& bodies)
{
    for (const Actor* actor : bodies)
    {
        const Pose pose = actor->GlobalPose();
        const Quat q = ToQuat(pose.M);
        std::printf("pose %d %s %.9g %.9g %.9g %.9g %.9g %.9g %.9g\n", step, actor->name.c_str(), pose.t.x(),
                    pose.t.y(), pose.t.z(), q.x, q.y, q.z, q.w);
    }
}
/// The collision messages the engine's reports give, computed from Bullet's
/// manifolds by the kit's rule: an actor pair touches while a manifold of
/// the two holds a point; a pair that begins says enter and stay, one that
/// goes on says stay unless both sides are asleep or static, one that ends
/// says exit. Each moving side hears it ("contact <steps done> <self> <other>
/// <event>"); a static side has no receiver.
class ContactLog
{
public:
    ContactLog(World& world, bool print) : m_Print(print)
    {
        for (auto& actor : world.actors)
        {
            m_Actors[actor->body] = actor.get();
            for (auto& trigger : actor->triggers)
                m_TriggerOwners[trigger.get()] = actor.get();
        }
    }
    void AfterStep(World& world, int stepsDone)
    {
        std::set<std::pair<Actor*, Actor*>> now;
        btDispatcher& dispatcher = *world.dispatcher;
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
        {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
            if (manifold->getNumContacts() == 0)
                continue;
            auto a = m_Actors.find(manifold->getBody0());
            auto b = m_Actors.find(manifold->getBody1());
            if (a == m_Actors.end() || b == m_Actors.end() || a->second == b->second)
                continue;
            now.insert(std::minmax(a->second, b->second));
        }
        for (const auto& pair : now)
        {
            if (m_Touching.count(pair) == 0)
            {
                // A start is a touch too.
                Tell(stepsDone, pair, "enter");
                Tell(stepsDone, pair, "stay");
            }
            else if (Awake(*pair.first) || Awake(*pair.second))
                Tell(stepsDone, pair, "stay");
        }
        for (const auto& pair : m_Touching)
            if (now.count(pair) == 0)
                Tell(stepsDone, pair, "exit");
        m_Touching = std::move(now);
    }

    /// The trigger messages by the kit's rule, in the step's hook before its
    /// solver: the candidates are the broadphase's pairs of a trigger object
    /// and a body of another actor (at least one of the two moving); a shape
    /// of the body is inside when Bullet's pair test finds a point at a
    /// distance of 0 or less, or when the exact test of the trigger's
    /// primitive says so. A pair that begins says enter, one that goes on
    /// says stay unless both sides are asleep or static, one that ends says
    /// exit; the body's side hears it ("trigger <steps done> <self>
    /// <trigger> <event>"). The tests run whether or not the log is printed,
    /// as the kit's do.
    void BeforeSolver(World& world, int stepsDone)
    {
        std::set<std::pair<const Shape*, const Shape*>> now;
        const btBroadphasePairArray& pairs = world.broadphase->getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i)
        {
            const auto* object0 = static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
            const auto* object1 = static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
            const bool trigger0 = object0->getUserIndex() == kTriggerObject;
            if (trigger0 == (object1->getUserIndex() == kTriggerObject))
                continue;
            const auto* trigger = static_cast<const Shape*>((trigger0 ? object0 : object1)->getUserPointer());
            auto other = m_Actors.find(trigger0 ? object1 : object0);
            if (other == m_Actors.end())
                continue;
            const Actor& owner = *m_TriggerOwners.at(trigger);
            if (&owner == other->second || (!owner.dynamic && !other->second->dynamic))
                continue;
            for (const Shape* inside : Inside(world, *trigger, *other->second))
                now.insert({trigger, inside});
        }
        for (const auto& pair : now)
        {
            if (m_Inside.count(pair) == 0)
                TellTrigger(stepsDone, pair, "enter");
            else if (Awake(*m_TriggerOwners.at(pair.first)) || Awake(*OwnerOf(pair.second)))
                TellTrigger(stepsDone, pair, "stay");
        }
        for (const auto& pair : m_Inside)
            if (now.count(pair) == 0)
                TellTrigger(stepsDone, pair, "exit");
        m_Inside = std::move(now);
    }

private:
    struct Touched : btCollisionWorld::ContactResultCallback
    {
        btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int,
                                 const btCollisionObjectWrapper* wrapper1, int, int) override
        {
            if (point.getDistance() > 0.0f)
                return 0.0f;
            for (const btCollisionObjectWrapper* wrapper : {wrapper0, wrapper1})
                if (wrapper->getCollisionObject()->getUserIndex() != kTriggerObject)
                    if (const Shape* shape = ShapeOfWrapper(wrapper))
                        shapes.insert(shape);
            return 0.0f;
        }
        std::set<const Shape*> shapes;
    };

    /// The shapes of the actor the trigger holds.
    static std::set<const Shape*> Inside(World& world, const Shape& trigger, const Actor& other)
    {
        Touched touched;
        world.world->contactPairTest(trigger.triggerObject, other.body, touched);
        if (trigger.kind != "sphere")
            return touched.shapes;
        // The sphere's exact test against every solid shape of the other actor.
        const btVector3 centre = trigger.triggerObject->getWorldTransform().getOrigin();
        for (const auto& shape : other.shapes)
        {
            const btTransform pose = other.body->getWorldTransform() *
                                     other.compound->getChildTransform(shape->childIndex);
            const btVector3 local = pose.invXform(centre);
            float gap = -1.0f;
            if (shape->kind == "sphere")
                gap = local.length() - shape->radius;
            else if (shape->kind == "box")
            {
                const btVector3 outside(std::max(std::fabs(local.x()) - shape->dimensions.x(), 0.0f),
                                        std::max(std::fabs(local.y()) - shape->dimensions.y(), 0.0f),
                                        std::max(std::fabs(local.z()) - shape->dimensions.z(), 0.0f));
                gap = outside.length();
            }
            else if (shape->kind == "capsule")
            {
                const float half = shape->height * 0.5f;
                const btVector3 axis(0.0f, std::clamp(local.y(), -half, half), 0.0f);
                gap = (local - axis).length() - shape->radius;
            }
            else
                continue;
            if (gap <= trigger.radius)
                touched.shapes.insert(shape.get());
        }
        return touched.shapes;
    }

    const Actor* OwnerOf(const Shape* shape) const
    {
        for (const auto& [body, actor] : m_Actors)
            for (const auto& owned : actor->shapes)
                if (owned.get() == shape)
                    return actor;
        return nullptr;
    }

    /// Each moving side hears it, the other side named by its collider's
    /// object (the scene's triggers and the shapes they reach are each their
    /// actor's own object).
    void TellTrigger(int step, const std::pair<const Shape*, const Shape*>& pair, const char* event) const
    {
        const Actor& owner = *m_TriggerOwners.at(pair.first);
        const Actor& other = *OwnerOf(pair.second);
        if (!m_Print)
            return;
        if (other.dynamic)
            std::printf("trigger %d %s %s %s\n", step, other.name.c_str(), owner.name.c_str(), event);
        if (owner.dynamic)
            std::printf("trigger %d %s %s %s\n", step, owner.name.c_str(), other.name.c_str(), event);
    }

    static bool Awake(const Actor& actor)
    {
        return actor.dynamic && actor.body->getActivationState() != ISLAND_SLEEPING;
    }
    static void Tell(int step, const std::pair<Actor*, Actor*>& pair, const char* event)
    {
        if (pair.first->dynamic)
            std::printf("contact %d %s %s %s\n", step, pair.first->name.c_str(), pair.second->name.c_str(), event);
        if (pair.second->dynamic)
            std::printf("contact %d %s %s %s\n", step, pair.second->name.c_str(), pair.first->name.c_str(), event);
    }

    std::map<const btCollisionObject*, Actor*> m_Actors;
    std::set<std::pair<Actor*, Actor*>> m_Touching;
    bool m_Print = false;
    std::map<const Shape*, const Actor*> m_TriggerOwners;
    std::set<std::pair<const Shape*, const Shape*>> m_Inside;
};
} // namespace

int main(int argc, char** argv)
{
    const bool contacts = argc == 3 && std::string(argv[2]) == "--contacts";
    if (argc != 2 && !contacts)
    {
        std::fprintf(stderr, "usage: physics_reference <scene.json> [--contacts]\n");
        return 2;
    }
    std::ifstream file(argv[1]);
    if (!file)
    {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const json scene = json::parse(file);

    for (const auto& m : scene["materials"])
    {
        Material material;
        material.dynamicFriction = std::max(0.0f, static_cast<float>(m["dynamicFriction"].get<double>()));
        material.restitution = std::clamp(static_cast<float>(m["bounciness"].get<double>()), 0.0f, 1.0f);
        material.frictionCombine = m["frictionCombine"].get<int>();
        material.bounceCombine = m["bounceCombine"].get<int>();
        g_Materials.push_back(material);
    }

    World world;
    gContactAddedCallback = &ContactAdded;
    gDeactivationTime = 0.4f;
    gContactBreakingThreshold = kSkinWidth;
    world.configuration = std::make_unique<btSoftBodyRigidBodyCollisionConfiguration>();
    world.dispatcher = std::make_unique<Dispatcher>(world.configuration.get());
    world.broadphase = std::make_unique<btDbvtBroadphase>();
    world.solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world.world = std::make_unique<ReferenceWorld>(world.dispatcher.get(), world.broadphase.get(),
                                                             world.solver.get(), world.configuration.get());
    world.world->setGravity(ToBt(scene["gravity"]));
    world.world->getSolverInfo().m_restitutionVelocityThreshold = 2.0f;
    world.world->getSolverInfo().m_numIterations = 4;

    for (const auto& o : scene["objects"])
    {
        SceneObject object;
        object.source = o;
        object.parent = o["parent"].is_null() ? -1 : g_ObjectIndex.at(o["parent"].get<std::string>());
        object.position = ToVec3(o["position"]);
        object.scale = ToVec3(o["scale"]);
        const auto& r = o["rotation"];
        // As loaded: the Transform keeps the rotation as written.
        object.rotation = (
            Quat{static_cast<float>(r[0].get<double>()), static_cast<float>(r[1].get<double>()),
                 static_cast<float>(r[2].get<double>()), static_cast<float>(r[3].get<double>())});
        g_ObjectIndex[o["name"].get<std::string>()] = static_cast<int>(g_Objects.size());
        g_Objects.push_back(object);
    }
    // Bodies first, each at its Transform's pose.
    for (size_t i = 0; i < g_Objects.size(); ++i)
    {
        const json& o = g_Objects[i].source;
        if (o["body"].is_null())
            continue;
        Actor& actor = CreateDynamic(world, o["name"].get<std::string>(), o["body"]);
        g_Objects[i].body = &actor;
        Vec3 position;
        Quat rotation;
        WorldPose(static_cast<int>(i), position, rotation);
        const Pose pose = PoseOf(position, rotation);
        SetGlobalPose(actor, pose, world);
        if (actor.kinematic)
            MoveGlobalPose(actor, pose, world);
    }
    // Then the colliders in the scene's order.
    for (size_t i = 0; i < g_Objects.size(); ++i)
        for (const auto& collider : g_Objects[i].source["colliders"])
            AddCollider(world, collider, static_cast<int>(i), scene);
    // The scene's gravity once more when the level is in: moving bodies that
    // do not opt out take it (kinematic ones too, though they never use it).
    world.world->setGravity(ToBt(scene["gravity"]));

    std::vector<Actor*> bodies;
    for (auto& actor : world.actors)
        if (actor->dynamic)
            bodies.push_back(actor.get());
    std::sort(bodies.begin(), bodies.end(), [](const Actor* a, const Actor* b) { return a->name < b->name; });
    auto named = [&](const std::string& name) -> Actor& {
        for (Actor* actor : bodies)
            if (actor->name == name)
                return *actor;
        std::fprintf(stderr, "no body %s\n", name.c_str());
        std::exit(1);
    };

    const float dt = static_cast<float>(scene["fixedStep"].get<double>());
    const int steps = scene["steps"].get<int>();
    std::vector<int> printed = scene["printed"].get<std::vector<int>>();
    const auto& actions = scene["actions"];
    ContactLog log(world, contacts);
    int stepsDone = 0;
    world.world->beforeSolver = [&] { log.BeforeSolver(world, stepsDone + 1); };
    size_t next = 0;
    for (int step = 0;; ++step)
    {
        stepsDone = step;
        if (std::find(printed.begin(), printed.end(), step) != printed.end())
            PrintPoses(step, bodies);
        if (step == steps)
            break;
        for (; next < actions.size() && actions[next]["step"].get<int>() <= step; ++next)
            Apply(world, named(actions[next]["body"].get<std::string>()), actions[next]);
        Step(world, dt);
        // After the step the kit moves the triggers of every awake moving actor.
        for (auto& actor : world.actors)
            if (actor->dynamic && actor->body->isActive())
                SyncTriggers(*actor, world);
        if (contacts)
            log.AfterStep(world, step + 1);
        for (Actor* actor : bodies)
            if (actor->kinematic)
                WriteBackKinematic(*actor, world);
    }
    return 0;
}
