/*
 * Runs a fixed step as a chain: record the previous poses of interpolated bodies, step the Box2D
 * world, repair the ground body, write awake bodies' poses to their Transforms, then dispatch
 * collision messages. The depth buckets give the write-back its order, and the interpolation list
 * is refilled from them when its dirty flag is set. Between steps, Update blends recorded poses or
 * extends velocities and writes the result to the Transforms. Both paths turn transform messages
 * off around their writes and on again afterwards. Ignored pairs and contact records are handled
 * by helper objects.
 */
#include "Runtime/physics2d/world/Physics2DManager.h"

#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/objects/model/ClassIDs.h"
#include "Runtime/objects/model/GameClockInterface.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/model/Object.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/physics2d/bodies/Rigidbody2D.h"
#include "Runtime/physics2d/colliders/Collider2D.h"
#include "Runtime/physics2d/contacts/CollisionListener2D.h"
#include "Runtime/physics2d/world/Physics2DSettings.h"
#include "Runtime/physics2d/world/Physics2DState.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// The null test comes first because a Rigidbody2D can be filed while it has no b2Body.
bool IsBodyLive(const Rigidbody2D& body)
{
    return body.GetBody() != nullptr && body.GetBody()->IsEnabled();
}

// Rigidbody2D is not among the collider class IDs, so it has its own switch. Update uses it; the
// write-back in FixedUpdate leaves this message on and relies on the record's writing flag.
void SetRigidbodyTransformMessage(bool enabled)
{
    if (MessageDispatchTable* table = GetMessageDispatchTable())
        table->SetMessageCallback(ClassID(Rigidbody2D), kOnTransformChanged.index, enabled);
}

// The Transform's rotation with its z angle replaced by the body's.
Quaternionf WithBodyAngle(const Quaternionf& transformRotation, float angle)
{
    // A rotation about z alone (every 2D body's own) goes through Euler angles
    // of x and y 0: their half-angle sines and cosines are 0 and 1, so the
    // product is this quaternion, with the same sine and cosine of the angle.
    if (transformRotation.x == 0.0f && transformRotation.y == 0.0f)
        return Quaternionf(0.0f, 0.0f, std::sin(angle * 0.5f), std::cos(angle * 0.5f));
    // A Transform tilted about x or y keeps those two Euler angles and takes only z from the body.
    Vector3f euler = QuaternionToEuler(transformRotation);
    euler.z = angle;
    return EulerToQuaternion(euler);
}

// Writes a pose through the one notifying setter; the body's flag tells its
// own handler that the change is the manager's.
void WritePose(Rigidbody2D& body, Transform& transform, const Vector3f& position, const Quaternionf& rotation)
{
    Interpolation2D& record = body.GetInterpolationRecord();
    record.writing = true;
    transform.SetPositionAndRotation(position, rotation);
    record.lastWrittenPosition = position;
    record.writing = false;
}
} // namespace

Physics2DManager::Physics2DManager()
{
    // A list head must point at itself before use: the loops below stop on reaching the head
    // again, and Append reads its previous pointer.
    for (Physics2DListNode<Rigidbody2D>& bucket : m_DepthBuckets)
        bucket.MakeEmptyList();
    m_InterpolatedBodies.MakeEmptyList();
    std::vector<int> classIDs;
    // Collected once, so a collider class registered later would not be switched by
    // SetTransformMessagesEnabled.
    Object::CollectDerivedClassIDs(ClassID(Collider2D), classIDs, 1);
    for (int classID : classIDs)
        m_ColliderClassIDs.push_back(classID);
}

Physics2DManager::~Physics2DManager()
{
    // The nodes live inside the bodies. Unlinking them here keeps a body that outlives the manager
    // from pointing into destroyed list heads.
    for (Physics2DListNode<Rigidbody2D>& bucket : m_DepthBuckets)
    {
        while (!bucket.IsEmptyList())
            bucket.next->Unlink();
    }
    while (!m_InterpolatedBodies.IsEmptyList())
        m_InterpolatedBodies.next->Unlink();
}

void Physics2DManager::AddRigidbody(Rigidbody2D& body)
{
    int depth = 0;
    if (GameObject* gameObject = body.GetGameObjectPtr())
    {
        if (Transform* transform = gameObject->GetTransformPtr())
            depth = transform->GetDepth();
    }
    Physics2DListNode<Rigidbody2D>& node = body.GetBucketNode();
    node.owner = &body;
    // Depth 5 goes to bucket 5, while depths 63 and 70 both go to bucket 63, in the order they
    // were filed.
    m_DepthBuckets[std::min(depth, kDepthBucketCount - 1)].Append(node);
    m_InterpolationListDirty = true;
}

void Physics2DManager::RemoveRigidbody(Rigidbody2D& body)
{
    // Both unlinks do nothing on a node that is not linked, so a body that was never filed or
    // never interpolated can be passed.
    body.GetBucketNode().Unlink();
    body.GetInterpolationRecord().links.Unlink();
    m_InterpolationListDirty = true;
}

void Physics2DManager::SetTransformMessagesEnabled(bool enabled)
{
    if (MessageDispatchTable* table = GetMessageDispatchTable())
    {
        for (int classID : m_ColliderClassIDs)
            table->SetMessageCallback(classID, kOnTransformChanged.index, enabled);
    }
    // Records the requested state even when there is no dispatch table.
    m_TransformMessagesEnabled = enabled;
}

// Has to run before the world steps: the pose read here becomes the start of the blend in Update,
// and the pose after the step its end.
void Physics2DManager::RecordPreviousPoses()
{
    for (Physics2DListNode<Interpolation2D>* node = m_InterpolatedBodies.next; node != &m_InterpolatedBodies;
         node = node->next)
    {
        Interpolation2D& record = *node->owner;
        Rigidbody2D& body = *record.body;
        if (!IsBodyLive(body))
            continue;
        if (body.GetInterpolation() != kRigidbodyInterpolationNone)
        {
            body.GetBodyPose(record.previousPosition, record.previousRotation);
            record.hasPreviousPose = true;
        }
        else
            record.hasPreviousPose = false;
    }
}

// Only empties the list; WriteBackBodies refills it during its walk over the buckets.
void Physics2DManager::RebuildInterpolationList()
{
    while (!m_InterpolatedBodies.IsEmptyList())
        m_InterpolatedBodies.next->Unlink();
}

void Physics2DManager::WriteBackBodies()
{
    const bool rebuild = m_InterpolationListDirty;
    if (rebuild)
        RebuildInterpolationList();
    // Buckets run from shallow to deep because moving a parent Transform also moves its children;
    // a child written later gets its own world pose last. The refilled interpolation list inherits
    // this order for Update.
    for (Physics2DListNode<Rigidbody2D>& bucket : m_DepthBuckets)
    {
        // A write may re-file a body (its parent changed meanwhile); the next
        // node is read before the body is handled.
        for (Physics2DListNode<Rigidbody2D>* node = bucket.next; node != &bucket;)
        {
            Physics2DListNode<Rigidbody2D>* next = node->next;
            Rigidbody2D& body = *node->owner;
            node = next;
            if (!IsBodyLive(body))
                continue;
            body.FinishPositionMove();
            body.FinishRotationMove();
            // This stands before the awake test, so a sleeping body is listed too and can be
            // interpolated once it wakes, without another rebuild.
            if (rebuild && body.GetInterpolation() != kRigidbodyInterpolationNone)
            {
                Interpolation2D& record = body.GetInterpolationRecord();
                record.links.owner = &record;
                record.body = &body;
                m_InterpolatedBodies.Append(record.links);
            }
            b2Body* b2 = body.GetBody();
            if (!b2->IsAwake())
                continue;
            const b2Vec2& translation = b2->GetPosition();
            // Checked before the Transform is written. The pose is read from the b2Body again
            // below, so the write uses what ResetInvalidPose left there.
            if (!std::isfinite(translation.x) || !std::isfinite(translation.y) || !std::isfinite(b2->GetAngle()))
                body.ResetInvalidPose();
            GameObject* gameObject = body.GetGameObjectPtr();
            Transform* transform = gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
            if (transform == nullptr)
                continue;
            Vector3f position;
            Quaternionf rotation;
            // Box2D has no depth axis, so the Transform's own z position is kept and only x and y
            // are replaced.
            transform->GetPositionAndRotation(position, rotation);
            position.x = b2->GetPosition().x;
            position.y = b2->GetPosition().y;
            WritePose(body, *transform, position, WithBodyAngle(rotation, b2->GetAngle()));
        }
    }
}

void Physics2DManager::FixedUpdate()
{
    b2World* world = GetPhysics2DWorld();
    if (world == nullptr)
        return;
    RecordPreviousPoses();
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    const int velocityIterations = settings != nullptr ? settings->GetVelocityIterations() : 8;
    const int positionIterations = settings != nullptr ? settings->GetPositionIterations() : 3;
    CollisionListener2D& listener = GetCollisionListener2D();
    // The begin and end calls bracket Step, during which Box2D makes its contact callbacks.
    listener.BeginFixedStep();
    world->Step(GetGameClock().GetFixedDeltaTime(), velocityIterations, positionIterations);
    listener.EndFixedStep();
    // Box2D advances both bodies of a time-of-impact contact, the static one
    // too; a body gone wild can leave the ground body at NaN, and every static
    // collider with it.
    if (b2Body* ground = GetPhysics2DGroundBody())
    {
        const b2Transform& pose = ground->GetTransform();
        if (!std::isfinite(pose.p.x) || !std::isfinite(pose.p.y) || !std::isfinite(pose.q.s) || !std::isfinite(pose.q.c))
            ground->SetTransform(b2Vec2(0.0f, 0.0f), 0.0f);
        // Its velocity too: the solver reads it in every contact with the
        // ground, which would turn each body resting there to NaN. Box2D
        // zeroes a body's velocity only as it turns static.
        const b2Vec2 velocity = ground->GetLinearVelocity();
        if (!std::isfinite(velocity.x) || !std::isfinite(velocity.y) || !std::isfinite(ground->GetAngularVelocity()))
        {
            // SetType returns at once when the type is unchanged, so setting static on a static
            // body would not reach the code that clears its velocity; the change to kinematic
            // forces a real transition.
            ground->SetType(b2_kinematicBody);
            ground->SetType(b2_staticBody);
        }
    }
    // Box2D makes no contacts between two bodies of which neither is dynamic, so such sensor pairs
    // are looked for separately, after the step and before messages go out.
    listener.DetectSensorPairsWithoutDynamicBody(*world);

    // Colliders must not react to poses that came from their own bodies. While m_WritingBack is
    // set, NoteFixturesBuilt counts fixtures built despite this.
    SetTransformMessagesEnabled(false);
    m_WritingBack = true;
    WriteBackBodies();
    m_WritingBack = false;
    m_InterpolationListDirty = false;
    SetTransformMessagesEnabled(true);

    // The earlier value is restored rather than set to false, so a ban already in force outside
    // this call stays in force.
    const bool wasForbidden = IsDestroyImmediateForbidden();
    SetDestroyImmediateForbidden(true);
    listener.DispatchCollisionMessages();
    SetDestroyImmediateForbidden(wasForbidden);
}

void Physics2DManager::Update()
{
    if (m_InterpolatedBodies.IsEmptyList())
        return;
    SetTransformMessagesEnabled(false);
    SetRigidbodyTransformMessage(false);

    // In double precision: after hours of play two float times no longer
    // tell a fraction of a step apart.
    const GameClockInterface& clock = GetGameClock();
    const double elapsedSeconds = clock.GetCurTime() - clock.GetFixedTime();
    const float elapsed = static_cast<float>(elapsedSeconds);
    const float fixedDelta = clock.GetFixedDeltaTime();
    // With a step of 0.02 s and 0.005 s elapsed, t is 0.25: the blend takes 75% of the previous
    // pose and 25% of the current one. A zero step gives 1, the current pose.
    const float t = fixedDelta > 0.0f ? static_cast<float>(elapsedSeconds / fixedDelta) : 1.0f;
    const float tc = std::clamp(t, 0.0f, 1.0f);

    for (Physics2DListNode<Interpolation2D>* node = m_InterpolatedBodies.next; node != &m_InterpolatedBodies;
         node = node->next)
    {
        Interpolation2D& record = *node->owner;
        Rigidbody2D& body = *record.body;
        b2Body* b2 = body.GetBody();
        // A body with no recorded previous pose is passed over, in extrapolation mode too, until a
        // fixed step has recorded one.
        if (b2 == nullptr || !b2->IsEnabled() || !b2->IsAwake() || !record.hasPreviousPose ||
            body.GetInterpolation() == kRigidbodyInterpolationNone)
            continue;
        GameObject* gameObject = body.GetGameObjectPtr();
        Transform* transform = gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
        if (transform == nullptr)
            continue;
        Vector3f position;
        Quaternionf rotation;
        body.GetBodyPose(position, rotation);
        if (body.GetInterpolation() == kRigidbodyInterpolate)
        {
            position = record.previousPosition * (1.0f - tc) + position * tc;
            rotation = Slerp(record.previousRotation, rotation, tc);
        }
        else
        {
            // Extrapolation starts from the body's current pose and uses the unclamped elapsed
            // time. While a move is pending, the saved velocity stands in for the one Box2D holds.
            const b2Vec2 current = b2->GetLinearVelocity();
            const Vector2f velocity =
                record.movePositionPending ? record.savedVelocity : Vector2f(current.x, current.y);
            const float omega = record.moveRotationPending ? record.savedAngularVelocity : b2->GetAngularVelocity();
            position.x += velocity.x * elapsed;
            position.y += velocity.y * elapsed;
            if (std::fabs(omega) > 1e-5f)
            {
                // Quaternions take half the angle: omega -2 over 0.01 s gives half 0.01, and the
                // sign makes the z part negative for a clockwise turn.
                const float half = std::fabs(omega) * elapsed * 0.5f;
                const float sign = omega < 0.0f ? -1.0f : 1.0f;
                Quaternionf turn(0.0f, 0.0f, std::sin(half) * sign, std::cos(half));
                const float length = Magnitude(turn);
                if (length >= 1e-5f)
                    rotation = Normalize(turn / length * rotation);
            }
        }
        WritePose(body, *transform, position, rotation);
    }

    SetRigidbodyTransformMessage(true);
    SetTransformMessagesEnabled(true);
}

void Physics2DManager::IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore)
{
    if (a == nullptr || b == nullptr || a == b)
        return;
    // The set changes before the shapes are refiltered, so ShouldCollide then sees the new state.
    // Clearing a pair that was not ignored stops here without refiltering.
    const bool changed = ignore ? m_IgnoredPairs.Insert(*a, *b) : m_IgnoredPairs.Erase(*a, *b);
    if (!ignore && !changed)
        return;
    a->RefilterShapes();
    b->RefilterShapes();
}

bool Physics2DManager::GetIgnoreCollision(const Collider2D* a, const Collider2D* b) const
{
    // A collider paired with itself is never stored, so it is reported as not ignored.
    if (a == nullptr || b == nullptr || a == b)
        return false;
    return m_IgnoredPairs.Contains(*a, *b);
}

void Physics2DManager::RemoveIgnoredPairs(Collider2D& collider)
{
    // Drops the pairs without refiltering the partner colliders, unlike IgnoreCollision.
    m_IgnoredPairs.RemoveCollider(collider);
}

void Physics2DManager::InvalidateColliderContacts(Collider2D& collider, int state)
{
    GetCollisionListener2D().InvalidateColliderContacts(collider, state);
}

void Physics2DManager::RemoveColliderContacts(Collider2D& collider)
{
    GetCollisionListener2D().RemoveColliderContacts(collider);
}

void Physics2DManager::RemoveRigidbodyContacts(Rigidbody2D& body)
{
    GetCollisionListener2D().RemoveRigidbodyContacts(body);
}

void Physics2DManager::NoteFixturesBuilt()
{
    // Fixtures built outside the write-back are normal and not counted.
    if (m_WritingBack)
        ++m_FixturesBuiltDuringWriteBack;
}

int Physics2DManager::FindBucketOf(const Rigidbody2D& body) const
{
    // Searches the lists rather than recomputing the depth, so it reports where the body was filed
    // even if its Transform has moved in the hierarchy since.
    for (int i = 0; i < kDepthBucketCount; ++i)
    {
        const Physics2DListNode<Rigidbody2D>& bucket = m_DepthBuckets[i];
        for (const Physics2DListNode<Rigidbody2D>* node = bucket.next; node != &bucket; node = node->next)
        {
            if (node->owner == &body)
                return i;
        }
    }
    return -1;
}

int Physics2DManager::GetInterpolatedBodyCount() const
{
    // Counts linked records, which can differ from the bodies that now ask for interpolation until
    // the next rebuild.
    int count = 0;
    for (const Physics2DListNode<Interpolation2D>* node = m_InterpolatedBodies.next; node != &m_InterpolatedBodies;
         node = node->next)
        ++count;
    return count;
}
