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

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/physics2d/contacts/CollisionRecord2D.h"

#include <google/dense_hash_map>
#include <google/dense_hash_set>

#include <cstddef>
#include <utility>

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

    static ColliderPair MakePair(const Collider2D& a, const Collider2D& b);
    void BeginPair(b2Fixture& fixtureA, b2Fixture& fixtureB);
    void EndPair(b2Fixture& fixtureA, b2Fixture& fixtureB);
    void ForgetEmulatedPairsOf(const Collider2D& collider);
    void DeliverPending(CollisionRecord2D& message);

    google::dense_hash_map<ColliderPair, CollisionRecord2D, ColliderPairHash> m_PairRecords;
    dynamic_array<CollisionRecord2D> m_PendingMessages;
    /// The emulated sensor pairs touching after the last step, by fixture.
    google::dense_hash_set<FixturePair, FixturePairHash> m_EmulatedPairs;
};
