#pragma once
// The 2D world's contact listener. During a step Box2D reports the fixtures
// that start and stop touching and hands over every touching contact before
// solving; the listener folds these into one record per pair of colliders
// and only records. After the step it turns the records into the script
// messages ("OnCollisionEnter2D" ... "OnTriggerExit2D"), delivered with
// immediate destruction forbidden. It also follows colliders that rebuild
// their fixtures, go away or lose their body, so that a rebuild sends no
// false Enter or Exit and removed objects receive nothing.
//
// Box2D makes no contact between two bodies that are not dynamic, before
// the filter runs. A trigger touched by a kinematic body must still report,
// so after each step such sensor pairs are tested here and fed through the
// same Begin and End path.
//
// Each record lives at a fixed address and is linked into lists held by
// its two colliders and its rigid bodies, so that a collider or body going
// away walks its own records and takes each off its other lists in
// constant time, with no look-up of its owners: a scene of thousands of
// resting bodies tears down in time linear in its contacts.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/physics2d/contacts/CollisionRecord2D.h"
#include "Runtime/physics2d/contacts/KeptTableAllocator.h"
#include "Runtime/physics2d/world/Physics2DListNode.h"

#include <google/dense_hash_map>
#include <google/dense_hash_set>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class b2Contact;
class b2Fixture;
class b2World;
struct b2Manifold;

/// The two colliders of a record, in instance ID order; the IDs are kept
/// so that hashing a pair reads no collider.
struct ColliderPair2D
{
    const Collider2D* first;
    const Collider2D* second;
    std::uint32_t firstID;
    std::uint32_t secondID;
    bool operator==(const ColliderPair2D& other) const { return first == other.first && second == other.second; }
};

/// A record with its place in its owners' lists: its two colliders' and
/// its one or two rigid bodies'.
struct ListedCollisionRecord2D
{
    enum Owner
    {
        kFirstCollider,
        kSecondCollider,
        kRigidbodyA,
        kRigidbodyB,
        kOwnerCount
    };
    CollisionRecord2D record;
    ColliderPair2D pair;
    Physics2DListNode<ListedCollisionRecord2D> links[kOwnerCount];
};

class CollisionListener2D
{
public:
    CollisionListener2D();
    ~CollisionListener2D();
    CollisionListener2D(const CollisionListener2D&) = delete;
    CollisionListener2D& operator=(const CollisionListener2D&) = delete;

    // Box2D's reports, inside the step.
    void BeginContact(b2Contact* contact);
    void EndContact(b2Contact* contact);
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold);

    /// Before and after a fixed step: PreSolve keeps each touching contact's
    /// points and velocities only for a step some class handles a collision
    /// message in (read from the dispatch table before each step; any other
    /// step keeps them).
    void BeginFixedStep();
    void EndFixedStep() { m_ContactDataWanted = true; }

    /// After the step: the sensor pairs without a dynamic body that began or ended.
    void DetectSensorPairsWithoutDynamicBody(b2World& world);

    /// Every record of the collider takes the state (4: survives a rebuild, 0: dead).
    void InvalidateColliderContacts(Collider2D& collider, int state);
    void RemoveColliderContacts(Collider2D& collider);
    void RemoveRigidbodyContacts(Rigidbody2D& body);

    /// The step's messages to scripts; once per fixed step.
    void DispatchCollisionMessages();

    /// For tests.
    size_t GetRecordCount() const { return m_PairRecords.size(); }
    /// Records looked at by the invalidations and removals so far.
    size_t GetVisitedRecordCount() const { return m_VisitedRecords; }
    const CollisionRecord2D* FindRecord(const Collider2D& a, const Collider2D& b) const;

private:
    using ColliderPair = ColliderPair2D;
    struct ColliderPairHash
    {
        size_t operator()(const ColliderPair& pair) const;
    };
    using FixturePair = std::pair<const b2Fixture*, const b2Fixture*>;
    struct FixturePairHash
    {
        size_t operator()(const FixturePair& pair) const;
    };
    using RecordList = Physics2DListNode<ListedCollisionRecord2D>;
    using PairEntry = std::pair<const ColliderPair, ListedCollisionRecord2D*>;
    using PairRecords = google::dense_hash_map<ColliderPair, ListedCollisionRecord2D*, ColliderPairHash,
                                               std::equal_to<ColliderPair>, KeptTableAllocator<PairEntry>>;

    static ColliderPair MakePair(const Collider2D& a, const Collider2D& b);
    /// Links the record into its colliders' and bodies' lists, or takes it off them.
    static void ListRecord(ListedCollisionRecord2D& listed);
    static void UnlistRecord(ListedCollisionRecord2D& listed);
    ListedCollisionRecord2D& NewRecord();
    /// Unlists and erases the record.
    void EraseRecord(PairRecords::iterator record);
    /// Erases every record in the owner's list.
    void EraseRecordsIn(RecordList& owned);
    void BeginPair(b2Fixture& fixtureA, b2Fixture& fixtureB);
    void EndPair(b2Fixture& fixtureA, b2Fixture& fixtureB);
    void ForgetEmulatedPairsOf(const Collider2D& collider);
    void DeliverPending(CollisionRecord2D& message);

    PairRecords m_PairRecords;
    /// The records' storage, in blocks that never move, and its free records.
    static constexpr size_t kRecordBlockSize = 256;
    std::vector<std::unique_ptr<ListedCollisionRecord2D[]>> m_RecordBlocks;
    std::vector<ListedCollisionRecord2D*> m_FreeRecords;
    size_t m_VisitedRecords = 0;
    bool m_ContactDataWanted = true;
    dynamic_array<CollisionRecord2D> m_PendingMessages;
    /// The emulated sensor pairs touching after the last step, by fixture.
    google::dense_hash_set<FixturePair, FixturePairHash> m_EmulatedPairs;
    // Working lists of a step, kept with their storage from step to step.
    google::dense_hash_set<FixturePair, FixturePairHash> m_TouchingPairs;
    std::vector<b2Fixture*> m_SensorCandidates;
    std::vector<FixturePair> m_ForgottenPairs;
    std::vector<ColliderPair> m_DoomedPairs;
};
