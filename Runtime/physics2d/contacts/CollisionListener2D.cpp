/*
 * Tracks which collider pairs touch and turns the changes into collision and trigger messages.
 * Box2D's contact callbacks and DetectSensorPairsWithoutDynamicBody both feed BeginPair and
 * EndPair, which count fixture contacts in one record per collider pair, while PreSolve adds
 * contact data. DispatchCollisionMessages then sweeps the records, queues copies, erases ended
 * pairs and delivers the copies. A record sits in m_PairRecords and, through its links, in the
 * lists of its colliders and bodies, so both must be updated together. BeginFixedStep has to run
 * before the world step, because PreSolve relies on the flag it sets.
 */
#include "Runtime/physics2d/contacts/CollisionListener2D.h"

#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/physics2d/bodies/Rigidbody2D.h"
#include "Runtime/physics2d/colliders/Collider2D.h"
#include "Runtime/physics2d/world/ContactFilter2D.h"
#include "Runtime/physics2d/world/Physics2DSettings.h"
#include "Runtime/physics2d/world/Physics2DState.h"

#include <box2d/box2d.h>

#include <cstring>
#include <functional>
#include <vector>

namespace
{
// The dense hash tables need a deleted key that differs from the empty key and from any real one:
// the empty key is null, and no object lives at the all-ones address.
const Collider2D* const kDeletedCollider = reinterpret_cast<const Collider2D*>(~std::uintptr_t(0));
const b2Fixture* const kDeletedFixture = reinterpret_cast<const b2Fixture*>(~std::uintptr_t(0));

bool IsLiveCollider(const Collider2D* collider)
{
    const GameObject* gameObject = collider != nullptr ? collider->GetGameObjectPtr() : nullptr;
    return gameObject != nullptr && gameObject->IsActive() && collider->GetEnabled();
}

// A side without a rigidbody or without a b2Body makes this false, so a sleeping body on a bare
// collider goes on getting its Stay messages.
bool BothAsleep(const CollisionRecord2D& record)
{
    if (record.rigidbodyA == nullptr || record.rigidbodyB == nullptr)
        return false;
    const b2Body* a = record.rigidbodyA->GetBody();
    const b2Body* b = record.rigidbodyB->GetBody();
    return a != nullptr && b != nullptr && !a->IsAwake() && !b->IsAwake();
}

// A collider without a rigidbody is measured against the ground body. The result can still be
// null, so callers have to check it.
b2Body* BodyOf(Rigidbody2D* rigidbody)
{
    b2Body* body = rigidbody != nullptr ? rigidbody->GetBody() : nullptr;
    return body != nullptr ? body : GetPhysics2DGroundBody();
}

// The six messages, by MessageKind.
constexpr int kMessageKinds = 6;
/// The messages and ended pairs a step holds without growing its lists.
constexpr size_t kReservedMessages = 64;
// The order is fixed by MessageKind, which computes the index, and by BeginFixedStep, which reads
// the first kCollisionKinds entries as the collision messages.
const MessageDescriptor* const kMessages[kMessageKinds] = {&kOnCollisionEnter2D, &kOnCollisionExit2D,
                                                           &kOnCollisionStay2D,  &kOnTriggerEnter2D,
                                                           &kOnTriggerExit2D,    &kOnTriggerStay2D};
/// The first kinds are the collision messages, the only ones that carry a contact's data.
constexpr int kCollisionKinds = 3;

int MessageKind(const CollisionRecord2D& record)
{
    // Any state other than entered or exited counts as a stay. A trigger pair that has ended gives
    // 3 + 1 = 4, which is kOnTriggerExit2D.
    const int event = record.state == kContactEntered ? 0 : record.state == kContactExited ? 1 : 2;
    return (record.isTrigger ? 3 : 0) + event;
}

const MessageDescriptor& MessageFor(const CollisionRecord2D& record)
{
    return *kMessages[MessageKind(record)];
}

bool AnyClassHandles(const MessageDispatchTable& table, const MessageDescriptor& message)
{
    return table.GetMessageRow(message.index).Any();
}

/// Per MessageKind, whether some component class handles it (none, with no table).
void FindHandledKinds(bool (&handled)[kMessageKinds])
{
    const MessageDispatchTable* table = GetMessageDispatchTable();
    for (int kind = 0; kind < kMessageKinds; ++kind)
        handled[kind] = table != nullptr && AnyClassHandles(*table, *kMessages[kind]);
}

// The non-dynamic bodies' fixtures that overlap one fixture, for the sensor
// pairs Box2D does not make.
class SensorPairQuery : public b2QueryCallback
{
public:
    SensorPairQuery(b2Fixture& fixture, std::vector<b2Fixture*>& found) : m_Fixture(fixture), m_Found(found) {}

    bool ReportFixture(b2Fixture* other) override
    {
        b2Body* body = other->GetBody();
        // Box2D makes contacts itself as soon as one of the bodies is dynamic, so such a pair
        // taken here would be counted twice. Returning true goes on with the query; false would
        // end it at this fixture.
        if (body == m_Fixture.GetBody() || body->GetType() == b2_dynamicBody || !body->IsEnabled())
            return true;
        // Two solid fixtures on non-dynamic bodies get no messages: at least one of them has to be
        // a sensor.
        if (!m_Fixture.IsSensor() && !other->IsSensor())
            return true;
        m_Found.push_back(other);
        return true;
    }

private:
    b2Fixture& m_Fixture;
    std::vector<b2Fixture*>& m_Found;
};

bool HasRecords(Collider2D& collider)
{
    // A list head stays unlinked until ListRecord first uses it, so both an unlinked head and an
    // empty list mean no records.
    const Physics2DListNode<ListedCollisionRecord2D>& owned = collider.GetContactRecordList();
    return owned.IsLinked() && !owned.IsEmptyList();
}

bool FixturesOverlap(const b2Fixture& a, const b2Fixture& b)
{
    const b2Shape* shapeA = a.GetShape();
    const b2Shape* shapeB = b.GetShape();
    const b2Transform& transformA = a.GetBody()->GetTransform();
    const b2Transform& transformB = b.GetBody()->GetTransform();
    // A chain has a child per edge: only children whose broad-phase boxes
    // meet are measured, or a body over a long ground would measure every
    // edge of it each step.
    for (int32 i = 0; i < shapeA->GetChildCount(); ++i)
    {
        const b2AABB& boxA = a.GetAABB(i);
        for (int32 j = 0; j < shapeB->GetChildCount(); ++j)
        {
            if (b2TestOverlap(boxA, b.GetAABB(j)) && b2TestOverlap(shapeA, i, shapeB, j, transformA, transformB))
                return true;
        }
    }
    return false;
}
} // namespace

// The arithmetic is on std::uint32_t, where overflow wraps by definition and is part of the
// mixing. As the result steers the map's order, changing a constant changes the order in which
// pairs get their messages.
size_t CollisionListener2D::ColliderPairHash::operator()(const ColliderPair& pair) const
{
    // The first four rounds of Bob Jenkins' integer hash over the two IDs
    // (0 for the empty and deleted keys). The records are dispatched in the
    // map's order, so the hash is over IDs, never addresses.
    std::uint32_t h = pair.firstID * 4097u + 2127912214u;
    h = (h ^ pair.secondID ^ (h >> 19) ^ 0xc761c23cu) * 33u;
    h = (h - 369570787u) ^ ((h + 374761393u) << 9);
    return h;
}

size_t CollisionListener2D::FixturePairHash::operator()(const FixturePair& pair) const
{
    const std::uintptr_t a = reinterpret_cast<std::uintptr_t>(pair.first);
    const std::uintptr_t b = reinterpret_cast<std::uintptr_t>(pair.second);
    // The multiplication makes the order of the two addresses count; a plain XOR would give
    // swapped pairs the same value. Addresses differ between runs, so no one may rely on the order
    // of the fixture sets.
    return std::hash<std::uintptr_t>()(a ^ (b * 0x9e3779b97f4a7c15ull));
}

CollisionListener2D::CollisionListener2D() : m_PendingMessages(kMemPhysics)
{
    // dense_hash_map needs its empty key before the first insert and its deleted key before the
    // first erase, so each table gets both here.
    m_PairRecords.set_empty_key(ColliderPair{nullptr, nullptr, 0u, 0u});
    m_PairRecords.set_deleted_key(ColliderPair{kDeletedCollider, kDeletedCollider, 0u, 0u});
    // The map is rebuilt at its size whenever ended pairs fill it, and grows
    // from its first size to four times it in a busy scene: tables of those
    // sizes are there before the first rebuild.
    for (size_t buckets = m_PairRecords.bucket_count(); buckets <= 4 * m_PairRecords.bucket_count(); buckets *= 2)
        KeptTableAllocator<PairEntry>::Reserve(buckets);
    m_EmulatedPairs.set_empty_key(FixturePair{nullptr, nullptr});
    m_EmulatedPairs.set_deleted_key(FixturePair{kDeletedFixture, kDeletedFixture});
    m_TouchingPairs.set_empty_key(FixturePair{nullptr, nullptr});
    m_TouchingPairs.set_deleted_key(FixturePair{kDeletedFixture, kDeletedFixture});
    // Room for a busy step's messages from the start: grown in the step that
    // first needs it, each list cost heap calls mid-game.
    m_PendingMessages.reserve(kReservedMessages);
    m_DoomedPairs.reserve(kReservedMessages);
}

CollisionListener2D::~CollisionListener2D()
{
    // The colliders and bodies may outlive the listener: their lists are left empty.
    for (auto& entry : m_PairRecords)
        UnlistRecord(*entry.second);
}

// The lower instance ID goes first, so both argument orders give the same key: colliders with IDs
// 12 and 7 make the pair (7, 12) either way.
CollisionListener2D::ColliderPair CollisionListener2D::MakePair(const Collider2D& a, const Collider2D& b)
{
    const std::uint32_t idA = static_cast<std::uint32_t>(a.GetInstanceID());
    const std::uint32_t idB = static_cast<std::uint32_t>(b.GetInstanceID());
    if (a.GetInstanceID() <= b.GetInstanceID())
        return ColliderPair{&a, &b, idA, idB};
    return ColliderPair{&b, &a, idB, idA};
}

// Threads the record into up to four lists, one link per owner, so that an owner going away finds
// its records without a scan of the map. The record's colliders and bodies must be set first and
// its links must be in no list.
void CollisionListener2D::ListRecord(ListedCollisionRecord2D& listed)
{
    const CollisionRecord2D& record = listed.record;
    const auto listUnder = [&listed](RecordList& owned, int owner) {
        if (!owned.IsLinked())
            owned.MakeEmptyList();
        owned.Append(listed.links[owner]);
    };
    listUnder(record.colliderA->GetContactRecordList(), ListedCollisionRecord2D::kFirstCollider);
    listUnder(record.colliderB->GetContactRecordList(), ListedCollisionRecord2D::kSecondCollider);
    if (record.rigidbodyA != nullptr)
        listUnder(record.rigidbodyA->GetContactRecordList(), ListedCollisionRecord2D::kRigidbodyA);
    // Two colliders of one body never touch, but a record names each body once all the same.
    if (record.rigidbodyB != nullptr && record.rigidbodyB != record.rigidbodyA)
        listUnder(record.rigidbodyB->GetContactRecordList(), ListedCollisionRecord2D::kRigidbodyB);
}

// Runs over all four links, including that of a missing body which was never appended, so Unlink
// has to accept a node that is in no list.
void CollisionListener2D::UnlistRecord(ListedCollisionRecord2D& listed)
{
    for (RecordList& link : listed.links)
        link.Unlink();
}

// Takes a record from the free list, adding a block when it is empty. Blocks are separate
// allocations that are not moved, so the pointers in the map and in the lists stay good as more
// are added. A recycled record still holds its old contents, and BeginPair clears them.
ListedCollisionRecord2D& CollisionListener2D::NewRecord()
{
    if (m_FreeRecords.empty())
    {
        m_RecordBlocks.emplace_back(new ListedCollisionRecord2D[kRecordBlockSize]);
        ListedCollisionRecord2D* block = m_RecordBlocks.back().get();
        // Handed out from the block's start.
        for (size_t i = kRecordBlockSize; i-- > 0;)
        {
            // Set once per block and not again on reuse; it leads from a link in an owner's list
            // back to the record.
            for (RecordList& link : block[i].links)
                link.owner = &block[i];
            m_FreeRecords.push_back(&block[i]);
        }
    }
    ListedCollisionRecord2D* listed = m_FreeRecords.back();
    m_FreeRecords.pop_back();
    return *listed;
}

void CollisionListener2D::EraseRecord(PairRecords::iterator record)
{
    // Read before the erase, after which the iterator no longer leads to the record. The record
    // must also leave its owners' lists before it goes back to the free list, or they would go on
    // naming a pair that has ended.
    ListedCollisionRecord2D* listed = record->second;
    UnlistRecord(*listed);
    m_PairRecords.erase(record);
    m_FreeRecords.push_back(listed);
}

void CollisionListener2D::EraseRecordsIn(RecordList& owned)
{
    if (!owned.IsLinked())
        return;
    // EraseRecord unlinks the first entry from this list too, so the head's next is read afresh
    // each time round and the loop ends.
    while (!owned.IsEmptyList())
    {
        ++m_VisitedRecords;
        // Every listed record is in the map: both come and go together.
        EraseRecord(m_PairRecords.find(owned.next->owner->pair));
    }
}

// The colliders may come in either order; the result is null when the pair has no record. The
// pointer is good only until the record is erased, as its memory is then used for another pair.
const CollisionRecord2D* CollisionListener2D::FindRecord(const Collider2D& a, const Collider2D& b) const
{
    auto found = m_PairRecords.find(MakePair(a, b));
    return found != m_PairRecords.end() ? &found->second->record : nullptr;
}

void CollisionListener2D::BeginContact(b2Contact* contact)
{
    BeginPair(*contact->GetFixtureA(), *contact->GetFixtureB());
}

void CollisionListener2D::EndContact(b2Contact* contact)
{
    EndPair(*contact->GetFixtureA(), *contact->GetFixtureB());
}

void CollisionListener2D::BeginPair(b2Fixture& fixtureA, b2Fixture& fixtureB)
{
    Collider2D* a = ColliderOfFixture(fixtureA);
    Collider2D* b = ColliderOfFixture(fixtureB);
    if (a == nullptr || b == nullptr)
        return;
    const ColliderPair pair = MakePair(*a, *b);
    // One insert both finds and adds: a new entry starts with a null record, which is filled in at
    // once so that no other code meets it.
    auto inserted = m_PairRecords.insert(std::make_pair(pair, nullptr));
    if (inserted.second)
    {
        ListedCollisionRecord2D& made = NewRecord();
        std::memset(&made.record, 0, sizeof(made.record));
        made.pair = pair;
        inserted.first->second = &made;
    }
    ListedCollisionRecord2D& listed = *inserted.first->second;
    CollisionRecord2D& record = listed.record;
    // Another pair of fixtures of the same two colliders only adds to the count. A polygon of
    // three pieces resting on a box with two of them has contactCount 2, and the pair ends when
    // both contacts have.
    if (!inserted.second && (record.state == kContactEntered || record.state == kContactStaying))
    {
        ++record.contactCount;
        return;
    }
    // A pair whose fixtures were rebuilt and touch again goes on as staying and keeps its entered
    // flag, so scripts that had their Enter do not get a second one.
    const bool recreating = !inserted.second && record.state == kContactRecreating;
    const bool enteredReset = !recreating;
    // The bodies may have changed since the record was listed.
    if (!inserted.second)
        UnlistRecord(listed);
    record.rigidbodyA = a->GetAttachedRigidbody();
    record.rigidbodyB = b->GetAttachedRigidbody();
    record.colliderA = a;
    record.colliderB = b;
    record.contactCount = 1;
    record.pointCount = 0;
    record.relativeVelocity = Vector2f(0.0f, 0.0f);
    record.towardA = false;
    // Decided by the fixture pair that starts the record; pairs that join later only add to the
    // count.
    record.isTrigger = fixtureA.IsSensor() || fixtureB.IsSensor();
    record.state = recreating ? kContactStaying : kContactEntered;
    if (enteredReset)
        record.entered = false;
    ListRecord(listed);
}

void CollisionListener2D::EndPair(b2Fixture& fixtureA, b2Fixture& fixtureB)
{
    Collider2D* a = ColliderOfFixture(fixtureA);
    Collider2D* b = ColliderOfFixture(fixtureB);
    if (a == nullptr || b == nullptr)
        return;
    // The records of a body's colliders may be gone before Box2D ends their
    // contacts: a record is listed under both its colliders, so a collider
    // listing none has none, and the other collider need not be read.
    if (!HasRecords(*a) || !HasRecords(*b))
        return;
    auto found = m_PairRecords.find(MakePair(*a, *b));
    if (found == m_PairRecords.end())
        return;
    CollisionRecord2D& record = found->second->record;
    const int previousCount = record.contactCount;
    record.contactCount -= 1;
    // Other fixtures of the two colliders still touch, so the pair goes on.
    if (previousCount != 1)
        return;
    // The last contact is gone. With both colliders live the pair earns an Exit; otherwise it is
    // marked dead, and the next dispatch drops it without a message.
    if (IsLiveCollider(a) && IsLiveCollider(b))
    {
        // These states were set by InvalidateColliderContacts and are left for the dispatch to
        // settle. Turning a recreating pair into an exited one here would make BeginPair start it
        // over with a second Enter.
        if (record.state == kContactDead || record.state == kContactRecreating)
            return;
        // Begun and ended between two dispatches: no Enter went out, so the record goes without an
        // Exit.
        if (!record.entered)
            EraseRecord(found);
        else
            record.state = kContactExited;
    }
    else
        record.state = kContactDead;
}

void CollisionListener2D::BeginFixedStep()
{
    const MessageDispatchTable* table = GetMessageDispatchTable();
    // Worked out anew for each step, so PreSolve can return at once while no component class
    // handles a collision message.
    m_ContactDataWanted = false;
    for (int kind = 0; kind < kCollisionKinds && table != nullptr; ++kind)
        m_ContactDataWanted = m_ContactDataWanted || AnyClassHandles(*table, *kMessages[kind]);
}

// Box2D calls this for touching solid contacts before it solves them, so the velocities read here
// are those before the impact, and trigger pairs made by sensors get no contact data. When two
// colliders touch through several contacts, each call overwrites the record, and the last one
// stays.
void CollisionListener2D::PreSolve(b2Contact* contact, const b2Manifold*)
{
    if (!m_ContactDataWanted)
        return;
    b2Fixture* fixtureA = contact->GetFixtureA();
    b2Fixture* fixtureB = contact->GetFixtureB();
    Collider2D* a = ColliderOfFixture(*fixtureA);
    Collider2D* b = ColliderOfFixture(*fixtureB);
    if (a == nullptr || b == nullptr)
        return;
    auto found = m_PairRecords.find(MakePair(*a, *b));
    if (found == m_PairRecords.end())
        return;
    CollisionRecord2D& record = found->second->record;
    if (record.state != kContactEntered && record.state != kContactStaying && record.state != kContactRecreating)
        return;
    const b2Manifold* manifold = contact->GetManifold();
    // One or two for a touching contact; only that many entries of points and separations carry
    // data.
    record.pointCount = manifold->pointCount;
    b2WorldManifold world;
    world.Initialize(manifold, fixtureA->GetBody()->GetTransform(), fixtureA->GetShape()->m_radius,
                     fixtureB->GetBody()->GetTransform(), fixtureB->GetShape()->m_radius);
    // The record names its colliders in its own order; the contact may name them the other way.
    const bool swapped = record.colliderA != a;
    // Box2D's normal points from the contact's first fixture to its second. Flipping it for a
    // swapped pair makes it point from the record's colliderA to its colliderB.
    const float sign = swapped ? -1.0f : 1.0f;
    record.normal = Vector2f(world.normal.x * sign, world.normal.y * sign);
    for (int i = 0; i < 2; ++i)
    {
        record.points[i] = Vector2f(world.points[i].x, world.points[i].y);
        record.separations[i] = world.separations[i];
    }
    const b2Body* bodyA = BodyOf(record.rigidbodyA);
    const b2Body* bodyB = BodyOf(record.rigidbodyB);
    if (bodyA == nullptr || bodyB == nullptr)
        return;
    // The velocity of B relative to A at the first contact point, each side being its linear
    // velocity plus its spin about its centre of mass. With A at rest and B centred on the origin,
    // turning at 2 radians per second, the point (1, 0) gives (0, 2). The bodies come from the
    // record, so no sign is needed for a swapped contact.
    const Vector2f p = record.points[0];
    const b2Vec2 cA = bodyA->GetWorldCenter(), cB = bodyB->GetWorldCenter();
    const b2Vec2 vA = bodyA->GetLinearVelocity(), vB = bodyB->GetLinearVelocity();
    const float wA = bodyA->GetAngularVelocity(), wB = bodyB->GetAngularVelocity();
    record.relativeVelocity = Vector2f(vB.x - (p.y - cB.y) * wB - (vA.x - (p.y - cA.y) * wA),
                                       vB.y + (p.x - cB.x) * wB - (vA.y + (p.x - cA.x) * wA));
}

// Finds by query the sensor pairs between a kinematic body and another non-dynamic one, for which
// Box2D makes no contacts. The set found is compared with that of the previous call, and the
// differences go through BeginPair and EndPair like real contacts.
void CollisionListener2D::DetectSensorPairsWithoutDynamicBody(b2World& world)
{
    // With no pairs from the last call and no enabled kinematic body that has fixtures, nothing
    // can begin or end. Old pairs rule out this exit even when the last kinematic body is gone, as
    // they still need their EndPair.
    if (m_EmulatedPairs.empty())
    {
        bool anyKinematic = false;
        for (b2Body* body = world.GetBodyList(); body != nullptr && !anyKinematic; body = body->GetNext())
            anyKinematic = body->GetType() == b2_kinematicBody && body->IsEnabled() && body->GetFixtureList() != nullptr;
        if (!anyKinematic)
            return;
    }
    google::dense_hash_set<FixturePair, FixturePairHash>& touching = m_TouchingPairs;
    touching.clear_no_resize();
    std::vector<b2Fixture*>& candidates = m_SensorCandidates;
    const ContactFilter2D& filter = GetContactFilter2D();
    for (b2Body* body = world.GetBodyList(); body != nullptr; body = body->GetNext())
    {
        // Box2D keeps broad-phase boxes only for enabled bodies, and GetAABB below needs them.
        if (body->GetType() != b2_kinematicBody || !body->IsEnabled())
            continue;
        for (b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
        {
            for (int32 child = 0; child < fixture->GetShape()->GetChildCount(); ++child)
            {
                candidates.clear();
                SensorPairQuery query(*fixture, candidates);
                world.QueryAABB(&query, fixture->GetAABB(child));
                for (b2Fixture* other : candidates)
                {
                    // Two kinematic bodies find each other from both sides, and a chain is found
                    // once per child. Ordering the two addresses gives one key for all of these.
                    const FixturePair key = fixture < other ? FixturePair{fixture, other} : FixturePair{other, fixture};
                    // The cheap tests come first: a pair already found, or one the filter refuses,
                    // is never measured.
                    if (touching.count(key) != 0 || !filter.ShouldCollide(fixture, other) ||
                        !FixturesOverlap(*fixture, *other))
                        continue;
                    touching.insert(key);
                }
            }
        }
    }
    // Begins come before ends so that a pair moving from one fixture to another does not break. If
    // a collider leaves one piece and meets the next in the same step, its count goes from 1 to 2
    // and back to 1, and it stays in contact.
    for (const FixturePair& pair : touching)
    {
        if (m_EmulatedPairs.count(pair) == 0)
            BeginPair(*const_cast<b2Fixture*>(pair.first), *const_cast<b2Fixture*>(pair.second));
    }
    for (const FixturePair& pair : m_EmulatedPairs)
    {
        if (touching.count(pair) == 0)
            EndPair(*const_cast<b2Fixture*>(pair.first), *const_cast<b2Fixture*>(pair.second));
    }
    // The swap makes this call's set the one to compare with next time. The old set is emptied at
    // the start of the next search, and both tables keep their storage.
    m_EmulatedPairs.swap(touching);
}

// Must run while the collider's fixtures still exist, since it reads them. A pair left in the set
// would hand a destroyed fixture to EndPair at the next search.
void CollisionListener2D::ForgetEmulatedPairsOf(const Collider2D& collider)
{
    if (m_EmulatedPairs.empty())
        return;
    std::vector<FixturePair>& doomed = m_ForgottenPairs;
    doomed.clear();
    for (const FixturePair& pair : m_EmulatedPairs)
    {
        if (ColliderOfFixture(*pair.first) == &collider || ColliderOfFixture(*pair.second) == &collider)
            doomed.push_back(pair);
    }
    for (const FixturePair& pair : doomed)
        m_EmulatedPairs.erase(pair);
}

// Puts the collider's records into the given state and keeps them for the next dispatch, where
// RemoveColliderContacts erases them at once. With kContactRecreating, a pair that touches again
// before then goes on as staying. A record already dead stays dead.
void CollisionListener2D::InvalidateColliderContacts(Collider2D& collider, int state)
{
    // Its fixtures are about to go: an emulated pair begins afresh with the new ones.
    ForgetEmulatedPairsOf(collider);
    RecordList& owned = collider.GetContactRecordList();
    if (owned.IsLinked())
    {
        for (RecordList* link = owned.next; link != &owned; link = link->next)
        {
            ++m_VisitedRecords;
            CollisionRecord2D& record = link->owner->record;
            if (record.state != kContactDead)
                record.state = state;
        }
    }
    // Queued messages are copies that the records' lists do not reach, so they are searched one by
    // one. They are marked and not erased, because a handler may have led here while
    // DispatchCollisionMessages walks them by index.
    for (CollisionRecord2D& message : m_PendingMessages)
    {
        if (message.colliderA == &collider || message.colliderB == &collider)
            message.state = kContactDead;
    }
}

void CollisionListener2D::RemoveColliderContacts(Collider2D& collider)
{
    ForgetEmulatedPairsOf(collider);
    // Erased at once, because the records hold pointers to the collider. An EndContact that Box2D
    // sends later finds no record and does nothing.
    EraseRecordsIn(collider.GetContactRecordList());
    for (CollisionRecord2D& message : m_PendingMessages)
    {
        if (message.colliderA == &collider || message.colliderB == &collider)
            message.state = kContactDead;
    }
}

void CollisionListener2D::RemoveRigidbodyContacts(Rigidbody2D& body)
{
    EraseRecordsIn(body.GetContactRecordList());
    for (CollisionRecord2D& message : m_PendingMessages)
    {
        if (message.rigidbodyA == &body || message.rigidbodyB == &body)
            message.state = kContactDead;
    }
}

// Works in three passes: settle each record and queue its message, erase the ended pairs, then
// deliver. A pair that touches for two steps and then parts gets Enter, Stay and Exit from three
// successive calls. Handlers run only in the last pass, over copies, so they may cause records to
// be erased without upsetting the walk over the map.
void CollisionListener2D::DispatchCollisionMessages()
{
    if (m_PairRecords.empty())
        return;
    // A message no component class handles reaches no one: it is not queued.
    bool handled[kMessageKinds];
    FindHandledKinds(handled);
    const auto queue = [this, &handled](const CollisionRecord2D& record) {
        if (handled[MessageKind(record)])
            m_PendingMessages.push_back(record);
    };
    std::vector<ColliderPair>& doomed = m_DoomedPairs;
    doomed.clear();
    for (auto& entry : m_PairRecords)
    {
        CollisionRecord2D& record = entry.second->record;
        switch (record.state)
        {
            case kContactDead:
                doomed.push_back(entry.first);
                break;
            case kContactRecreating:
                // Rebuilt and not touching again: an Exit, unless the pair never had its Enter.
                if (!record.entered)
                {
                    doomed.push_back(entry.first);
                    break;
                }
                record.state = kContactExited;
                [[fallthrough]];
            case kContactExited:
                queue(record);
                doomed.push_back(entry.first);
                break;
            default:
                // Set even if no class handles the Enter, so that the pair still counts as entered
                // when it ends.
                record.entered = true;
                // The copy is queued before the state moves on to staying, so a first dispatch
                // sends Enter. Pairs with both bodies asleep send no Stay, but an Enter goes out
                // even then.
                if (!(record.state == kContactStaying && BothAsleep(record)))
                    queue(record);
                record.state = kContactStaying;
                break;
        }
    }
    // Ended pairs leave the map before any handler runs, so FindRecord no longer returns them
    // during delivery.
    for (const ColliderPair& pair : doomed)
        EraseRecord(m_PairRecords.find(pair));

    // Handlers may invalidate later messages (never add any): walk by index.
    for (size_t i = 0; i < m_PendingMessages.size(); ++i)
        DeliverPending(m_PendingMessages[i]);
    m_PendingMessages.clear();
}

void CollisionListener2D::DeliverPending(CollisionRecord2D& message)
{
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    // Without settings, delivery stops on deletion.
    const bool deleteStops = settings == nullptr || settings->GetDeleteStopsCallbacks();
    // Chosen before the loop: a handler may mark this message dead, and that must not change which
    // message the remaining receivers hear.
    const MessageDescriptor& descriptor = MessageFor(message);
    // Each receiver's game object, resolved once: no handler can move a
    // component to another object, and none is destroyed during delivery.
    const Component* const receivers[4] = {message.rigidbodyA, message.colliderA, message.rigidbodyB,
                                           message.colliderB};
    GameObject* objects[4];
    for (int i = 0; i < 4; ++i)
        objects[i] = receivers[i] != nullptr ? receivers[i]->GetGameObjectPtr() : nullptr;
    // A body and collider on one object: the object hears it once.
    if (objects[0] == objects[1])
        objects[1] = nullptr;
    if (objects[2] == objects[3])
        objects[3] = nullptr;
    for (int i = 0; i < 4; ++i)
    {
        if (objects[i] == nullptr)
            continue;
        const bool sideA = i < 2;
        MessageData data;
        if (message.isTrigger)
            data = MessageData::FromPointer(ClassID(Collider2D), sideA ? message.colliderB : message.colliderA);
        else
        {
            message.towardA = sideA;
            // The handler gets the queued entry itself, not a copy. The pointer is good only until
            // DispatchCollisionMessages clears the list, and towardA tells it which side is being
            // addressed, so it is set again for each receiver.
            data = MessageData::FromPointer(kMessageParameterCollision2D, &message);
        }
        objects[i]->SendEngineMessage(descriptor, data);
        // Checked after each receiver, since the handler that just ran may have destroyed or
        // disabled one of the pair.
        if (deleteStops && message.state == kContactDead)
            break;
    }
    message.towardA = false;
}
