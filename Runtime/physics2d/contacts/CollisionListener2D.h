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
// Each record is also listed under its two colliders and its rigid bodies,
// so that a collider or body going away visits its own records only: a
// scene of thousands of resting bodies tears down in time linear in its
// contacts, not in contacts times bodies.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/physics2d/contacts/CollisionRecord2D.h"

#include <google/dense_hash_map>
#include <google/dense_hash_set>

#include <cstddef>
#include <utility>
#include <vector>

class b2Contact;
class b2Fixture;
class b2World;
struct b2Manifold;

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
    struct ColliderPair
    {
        const Collider2D* first;
        const Collider2D* second;
        bool operator==(const ColliderPair& other) const { return first == other.first && second == other.second; }
    };
    struct ColliderPairHash
    {
        size_t operator()(const ColliderPair& pair) const;
    };
    using FixturePair = std::pair<const b2Fixture*, const b2Fixture*>;
    struct FixturePairHash
    {
        size_t operator()(const FixturePair& pair) const;
    };

    /// The pairs listed under one collider or rigid body.
    using OwnedPairs = std::vector<ColliderPair>;
    using PairRecords = google::dense_hash_map<ColliderPair, CollisionRecord2D, ColliderPairHash>;

    static ColliderPair MakePair(const Collider2D& a, const Collider2D& b);
    /// Lists the record under its colliders and bodies, or takes it off their lists.
    void ListRecord(const ColliderPair& pair, const CollisionRecord2D& record);
    void UnlistRecord(const ColliderPair& pair, const CollisionRecord2D& record);
    void ListUnder(const void* owner, const ColliderPair& pair);
    void UnlistUnder(const void* owner, const ColliderPair& pair);
    /// Unlists and erases the record.
    void EraseRecord(PairRecords::iterator record);
    /// The pairs listed under owner, taken off its list (the caller erases their records while walking them).
    const OwnedPairs& TakePairsOf(const void* owner);
    void BeginPair(b2Fixture& fixtureA, b2Fixture& fixtureB);
    void EndPair(b2Fixture& fixtureA, b2Fixture& fixtureB);
    void ForgetEmulatedPairsOf(const Collider2D& collider);
    void DeliverPending(CollisionRecord2D& message);

    PairRecords m_PairRecords;
    /// Colliders and rigid bodies (distinct objects, so one map) to their records' keys.
    google::dense_hash_map<const void*, OwnedPairs> m_PairsByOwner;
    OwnedPairs m_WalkedPairs;
    size_t m_VisitedRecords = 0;
    dynamic_array<CollisionRecord2D> m_PendingMessages;
    /// The emulated sensor pairs touching after the last step, by fixture.
    google::dense_hash_set<FixturePair, FixturePairHash> m_EmulatedPairs;
    // Working lists of a step, kept with their storage from step to step.
    google::dense_hash_set<FixturePair, FixturePairHash> m_TouchingPairs;
    std::vector<b2Fixture*> m_SensorCandidates;
    std::vector<FixturePair> m_ForgottenPairs;
    std::vector<ColliderPair> m_DoomedPairs;
    /// Emptied owners' lists, kept with their room for owners listed next.
    static constexpr size_t kSparePairLists = 64;
    std::vector<OwnedPairs> m_SparePairLists;
};
