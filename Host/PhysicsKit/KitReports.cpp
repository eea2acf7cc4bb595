// Contact and trigger reports: what Bullet's manifolds and the layer's
// trigger tests found in a step, compared with the step before, told to the
// scene's reports in fetchResults.

#include "KitInternal.h"

#include <algorithm>

namespace
{
// Tells the kit's actor bodies from other Bullet objects by the user index. The user pointer is
// cast only after that test, because a trigger's object keeps a KitShapeCore there instead.
// Callers must expect null.
KitActor* ActorOfBody(const btCollisionObject* object)
{
    return object->getUserIndex() == kKitActorBody ? static_cast<KitActor*>(object->getUserPointer()) : nullptr;
}

// True when the pair must be ignored: either actor has collision disabled, or their two groups are
// set to NX_IGNORE_PAIR. One flag on one side is enough.
bool Filtered(const KitActor& a, const KitActor& b)
{
    if (a.readActorFlag(NX_AF_DISABLE_COLLISION) || b.readActorFlag(NX_AF_DISABLE_COLLISION))
        return true;
    return (a.Scene().getActorGroupPairFlags(a.getGroup(), b.getGroup()) & NX_IGNORE_PAIR) != 0;
}

// The public stream type is opaque. The cast holds only for streams that Report set as
// NxContactPair::stream.
const KitContactStream& StreamOf(NxConstContactStream stream)
{
    return *static_cast<const KitContactStream*>(stream);
}

// The trigger tests' points: every child of the other actor the trigger overlaps.
class OverlapCallback : public btCollisionWorld::ContactResultCallback
{
public:
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int,
                             const btCollisionObjectWrapper* wrapper1, int, int) override
    {
        // Bullet also hands over points that are close but still apart, with a positive distance.
        // Those are no overlap; exact touching, at distance 0, counts as one.
        if (point.getDistance() > 0.0f)
            return 0.0f;
        // Which side is the trigger is not fixed, so both wrappers are looked at and the one that
        // is no actor body is passed over.
        for (const btCollisionObjectWrapper* wrapper : {wrapper0, wrapper1})
        {
            if (wrapper->getCollisionObject()->getUserIndex() != kKitActorBody)
                continue;
            // A child's shape carries its core; a mesh's triangle is tested under its shape.
            for (const btCollisionObjectWrapper* w = wrapper; w != nullptr; w = w->m_parent)
                if (void* core = w->getCollisionShape()->getUserPointer())
                {
                    // The first shape up the parent chain with a user pointer is the kit's shape.
                    // Each core is kept once, however many points it has, so cores works as a set.
                    auto* found = static_cast<KitShapeCore*>(core);
                    if (std::find(cores.begin(), cores.end(), found) == cores.end())
                        cores.push_back(found);
                    break;
                }
        }
        return 0.0f;
    }
    std::vector<KitShapeCore*> cores;
};
} // namespace

// The stream iterator.

NxU32 NxContactStreamIterator::getNumPairs() const
{
    return static_cast<NxU32>(StreamOf(m_Stream).pairs.size());
}

// Moves before it reads: the iterator has to stand at -1 at first, so the first call lands on pair
// 0. Patch and point go back to -1 so that the new pair's patches are walked from the start.
bool NxContactStreamIterator::goNextPair()
{
    m_Patch = -1;
    m_Point = -1;
    return ++m_Pair < static_cast<int>(getNumPairs());
}

// Valid only after goNextPair returned true, since m_Pair indexes the vector unchecked. The mask
// folds the index to 0 or 1. The result is null for a shape that is gone, which getShapeFlags
// tells too.
NxShape* NxContactStreamIterator::getShape(NxU32 index) const
{
    return StreamOf(m_Stream).pairs[static_cast<size_t>(m_Pair)].shapes[index & 1];
}

NxU16 NxContactStreamIterator::getShapeFlags() const
{
    return StreamOf(m_Stream).pairs[static_cast<size_t>(m_Pair)].flags;
}

// Each stored point counts as a patch of its own, since each carries its own normal. A pair with 3
// points reads as 3 patches of 1 point, and so getPoint and getSeparation index by m_Patch and not
// by m_Point.
NxU32 NxContactStreamIterator::getNumPatches() const
{
    return static_cast<NxU32>(StreamOf(m_Stream).pairs[static_cast<size_t>(m_Pair)].points.size());
}

bool NxContactStreamIterator::goNextPatch()
{
    m_Point = -1;
    return ++m_Patch < static_cast<int>(getNumPatches());
}

const NxVec3& NxContactStreamIterator::getPatchNormal() const
{
    return StreamOf(m_Stream).pairs[static_cast<size_t>(m_Pair)].points[static_cast<size_t>(m_Patch)].normal;
}

NxU32 NxContactStreamIterator::getNumPoints() const
{
    return 1;
}

// True once per patch: m_Point goes from -1 to 0 on the first call and to 1 on the second, which
// ends the loop. goNextPatch sets it back.
bool NxContactStreamIterator::goNextPoint()
{
    return ++m_Point < 1;
}

const NxVec3& NxContactStreamIterator::getPoint() const
{
    return StreamOf(m_Stream).pairs[static_cast<size_t>(m_Pair)].points[static_cast<size_t>(m_Patch)].point;
}

NxReal NxContactStreamIterator::getSeparation() const
{
    return StreamOf(m_Stream).pairs[static_cast<size_t>(m_Pair)].points[static_cast<size_t>(m_Patch)].separation;
}

// Triggers.

void KitSceneReports::CollectTriggers()
{
    // With pairs still tracked the pass runs even when no report is set, so that their state
    // follows the world and ended pairs are dropped.
    if (m_Triggers.empty() && triggerReport == nullptr)
        return;
    // Mark and sweep: the marks are cleared here, TestTrigger sets them again for what overlaps
    // now, and the loop at the end compares them with the last step.
    for (TriggerPair& pair : m_Triggers)
        pair.overlappingNow = false;
    // The broadphase's pairs are only candidates whose bounds overlap; TestTrigger does the exact
    // test. A pair that has left the cache keeps its cleared mark and so ends below.
    btOverlappingPairCache* cache = m_Scene.World().getBroadphase()->getOverlappingPairCache();
    const btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i)
    {
        const auto* object0 = static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        const auto* object1 = static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        const bool trigger0 = object0->getUserIndex() == kKitTriggerObject;
        const bool trigger1 = object1->getUserIndex() == kKitTriggerObject;
        // Two triggers never report to each other.
        if (trigger0 == trigger1)
            continue;
        auto* trigger = static_cast<KitShapeCore*>((trigger0 ? object0 : object1)->getUserPointer());
        KitActor* other = ActorOfBody(trigger0 ? object1 : object0);
        if (other != nullptr)
            TestTrigger(*trigger, *other);
    }
    // The event follows from the two states: now but not before is enter, both is stay, before but
    // not now is leave. A stay is reported only while one of the two actors is awake, so a
    // sleeping pair is silent yet stays tracked.
    for (TriggerPair& pair : m_Triggers)
    {
        NxU32 status = 0;
        if (pair.overlappingNow && !pair.overlapping)
            status = NX_TRIGGER_ON_ENTER;
        else if (pair.overlappingNow)
            status = pair.trigger->actor.IsAwakeForReports() || pair.other->actor.IsAwakeForReports()
                         ? static_cast<NxU32>(NX_TRIGGER_ON_STAY)
                         : 0u;
        else if (pair.overlapping)
            status = NX_TRIGGER_ON_LEAVE;
        // The trigger shape's flags choose the events it reports.
        if ((status & pair.trigger->flags) != 0 && triggerReport != nullptr)
            m_PendingTriggers.push_back({pair.trigger, pair.other, static_cast<NxShapeFlag>(status)});
        // Updated whether or not an event was queued, so an enter that the trigger's flags masked
        // out is not raised again on the next step.
        pair.overlapping = pair.overlappingNow;
    }
    CompactTriggers();
}

// Marks the pairs of this trigger and the other actor's shapes that overlap now, and adds those
// not yet tracked. Status and events are left to CollectTriggers, which calls this between
// clearing the marks and reading them.
void KitSceneReports::TestTrigger(KitShapeCore& trigger, KitActor& other)
{
    KitActor& owner = trigger.actor;
    // A trigger reports shapes of other actors, at least one of the two dynamic.
    if (&owner == &other || (!owner.isDynamic() && !other.isDynamic()) || Filtered(owner, other))
        return;
    OverlapCallback overlaps;
    m_Scene.World().contactPairTest(trigger.triggerObject, &other.Body(), overlaps);
    // Bullet's pair test misses two boxes of no margin that overlap (measured):
    // a primitive trigger also tests the other actor's shapes as the kit's
    // overlap queries do.
    if (trigger.type == NX_SHAPE_BOX || trigger.type == NX_SHAPE_SPHERE || trigger.type == NX_SHAPE_CAPSULE)
    {
        // The cast to a convex shape rests on the type test above: boxes, spheres and capsules are
        // convex in Bullet.
        const auto& shape = *static_cast<const btConvexShape*>(trigger.bulletShape);
        const btTransform pose = ToBt(trigger.GlobalPose());
        // Only shapes the pair test did not find are tested again, so cores stays free of
        // duplicates and the costlier query is skipped where the answer is known.
        for (KitShapeCore* core : other.Cores())
            if (std::find(overlaps.cores.begin(), overlaps.cores.end(), core) == overlaps.cores.end() &&
                !core->IsTrigger() && core->OverlapsConvex(shape, pose))
                overlaps.cores.push_back(core);
    }
    for (KitShapeCore* core : overlaps.cores)
    {
        // The callback collects cores from both sides of a contact, so anything not owned by the
        // other actor is dropped here, along with its triggers and the shapes whose own filters
        // refuse the pair.
        if (&core->actor != &other || core->IsTrigger() || !m_Scene.ShapesCollide(trigger, *core))
            continue;
        // The index maps a pair to its place in m_Triggers. The size passed is the place the new
        // entry will take, so the push_back must follow at once, before anything else is added.
        auto [found, added] = m_TriggerIndex.try_emplace(Key(&trigger, core), m_Triggers.size());
        if (added)
        {
            TriggerPair begun;
            begun.trigger = &trigger;
            begun.other = core;
            m_Triggers.push_back(begun);
        }
        // A new pair has overlapping still unset and overlappingNow set, which CollectTriggers
        // reads as an enter.
        m_Triggers[found->second].overlappingNow = true;
    }
}

// Contacts.

void KitSceneReports::CollectContacts(NxReal dt)
{
    // Manifold pointers belong to Bullet and are good for this step only, so last step's are
    // dropped before the dispatcher is read.
    for (TouchingPair& pair : m_Touching)
    {
        pair.touchingNow = false;
        pair.manifolds.clear();
    }
    btDispatcher& dispatcher = m_Scene.Dispatcher();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
    {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        // Bullet keeps a manifold while two bounds overlap, even with no point in it. Skipping
        // empty ones makes touching mean real contact points, and lets Report read point 0 without
        // a check.
        if (manifold->getNumContacts() == 0)
            continue;
        KitActor* a = ActorOfBody(manifold->getBody0());
        KitActor* b = ActorOfBody(manifold->getBody1());
        if (a == nullptr || b == nullptr || a == b)
            continue;
        // Pairs nobody listens to are not followed; one that starts being
        // listened to while touching begins then.
        if (m_Scene.getActorGroupPairFlags(a->getGroup(), b->getGroup()) == 0)
            continue;
        // Bullet may give the two bodies in either order, so the key is built with the lower
        // address first. The same two actors then find one entry whichever is body 0.
        auto [found, added] = m_TouchingIndex.try_emplace(a < b ? Key(a, b) : Key(b, a), m_Touching.size());
        if (added)
        {
            // The actors keep the order of the first manifold seen, not the key's order. Report
            // turns later manifolds to match it.
            TouchingPair begun;
            begun.actors[0] = a;
            begun.actors[1] = b;
            m_Touching.push_back(std::move(begun));
        }
        // Taken after the push_back, which may move the vector's elements. One pair gathers
        // several manifolds when the actors touch through more than one.
        TouchingPair& pair = m_Touching[found->second];
        pair.touchingNow = true;
        pair.manifolds.push_back(manifold);
    }
    for (TouchingPair& pair : m_Touching)
    {
        // The flags are read anew each step, so a change to the group pair takes effect on pairs
        // already touching. If they drop to 0, the pair gets no more manifolds and ends, with no
        // end event since no flag asks for one.
        const NxU32 flags = m_Scene.getActorGroupPairFlags(pair.actors[0]->getGroup(), pair.actors[1]->getGroup());
        NxU32 events = 0;
        // A first touch can carry both the start and the touch flag in one call. A lasting touch
        // is told only while an actor is awake, and an end only once, as the pair is then removed.
        if (pair.touchingNow && !pair.touching)
            events = flags & (NX_NOTIFY_ON_START_TOUCH | NX_NOTIFY_ON_TOUCH);
        else if (pair.touchingNow)
            events = pair.actors[0]->IsAwakeForReports() || pair.actors[1]->IsAwakeForReports()
                         ? flags & NX_NOTIFY_ON_TOUCH
                         : 0;
        else if (pair.touching)
            events = flags & NX_NOTIFY_ON_END_TOUCH;
        // Forces are read from the manifolds here, so this pass has to come after the solver has
        // written its impulses. Only the record is made now; Deliver calls the user.
        if (events != 0 && contactReport != nullptr)
            Report(pair, events, dt);
        pair.touching = pair.touchingNow;
    }
    CompactTouching();
}

// Drops ended pairs and rebuilds the index. Erasing moves later entries down, so places stored
// earlier would name the wrong pair: with 3 pairs and the first gone, the one at 2 is now at 1.
void KitSceneReports::CompactTouching()
{
    m_Touching.erase(std::remove_if(m_Touching.begin(), m_Touching.end(),
                                    [](const TouchingPair& pair) { return !pair.touching; }),
                     m_Touching.end());
    m_TouchingIndex.clear();
    for (size_t i = 0; i < m_Touching.size(); ++i)
    {
        const KitActor* a = m_Touching[i].actors[0];
        const KitActor* b = m_Touching[i].actors[1];
        m_TouchingIndex.emplace(a < b ? Key(a, b) : Key(b, a), i);
    }
}

// As CompactTouching does, it rebuilds the whole index after erasing. The key is trigger then
// other, in that order, as TestTrigger builds it.
void KitSceneReports::CompactTriggers()
{
    m_Triggers.erase(std::remove_if(m_Triggers.begin(), m_Triggers.end(),
                                    [](const TriggerPair& pair) { return !pair.overlapping; }),
                     m_Triggers.end());
    m_TriggerIndex.clear();
    for (size_t i = 0; i < m_Triggers.size(); ++i)
        m_TriggerIndex.emplace(Key(m_Triggers[i].trigger, m_Triggers[i].other), i);
}

// Turns one touching pair into a pending event with its own stream: one shape pair per manifold,
// with points, normals and summed forces. An ended pair has no manifolds, so its stream is empty
// and its forces add up to zero.
void KitSceneReports::Report(TouchingPair& touching, NxU32 events, NxReal dt)
{
    PendingContact pending;
    pending.events = events;
    // Streams are recycled: Deliver puts used ones on the spare list. A recycled one still holds
    // old pairs, which the loop overwrites from the front and the resize below trims.
    if (m_SpareStreams.empty())
        pending.stream = std::make_unique<KitContactStream>();
    else
    {
        pending.stream = std::move(m_SpareStreams.back());
        m_SpareStreams.pop_back();
    }
    std::vector<KitContactShapePair>& streamPairs = pending.stream->pairs;
    size_t used = 0;
    NxContactPair& pair = pending.pair;
    pair.actors[0] = touching.actors[0];
    pair.actors[1] = touching.actors[1];
    // Velocity of actor 0 seen from actor 1, in the order the pair keeps.
    pair.relativeVelocity = ToNx(touching.actors[0]->SolverVelocity() - touching.actors[1]->SolverVelocity());
    btVector3 normalImpulse(0, 0, 0), frictionImpulse(0, 0, 0);
    for (const btPersistentManifold* manifold : touching.manifolds)
    {
        // Bullet's normals point from its body 1 to its body 0, its impulses act on body 0.
        const bool turned = ActorOfBody(manifold->getBody0()) != touching.actors[0];
        // Brings everything to the view of actor 0. If Bullet's body 0 is actor 1 and its normal
        // is (0, 1, 0), the sign is -1 and the stored normal is (0, -1, 0), which again points
        // towards actor 0.
        const btScalar sign = turned ? -1.0f : 1.0f;
        // A spare stream's pair keeps its points' room.
        if (used == streamPairs.size())
            streamPairs.emplace_back();
        KitContactShapePair& shapes = streamPairs[used++];
        shapes.points.clear();
        const btManifoldPoint& first = manifold->getContactPoint(0);
        // ContactAdded wrote the shapes' serials into the point. The lookup can give null, and
        // that side is then flagged as deleted and not left as a stale pointer. The first point
        // names the shapes for the whole manifold.
        KitShapeCore* core0 = m_Scene.ShapeOfSerial(first.m_index0);
        KitShapeCore* core1 = m_Scene.ShapeOfSerial(first.m_index1);
        if (turned)
            std::swap(core0, core1);
        // Swapped above along with the sign, so shape 0 always belongs to the side of actor 0.
        shapes.shapes[0] = core0 != nullptr ? &core0->iface : nullptr;
        shapes.shapes[1] = core1 != nullptr ? &core1->iface : nullptr;
        shapes.flags = static_cast<NxU16>((core0 == nullptr ? NX_CSF_DELETED_SHAPE_0 : 0) |
                                          (core1 == nullptr ? NX_CSF_DELETED_SHAPE_1 : 0));
        for (int p = 0; p < manifold->getNumContacts(); ++p)
        {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            const btVector3 normal = point.m_normalWorldOnB * sign;
            // The reported point lies midway between the two surfaces. The separation needs no
            // sign change: it is negative when they overlap, whichever body comes first.
            shapes.points.push_back({ToNx((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f),
                                     ToNx(normal), point.getDistance()});
            // The normal already carries the sign, so it is not applied again here. The friction
            // directions come straight from Bullet and need it.
            normalImpulse += normal * point.m_appliedImpulse;
            frictionImpulse += (point.m_lateralFrictionDir1 * point.m_appliedImpulseLateral1 +
                                point.m_lateralFrictionDir2 * point.m_appliedImpulseLateral2) *
                               sign;
        }
    }
    // Cuts off what a recycled stream had beyond this event: with 5 old pairs and 2 manifolds, 2
    // stay. The iterator counts pairs by this size.
    streamPairs.resize(used);
    // An impulse over the step's length is the mean force: 0.5 over 0.02 s gives 25. A zero step
    // would divide by zero, so the sums are then left as they were made.
    if (dt > 0.0f)
    {
        pair.sumNormalForce = ToNx(normalImpulse / dt);
        pair.sumFrictionForce = ToNx(frictionImpulse / dt);
    }
    // The stream lives on the heap behind a unique_ptr, so this raw pointer stays right when the
    // pending record is moved or its vector grows.
    pair.stream = pending.stream.get();
    m_PendingContacts.push_back(std::move(pending));
}

// Hands out what the collect passes queued, triggers before contacts, then recycles the streams.
// With no report set the events are dropped, not kept for later.
void KitSceneReports::Deliver()
{
    // Taken first: a report may change the scene, and the next step collects anew.
    std::vector<PendingTrigger> triggers;
    triggers.swap(m_PendingTriggers);
    std::vector<PendingContact> contacts;
    contacts.swap(m_PendingContacts);
    if (triggerReport != nullptr)
        for (const PendingTrigger& event : triggers)
            triggerReport->onTrigger(event.trigger->iface, event.other->iface, event.status);
    if (contactReport != nullptr)
        for (PendingContact& contact : contacts)
            contactReport->onContactNotify(contact.pair, contact.events);
    // Only after the last call, because each contact.pair points into its stream. A stream is
    // therefore valid during onContactNotify only; the next step may overwrite it.
    for (PendingContact& contact : contacts)
        m_SpareStreams.push_back(std::move(contact.stream));
    contacts.clear();
    // The list's room back for the next step, unless a report's own step refilled it.
    if (m_PendingContacts.empty())
        m_PendingContacts.swap(contacts);
}

// Removes an actor from the tracked and the pending contacts, with no end-of-touch event. It must
// run while the address is still the actor's own, since pairs are matched by address.
void KitSceneReports::ForgetActor(const KitActor& actor)
{
    // Clearing touching is what marks a pair for removal: between steps the remaining pairs all
    // have it set, as CompactTouching left them.
    for (TouchingPair& pair : m_Touching)
        if (pair.actors[0] == &actor || pair.actors[1] == &actor)
            pair.touching = false;
    CompactTouching();
    m_PendingContacts.erase(std::remove_if(m_PendingContacts.begin(), m_PendingContacts.end(),
                                           [&](const PendingContact& pending) {
                                               return pending.pair.actors[0] == &actor ||
                                                      pending.pair.actors[1] == &actor;
                                           }),
                            m_PendingContacts.end());
}

// The shape's tracked and pending trigger pairs vanish without a leave event, as onTrigger takes
// references to both shapes and would have nothing to refer to.
void KitSceneReports::ForgetShape(const KitShapeCore& core)
{
    for (TriggerPair& pair : m_Triggers)
        if (pair.trigger == &core || pair.other == &core)
            pair.overlapping = false;
    CompactTriggers();
    m_PendingTriggers.erase(std::remove_if(m_PendingTriggers.begin(), m_PendingTriggers.end(),
                                           [&](const PendingTrigger& event) {
                                               return event.trigger == &core || event.other == &core;
                                           }),
                            m_PendingTriggers.end());
    // A pending contact keeps its points; the shape reads as deleted.
    for (PendingContact& pending : m_PendingContacts)
        for (KitContactShapePair& shapes : pending.stream->pairs)
            for (int side = 0; side < 2; ++side)
                if (shapes.shapes[side] == &core.iface)
                {
                    // The pointer and the flag change together, so a reader of the stream sees the
                    // same result as when Report finds no shape for a serial.
                    shapes.shapes[side] = nullptr;
                    shapes.flags |= side == 0 ? NX_CSF_DELETED_SHAPE_0 : NX_CSF_DELETED_SHAPE_1;
                }
}

// The world's hook.

void KitDynamicsWorld::solveConstraints(btContactSolverInfo& info)
{
    m_Scene.BeforeSolver();
    btSoftRigidDynamicsWorld::solveConstraints(info);
}

namespace
{
/// The closest surface a body's swept sphere moves against, leaving out the
/// body itself, objects without contact response (triggers), pairs the
/// kit's filter keeps apart, and bodies it already touches (their contacts
/// hold them).
class SweptSphereResult : public btCollisionWorld::ClosestConvexResultCallback
{
public:
    SweptSphereResult(btCollisionObject& me, const btVector3& from, const btVector3& to,
                      btOverlappingPairCache& pairs, btDispatcher& dispatcher, btScalar allowedPenetration)
        : ClosestConvexResultCallback(from, to), m_Me(me), m_Pairs(pairs), m_Dispatcher(dispatcher),
          m_AllowedPenetration(allowedPenetration)
    {
        // The base class starts with default filter bits. Taking the body's own makes its group
        // and mask test answer for this body.
        m_collisionFilterGroup = me.getBroadphaseHandle()->m_collisionFilterGroup;
        m_collisionFilterMask = me.getBroadphaseHandle()->m_collisionFilterMask;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        // Tests run from cheap to costly: flags and masks, then the pair cache's filter, then the
        // dispatcher, and last the manifolds of an existing pair.
        auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (other == &m_Me || !other->hasContactResponse() || !ClosestConvexResultCallback::needsCollision(proxy))
            return false;
        if (btOverlapFilterCallback* filter = m_Pairs.getOverlapFilterCallback())
            if (!filter->needBroadphaseCollision(m_Me.getBroadphaseHandle(), proxy))
                return false;
        if (!m_Dispatcher.needsCollision(&m_Me, other))
            return false;
        if (btBroadphasePair* pair = m_Pairs.findPair(m_Me.getBroadphaseHandle(), proxy))
            if (pair->m_algorithm != nullptr)
            {
                // One live contact point is enough to leave the other body out. Without this a
                // body resting on the ground would be stopped at fraction 0 by the ground and
                // could not slide.
                btManifoldArray manifolds;
                pair->m_algorithm->getAllContactManifolds(manifolds);
                for (int i = 0; i < manifolds.size(); ++i)
                    if (manifolds[i]->getNumContacts() > 0)
                        return false;
            }
        return true;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorld) override
    {
        // Bullet gives the normal in the hit object's frame or in the world's, as the flag says;
        // the motion is in world space, so the normal is turned to match.
        const btVector3 normal = normalInWorld ? result.m_hitNormalLocal
                                               : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                     result.m_hitNormalLocal;
        // A surface the sphere moves away from is no obstacle.
        if (normal.dot(m_convexToWorld - m_convexFromWorld) >= -m_AllowedPenetration)
            return 1.0f;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorld);
    }

private:
    btCollisionObject& m_Me;
    btOverlappingPairCache& m_Pairs;
    btDispatcher& m_Dispatcher;
    btScalar m_AllowedPenetration;
};
} // namespace

// Pulls back bodies that moved through something in this step. Each is swept as a sphere along the
// straight line from its stored start to where Bullet put it, and if that is blocked, its motion
// is integrated again from the start for the free part of the step.
void KitDynamicsWorld::ClampSweptMotion(btScalar timeStep)
{
    for (const SweepStart& start : m_SweepStarts)
    {
        btRigidBody& body = *start.body;
        const btVector3 from = start.from.getOrigin();
        const btVector3 to = body.getWorldTransform().getOrigin();
        // Both sides are squared lengths. A body that moved no further than its threshold cannot
        // have skipped much and is not swept.
        if ((to - from).length2() <= body.getCcdSquareMotionThreshold())
            continue;
        SweptSphereResult result(body, from, to, *getBroadphase()->getOverlappingPairCache(), *getDispatcher(),
                                 getDispatchInfo().m_allowedCcdPenetration);
        btSphereShape sphere(body.getCcdSweptSphereRadius());
        // The end keeps the start's rotation, so the sweep is a pure translation; turning makes no
        // difference to a sphere.
        btTransform end = start.from;
        end.setOrigin(to);
        convexSweepTest(&sphere, start.from, end, result);
        if (!result.hasHit() || result.m_closestHitFraction >= 1.0f)
            continue;
        // With a step of 0.02 s and a hit at fraction 0.25 the body is integrated over 0.005 s, so
        // position and rotation both stop at the same moment. Its velocity is kept, and the next
        // step can find the contact.
        btTransform clamped;
        btTransformUtil::integrateTransform(start.from, body.getLinearVelocity(), body.getAngularVelocity(),
                                            timeStep * result.m_closestHitFraction, clamped);
        body.proceedToTransform(clamped);
    }
    m_SweepStarts.clear();
}

void KitDynamicsWorld::integrateTransforms(btScalar timeStep)
{
    // Start poses must be stored before the base class moves the bodies; afterwards the way they
    // came is lost.
    m_SweepStarts.clear();
    if (getDispatchInfo().m_useContinuous)
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
        {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            // Bullet's own continuous motion handles bodies with a convex shape only. This list
            // takes the others, such as compounds, if they are awake, dynamic and have a motion
            // threshold.
            if (body->isActive() && !body->isStaticOrKinematicObject() && body->getCcdSquareMotionThreshold() > 0.0f &&
                !body->getCollisionShape()->isConvex())
                m_SweepStarts.push_back(SweepStart{body, body->getWorldTransform()});
        }
    btSoftRigidDynamicsWorld::integrateTransforms(timeStep);
    ClampSweptMotion(timeStep);
    // The cloths' contacts with rigid shapes were found with the rigid ones;
    // Bullet would take their friction as the cloth's times the body's, and
    // the kit's bodies carry none (their materials act per contact): the
    // cloth's own friction holds.
    btSoftBodyArray& cloths = getSoftBodyArray();
    // The time is right here: the contacts exist, and Bullet solves its soft bodies after the
    // rigid step that this call is part of. m_c3 is the friction factor that solver reads for a
    // rigid contact.
    for (int i = 0; i < cloths.size(); ++i)
    {
        btSoftBody& cloth = *cloths[i];
        for (int c = 0; c < cloth.m_rcontacts.size(); ++c)
            cloth.m_rcontacts[c].m_c3 = cloth.m_cfg.kDF;
    }
    // Emptied before the early return, so RestoreRigidVelocities never puts back velocities of an
    // earlier step.
    m_Kept.clear();
    if (!keepRigidVelocities)
        return;
    // These are the velocities the rigid solver left, taken before the soft-body solve can push on
    // the bodies.
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
    {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        m_Kept.push_back(KeptVelocity{body, body->getLinearVelocity(), body->getAngularVelocity()});
    }
}

// Undoes what happened to the rigid velocities since integrateTransforms. It has nothing to do
// when keepRigidVelocities was off, and a second call does nothing, as the list is emptied.
// Positions are not touched.
void KitDynamicsWorld::RestoreRigidVelocities()
{
    for (const KeptVelocity& kept : m_Kept)
    {
        kept.body->setLinearVelocity(kept.linear);
        kept.body->setAngularVelocity(kept.angular);
    }
    m_Kept.clear();
}
