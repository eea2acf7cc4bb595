#pragma once
// The per-frame passes over registered behaviours. Each manager keeps, per
// execution order, an active list and a pending list of intrusive nodes that
// live inside the behaviours themselves, so joining, leaving and moving a
// behaviour never allocates (beyond the first use of an order).
//
// A pass first splices every pending list onto its active list, then, order by
// order, moves the active nodes into a list of its own and takes them back one
// at a time, calling each behaviour as its node goes back. Because a node is
// only ever in one list, a behaviour that leaves during the pass is simply
// unlinked from wherever it is (and not called if its turn has not come), and
// one that joins lands in a pending list that this pass has already drained.

#include <map>

class Behaviour;

/// The links of an intrusive circular list; a list head is one of these on its
/// own, pointing at itself while the list is empty.
struct ListLinks
{
    ListLinks* m_Prev = nullptr;
    ListLinks* m_Next = nullptr;

    ListLinks() = default;
    ListLinks(const ListLinks&) = delete;
    ListLinks& operator=(const ListLinks&) = delete;

    bool IsInList() const { return m_Next != nullptr; }
    /// Takes the element out of its list and nulls both links; nothing when unlinked.
    void RemoveFromList();
};

/// A behaviour's membership in one manager; embedded in the behaviour, one per
/// manager it uses. Unlinks itself when destroyed, so a behaviour torn down
/// while registered never leaves a dangling node in a pass.
struct ListNode : ListLinks
{
    explicit ListNode(Behaviour* owner) : m_Behaviour(owner) {}
    ~ListNode() { RemoveFromList(); }

    Behaviour* GetBehaviour() const { return m_Behaviour; }

private:
    Behaviour* m_Behaviour;
};

class BaseBehaviourManager
{
public:
    BaseBehaviourManager() = default;
    BaseBehaviourManager(const BaseBehaviourManager&) = delete;
    BaseBehaviourManager& operator=(const BaseBehaviourManager&) = delete;
    /// Unlinks every node it still holds, so surviving behaviours see themselves unregistered.
    virtual ~BaseBehaviourManager();

    /// One pass. Main thread only.
    virtual void Update() = 0;

    /// Appends the node to the pending list of order, unlinking it from any
    /// list first; the behaviour is called from the next pass on.
    void QueueBehaviour(ListNode& node, int order);
    /// Takes the node out of whichever list holds it; nothing when unlinked.
    void UnlinkBehaviour(ListNode& node);

    /// Nodes in the active and pending lists of every order.
    int GetRegisteredCount() const;

protected:
    using BehaviourMethod = void (Behaviour::*)();
    /// The pass of every manager, calling method on each behaviour.
    void CommonUpdate(BehaviourMethod method);

private:
    struct Lists
    {
        ListLinks* active;
        ListLinks* pending;
    };
    std::map<int, Lists> m_Lists;
};

/// Calls Behaviour::Update: the script update pass.
class BehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

/// Calls Behaviour::FixedUpdate once per fixed step.
class FixedBehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

/// Calls Behaviour::LateUpdate.
class LateBehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

/// Calls Behaviour::Update in the general update pass late in the frame.
class UpdateManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

/// The four singletons exist from Behaviour's class post-initialisation to its
/// cleanup (engine start to shutdown); only call these in between.
BehaviourManager& GetBehaviourManager();
FixedBehaviourManager& GetFixedBehaviourManager();
LateBehaviourManager& GetLateBehaviourManager();
UpdateManager& GetUpdateManager();
/// Whether the singletons exist.
bool BehaviourManagersExist();

/// Behaviour's class hooks: create the four managers, and delete them, in the
/// same order.
void CreateBehaviourManagers();
void DestroyBehaviourManagers();
