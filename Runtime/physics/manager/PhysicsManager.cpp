/*
 * Holds the project-wide physics settings and drives the simulation. Settings live in fields, in
 * the SDK's parameters and in the main scene; since that scene may not exist yet,
 * PutSettingsIntoNewScene hands the kept ones over when it is made. FixedUpdate steps the scene,
 * copies actor poses to Transforms bucket by bucket and then delivers the reports. Between steps,
 * Update places interpolated bodies at in-between poses, and ResetInterpolatedPoses puts them back
 * on the actors' poses. Transform messages are switched off around the manager's own pose writes
 * in FixedUpdate and Update, and must be switched on again afterwards.
 */
#include "Runtime/physics/manager/PhysicsManager.h"

#include "Runtime/core/utilities/LayerCollisionMatrix.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameClockInterface.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/objects/serialize/TypeTree.h"
#include "Runtime/physics/bodies/Rigidbody.h"
#include "Runtime/physics/colliders/Collider.h"
#include "Runtime/physics/manager/PhysicsKitMath.h"
#include "Runtime/physics/manager/PhysicsKitState.h"
#include "Runtime/physics/meshes/MeshCooking.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_CLASS_WITH_CALLBACKS(PhysicsManager, &PhysicsManager::InitializeClass, nullptr,
                               &PhysicsManager::CleanupClass)
IMPLEMENT_OBJECT_SERIALIZE(PhysicsManager)

namespace
{
constexpr int kDefaultSolverIterations = 6;
const Vector3f kDefaultGravity(0.0f, -9.81f, 0.0f);

bool IsLayer(int layer)
{
    return layer >= 0 && layer < PhysicsManager::kLayerCount;
}

void ReportBadLayers()
{
    ErrorString(FormatString("layer numbers must be between 0 and %d", PhysicsManager::kLayerCount - 1));
}

void SetRigidbodyTransformMessage(bool enabled)
{
    if (MessageDispatchTable* table = GetMessageDispatchTable())
        table->SetMessageCallback(ClassID(Rigidbody), kOnTransformChanged.index, enabled);
}

// The step leaves sleeping actors where they are, so without this a resting body would not react
// to a new gravity.
void WakeDynamicActors(NxScene& scene)
{
    NxActor** actors = scene.getActors();
    for (NxU32 i = 0, count = scene.getNbActors(); i < count; ++i)
    {
        if (actors[i]->isDynamic())
            actors[i]->wakeUp(kPhysicsWakeCounter);
    }
}

Transform* TransformOf(Rigidbody& body)
{
    GameObject* gameObject = body.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
}
} // namespace

PhysicsManager::PhysicsManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode),
      m_Gravity(kDefaultGravity),
      m_RaycastsHitTriggers(true),
      m_TransformMessagesEnabled(true),
      m_ResolvedDefaultMaterial(nullptr),
      m_SolverIterationCount(kDefaultSolverIterations),
      m_LayerCollisionMatrix(kMemPhysics),
      m_BounceThreshold(2.0f),
      m_SleepVelocity(0.15f),
      m_SleepAngularVelocity(0.14f),
      m_MaxAngularVelocity(7.0f),
      m_MinPenetrationForPenalty(0.01f),
      m_RaycastAllHits(kMemPhysics)
{
    // One word per layer, with bit j of word i saying whether layers i and j collide. All bits set
    // lets every pair collide.
    m_LayerCollisionMatrix.resize_initialized(kLayerCount, 0xFFFFFFFFu);
    // SetTransformMessagesEnabled walks this list, so it is gathered once here rather than on each
    // step.
    Object::CollectDerivedClassIDs(ClassID(Collider), m_ColliderClassIDs, 1);
    if (NxPhysicsSDK* sdk = GetPhysicsSDK())
    {
        sdk->setParameter(NX_SKIN_WIDTH, m_MinPenetrationForPenalty);
        sdk->setParameter(NX_CONTINUOUS_CD, 1.0f);
        sdk->setParameter(NX_CCD_EPSILON, 0.01f);
        UpdateDefaultMaterial();
        m_Reports = std::make_unique<PhysicsReports>();
        m_Reports->InstallOnMainScene();
    }
}

PhysicsManager::~PhysicsManager()
{
    // The bodies can outlive the manager. Bucket -1 and a cleared link tell them that they are in
    // none of its lists.
    for (std::vector<Rigidbody*>& bucket : m_DepthBuckets)
    {
        for (Rigidbody* body : bucket)
            body->SetDepthBucket(-1);
    }
    for (Rigidbody* body : m_InterpolatedBodies)
        body->GetInterpolationNode().linked = false;
}

void PhysicsManager::InitializeClass()
{
    AddAllowedFieldRename("PhysicsManager", "m_BounceTreshold", "m_BounceThreshold");
    InitializePhysicsKit();
    // The manager is looked up when the scenes are made, not captured now, so the callback copes
    // with there being none and with one that has been replaced.
    SetPhysicsScenesMadeCallback([] {
        if (PhysicsManager* manager = GetPhysicsManagerPtr())
            manager->PutSettingsIntoNewScene();
    });
    InstallSharedCollisionMeshRelease();
}

void PhysicsManager::CleanupClass()
{
    CleanupPhysicsKit();
    SetPhysicsScenesMadeCallback(nullptr);
}

void PhysicsManager::RecreateScene()
{
    if (FindPhysicsScene() == nullptr || !IsMainPhysicsSceneEmpty())
        return;
    std::vector<Object*> materials;
    // The kit's materials go with the scene, so each PhysicMaterial has to drop its pointer before
    // the release below. The reports object is dropped before it too, and PutSettingsIntoNewScene
    // makes another.
    Object::FindObjectsOfClass(ClassID(PhysicMaterial), &materials, true);
    for (Object* material : materials)
        static_cast<PhysicMaterial*>(material)->ForgetKitMaterial();
    m_Reports.reset();
    // The next 3D object makes a scene anew and PutSettingsIntoNewScene fills it.
    ReleaseMainPhysicsScene();
}

void PhysicsManager::PutSettingsIntoNewScene()
{
    if (m_Reports == nullptr)
        m_Reports = std::make_unique<PhysicsReports>();
    m_Reports->InstallOnMainScene();
    std::vector<Object*> materials;
    Object::FindObjectsOfClass(ClassID(PhysicMaterial), &materials, true);
    // Materials come before the manager's own awake, because UpdateDefaultMaterial uses the chosen
    // default only if it already has a kit material and otherwise falls back to the built-in
    // description.
    for (Object* material : materials)
        material->AwakeAfterLoad(kDefaultAwakeFromLoad);
    AwakeAfterLoad(kDefaultAwakeFromLoad);
}

PhysicsManager* GetPhysicsManagerPtr()
{
    GameManager* manager = GetManagerPtrFromSlot(kPhysicsManagerSlot);
    // The class check guards the cast below against a slot that holds some other kind of manager.
    if (manager == nullptr || !manager->IsDerivedFromClassID(ClassID(PhysicsManager)))
        return nullptr;
    return static_cast<PhysicsManager*>(manager);
}

void PhysicsManager::Reset()
{
    Super::Reset();
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    // Without the SDK the fields keep their values, because the return comes before the first
    // assignment.
    if (sdk == nullptr)
        return;
    m_Gravity = kDefaultGravity;
    m_LayerCollisionMatrix.clear();
    m_LayerCollisionMatrix.resize_initialized(kLayerCount, 0xFFFFFFFFu);
    m_SolverIterationCount = kDefaultSolverIterations;
    SetMinPenetrationForPenalty(0.01f);
}

void PhysicsManager::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    if (NxScene* scene = FindPhysicsScene())
        scene->setGravity(ToNx(m_Gravity));
    ApplyLayerCollisionMatrix();
    // Only the manager in the slot may write the kit's default material; another instance being
    // loaded would otherwise overwrite the active one's choice.
    if (GetPhysicsManagerPtr() == this)
        UpdateDefaultMaterial();
}

// Settings.

void PhysicsManager::SetGravity(const Vector3f& gravity)
{
    // An unchanged gravity returns before any sleeping actor is woken.
    if (gravity == m_Gravity)
        return;
    NxScene* scene = FindPhysicsScene();
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y) || !std::isfinite(gravity.z))
    {
        // The scene refuses it and keeps its own; so does the manager.
        if (scene != nullptr)
            scene->setGravity(ToNx(gravity));
        return;
    }
    // Stored even without a scene; the awake that runs for a new scene passes it on.
    m_Gravity = gravity;
    if (scene == nullptr)
        return;
    scene->setGravity(ToNx(gravity));
    WakeDynamicActors(*scene);
}

float PhysicsManager::GetBounceThreshold() const
{
    const NxPhysicsSDK* sdk = GetPhysicsSDK();
    // The kit keeps this threshold negated: a value of 2 is set as -2 and negated again here. The
    // field answers only while there is no SDK.
    return sdk != nullptr ? -sdk->getParameter(NX_BOUNCE_THRESHOLD) : m_BounceThreshold;
}

void PhysicsManager::SetBounceThreshold(float value)
{
    if (NxPhysicsSDK* sdk = GetPhysicsSDK())
        sdk->setParameter(NX_BOUNCE_THRESHOLD, -value);
    else
        m_BounceThreshold = value;
}

float PhysicsManager::GetSleepVelocity() const
{
    const NxPhysicsSDK* sdk = GetPhysicsSDK();
    // The kit holds the square, so 0.15 is stored as 0.0225 and the root brings it back. The sign
    // is lost on the way: -0.15 reads back as 0.15.
    return sdk != nullptr ? std::sqrt(sdk->getParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED)) : m_SleepVelocity;
}

void PhysicsManager::SetSleepVelocity(float value)
{
    if (NxPhysicsSDK* sdk = GetPhysicsSDK())
        sdk->setParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED, value * value);
    else
        m_SleepVelocity = value;
}

float PhysicsManager::GetSleepAngularVelocity() const
{
    const NxPhysicsSDK* sdk = GetPhysicsSDK();
    return sdk != nullptr ? std::sqrt(sdk->getParameter(NX_DEFAULT_SLEEP_ANG_VEL_SQUARED)) : m_SleepAngularVelocity;
}

void PhysicsManager::SetSleepAngularVelocity(float value)
{
    // Squared like the linear threshold: 0.14 becomes 0.0196.
    if (NxPhysicsSDK* sdk = GetPhysicsSDK())
        sdk->setParameter(NX_DEFAULT_SLEEP_ANG_VEL_SQUARED, value * value);
    else
        m_SleepAngularVelocity = value;
}

float PhysicsManager::GetMaxAngularVelocity() const
{
    const NxPhysicsSDK* sdk = GetPhysicsSDK();
    return sdk != nullptr ? sdk->getParameter(NX_MAX_ANGULAR_VELOCITY) : m_MaxAngularVelocity;
}

void PhysicsManager::SetMaxAngularVelocity(float value)
{
    if (NxPhysicsSDK* sdk = GetPhysicsSDK())
        sdk->setParameter(NX_MAX_ANGULAR_VELOCITY, value);
    else
        m_MaxAngularVelocity = value;
}

float PhysicsManager::GetMinPenetrationForPenalty() const
{
    const NxPhysicsSDK* sdk = GetPhysicsSDK();
    return sdk != nullptr ? sdk->getParameter(NX_SKIN_WIDTH) : m_MinPenetrationForPenalty;
}

void PhysicsManager::SetMinPenetrationForPenalty(float value)
{
    if (NxPhysicsSDK* sdk = GetPhysicsSDK())
        sdk->setParameter(NX_SKIN_WIDTH, value);
    else
        m_MinPenetrationForPenalty = value;
}

void PhysicsManager::SetSolverIterationCount(int count)
{
    // A count outside the range is moved to the nearer bound without a message.
    m_SolverIterationCount = std::clamp(count, kMinSolverIterations, kMaxSolverIterations);
}

void PhysicsManager::SetDefaultMaterial(PPtr<PhysicMaterial> material)
{
    m_DefaultMaterial = material;
    UpdateDefaultMaterial();
}

void PhysicsManager::UpdateDefaultMaterial()
{
    // Resolved before the scene is checked, so the cached pointer follows the setting even while
    // no scene exists.
    m_ResolvedDefaultMaterial = m_DefaultMaterial.Resolve();
    NxScene* scene = FindPhysicsScene();
    if (scene == nullptr)
        return;
    if (m_ResolvedDefaultMaterial != nullptr && m_ResolvedDefaultMaterial->GetKitMaterial() != nullptr)
    {
        m_ResolvedDefaultMaterial->ApplyToDefaultMaterial();
        return;
    }
    NxMaterialDesc desc;
    PhysicMaterial::BuiltInDefaultDescription(desc);
    // Index 0 is the kit's default material. Loading the built-in description into it also removes
    // what an earlier default material had written there.
    if (NxMaterial* material = scene->getMaterialFromIndex(0))
        material->loadFromDesc(desc);
}

// Layers and pairs.

void PhysicsManager::IgnoreLayerCollision(int layer1, int layer2, bool ignore)
{
    if (!IsLayer(layer1) || !IsLayer(layer2))
    {
        ReportBadLayers();
        return;
    }
    // The flag goes to both places: GetIgnoreLayerCollision asks the scene when there is one,
    // while the matrix carries the setting over to the next scene. Both hold "collides", hence the
    // negation.
    if (NxScene* scene = FindPhysicsScene())
        scene->setGroupCollisionFlag(static_cast<NxU16>(layer1), static_cast<NxU16>(layer2), !ignore);
    SetLayerPairCollides(m_LayerCollisionMatrix, layer1, layer2, !ignore);
}

bool PhysicsManager::GetIgnoreLayerCollision(int layer1, int layer2) const
{
    if (!IsLayer(layer1) || !IsLayer(layer2))
    {
        ReportBadLayers();
        return false;
    }
    if (const NxScene* scene = FindPhysicsScene())
        return !scene->getGroupCollisionFlag(static_cast<NxU16>(layer1), static_cast<NxU16>(layer2));
    // For layers 1 and 3 this tests word 1 against 1 << 3 = 8; a clear bit means the pair is
    // ignored.
    return (m_LayerCollisionMatrix[layer1] & (1u << layer2)) == 0;
}

void PhysicsManager::ApplyLayerCollisionMatrix()
{
    NxScene* scene = FindPhysicsScene();
    // A matrix with fewer words than layers would be read past its end, so the scene then keeps
    // its flags.
    if (scene == nullptr || m_LayerCollisionMatrix.size() < static_cast<size_t>(kLayerCount))
        return;
    // Only the half with j >= i is read: the pair 2 and 5 follows bit 5 of word 2, and bit 2 of
    // word 5 is not looked at.
    for (int i = 0; i < kLayerCount; ++i)
        for (int j = i; j < kLayerCount; ++j)
            scene->setGroupCollisionFlag(static_cast<NxU16>(i), static_cast<NxU16>(j),
                                         (m_LayerCollisionMatrix[i] & (1u << j)) != 0);
}

void PhysicsManager::IgnoreCollision(Collider& a, Collider& b, bool ignore)
{
    NxScene* scene = FindPhysicsScene();
    if (scene == nullptr)
        return;
    if (a.GetShape() == nullptr || b.GetShape() == nullptr)
    {
        ErrorString("Ignore collision failed. Both colliders need to be activated when calling this IgnoreCollision");
        return;
    }
    // Passing 0 clears the pair's flags again. The setting belongs to the two kit shapes, and the
    // manager keeps no copy of it.
    scene->setShapePairFlags(*a.GetShape(), *b.GetShape(), ignore ? NX_IGNORE_PAIR : 0u);
}

// Bodies.

void PhysicsManager::AddRigidbodyToDepthBucket(int depth, Rigidbody& body)
{
    if (depth >= kDepthBucketCount - 1)
    {
        ErrorString("Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange");
        depth = kDepthBucketCount - 1;
    }
    // Leaving the old bucket first keeps a body in one bucket at a time, so WriteBackBodies
    // handles it once per step. It also resets the stored index, which is why the new one is set
    // last.
    RemoveRigidbodyFromDepthBucket(body);
    const int bucket = std::max(depth, 0);
    m_DepthBuckets[bucket].push_back(&body);
    body.SetDepthBucket(bucket);
}

void PhysicsManager::RemoveRigidbodyFromDepthBucket(Rigidbody& body)
{
    const int bucket = body.GetDepthBucket();
    // A body that is in no bucket carries -1 and leaves here, so removing it twice does no harm.
    if (bucket < 0 || bucket >= kDepthBucketCount)
        return;
    std::vector<Rigidbody*>& list = m_DepthBuckets[bucket];
    list.erase(std::remove(list.begin(), list.end(), &body), list.end());
    body.SetDepthBucket(-1);
}

int PhysicsManager::FindBucketOf(const Rigidbody& body) const
{
    // Searches the lists themselves and does not consult the index stored in the body; -1 means it
    // is in none.
    for (int i = 0; i < kDepthBucketCount; ++i)
    {
        if (std::find(m_DepthBuckets[i].begin(), m_DepthBuckets[i].end(), &body) != m_DepthBuckets[i].end())
            return i;
    }
    return -1;
}

void PhysicsManager::AddInterpolatedBody(Rigidbody& body)
{
    // The search keeps a body from being listed twice, at a cost that grows with the number of
    // interpolated bodies.
    if (std::find(m_InterpolatedBodies.begin(), m_InterpolatedBodies.end(), &body) == m_InterpolatedBodies.end())
        m_InterpolatedBodies.push_back(&body);
}

void PhysicsManager::RemoveInterpolatedBody(Rigidbody& body)
{
    m_InterpolatedBodies.erase(std::remove(m_InterpolatedBodies.begin(), m_InterpolatedBodies.end(), &body),
                               m_InterpolatedBodies.end());
}

void PhysicsManager::SetTransformMessagesEnabled(bool enabled)
{
    if (MessageDispatchTable* table = GetMessageDispatchTable())
    {
        // The switch works per class, not per object: while it is off, no collider of these
        // classes hears of a Transform change, whoever makes it.
        for (int classID : m_ColliderClassIDs)
            table->SetMessageCallback(classID, kOnTransformChanged.index, enabled);
    }
    m_TransformMessagesEnabled = enabled;
}

// The loop's steps.

void PhysicsManager::FixedUpdate()
{
    NxScene* scene = FindPhysicsScene();
    if (scene == nullptr)
        return;
    for (Rigidbody* body : m_InterpolatedBodies)
    {
        RigidbodyInterpolationNode& node = body->GetInterpolationNode();
        // Cleared on each step, so a skip set on a node holds back interpolation until the next
        // FixedUpdate at most.
        node.skip = false;
        if (body->GetInterpolation() == kRigidbodyInterpolatePose && body->GetActor() != nullptr)
        {
            // Taken before simulate moves the actor; afterwards the kit knows only the new pose,
            // and InterpolatePoses needs both ends of the step.
            node.previousPosition = ToVector3f(body->GetActor()->getGlobalPosition());
            node.previousRotation = ToQuaternionf(body->GetActor()->getGlobalOrientationQuat());
        }
    }
    if (NxScene* inactive = FindInactivePhysicsScene())
        inactive->flushCaches();
    scene->simulate(GetGameClock().GetFixedDeltaTime());
    scene->flushStream();
    // The true makes the call wait for the step to finish, so the write-back below reads finished
    // poses.
    scene->fetchResults(NX_RIGID_BODY_FINISHED, true);
    // Collider messages are off because these Transform changes come from the kit itself and need
    // not be sent back to it as moves.
    SetTransformMessagesEnabled(false);
    WriteBackBodies();
    SetTransformMessagesEnabled(true);
    // Reports come last, so their handlers find Transforms at the new poses and collider messages
    // switched on again.
    if (m_Reports != nullptr)
        m_Reports->ProcessReports();
}

void PhysicsManager::WriteBackBodies()
{
    // Buckets run from shallow to deep, so a parent is written before its nested bodies. The other
    // way round, moving the parent would drag along a child that had already been placed.
    for (std::vector<Rigidbody*>& bucket : m_DepthBuckets)
    {
        // A body's Transform message may not change the buckets; copy anyway
        // so a handler that destroys objects cannot invalidate the walk.
        m_WrittenBackBodies.assign(bucket.begin(), bucket.end());
        for (Rigidbody* body : m_WrittenBackBodies)
        {
            NxActor* actor = body->GetActor();
            // A sleeping actor has not moved, so its Transform is left alone and no change message
            // is sent for it.
            if (actor == nullptr || actor->isSleeping() || body->IsPoseFromTransform())
                continue;
            GameObject* gameObject = body->GetGameObjectPtr();
            Transform* transform = gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
            if (transform == nullptr)
                continue;
            // One pose for both: the position and the orientation getters each work it out.
            const NxMat34 pose = actor->getGlobalPose();
            transform->SetPositionAndRotation(ToVector3f(pose.t), ToQuaternionf(pose.M.toQuat()));
            if ((gameObject->GetSupportedMessages() & kSupportsVelocityChanged) != 0)
            {
                // The message carries a pointer to this local, so a receiver that wants to keep
                // the velocity must copy it.
                Vector3f velocity = ToVector3f(actor->getLinearVelocity());
                MessageData data = MessageData::FromPointer(kMessageParameterVelocity, &velocity);
                gameObject->SendEngineMessage(kOnDidVelocityChange, data);
            }
        }
    }
}

void PhysicsManager::ResetInterpolatedPoses()
{
    for (Rigidbody* body : m_InterpolatedBodies)
    {
        NxActor* actor = body->GetActor();
        Transform* transform = TransformOf(*body);
        if (actor == nullptr || actor->isSleeping() || transform == nullptr)
            continue;
        // Written without notification, so that returning from a displayed pose to the simulated
        // one does not count as a move of the body.
        transform->SetPositionAndRotationWithoutNotification(ToVector3f(actor->getGlobalPosition()),
                                                             ToQuaternionf(actor->getGlobalOrientationQuat()));
    }
}

void PhysicsManager::Update()
{
    if (m_InterpolatedBodies.empty())
        return;
    SetTransformMessagesEnabled(false);
    // Rigidbody messages go off as well here: an in-between pose is for display and must not be
    // taken for a new pose of the actor.
    SetRigidbodyTransformMessage(false);
    InterpolatePoses();
    SetTransformMessagesEnabled(true);
    SetRigidbodyTransformMessage(true);
}

void PhysicsManager::InterpolatePoses()
{
    const GameClockInterface& clock = GetGameClock();
    // In double: after a day of play the float spacing of the clock exceeds a fixed step.
    const float elapsed = static_cast<float>(clock.GetCurTime() - clock.GetFixedTime());
    const float fixedDelta = clock.GetFixedDeltaTime();
    // With a fixed step of 0.02 and 0.005 elapsed, t is 0.25. A step of zero gives 1, the current
    // pose, and avoids the division.
    float t = fixedDelta > 0.0f ? elapsed / fixedDelta : 1.0f;
    t = t < 0.0f ? 0.0f : std::min(1.0f, t);
    // The walk uses a copy because SetPositionAndRotation may run handlers that add or remove
    // interpolated bodies, which would invalidate iterators into the list itself.
    m_InterpolationWalk.assign(m_InterpolatedBodies.begin(), m_InterpolatedBodies.end());
    for (Rigidbody* body : m_InterpolationWalk)
    {
        RigidbodyInterpolationNode& node = body->GetInterpolationNode();
        NxActor* actor = body->GetActor();
        Transform* transform = TransformOf(*body);
        if (node.skip || actor == nullptr || actor->isSleeping() || transform == nullptr)
            continue;
        const Vector3f current = ToVector3f(actor->getGlobalPosition());
        const Quaternionf currentRotation = ToQuaternionf(actor->getGlobalOrientationQuat());
        Vector3f position;
        Quaternionf rotation;
        if (body->GetInterpolation() == kRigidbodyInterpolatePose)
        {
            // Blends the last two simulated poses, so the body is shown up to one step late:
            // moving from 0 to 1 with t at 0.25, it appears at 0.25.
            position = node.previousPosition * (1.0f - t) + current * t;
            rotation = Slerp(node.previousRotation, currentRotation, t);
        }
        else if (body->GetInterpolation() == kRigidbodyExtrapolatePose)
        {
            // Extrapolation runs ahead of the current pose by elapsed seconds, not by the clamped
            // t: a speed of 10 over 0.005 adds 0.05.
            position = current + ToVector3f(actor->getLinearVelocity()) * elapsed;
            const Vector3f w = ToVector3f(actor->getAngularVelocity());
            const float speed = Magnitude(w);
            Quaternionf q = Quaternionf::identity;
            // Below this speed the axis w / speed is ill-defined, so the turn stays the identity.
            if (speed > 1e-5f)
            {
                // A quaternion takes half the angle: 2 radians per second over 0.01 seconds is a
                // turn of 0.02, so half is 0.01.
                const float half = elapsed * speed * 0.5f;
                const Vector3f axis = w / speed * std::sin(half);
                q = Quaternionf(axis.x, axis.y, axis.z, std::cos(half));
                const float length = Magnitude(q);
                q = length < 1e-5f ? Quaternionf::identity : q / length;
            }
            // The extra turn stands on the left because the angular velocity is given in world
            // axes, so it applies after the current rotation.
            rotation = q * currentRotation;
        }
        else
            continue;
        transform->SetPositionAndRotation(position, rotation);
    }
}

void PhysicsManager::SimulateAtZeroTimeScale()
{
    NxScene* scene = FindPhysicsScene();
    if (scene == nullptr)
        return;
    // A step of zero length moves nothing, so no poses are written back; the results are still
    // fetched for the reports below.
    scene->simulate(0.0f);
    scene->flushCaches();
    scene->flushStream();
    scene->fetchResults(NX_RIGID_BODY_FINISHED, true);
    // Triggers and contacts go on reporting while time stands still.
    if (m_Reports != nullptr)
        m_Reports->ProcessReports();
}
