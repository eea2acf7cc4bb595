// Scenes: a Bullet world, the kit's filtering, the step and the queries.

#include "KitInternal.h"
#include "KitJoints.h"

#include <algorithm>
#include <cmath>

namespace
{
using PairKey = std::pair<const void*, const void*>;

PairKey KeyOf(const void* a, const void* b)
{
    return a < b ? PairKey(a, b) : PairKey(b, a);
}

NxU32 GroupPairKey(NxU16 a, NxU16 b)
{
    return a < b ? (static_cast<NxU32>(a) << 16) | b : (static_cast<NxU32>(b) << 16) | a;
}

const KitActor* ActorOf(const btCollisionObject* object)
{
    if (object->getUserIndex() == kKitActorBody)
        return static_cast<const KitActor*>(object->getUserPointer());
    if (object->getUserIndex() == kKitTriggerObject)
        return &static_cast<const KitShapeCore*>(object->getUserPointer())->actor;
    return nullptr;
}

/// Hands every broadphase leaf the ray or box meets to a function of the collision object.
template <class Function>
class LeafVisitor : public btDbvt::ICollide
{
public:
    explicit LeafVisitor(Function& function) : m_Function(function) {}
    void Process(const btDbvtNode* leaf) override
    {
        const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
        m_Function(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

private:
    Function& m_Function;
};
} // namespace

KitDispatcher::KitDispatcher(btCollisionConfiguration* configuration, const KitScene& scene)
    : btCollisionDispatcher(configuration), m_Scene(scene)
{
    setNearCallback(&KitDispatcher::NearCallback);
    m_PolyhedronOnField.reset(KitMakePolyhedronOnFieldCreateFunc());
    for (int polyhedron : {BOX_SHAPE_PROXYTYPE, CONVEX_HULL_SHAPE_PROXYTYPE})
    {
        registerCollisionCreateFunc(polyhedron, TERRAIN_SHAPE_PROXYTYPE, m_PolyhedronOnField.get());
        registerCollisionCreateFunc(TERRAIN_SHAPE_PROXYTYPE, polyhedron, m_PolyhedronOnField.get());
    }
    m_RoundOnField.reset(KitMakeRoundOnFieldCreateFunc());
    for (int round : {SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE})
    {
        registerCollisionCreateFunc(round, TERRAIN_SHAPE_PROXYTYPE, m_RoundOnField.get());
        registerCollisionCreateFunc(TERRAIN_SHAPE_PROXYTYPE, round, m_RoundOnField.get());
    }
}

void KitDispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                 const btDispatcherInfo& info)
{
    static_cast<KitDispatcher&>(dispatcher).m_PairKept = pair.m_algorithm != nullptr;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

bool KitDispatcher::needsCollision(const btCollisionObject* body0, const btCollisionObject* body1)
{
    // Read once: any other caller (a sweep, a nested test) gets the whole
    // filter. Written only when set, as sweeps on several threads ask at once.
    if (m_PairKept)
    {
        m_PairKept = false;
        return btCollisionDispatcher::needsCollision(body0, body1);
    }
    // Triggers only report; their pairs are the report pass's, not the solver's.
    if (body0->getUserIndex() == kKitTriggerObject || body1->getUserIndex() == kKitTriggerObject)
        return false;
    const KitActor* a = ActorOf(body0);
    const KitActor* b = ActorOf(body1);
    if (a == b && a != nullptr)
        return false;
    // Asked for every pair every step: each kind of filter is read only once
    // the scene has set one (the engine's scenes always keep two shape groups apart).
    if (a != nullptr && b != nullptr && m_Scene.ActorFiltersSet())
    {
        if (a->readActorFlag(NX_AF_DISABLE_COLLISION) || b->readActorFlag(NX_AF_DISABLE_COLLISION))
            return false;
        if (a->Scene().getActorGroupPairFlags(a->getGroup(), b->getGroup()) & NX_IGNORE_PAIR)
            return false;
    }
    if (a != nullptr && b != nullptr && m_Scene.ShapeFiltersSet())
    {
        // A body over its one shape carries that shape's core: two such are
        // filtered here (a compound asks per child pair).
        const auto* shapeA = static_cast<const KitShapeCore*>(body0->getCollisionShape()->getUserPointer());
        const auto* shapeB = static_cast<const KitShapeCore*>(body1->getCollisionShape()->getUserPointer());
        if (shapeA != nullptr && shapeB != nullptr && !a->Scene().ShapesCollide(*shapeA, *shapeB))
            return false;
    }
    return btCollisionDispatcher::needsCollision(body0, body1);
}

KitScene::KitScene(KitSDK& sdk, const NxSceneDesc& desc)
    : m_SDK(sdk), m_Gravity(desc.gravity), m_MaxTimestep(desc.maxTimestep), m_MaxIter(desc.maxIter),
      m_TimeStepMethod(desc.timeStepMethod)
{
    userData = desc.userData;
    m_Configuration = std::make_unique<btSoftBodyRigidBodyCollisionConfiguration>();
    m_Dispatcher = std::make_unique<KitDispatcher>(m_Configuration.get(), *this);
    m_Broadphase = std::make_unique<btDbvtBroadphase>();
    m_Solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    m_World = std::make_unique<KitDynamicsWorld>(*this, m_Dispatcher.get(), m_Broadphase.get(), m_Solver.get(),
                                         m_Configuration.get());
    m_World->setGravity(ToBt(m_Gravity));
    // Cloths meet rigid shapes through distance fields sampled in cells of
    // this size (Bullet's 0.25 let a sheet sink through a sphere of 0.5).
    m_World->getWorldInfo().m_sparsesdf.setDefaultVoxelsz(0.05f);
    m_World->getWorldInfo().m_sparsesdf.Reset();
    m_World->getSolverInfo().m_restitutionVelocityThreshold = -KitParameter(NX_BOUNCE_THRESHOLD);
    m_World->getSolverInfo().m_numIterations = static_cast<int>(m_DefaultIterations);
    for (NxU32& row : m_GroupCollision)
        row = 0xFFFFFFFFu;
    NxMaterialDesc defaults;
    m_Materials.push_back(new KitMaterial(0, defaults));
}

KitScene::~KitScene()
{
    // Cloths and joints first: their anchors and constraints name the bodies.
    for (NxCloth* cloth : m_Cloths)
        KitDeleteCloth(cloth);
    m_Cloths.clear();
    for (NxJoint* joint : m_Joints)
        KitDestroyJoint(*joint);
    m_Joints.clear();
    while (!m_Actors.empty())
    {
        delete static_cast<KitActor*>(m_Actors.back());
        m_Actors.pop_back();
    }
    for (KitMaterial* material : m_Materials)
        delete material;
}

void KitScene::setGravity(const NxVec3& gravity)
{
    KitWriteLock lock(m_Lock);
    if (!gravity.isFinite())
    {
        KIT_REPORT(NXE_INVALID_PARAMETER, "NxScene::setGravity: a NaN or infinite gravity is refused");
        return;
    }
    m_Gravity = gravity;
    m_World->setGravity(ToBt(gravity));
}

void KitScene::setTiming(NxReal maxTimestep, NxU32 maxIter, NxTimeStepMethod method)
{
    m_MaxTimestep = maxTimestep;
    m_MaxIter = maxIter;
    m_TimeStepMethod = method;
}

// Filtering.

void KitScene::RefilterAll()
{
    btOverlappingPairCache* pairs = m_World->getBroadphase()->getOverlappingPairCache();
    btCollisionObjectArray& objects = m_World->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
        if (objects[i]->getBroadphaseHandle() != nullptr)
            pairs->cleanProxyFromPairs(objects[i]->getBroadphaseHandle(), m_Dispatcher.get());
}

void KitScene::Refilter(const KitShapeCore& core)
{
    btCollisionObject* object = core.triggerObject != nullptr ? core.triggerObject : &core.actor.Body();
    if (object->getBroadphaseHandle() != nullptr)
        m_World->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(object->getBroadphaseHandle(),
                                                                                 m_Dispatcher.get());
}

void KitScene::setGroupCollisionFlag(NxU16 group1, NxU16 group2, bool collide)
{
    KitWriteLock lock(m_Lock);
    if (group1 >= 32 || group2 >= 32)
    {
        KIT_REPORT(NXE_INVALID_PARAMETER, "NxScene::setGroupCollisionFlag: groups are 0 to 31");
        return;
    }
    if (getGroupCollisionFlag(group1, group2) == collide)
        return;
    if (!collide)
        NoteShapeFilter();
    if (collide)
    {
        m_GroupCollision[group1] |= 1u << group2;
        m_GroupCollision[group2] |= 1u << group1;
    }
    else
    {
        m_GroupCollision[group1] &= ~(1u << group2);
        m_GroupCollision[group2] &= ~(1u << group1);
    }
    RefilterAll();
}

bool KitScene::getGroupCollisionFlag(NxU16 group1, NxU16 group2) const
{
    if (group1 >= 32 || group2 >= 32)
        return false;
    return (m_GroupCollision[group1] & (1u << group2)) != 0;
}

void KitScene::setShapePairFlags(NxShape& shape1, NxShape& shape2, NxU32 flags)
{
    KitWriteLock lock(m_Lock);
    const KitShapeCore& a = CoreOf(shape1);
    const KitShapeCore& b = CoreOf(shape2);
    const PairKey key = KeyOf(&a, &b);
    if (flags & NX_IGNORE_PAIR)
    {
        NoteShapeFilter();
        m_IgnoredPairs.insert(key);
    }
    else
        m_IgnoredPairs.erase(key);
    Refilter(a);
    Refilter(b);
}

NxU32 KitScene::getShapePairFlags(NxShape& shape1, NxShape& shape2) const
{
    return m_IgnoredPairs.count(KeyOf(&CoreOf(shape1), &CoreOf(shape2))) ? static_cast<NxU32>(NX_IGNORE_PAIR) : 0u;
}

void KitScene::ForgetShape(const KitShapeCore& core)
{
    m_Reports.ForgetShape(core);
    for (auto it = m_IgnoredPairs.begin(); it != m_IgnoredPairs.end();)
        it = (it->first == &core || it->second == &core) ? m_IgnoredPairs.erase(it) : std::next(it);
}

void KitScene::setActorGroupPairFlags(NxU16 group1, NxU16 group2, NxU32 flags)
{
    KitWriteLock lock(m_Lock);
    const NxU32 key = GroupPairKey(group1, group2);
    if (flags & NX_IGNORE_PAIR)
        NoteActorFilter();
    if (flags == 0)
        m_ActorGroupPairFlags.erase(key);
    else
        m_ActorGroupPairFlags[key] = flags;
    RefilterAll();
}

NxU32 KitScene::getActorGroupPairFlags(NxU16 group1, NxU16 group2) const
{
    auto found = m_ActorGroupPairFlags.find(GroupPairKey(group1, group2));
    return found != m_ActorGroupPairFlags.end() ? found->second : 0;
}

bool KitScene::ShapesCollide(const KitShapeCore& a, const KitShapeCore& b) const
{
    if (((a.flags | b.flags) & NX_SF_DISABLE_COLLISION) != 0)
        return false;
    if (!getGroupCollisionFlag(a.group, b.group))
        return false;
    return m_IgnoredPairs.empty() || m_IgnoredPairs.count(KeyOf(&a, &b)) == 0;
}

// Materials.

NxMaterial* KitScene::createMaterial(const NxMaterialDesc& desc)
{
    KitWriteLock lock(m_Lock);
    if (!desc.isValid())
    {
        KIT_REPORT(NXE_INVALID_PARAMETER, "NxScene::createMaterial: invalid material description");
        return nullptr;
    }
    for (size_t i = 1; i < m_Materials.size(); ++i)
    {
        if (m_Materials[i] == nullptr)
        {
            m_Materials[i] = new KitMaterial(static_cast<NxU16>(i), desc);
            return m_Materials[i];
        }
    }
    if (m_Materials.size() >= 0xFFFF)
    {
        KIT_REPORT(NXE_OUT_OF_MEMORY, "NxScene::createMaterial: no material index is free");
        return nullptr;
    }
    m_Materials.push_back(new KitMaterial(static_cast<NxU16>(m_Materials.size()), desc));
    return m_Materials.back();
}

void KitScene::releaseMaterial(NxMaterial& material)
{
    KitWriteLock lock(m_Lock);
    const NxU16 index = material.getMaterialIndex();
    if (index == 0 || index >= m_Materials.size() || m_Materials[index] != &material)
        return;
    delete m_Materials[index];
    m_Materials[index] = nullptr;
}

NxMaterial* KitScene::getMaterialFromIndex(NxU16 index)
{
    return index < m_Materials.size() ? m_Materials[index] : nullptr;
}

const KitMaterial* KitScene::Material(NxU16 index) const
{
    return index < m_Materials.size() ? m_Materials[index] : nullptr;
}

// Actors.

NxActor* KitScene::createActor(const NxActorDesc& desc)
{
    KitWriteLock lock(m_Lock);
    if (!desc.isValid() || !desc.globalPose.isFinite())
    {
        KIT_REPORT(NXE_INVALID_PARAMETER, "NxScene::createActor: invalid actor description");
        return nullptr;
    }
    auto* actor = new KitActor(*this, desc);
    m_Actors.push_back(actor);
    return actor;
}

void KitScene::releaseActor(NxActor& actor)
{
    KitWriteLock lock(m_Lock);
    auto found = std::find(m_Actors.begin(), m_Actors.end(), &actor);
    if (found == m_Actors.end())
        return;
    m_Actors.erase(found);
    KitActor& kit = static_cast<KitActor&>(actor);
    for (NxJoint* joint : m_Joints)
        KitCoreOf(*joint).Detach(actor);
    for (NxCloth* cloth : m_Cloths)
        KitClothForgetActor(*cloth, kit);
    m_Reports.ForgetActor(kit);
    for (const KitShapeCore* core : kit.Cores())
        ForgetShape(*core);
    delete &kit;
}

NxU32 KitScene::getNbStaticShapes() const
{
    NxU32 count = 0;
    for (NxActor* actor : m_Actors)
        if (!actor->isDynamic())
            count += actor->getNbShapes();
    return count;
}

NxU32 KitScene::getNbDynamicShapes() const
{
    NxU32 count = 0;
    for (NxActor* actor : m_Actors)
        if (actor->isDynamic())
            count += actor->getNbShapes();
    return count;
}

// The step.

void KitScene::simulate(NxReal elapsedTime)
{
    KitWriteLock lock(m_Lock);
    if (!NxIsFinite(elapsedTime) || elapsedTime < 0.0f)
    {
        KIT_REPORT(NXE_INVALID_PARAMETER, "NxScene::simulate: the time must be finite and not negative");
        return;
    }
    // Bullet has one iteration count per world: the largest the awake bodies
    // ask. One walk for it and the bodies' preparation: a large scene's
    // actors no longer fit the cache, and each walk fetches them again.
    // Preparing a body changes no body's sleep.
    NxU32 iterations = 0;
    for (NxActor* actor : m_Actors)
    {
        auto* kit = static_cast<KitActor*>(actor);
        if (kit->IsAwakeDynamic())
            iterations = std::max(iterations, kit->getSolverIterationCount());
        kit->PrepareStep(elapsedTime);
    }
    m_World->getSolverInfo().m_numIterations = static_cast<int>(iterations > 0 ? iterations : m_DefaultIterations);
    for (NxJoint* joint : m_Joints)
        KitCoreOf(*joint).PrepareStep(elapsedTime);
    if (m_WheelShapes != 0)
        for (NxActor* actor : m_Actors)
            KitStepWheels(*static_cast<KitActor*>(actor), elapsedTime);
    if (!m_Cloths.empty())
    {
        // Soft bodies read gravity from the world's soft-body information.
        m_World->getWorldInfo().m_gravity = ToBt(m_Gravity);
        bool oneWay = true;
        for (NxCloth* cloth : m_Cloths)
        {
            KitPrepareCloth(*cloth, elapsedTime, ToBt(m_Gravity));
            oneWay = oneWay && !KitClothPushesBodies(*cloth);
        }
        m_World->keepRigidVelocities = oneWay;
    }
    else
        m_World->keepRigidVelocities = false;
    if (elapsedTime > 0.0f)
    {
        m_World->stepSimulation(elapsedTime, 0, elapsedTime);
        m_World->RestoreRigidVelocities();
    }
    else
    {
        // Bullet's step of no time detects nothing; contacts are still wanted.
        m_World->performDiscreteCollisionDetection();
        BeforeSolver();
        m_World->clearForces();
    }
    if (elapsedTime > 0.0f)
        for (NxJoint* joint : m_Joints)
        {
            NxReal force = 0.0f;
            if (KitCoreOf(*joint).FinishStep(force))
                m_BrokenJoints.push_back(BrokenJoint{joint, force});
        }
    for (NxActor* actor : m_Actors)
        static_cast<KitActor*>(actor)->FinishStep();
    for (NxCloth* cloth : m_Cloths)
        KitFinishCloth(*cloth);
    if (!m_Cloths.empty())
        m_World->getWorldInfo().m_sparsesdf.GarbageCollect();
    m_Reports.CollectContacts(elapsedTime);
}

void KitScene::TakeJointsOutOfWorld(const KitActor& actor)
{
    for (NxJoint* joint : m_Joints)
    {
        KitJointCore& core = KitCoreOf(*joint);
        if (core.Actor(0) == &actor || core.Actor(1) == &actor)
            core.RemoveConstraints();
    }
}

NxCloth* KitScene::createCloth(const NxClothDesc& desc)
{
    KitWriteLock lock(m_Lock);
    NxCloth* cloth = KitMakeCloth(*this, desc);
    if (cloth == nullptr)
    {
        KIT_REPORT(NXE_INVALID_PARAMETER, "NxScene::createCloth: invalid cloth description");
        return nullptr;
    }
    m_Cloths.push_back(cloth);
    return cloth;
}

void KitScene::releaseCloth(NxCloth& cloth)
{
    KitWriteLock lock(m_Lock);
    auto found = std::find(m_Cloths.begin(), m_Cloths.end(), &cloth);
    if (found == m_Cloths.end())
        return;
    m_Cloths.erase(found);
    KitDeleteCloth(&cloth);
}

NxJoint* KitScene::createJoint(const NxJointDesc& desc)
{
    KitWriteLock lock(m_Lock);
    for (NxActor* actor : desc.actor)
        if (actor != nullptr && std::find(m_Actors.begin(), m_Actors.end(), actor) == m_Actors.end())
        {
            KIT_REPORT(NXE_INVALID_PARAMETER, "NxScene::createJoint: an actor of another scene");
            return nullptr;
        }
    NxJoint* joint = KitMakeJoint(*this, desc);
    if (joint == nullptr)
    {
        KIT_REPORT(NXE_INVALID_PARAMETER, "NxScene::createJoint: invalid joint description");
        return nullptr;
    }
    m_Joints.push_back(joint);
    return joint;
}

void KitScene::releaseJoint(NxJoint& joint)
{
    KitWriteLock lock(m_Lock);
    auto found = std::find(m_Joints.begin(), m_Joints.end(), &joint);
    if (found == m_Joints.end())
        return;
    m_Joints.erase(found);
    for (BrokenJoint& broken : m_BrokenJoints)
        if (broken.joint == &joint)
            broken.joint = nullptr;
    KitDestroyJoint(joint);
}

void KitScene::BeforeSolver()
{
    for (NxActor* actor : m_Actors)
        static_cast<KitActor*>(actor)->CaptureSolverVelocity();
    m_Reports.CollectTriggers();
}

void KitScene::setUserContactReport(NxUserContactReport* report)
{
    KitWriteLock lock(m_Lock);
    m_Reports.contactReport = report;
}

void KitScene::setUserTriggerReport(NxUserTriggerReport* report)
{
    KitWriteLock lock(m_Lock);
    m_Reports.triggerReport = report;
}

int KitScene::RegisterShape(KitShapeCore& core)
{
    // Below -1: Bullet's own part and triangle numbers are never taken for one.
    const int serial = -1 - m_NextSerial++;
    m_ShapesBySerial.emplace(serial, &core);
    if (core.type == NX_SHAPE_WHEEL)
        ++m_WheelShapes;
    return serial;
}

void KitScene::UnregisterShape(const KitShapeCore& core)
{
    if (m_ShapesBySerial.erase(core.serial) != 0 && core.type == NX_SHAPE_WHEEL)
        --m_WheelShapes;
}

KitShapeCore* KitScene::ShapeOfSerial(int serial) const
{
    auto found = m_ShapesBySerial.find(serial);
    return found != m_ShapesBySerial.end() ? found->second : nullptr;
}

bool KitScene::fetchResults(NxSimulationStatus, bool, NxU32* errorState)
{
    if (errorState != nullptr)
        *errorState = 0;
    // Without the lock: a report may read or change the scene.
    m_Reports.Deliver();
    // A notify that answers true has the joint released; one may release
    // others, which then are not told.
    std::vector<BrokenJoint> broken;
    broken.swap(m_BrokenJoints);
    for (size_t i = 0; i < broken.size(); ++i)
    {
        NxJoint* joint = broken[i].joint;
        if (joint == nullptr || std::find(m_Joints.begin(), m_Joints.end(), joint) == m_Joints.end())
            continue;
        if (m_Notify != nullptr && m_Notify->onJointBreak(broken[i].force, *joint))
            releaseJoint(*joint);
    }
    return true;
}

// Queries.

bool KitScene::QueryShape(const KitShapeCore& core, NxShapesType shapeType, NxU32 groups) const
{
    const NxU32 kind = core.actor.isDynamic() ? NX_DYNAMIC_SHAPES : NX_STATIC_SHAPES;
    if ((shapeType & kind) == 0)
        return false;
    if ((core.flags & NX_SF_DISABLE_RAYCASTING) != 0)
        return false;
    return (groups & (1u << core.group)) != 0;
}

bool KitScene::RayValid(const NxRay& ray, NxReal maxDistance) const
{
    if (ray.orig.isFinite() && ray.dir.isFinite() && !std::isnan(maxDistance) && maxDistance >= 0.0f)
        return true;
    if (!m_RefusedRay.exchange(true))
        KIT_REPORT(NXE_INVALID_PARAMETER, "NxScene ray casts: a NaN or infinite ray is refused");
    return false;
}

template <class Visit>
void KitScene::VisitRayCandidates(const NxRay& ray, NxReal maxDistance, NxShapesType shapeType, NxU32 groups,
                                  Visit&& visit) const
{
    const btVector3 from = ToBt(ray.orig);
    const btVector3 direction = ToBt(ray.dir);
    btVector3 inverse;
    unsigned signs[3];
    for (int i = 0; i < 3; ++i)
    {
        inverse[i] = direction[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / direction[i];
        signs[i] = inverse[i] < 0.0f;
    }
    const btScalar reach = std::min(maxDistance, BT_LARGE_FLOAT);
    bool stopped = false;
    auto onObject = [&](const btCollisionObject* object) {
        if (stopped)
            return;
        if (object->getUserIndex() == kKitTriggerObject)
        {
            const auto* core = static_cast<const KitShapeCore*>(object->getUserPointer());
            if (QueryShape(*core, shapeType, groups) && !visit(*core))
                stopped = true;
            return;
        }
        if (object->getUserIndex() != kKitActorBody)
            return;
        const auto* actor = static_cast<const KitActor*>(object->getUserPointer());
        for (const KitShapeCore* core : actor->Cores())
        {
            if (core->triggerObject != nullptr || !QueryShape(*core, shapeType, groups))
                continue;
            if (!visit(*core))
            {
                stopped = true;
                return;
            }
        }
    };
    LeafVisitor<decltype(onObject)> visitor(onObject);
    // A stack of our own: queries run on several threads at once.
    const btDbvtNode* storage[btDbvt::DOUBLE_STACKSIZE];
    btAlignedObjectArray<const btDbvtNode*> stack;
    stack.initializeFromBuffer(storage, 0, btDbvt::DOUBLE_STACKSIZE);
    const btVector3 zero(0, 0, 0);
    for (const btDbvt& set : m_Broadphase->m_sets)
    {
        if (stopped)
            break;
        set.rayTestInternal(set.m_root, from, from + direction * reach, inverse, signs, reach, zero, zero, stack,
                            visitor);
    }
}

NxShape* KitScene::WheelRaycast(const KitShapeCore& wheel, const NxRay& ray, NxReal reach, NxRaycastHit& hit) const
{
    NxShape* closest = nullptr;
    NxReal best = reach;
    VisitRayCandidates(ray, reach, NX_ALL_SHAPES, 0xFFFFFFFFu, [&](const KitShapeCore& core) {
        if (&core.actor == &wheel.actor || core.IsTrigger() || core.type == NX_SHAPE_WHEEL ||
            !ShapesCollide(wheel, core))
            return true;
        NxRaycastHit candidate;
        if (core.Raycast(ray, best, candidate) && (closest == nullptr || candidate.distance < best))
        {
            best = candidate.distance;
            closest = &core.iface;
            hit = candidate;
        }
        return true;
    });
    return closest;
}

bool KitScene::raycastAnyShape(const NxRay& worldRay, NxShapesType shapeType, NxU32 groups, NxReal maxDistance) const
{
    if (!RayValid(worldRay, maxDistance))
        return false;
    bool found = false;
    VisitRayCandidates(worldRay, maxDistance, shapeType, groups, [&](const KitShapeCore& core) {
        NxRaycastHit hit;
        found = core.Raycast(worldRay, maxDistance, hit);
        return !found;
    });
    return found;
}

NxShape* KitScene::raycastClosestShape(const NxRay& worldRay, NxShapesType shapeType, NxRaycastHit& hit,
                                       NxU32 groups, NxReal maxDistance, NxU32) const
{
    if (!RayValid(worldRay, maxDistance))
        return nullptr;
    NxShape* closest = nullptr;
    NxReal best = maxDistance;
    VisitRayCandidates(worldRay, maxDistance, shapeType, groups, [&](const KitShapeCore& core) {
        NxRaycastHit candidate;
        if (core.Raycast(worldRay, best, candidate) && (closest == nullptr || candidate.distance < best))
        {
            best = candidate.distance;
            closest = &core.iface;
            hit = candidate;
        }
        return true;
    });
    return closest;
}

NxU32 KitScene::raycastAllShapes(const NxRay& worldRay, NxUserRaycastReport& report, NxShapesType shapeType,
                                 NxU32 groups, NxReal maxDistance, NxU32) const
{
    if (!RayValid(worldRay, maxDistance))
        return 0;
    NxU32 count = 0;
    VisitRayCandidates(worldRay, maxDistance, shapeType, groups, [&](const KitShapeCore& core) {
        NxRaycastHit hit;
        if (!core.Raycast(worldRay, maxDistance, hit))
            return true;
        ++count;
        return report.onHit(hit);
    });
    return count;
}

NxU32 KitScene::overlapAABBShapes(const NxBounds3& worldBounds, NxShapesType shapeType, NxU32 capacity,
                                  NxShape** shapes, NxU32 groups) const
{
    if (!worldBounds.min.isFinite() || !worldBounds.max.isFinite())
        return 0;
    NxU32 count = 0;
    auto consider = [&](const KitShapeCore& core) {
        const NxU32 kind = core.actor.isDynamic() ? NX_DYNAMIC_SHAPES : NX_STATIC_SHAPES;
        if ((shapeType & kind) == 0 || (groups & (1u << core.group)) == 0)
            return;
        NxBounds3 bounds;
        core.WorldBounds(bounds);
        if (!bounds.intersects(worldBounds))
            return;
        if (count < capacity && shapes != nullptr)
            shapes[count] = &core.iface;
        ++count;
    };
    auto onObject = [&](const btCollisionObject* object) {
        if (object->getUserIndex() == kKitTriggerObject)
            consider(*static_cast<const KitShapeCore*>(object->getUserPointer()));
        else if (object->getUserIndex() == kKitActorBody)
            for (const KitShapeCore* core : static_cast<const KitActor*>(object->getUserPointer())->Cores())
                if (core->triggerObject == nullptr)
                    consider(*core);
    };
    LeafVisitor<decltype(onObject)> visitor(onObject);
    const btDbvtVolume volume = btDbvtVolume::FromMM(ToBt(worldBounds.min), ToBt(worldBounds.max));
    for (const btDbvt& set : m_Broadphase->m_sets)
        set.collideTV(set.m_root, volume, visitor);
    return count;
}
