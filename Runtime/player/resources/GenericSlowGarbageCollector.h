#pragma once
// One mark pass over every object in the instance-ID table: the live scene,
// the global managers, objects that ask to stay, asset bundles and what
// managed code reaches are roots; everything they reference, directly or
// through other objects, is marked; what stays unmarked is unused. The marks
// sit in the objects themselves (their collection mark holds the pass's
// number, or the number above it for a candidate not reached yet), so a
// reference costs at most one instance-ID table lookup and no side table is
// built. Made on the caller's stack for one pass; its lists are temporary
// memory.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/core/utilities/BaseTypes.h"
#include "Runtime/objects/serialize/GenerateIDFunctor.h"
#include "Runtime/objects/serialize/IDRemapTransfer.h"

class Object;

class GenericSlowGarbageCollector : public GenerateIDFunctor
{
public:
    /// The hide-flag bit of objects that keep themselves and what they reference.
    static constexpr int kKeepHideFlag = 4;
    /// Transfer flags of the generic reference walk.
    static constexpr TransferInstructionFlags kReferenceWalkFlags = 0x2002000;

    /// Takes the next pass number: every object starts the pass unmarked.
    explicit GenericSlowGarbageCollector(bool includeManaged);

    /// Marks the referenced object; the reference is kept as it is.
    int GenerateID(int instanceID, TransferMetaFlags metaFlags) override;

    /// One walk of the instance-ID table: the scene's game objects and
    /// transforms count as marked but are never scanned, the roots are
    /// marked, and the rest are the candidates.
    void FindLiveObjects();
    /// Marks the global managers and the given managed references, then
    /// follows references until nothing is left to scan.
    void MarkObjects(const dynamic_array<int>& managedReferences);
    /// The instance IDs of the candidates left unmarked in table order, and
    /// those of exactly class MonoBehaviour.
    void CollectUnmarked(dynamic_array<int>& unused, dynamic_array<int>& unusedBehaviours) const;

    bool IncludesManaged() const { return m_IncludeManaged; }
    size_t GetCandidateCount() const { return m_Candidates.size(); }
    bool IsMarked(const Object& object) const;
    IDRemapTransfer& GetReferenceVisitor() { return m_ReferenceVisitor; }

    /// Marks the object and, unless its class is a leaf, queues it for a scan.
    void Mark(Object& object);

    /// Classes whose references are not followed: they are marked, never scanned.
    static bool IsLeafClass(int classID);

private:
    /// Whether a persistent or component object is a root of the pass.
    static bool IsRoot(const Object& object);
    static void VisitTableObject(void* collector, Object& object);
    /// The mark of a candidate this pass has not reached (yet).
    std::uint32_t CandidateTag() const { return m_Pass + 1; }

    std::uint32_t m_Pass;
    /// Candidates the marking reached so far.
    size_t m_MarkedCandidates = 0;
    dynamic_array<Object*> m_Candidates;
    dynamic_array<Object*> m_ScanStack;
    IDRemapTransfer m_ReferenceVisitor;
    bool m_IncludeManaged;
};

/// Instance ID 0, an ID not in the table and a marked object do nothing.
void MarkInstanceID(GenericSlowGarbageCollector& collector, int instanceID);
/// The same for a live object, without the table lookup; null does nothing.
void MarkObject(GenericSlowGarbageCollector& collector, Object* object);
/// Follows the references of one marked object.
void ScanObject(GenericSlowGarbageCollector& collector, Object& object);
