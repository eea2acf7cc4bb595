// The 3D world's own costs against Bullet doing the same work alone: the
// engine's fixed step (the kit's step, its per-body work, the write-back to
// the transforms) against stepping the same Bullet world built directly, at
// 100, 1,000 and 5,000 bodies (the Bullet world written as Bullet's own
// hello-world sample writes one: the default collision configuration, the
// discrete world, each box shape on its body directly); and a scaled mesh collider's re-cook (cook, read back,
// shape, actor) against building the same Bullet shape and object directly;
// a step reporting 500 touching pairs against the same step reporting none;
// a four-wheel car shuttling on the floor under its motors against Bullet
// stepping the same box body with four ray tests a step (past the car's
// own box); a character controller's move against the three capsule
// sweeps of a move made through the kit directly; five
// 20-link hinge chains (100 bodies) against the same Bullet world with one
// six-axis constraint a link, stepped directly; a 32x32 cloth hanging from
// two corners, stepped with the engine's fixed update, against the same
// soft body in a Bullet world alone.

#include "bench/BenchEngine.h"
#include "bench/BenchRatios.h"

#include "Host/PhysicsKit/include/PhysicsKit/PhysicsKit.h"
#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/core/threads/JobScheduler.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/physics/bodies/Rigidbody.h"
#include "Runtime/physics/cloth/ClothScenes.h"
#include "Runtime/physics/cloth/SkinnedCloth.h"
#include "Runtime/physics/colliders/BoxCollider.h"
#include "Runtime/physics/controller/CharacterController.h"
#include "Runtime/physics/joints/HingeJoint.h"
#include "Runtime/physics/manager/PhysicsClasses.h"
#include "Runtime/physics/manager/PhysicsKitState.h"
#include "Runtime/physics/manager/PhysicsManager.h"
#include "Runtime/physics/meshes/MemoryStream.h"
#include "Runtime/physics/meshes/MeshCollider.h"
#include "Runtime/physics/module/PhysicsModuleOperations.h"
#include "Runtime/physics/wheels/WheelCollider.h"
#include "Runtime/renderers/RendererClasses.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/renderers/skinned/SkinnedMeshRenderer.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletSoftBody/btSoftBody.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
constexpr float kStep = 0.02f;
constexpr float kAngularDrag = 0.05f;

// Boxes resting on a floor a little apart, never sleeping: the same cost
// every step. 72 a row, so 5,000 of them still fit on the floor.
Vector3f GridPosition(int i)
{
    return Vector3f(-108.0f + (i % 72) * 3.0f, 0.5f, -108.0f + (i / 72) * 3.0f);
}

// The floor's half width, past the farthest box.
constexpr float kFloorHalfWidth = 120.0f;


class EngineScene
{
public:
    explicit EngineScene(int bodies)
    {
        GameObject* floor = CreateGameObjectWithTransform("floor");
        floor->GetTransformPtr()->SetPosition(Vector3f(0.0f, -0.05f, 0.0f));
        AddBenchComponent<BoxCollider>(*floor)->SetSize(Vector3f(2.0f * kFloorHalfWidth, 0.1f, 2.0f * kFloorHalfWidth));
        m_Objects.push_back(floor);
        for (int i = 0; i < bodies; ++i)
        {
            GameObject* box = CreateGameObjectWithTransform("box");
            box->GetTransformPtr()->SetPosition(GridPosition(i));
            AddBenchComponent<BoxCollider>(*box);
            Rigidbody* body = AddBenchComponent<Rigidbody>(*box);
            body->SetSleepVelocity(0.0f);
            body->SetSleepAngularVelocity(0.0f);
            m_Objects.push_back(box);
        }
    }
    /// The boxes' actors (the floor's is left out).
    std::vector<NxActor*> BodyActors() const
    {
        std::vector<NxActor*> actors;
        for (size_t i = 1; i < m_Objects.size(); ++i)
            if (Rigidbody* body = m_Objects[i]->QueryComponent<Rigidbody>())
                actors.push_back(body->GetActor());
        return actors;
    }
    ~EngineScene()
    {
        for (GameObject* object : m_Objects)
            DestroyBenchGameObject(*object);
    }

private:
    std::vector<GameObject*> m_Objects;
};

// The kit's global Bullet hooks (material combining, compound shape filters)
// are the kit's work: the world built directly steps without them.
class WithoutKitHooks
{
public:
    WithoutKitHooks()
        : m_Added(gContactAddedCallback), m_Child(gCompoundChildShapePairCallback),
          m_Compound(gCompoundCompoundChildShapePairCallback)
    {
        gContactAddedCallback = nullptr;
        gCompoundChildShapePairCallback = nullptr;
        gCompoundCompoundChildShapePairCallback = nullptr;
    }
    ~WithoutKitHooks()
    {
        gContactAddedCallback = m_Added;
        gCompoundChildShapePairCallback = m_Child;
        gCompoundCompoundChildShapePairCallback = m_Compound;
    }

private:
    ContactAddedCallback m_Added;
    btShapePairCallback m_Child;
    btShapePairCallback m_Compound;
};

// The same world by the kit's mapping, with Bullet alone: the soft-rigid
// world, one compound per actor around a box of no margin, the engine's
// solver iterations, Bullet's own damping and friction.
class BulletScene
{
public:
    explicit BulletScene(int bodies)
        : m_Dispatcher(&m_Configuration), m_World(&m_Dispatcher, &m_Broadphase, &m_Solver, &m_Configuration)
    {
        m_World.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        m_World.getSolverInfo().m_restitutionVelocityThreshold = 2.0f;
        m_World.getSolverInfo().m_numIterations = 6;
        Add(btVector3(kFloorHalfWidth, 0.05f, kFloorHalfWidth), btVector3(0.0f, -0.05f, 0.0f), 0.0f);
        for (int i = 0; i < bodies; ++i)
        {
            const Vector3f p = GridPosition(i);
            Add(btVector3(0.5f, 0.5f, 0.5f), btVector3(p.x, p.y, p.z), 1.0f);
        }
    }
    ~BulletScene()
    {
        for (auto& body : m_Bodies)
            m_World.removeRigidBody(body.get());
    }
    void Step() { m_World.stepSimulation(kStep, 0, kStep); }
    btSoftRigidDynamicsWorld& World() { return m_World; }

private:
    void Add(const btVector3& halfExtents, const btVector3& position, float mass)
    {
        auto box = std::make_unique<btBoxShape>(halfExtents);
        box->setMargin(0.0f);
        auto compound = std::make_unique<btCompoundShape>(true);
        compound->addChildShape(btTransform::getIdentity(), box.get());
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        if (mass > 0.0f)
            box->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
        info.m_startWorldTransform.setOrigin(position);
        info.m_friction = mass > 0.0f ? 0.6f : 1.0f;
        info.m_restitution = 0.0f;
        info.m_angularDamping = mass > 0.0f ? kAngularDrag : 0.0f;
        info.m_linearSleepingThreshold = 0.0f;
        info.m_angularSleepingThreshold = 0.0f;
        auto body = std::make_unique<btRigidBody>(info);
        m_World.addRigidBody(body.get());
        m_Boxes.push_back(std::move(box));
        m_Compounds.push_back(std::move(compound));
        m_Bodies.push_back(std::move(body));
    }

    btSoftBodyRigidBodyCollisionConfiguration m_Configuration;
    btCollisionDispatcher m_Dispatcher;
    btDbvtBroadphase m_Broadphase;
    btSequentialImpulseConstraintSolver m_Solver;
    btSoftRigidDynamicsWorld m_World;
    std::vector<std::unique_ptr<btBoxShape>> m_Boxes;
    std::vector<std::unique_ptr<btCompoundShape>> m_Compounds;
    std::vector<std::unique_ptr<btRigidBody>> m_Bodies;
};

void BM_EngineFixedUpdate(benchmark::State& state)
{
    EngineScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state)
        GetPhysicsManagerPtr()->FixedUpdate();
}
BENCHMARK(BM_EngineFixedUpdate)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

/// 500 boxes resting on the floor, each pair of box and floor reporting its
/// touch every step as a receiver of the stay message asks (the actor group
/// the engine gives such a body), against the same step reporting nothing:
/// the kit's diff of the manifolds and the engine's contact records.
void FixedUpdateWithReportGroup(benchmark::State& state, NxU16 group)
{
    EngineScene scene(500);
    for (NxActor* actor : scene.BodyActors())
        actor->setGroup(group);
    GetPhysicsManagerPtr()->FixedUpdate();
    for (auto _ : state)
        GetPhysicsManagerPtr()->FixedUpdate();
}

void BM_FixedUpdateReportingPairs(benchmark::State& state)
{
    FixedUpdateWithReportGroup(state, 2);
}
BENCHMARK(BM_FixedUpdateReportingPairs)->Unit(benchmark::kMicrosecond);

void BM_FixedUpdateReportingNothing(benchmark::State& state)
{
    FixedUpdateWithReportGroup(state, 0);
}
BENCHMARK(BM_FixedUpdateReportingNothing)->Unit(benchmark::kMicrosecond);

/// The kit's step alone on the engine's scene: how much of the fixed step is the kit's.
void BM_KitStep(benchmark::State& state)
{
    EngineScene scene(static_cast<int>(state.range(0)));
    NxScene* kitScene = GetPhysicsScene();
    for (auto _ : state)
    {
        kitScene->simulate(kStep);
        kitScene->fetchResults(NX_RIGID_BODY_FINISHED, true);
    }
}
BENCHMARK(BM_KitStep)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// The boxes on their floor as a plain Bullet program makes them, after
// Bullet's hello-world sample: the default collision configuration and the
// discrete world, each box's shape on its body with Bullet's own margin, a
// default motion state. Only what makes it the engine's same work is set:
// the gravity, the solver's iterations, friction, damping, no sleeping.
class PlainBulletBoxes
{
public:
    explicit PlainBulletBoxes(int bodies)
        : m_Dispatcher(&m_Configuration), m_World(&m_Dispatcher, &m_Broadphase, &m_Solver, &m_Configuration),
          m_Floor(btVector3(kFloorHalfWidth, 0.05f, kFloorHalfWidth)), m_Box(btVector3(0.5f, 0.5f, 0.5f))
    {
        m_World.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        m_World.getSolverInfo().m_numIterations = 6;
        Add(m_Floor, btVector3(0.0f, -0.05f, 0.0f), 0.0f);
        for (int i = 0; i < bodies; ++i)
        {
            const Vector3f p = GridPosition(i);
            Add(m_Box, btVector3(p.x, p.y, p.z), 1.0f);
        }
    }
    ~PlainBulletBoxes()
    {
        for (auto& body : m_Bodies)
            m_World.removeRigidBody(body.get());
    }
    void Step() { m_World.stepSimulation(kStep, 1, kStep); }

private:
    void Add(btBoxShape& shape, const btVector3& position, float mass)
    {
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        if (mass > 0.0f)
            shape.calculateLocalInertia(mass, inertia);
        btTransform start;
        start.setIdentity();
        start.setOrigin(position);
        auto motion = std::make_unique<btDefaultMotionState>(start);
        btRigidBody::btRigidBodyConstructionInfo info(mass, motion.get(), &shape, inertia);
        info.m_friction = mass > 0.0f ? 0.6f : 1.0f;
        info.m_angularDamping = mass > 0.0f ? kAngularDrag : 0.0f;
        auto body = std::make_unique<btRigidBody>(info);
        body->setActivationState(DISABLE_DEACTIVATION);
        m_World.addRigidBody(body.get());
        m_Motions.push_back(std::move(motion));
        m_Bodies.push_back(std::move(body));
    }

    btDefaultCollisionConfiguration m_Configuration;
    btCollisionDispatcher m_Dispatcher;
    btDbvtBroadphase m_Broadphase;
    btSequentialImpulseConstraintSolver m_Solver;
    btDiscreteDynamicsWorld m_World;
    btBoxShape m_Floor;
    btBoxShape m_Box;
    std::vector<std::unique_ptr<btDefaultMotionState>> m_Motions;
    std::vector<std::unique_ptr<btRigidBody>> m_Bodies;
};

void BM_BulletStep(benchmark::State& state)
{
    WithoutKitHooks hooks;
    PlainBulletBoxes scene(static_cast<int>(state.range(0)));
    for (auto _ : state)
        scene.Step();
}
BENCHMARK(BM_BulletStep)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

constexpr float kCarMotorTorque = 50.0f;

// A 1000 kg box rolling on four wheels over the floor, never sleeping.
class EngineCar
{
public:
    EngineCar()
    {
        GameObject* floor = CreateGameObjectWithTransform("floor");
        floor->GetTransformPtr()->SetPosition(Vector3f(0.0f, -0.05f, 0.0f));
        AddBenchComponent<BoxCollider>(*floor)->SetSize(Vector3f(2000.0f, 0.1f, 2000.0f));
        m_Objects.push_back(floor);
        GameObject* car = CreateGameObjectWithTransform("car");
        car->GetTransformPtr()->SetPosition(Vector3f(0.0f, 0.8f, 0.0f));
        AddBenchComponent<BoxCollider>(*car)->SetSize(Vector3f(2.0f, 0.5f, 4.0f));
        m_Body = AddBenchComponent<Rigidbody>(*car);
        m_Body->SetMass(1000.0f);
        m_Body->SetSleepVelocity(0.0f);
        m_Body->SetSleepAngularVelocity(0.0f);
        m_Objects.push_back(car);
        for (float x : {-0.9f, 0.9f})
            for (float z : {-1.5f, 1.5f})
            {
                GameObject* corner = CreateGameObjectWithTransform("wheel");
                corner->GetTransformPtr()->SetParent(car->GetTransformPtr());
                corner->GetTransformPtr()->SetPosition(Vector3f(x, 0.55f, z));
                WheelCollider* wheel = AddBenchComponent<WheelCollider>(*corner);
                wheel->SetRadius(0.35f);
                wheel->SetSuspensionDistance(0.3f);
                JointSpring spring;
                spring.spring = 35000.0f;
                spring.damper = 4500.0f;
                wheel->SetSuspensionSpring(spring);
                wheel->SetMass(20.0f);
                m_Wheels.push_back(wheel);
                m_Objects.push_back(corner);
            }
    }
    /// The motors for the next step: forward for 50 steps, then back and
    /// forth for 100 each, so the car shuttles about its start with its
    /// tires working instead of driving off the floor.
    void Drive(int step)
    {
        const float torque = ((step + 50) / 100) % 2 == 0 ? kCarMotorTorque : -kCarMotorTorque;
        if (step == 0 || (step + 50) % 100 == 0)
            for (WheelCollider* wheel : m_Wheels)
                wheel->SetMotorTorque(torque);
    }
    /// Whether the car is still rolling on the floor on its wheels.
    bool OnTheFloor() const
    {
        const Vector3f p = m_Body->GetPosition();
        return p.y > 0.7f && p.y < 0.9f && std::fabs(p.z) < 100.0f;
    }
    ~EngineCar()
    {
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroyBenchGameObject(**it);
    }

private:
    Rigidbody* m_Body = nullptr;
    std::vector<WheelCollider*> m_Wheels;
    std::vector<GameObject*> m_Objects;
};

void BM_EngineCar(benchmark::State& state)
{
    EngineCar car;
    for (int i = 0; i < 50; ++i)
        GetPhysicsManagerPtr()->FixedUpdate();
    int step = 0;
    for (auto _ : state)
    {
        car.Drive(step++);
        GetPhysicsManagerPtr()->FixedUpdate();
    }
    if (!car.OnTheFloor())
        state.SkipWithError("the car left the floor: its steps were not a car's");
}
BENCHMARK(BM_EngineCar)->Unit(benchmark::kMicrosecond);

/// The car's rigid world in Bullet alone: the floor and the box body, four
/// ray tests a step from the wheels' tops, each one's spring-damper push.
/// The rays pass over the car's own box, as a wheel's ray does.
void BM_BulletCarRays(benchmark::State& state)
{
    WithoutKitHooks hooks;
    BulletScene scene(0);
    btBoxShape box(btVector3(1.0f, 0.25f, 2.0f));
    box.setMargin(0.0f);
    btCompoundShape compound(true);
    compound.addChildShape(btTransform::getIdentity(), &box);
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    box.calculateLocalInertia(1000.0f, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(1000.0f, nullptr, &compound, inertia);
    info.m_startWorldTransform.setOrigin(btVector3(0.0f, 0.8f, 0.0f));
    info.m_linearSleepingThreshold = 0.0f;
    info.m_angularSleepingThreshold = 0.0f;
    btRigidBody body(info);
    const int carGroup = 64;
    scene.World().addRigidBody(&body, carGroup, btBroadphaseProxy::AllFilter);
    for (auto _ : state)
    {
        for (float x : {-0.9f, 0.9f})
            for (float z : {-1.5f, 1.5f})
            {
                const btVector3 top = body.getWorldTransform() * btVector3(x, -0.25f, z);
                btCollisionWorld::ClosestRayResultCallback hit(top, top - btVector3(0.0f, 0.65f, 0.0f));
                hit.m_collisionFilterMask = btBroadphaseProxy::AllFilter & ~carGroup;
                scene.World().rayTest(hit.m_rayFromWorld, hit.m_rayToWorld, hit);
                if (!hit.hasHit())
                    continue;
                const btVector3 arm = top - body.getCenterOfMassPosition();
                const float compression = 0.3f - (hit.m_closestHitFraction * 0.65f - 0.35f);
                const float push = 35000.0f * compression - 4500.0f * body.getVelocityInLocalPoint(arm).y();
                body.applyForce(btVector3(0.0f, std::max(push, 0.0f), 0.0f), arm);
            }
        scene.Step();
    }
    const float height = body.getCenterOfMassPosition().y();
    scene.World().removeRigidBody(&body);
    if (height < 0.7f || height > 0.9f)
        state.SkipWithError("the box left its springs: its steps were not a car's");
}
BENCHMARK(BM_BulletCarRays)->Unit(benchmark::kMicrosecond);

// A rolling terrain of 40 x 40 quads (3200 triangles).
constexpr int kGrid = 40;

std::vector<Vector3f> TerrainPoints()
{
    std::vector<Vector3f> points;
    for (int z = 0; z <= kGrid; ++z)
        for (int x = 0; x <= kGrid; ++x)
            points.push_back(Vector3f(x - kGrid * 0.5f, 0.3f * static_cast<float>((x * 7 + z * 13) % 5), z - kGrid * 0.5f));
    return points;
}

std::vector<UInt32> TerrainTriangles()
{
    std::vector<UInt32> triangles;
    for (int z = 0; z < kGrid; ++z)
        for (int x = 0; x < kGrid; ++x)
        {
            const UInt32 a = z * (kGrid + 1) + x, b = a + 1, c = a + kGrid + 1, d = c + 1;
            triangles.insert(triangles.end(), {a, c, b, b, c, d});
        }
    return triangles;
}

// Each re-cook takes the next of two scales, so every one cooks anew.
float NextScale(int& turn)
{
    return (++turn % 2) != 0 ? 1.5f : 1.6f;
}

// A controller walking to and fro on a floor beside a wall: each move sweeps
// up, sideways and down, slides and reports its hits.
class EngineWalker
{
public:
    EngineWalker()
    {
        GameObject* floor = CreateGameObjectWithTransform("floor");
        floor->GetTransformPtr()->SetPosition(Vector3f(0.0f, -0.5f, 0.0f));
        AddBenchComponent<BoxCollider>(*floor)->SetSize(Vector3f(40.0f, 1.0f, 40.0f));
        m_Objects.push_back(floor);
        GameObject* wall = CreateGameObjectWithTransform("wall");
        wall->GetTransformPtr()->SetPosition(Vector3f(0.0f, 1.0f, 1.2f));
        AddBenchComponent<BoxCollider>(*wall)->SetSize(Vector3f(40.0f, 2.0f, 1.0f));
        m_Objects.push_back(wall);
        GameObject* walker = CreateGameObjectWithTransform("walker");
        walker->GetTransformPtr()->SetPosition(Vector3f(0.0f, 1.1f, 0.0f));
        m_Controller = AddBenchComponent<CharacterController>(*walker);
        m_Objects.push_back(walker);
        // Settled on the floor.
        for (int i = 0; i < 20; ++i)
            m_Controller->Move(Vector3f(0.0f, -0.1f, 0.0f));
    }
    ~EngineWalker()
    {
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroyBenchGameObject(**it);
    }
    CharacterController& Controller() { return *m_Controller; }

private:
    CharacterController* m_Controller = nullptr;
    std::vector<GameObject*> m_Objects;
};

/// Alternating moves of 5 cm along x (and a little toward the wall), with a fall of 2 cm.
Vector3f WalkStep(int i)
{
    return Vector3f((i & 1) != 0 ? 0.05f : -0.05f, -0.02f, 0.01f);
}

/// The moves that bring the walker from where it settles to the wall, which
/// it then slides along (each move's 1 cm toward it is taken back).
constexpr int kMovesToTheWall = 100;

void BM_ControllerMove(benchmark::State& state)
{
    EngineWalker walker;
    int i = 0;
    for (; i < kMovesToTheWall; ++i)
        walker.Controller().Move(WalkStep(i));
    for (auto _ : state)
        benchmark::DoNotOptimize(walker.Controller().Move(WalkStep(i++)));
}
BENCHMARK(BM_ControllerMove)->Unit(benchmark::kMicrosecond);

/// The same scene's three sweeps of one move through the kit: the controller's
/// capsule up by the step offset, sideways by the move, down by the step
/// offset and the fall, each from where the last one ended, from where the
/// controller walks: against the wall.
void BM_KitThreeSweeps(benchmark::State& state)
{
    EngineWalker walker;
    CharacterController& controller = walker.Controller();
    for (int i = 0; i < kMovesToTheWall; ++i)
        controller.Move(WalkStep(i));
    const NxScene& scene = *GetPhysicsScene();
    const Vector3f centre = controller.GetGameObject().GetTransformPtr()->GetPosition() + controller.GetCenter();
    const float radius = controller.GetRadius() + controller.GetSkinWidth();
    const float half = std::max(0.0f, controller.GetHeight() * 0.5f - controller.GetRadius());
    const float stepOffset = controller.GetStepOffset();
    NxSweepQueryHit hits[8];
    int i = 0;
    for (auto _ : state)
    {
        const Vector3f move = WalkStep(i++);
        NxVec3 at(centre.x, centre.y, centre.z);
        const NxVec3 passes[3] = {NxVec3(0.0f, stepOffset, 0.0f), NxVec3(move.x, 0.0f, move.z),
                                  NxVec3(0.0f, move.y - stepOffset, 0.0f)};
        for (const NxVec3& motion : passes)
        {
            NxCapsule capsule;
            capsule.p0 = NxVec3(at.x, at.y - half, at.z);
            capsule.p1 = NxVec3(at.x, at.y + half, at.z);
            capsule.radius = radius;
            // Statics only: the controller's own kinematic capsule is left out, as its move leaves it.
            const NxU32 count = scene.linearCapsuleSweep(capsule, motion, NX_SF_STATICS, nullptr, 8, hits, nullptr);
            const float t = count > 0 ? hits[0].t : 1.0f;
            at = NxVec3(at.x + motion.x * t, at.y + motion.y * t, at.z + motion.z * t);
        }
        benchmark::DoNotOptimize(at);
    }
}
BENCHMARK(BM_KitThreeSweeps)->Unit(benchmark::kMicrosecond);

constexpr int kChains = 5;
constexpr int kLinks = 20;
constexpr float kLinkLength = 0.5f;

Vector3f LinkPosition(int chain, int link)
{
    return Vector3f(chain * 3.0f, 20.0f - link * kLinkLength, 0.0f);
}

// Five chains of 20 boxes, each hinged about z to the one above (the first
// to the world), swinging from a sideways start.
class EngineChains
{
public:
    EngineChains()
    {
        for (int chain = 0; chain < kChains; ++chain)
        {
            Rigidbody* above = nullptr;
            for (int link = 0; link < kLinks; ++link)
            {
                GameObject* box = CreateGameObjectWithTransform("link");
                box->GetTransformPtr()->SetPosition(LinkPosition(chain, link));
                AddBenchComponent<BoxCollider>(*box)->SetSize(Vector3f(0.2f, 0.4f, 0.2f));
                Rigidbody* body = AddBenchComponent<Rigidbody>(*box);
                body->SetSleepVelocity(0.0f);
                body->SetSleepAngularVelocity(0.0f);
                HingeJoint* hinge = AddBenchComponent<HingeJoint>(*box);
                hinge->SetAnchor(Vector3f(0.0f, kLinkLength * 0.5f, 0.0f));
                hinge->SetAxis(Vector3f(0.0f, 0.0f, 1.0f));
                if (above != nullptr)
                    hinge->SetConnectedBody(PPtr<Rigidbody>(above));
                body->SetVelocity(Vector3f(1.0f, 0.0f, 0.0f));
                above = body;
                m_Objects.push_back(box);
            }
        }
    }
    ~EngineChains()
    {
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroyBenchGameObject(**it);
    }

private:
    std::vector<GameObject*> m_Objects;
};

void BM_EngineChains(benchmark::State& state)
{
    EngineChains chains;
    for (int i = 0; i < 20; ++i)
        GetPhysicsManagerPtr()->FixedUpdate();
    for (auto _ : state)
        GetPhysicsManagerPtr()->FixedUpdate();
}
BENCHMARK(BM_EngineChains)->Unit(benchmark::kMicrosecond);

/// The chains in Bullet alone: the same boxes as compounds of no margin, one
/// six-axis constraint a link (linear axes locked, free about z), the links'
/// collisions with each other off, as the hinge's are.
void BM_BulletChains(benchmark::State& state)
{
    WithoutKitHooks hooks;
    BulletScene scene(0);
    btBoxShape box(btVector3(0.1f, 0.2f, 0.1f));
    box.setMargin(0.0f);
    btCompoundShape compound(true);
    compound.addChildShape(btTransform::getIdentity(), &box);
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    box.calculateLocalInertia(1.0f, inertia);
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btGeneric6DofSpring2Constraint>> links;
    for (int chain = 0; chain < kChains; ++chain)
        for (int link = 0; link < kLinks; ++link)
        {
            const Vector3f p = LinkPosition(chain, link);
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &compound, inertia);
            info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
            info.m_angularDamping = kAngularDrag;
            info.m_linearSleepingThreshold = 0.0f;
            info.m_angularSleepingThreshold = 0.0f;
            bodies.push_back(std::make_unique<btRigidBody>(info));
            btRigidBody& body = *bodies.back();
            body.setLinearVelocity(btVector3(1.0f, 0.0f, 0.0f));
            scene.World().addRigidBody(&body);
            btTransform mine = btTransform::getIdentity();
            mine.setOrigin(btVector3(0.0f, kLinkLength * 0.5f, 0.0f));
            if (link == 0)
                links.push_back(std::make_unique<btGeneric6DofSpring2Constraint>(body, mine));
            else
            {
                btRigidBody& above = *bodies[bodies.size() - 2];
                btTransform theirs = btTransform::getIdentity();
                theirs.setOrigin(btVector3(0.0f, -kLinkLength * 0.5f, 0.0f));
                links.push_back(std::make_unique<btGeneric6DofSpring2Constraint>(body, above, mine, theirs));
            }
            btGeneric6DofSpring2Constraint& c = *links.back();
            c.setLinearLowerLimit(btVector3(0.0f, 0.0f, 0.0f));
            c.setLinearUpperLimit(btVector3(0.0f, 0.0f, 0.0f));
            c.setLimit(3, 0.0f, 0.0f);
            c.setLimit(4, 0.0f, 0.0f);
            c.setLimit(5, 1.0f, 0.0f);
            scene.World().addConstraint(&c, true);
        }
    for (int i = 0; i < 20; ++i)
        scene.Step();
    for (auto _ : state)
        scene.Step();
    for (auto& c : links)
        scene.World().removeConstraint(c.get());
    for (auto& body : bodies)
        scene.World().removeRigidBody(body.get());
}
BENCHMARK(BM_BulletChains)->Unit(benchmark::kMicrosecond);


constexpr int kClothSide = 32;
constexpr float kClothSpacing = 0.05f;

struct ClothSheet
{
    std::vector<NxVec3> points;
    std::vector<NxU32> triangles;
};

/// The square sheet in the xy plane, hanging down from y = 2.
ClothSheet MakeSheet()
{
    ClothSheet sheet;
    for (int row = 0; row < kClothSide; ++row)
        for (int column = 0; column < kClothSide; ++column)
            sheet.points.emplace_back(column * kClothSpacing, 2.0f - row * kClothSpacing, 0.0f);
    for (int row = 0; row + 1 < kClothSide; ++row)
        for (int column = 0; column + 1 < kClothSide; ++column)
        {
            const NxU32 a = row * kClothSide + column, b = a + 1, c = a + kClothSide, d = c + 1;
            sheet.triangles.insert(sheet.triangles.end(), {a, c, b, b, c, d});
        }
    return sheet;
}

void BM_EngineCloth(benchmark::State& state)
{
    const ClothSheet sheet = MakeSheet();
    NxClothMeshDesc meshDesc;
    meshDesc.numVertices = static_cast<NxU32>(sheet.points.size());
    meshDesc.numTriangles = static_cast<NxU32>(sheet.triangles.size() / 3);
    meshDesc.pointStrideBytes = sizeof(NxVec3);
    meshDesc.triangleStrideBytes = 3 * sizeof(NxU32);
    meshDesc.points = sheet.points.data();
    meshDesc.triangles = sheet.triangles.data();
    MemoryStream stream;
    if (!NxCookClothMesh(meshDesc, stream))
    {
        state.SkipWithError("the cloth mesh did not cook");
        return;
    }
    NxClothDesc desc;
    desc.clothMesh = GetPhysicsSDK()->createClothMesh(stream);
    std::vector<NxVec3> positions(sheet.points.size());
    NxU32 written = 0;
    desc.meshData.verticesPosBegin = positions.data();
    desc.meshData.verticesPosByteStride = sizeof(NxVec3);
    desc.meshData.maxVertices = static_cast<NxU32>(positions.size());
    desc.meshData.numVerticesPtr = &written;
    NxCloth* cloth = GetPhysicsScene()->createCloth(desc);
    GetPhysicsSDK()->releaseClothMesh(*desc.clothMesh);
    cloth->attachVertexToGlobalPosition(0, sheet.points[0]);
    cloth->attachVertexToGlobalPosition(kClothSide - 1, sheet.points[kClothSide - 1]);
    for (int i = 0; i < 20; ++i)
        GetPhysicsManagerPtr()->FixedUpdate();
    for (auto _ : state)
        GetPhysicsManagerPtr()->FixedUpdate();
    GetPhysicsScene()->releaseCloth(*cloth);
}
BENCHMARK(BM_EngineCloth)->Unit(benchmark::kMicrosecond);

/// The same sheet as a Bullet soft body by the kit's mapping: a node per
/// vertex weighing a third of its triangles' area, a link per edge, a face
/// per triangle, bending links two apart, the default coefficients and
/// iterations, the same distance-field cells, two corners held.
void BM_BulletCloth(benchmark::State& state)
{
    WithoutKitHooks hooks;
    BulletScene scene(0);
    btSoftBodyWorldInfo& info = scene.World().getWorldInfo();
    info.m_gravity = btVector3(0.0f, -9.81f, 0.0f);
    info.m_sparsesdf.setDefaultVoxelsz(0.05f);
    info.m_sparsesdf.Reset();
    const ClothSheet sheet = MakeSheet();
    std::vector<btVector3> points;
    for (const NxVec3& p : sheet.points)
        points.emplace_back(p.x, p.y, p.z);
    std::vector<btScalar> masses(points.size(), 0.0f);
    for (size_t t = 0; t + 2 < sheet.triangles.size(); t += 3)
    {
        const btVector3& a = points[sheet.triangles[t]];
        const btVector3& b = points[sheet.triangles[t + 1]];
        const btVector3& c = points[sheet.triangles[t + 2]];
        const btScalar third = 0.5f * (b - a).cross(c - a).length() / 3.0f;
        for (int k = 0; k < 3; ++k)
            masses[sheet.triangles[t + k]] += third;
    }
    btSoftBody body(&info, static_cast<int>(points.size()), points.data(), masses.data());
    std::set<std::pair<int, int>> edges;
    for (size_t t = 0; t + 2 < sheet.triangles.size(); t += 3)
    {
        for (int k = 0; k < 3; ++k)
        {
            int i = static_cast<int>(sheet.triangles[t + k]), j = static_cast<int>(sheet.triangles[t + (k + 1) % 3]);
            if (i > j)
                std::swap(i, j);
            if (edges.insert({i, j}).second)
                body.appendLink(i, j);
        }
        body.appendFace(static_cast<int>(sheet.triangles[t]), static_cast<int>(sheet.triangles[t + 1]),
                        static_cast<int>(sheet.triangles[t + 2]));
    }
    btSoftBody::Material* bending = body.appendMaterial();
    body.generateBendingConstraints(2, bending);
    bending->m_kLST = 1e-4f;
    body.m_cfg.piterations = 5;
    body.m_cfg.kAHR = 1.0f;
    body.m_cfg.kDF = 0.5f;
    body.m_cfg.collisions = btSoftBody::fCollision::SDF_RS;
    body.getCollisionShape()->setMargin(0.01f);
    body.updateConstants();
    body.setActivationState(DISABLE_DEACTIVATION);
    body.setMass(0, 0.0f);
    body.setMass(kClothSide - 1, 0.0f);
    scene.World().addSoftBody(&body);
    for (int i = 0; i < 20; ++i)
        scene.Step();
    for (auto _ : state)
    {
        scene.Step();
        info.m_sparsesdf.GarbageCollect();
    }
    scene.World().removeSoftBody(&body);
}
BENCHMARK(BM_BulletCloth)->Unit(benchmark::kMicrosecond);


void BM_MeshColliderRecook(benchmark::State& state)
{
    const std::vector<Vector3f> points = TerrainPoints();
    const std::vector<UInt32> triangles = TerrainTriangles();
    Mesh* mesh = ProduceObject<Mesh>();
    mesh->SetVertices(points.data(), static_cast<UInt32>(points.size()));
    mesh->SetIndices(triangles.data(), static_cast<UInt32>(triangles.size()), 0, kPrimitiveTopologyTriangles, 0);
    mesh->RecalculateBounds();
    GameObject* terrain = CreateGameObjectWithTransform("terrain");
    AddBenchComponent<MeshCollider>(*terrain)->SetSharedMesh(PPtr<Mesh>(mesh));
    Transform& transform = *terrain->GetTransformPtr();
    int turn = 0;
    for (auto _ : state)
    {
        const float scale = NextScale(turn);
        transform.SetLocalScale(Vector3f(scale, 1.0f, scale));
    }
    DestroyBenchGameObject(*terrain);
    DestroyObjectAndFree(mesh);
}
BENCHMARK(BM_MeshColliderRecook)->Unit(benchmark::kMicrosecond);

void BM_BulletMeshShape(benchmark::State& state)
{
    WithoutKitHooks hooks;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    const std::vector<Vector3f> points = TerrainPoints();
    const std::vector<UInt32> triangles = TerrainTriangles();
    const std::vector<unsigned short> indices(triangles.begin(), triangles.end());
    std::vector<btVector3> scaled(points.size());
    std::unique_ptr<btTriangleIndexVertexArray> interface;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
    std::unique_ptr<btCollisionObject> object;
    int turn = 0;
    for (auto _ : state)
    {
        if (object != nullptr)
            world.removeCollisionObject(object.get());
        object.reset();
        shape.reset();
        const float scale = NextScale(turn);
        for (size_t i = 0; i < points.size(); ++i)
            scaled[i] = btVector3(points[i].x * scale, points[i].y, points[i].z * scale);
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(indices.size() / 3);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices.data());
        part.m_triangleIndexStride = 3 * sizeof(unsigned short);
        part.m_numVertices = static_cast<int>(scaled.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(scaled.data());
        part.m_vertexStride = sizeof(btVector3);
        part.m_indexType = PHY_SHORT;
        interface = std::make_unique<btTriangleIndexVertexArray>();
        interface->addIndexedMesh(part, PHY_SHORT);
        shape = std::make_unique<btBvhTriangleMeshShape>(interface.get(), true, true);
        object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape.get());
        world.addCollisionObject(object.get());
    }
    if (object != nullptr)
        world.removeCollisionObject(object.get());
}
BENCHMARK(BM_BulletMeshShape)->Unit(benchmark::kMicrosecond);
} // namespace

// Eight skinned cloths of 32 x 32 vertices, each in its cloth scene, one
// rendered frame each: the skinning hands each its places, then the cloth
// scenes' jobs step them, on w workers or all on this thread (w = 0).
constexpr int kSkinnedCloths = 8;

int SkinnedClothWorkers()
{
    return std::max(0, std::min(4, GetProcessorCount() - 1));
}

void BM_SkinnedCloths(benchmark::State& state)
{
    const bool workers = state.range(0) != 0;
    SetJobSchedulerWorkerCount(workers ? SkinnedClothWorkers() : 0);
    CreateJobScheduler();
    const ClothSheet sheet = MakeSheet();
    std::vector<Vector3f> points;
    for (const NxVec3& p : sheet.points)
        points.emplace_back(p.x, p.y, p.z);
    std::vector<UInt32> triangles(sheet.triangles.begin(), sheet.triangles.end());
    Mesh* mesh = ProduceObject<Mesh>();
    mesh->SetVertices(points.data(), static_cast<UInt32>(points.size()));
    mesh->SetIndices(triangles.data(), static_cast<UInt32>(triangles.size()), 0, kPrimitiveTopologyTriangles, 0);
    mesh->RecalculateNormals();
    std::vector<GameObject*> objects;
    std::vector<SkinnedCloth*> cloths;
    std::vector<std::vector<Vector3f>> skinned(kSkinnedCloths, points);
    std::vector<Vector3f> normals(points.size(), Vector3f(0, 0, 1));
    for (int i = 0; i < kSkinnedCloths; ++i)
    {
        GameObject* object = CreateGameObjectWithTransform("cape");
        AddBenchComponent<SkinnedMeshRenderer>(*object)->SetMesh(mesh);
        cloths.push_back(AddBenchComponent<SkinnedCloth>(*object));
        objects.push_back(object);
    }
    int frame = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < kSkinnedCloths; ++i)
        {
            for (size_t v = 0; v < points.size(); ++v)
                skinned[static_cast<size_t>(i)][v] = points[v] + Vector3f(0.1f * std::sin(0.1f * frame), 0, 0);
            UpdateSkinnedClothOf(*cloths[static_cast<size_t>(i)], skinned[static_cast<size_t>(i)].data(),
                                 normals.data(), nullptr, sizeof(Vector3f));
            cloths[static_cast<size_t>(i)]->LateUpdate();
        }
        SimulateClothScenes(0.02f, 0.02f, Vector3f(0.0f, -9.81f, 0.0f), workers);
        ++frame;
    }
    for (GameObject* object : objects)
        DestroyBenchGameObject(*object);
    DestroyObjectAndFree(mesh);
    DestroyJobScheduler();
}
BENCHMARK(BM_SkinnedCloths)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char** argv)
{
    StartBenchEngineCore();
    RegisterRendererClasses();
    RegisterPhysicsClasses();
    RegisterPhysicsRendererClasses();
    RegisterAllClasses();
    InitializeBenchClasses(kBenchClassesWithMessages);
    GameManager* manager = CreateGameManagerFromCode(ClassID(PhysicsManager));
    SetManagerInSlot(kPhysicsManagerSlot, manager);
    manager->AwakeAfterLoad(kDefaultAwakeFromLoad);

    // Repetitions interleaved: the machine's load drifts over a run, and the
    // ratios compare benchmarks run apart.
    if (!InitializeBenchmarks(argc, argv, {"--benchmark_enable_random_interleaving=true"}))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    for (const char* bodies : {"100", "1000", "5000"})
        std::printf("ratio fixed_update_vs_bullet_step/%s: %.2f (goal 1.2)\n", bodies,
                    Ratio(reporter.Time(std::string("BM_EngineFixedUpdate/") + bodies),
                          reporter.Time(std::string("BM_BulletStep/") + bodies)));
    // How each side's step grows with the boxes: time ~ N^exponent from 100 to 5,000.
    const auto exponent = [&](const char* benchmark) {
        const double small = reporter.Time(std::string(benchmark) + "/100");
        const double large = reporter.Time(std::string(benchmark) + "/5000");
        return small > 0.0 && large > 0.0 ? std::log(large / small) / std::log(50.0) : 0.0;
    };
    const double engineExponent = exponent("BM_EngineFixedUpdate");
    const double bulletExponent = exponent("BM_BulletStep");
    std::printf("ratio fixed_update_growth_exponent_vs_bullet: %.2f (goal 1.0: the engine's step grows as Bullet's; "
                "engine N^%.2f, Bullet N^%.2f from 100 to 5,000 boxes)\n",
                Ratio(engineExponent, bulletExponent), engineExponent, bulletExponent);
    std::printf("ratio mesh_collider_recook_vs_bullet_mesh_shape: %.2f (goal 1.5, 3200 triangles)\n",
                Ratio(reporter.Time("BM_MeshColliderRecook"), reporter.Time("BM_BulletMeshShape")));
    PrintRatio("fixed_update_reporting_500_pairs_vs_reporting_nothing",
               reporter.Time("BM_FixedUpdateReportingPairs"), reporter.Time("BM_FixedUpdateReportingNothing"),
               reporter.Unit("BM_FixedUpdateReportingPairs"), "at most 1.15");
    PrintRatio("four_wheel_car_vs_bullet_world_and_four_rays",
               reporter.Time("BM_EngineCar"), reporter.Time("BM_BulletCarRays"),
               reporter.Unit("BM_EngineCar"), "at most 1.3");
    PrintRatio("character_controller_move_vs_three_kit_sweeps",
               reporter.Time("BM_ControllerMove"), reporter.Time("BM_KitThreeSweeps"),
               reporter.Unit("BM_ControllerMove"), "at most 1.3");
    std::printf("ratio hinge_chains_100_bodies_vs_bullet_six_axis_chains: %.2f (goal 1.2, 5 chains of 20 links)\n",
                Ratio(reporter.Time("BM_EngineChains"), reporter.Time("BM_BulletChains")));
    PrintRatio("cloth_32x32_step_vs_bullet_soft_body", reporter.Time("BM_EngineCloth"), reporter.Time("BM_BulletCloth"),
               reporter.Unit("BM_EngineCloth"), "at most 1.3");
    // A speed-up from workers is a wall-time figure: the processor time of a
    // parallel run is the sum over its threads.
    const int workers = SkinnedClothWorkers();
    std::printf("ratio skinned_cloths_speed_up_on_workers: %.2f (goal >= %.2f = 0.6 x (w + 1); w %d, processors %d, "
                "wall time)\n",
                Ratio(reporter.WallTime("BM_SkinnedCloths/0/real_time"),
                      reporter.WallTime("BM_SkinnedCloths/1/real_time")),
                0.6 * (workers + 1), workers, GetProcessorCount());
    for (const char* bodies : {"100", "1000", "5000"})
        std::printf("ratio kit_step_vs_bullet_step/%s: %.2f (the engine scene's kit step alone)\n", bodies,
                    Ratio(reporter.Time(std::string("BM_KitStep/") + bodies),
                          reporter.Time(std::string("BM_BulletStep/") + bodies)));

    benchmark::Shutdown();
    SetManagerInSlot(kPhysicsManagerSlot, nullptr);
    DestroyObjectAndFree(manager);
    StopBenchEngine();
    return 0;
}
