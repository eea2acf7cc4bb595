#pragma once
// One mark pass over every object in the instance-ID table: the live scene,
// the global managers, objects that ask to stay, asset bundles and what
// managed code reaches are roots; everything they reference, directly or
// through other objects, is marked; what stays unmarked is unused. Made on
// the caller's stack for one pass; all of it is temporary memory.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/core/utilities/BaseTypes.h"
#include "Runtime/objects/serialize/GenerateIDFunctor.h"
#include "Runtime/objects/serialize/IDRemapTransfer.h"
#include "Runtime/player/resources/InstanceIDIndexLookup.h"

class Object;

class GenericSlowGarbageCollector : public GenerateIDFunctor
{
public:
    // Layout of an entry's word.
    static constexpr UInt32 kClassIDMask = 0xFFF;
    static constexpr UInt32 kMarkedBit = 1u << 29;
    static constexpr UInt32 kPersistentBit = 1u << 30;

    /// The hide-flag bit of objects that keep themselves and what they reference.
    static constexpr int kKeepHideFlag = 4;
    /// Transfer flags of the generic reference walk.
    static constexpr TransferInstructionFlags kReferenceWalkFlags = 0x2002000;

    struct Entry
    {
        Object* object;
        UInt32 word;

        int GetClassID() const { return static_cast<int>(word & kClassIDMask); }
        bool IsMarked() const { return (word & kMarkedBit) != 0; }
        bool IsPersistent() const { return (word & kPersistentBit) != 0; }
    };

    explicit GenericSlowGarbageCollector(bool includeManaged);

    /// Marks the referenced object; the reference is kept as it is.
    int GenerateID(int instanceID, TransferMetaFlags metaFlags) override;

    /// Copies the instance-ID table into the entries, drops the scene's game
    /// objects and transforms, and marks the roots.
    void FindLiveObjects();
    /// The instance-ID lookup of every entry still unmarked.
    void CreateObjectMapping();
    /// Marks the global managers and the given managed references, then
    /// follows references until nothing is left to scan.
    void MarkObjects(const dynamic_array<int>& managedReferences);
    /// The instance IDs of the unmarked entries in entry order, and those of
    /// exactly class MonoBehaviour.
    void CollectUnmarked(dynamic_array<int>& unused, dynamic_array<int>& unusedBehaviours) const;

    bool IncludesManaged() const { return m_IncludeManaged; }
    size_t GetEntryCount() const { return m_Entries.size(); }
    const Entry& GetEntry(int index) const { return m_Entries[static_cast<size_t>(index)]; }
    /// The entry index of an unmarked object as the lookup has it; -1 otherwise.
    int FindIndex(int instanceID) const { return m_Lookup.Find(instanceID); }
    IDRemapTransfer& GetReferenceVisitor() { return m_ReferenceVisitor; }

    /// Sets the marked bit and, unless the class is a leaf, queues the entry.
    void MarkIndex(int index);

    /// Classes whose references are not followed: they are marked, never scanned.
    static bool IsLeafClass(int classID);

private:
    /// Whether the entry is a root of the pass.
    bool IsRoot(const Entry& entry) const;

    dynamic_array<Entry> m_Entries;
    InstanceIDIndexLookup m_Lookup;
    dynamic_array<int> m_ScanStack;
    IDRemapTransfer m_ReferenceVisitor;
    bool m_IncludeManaged;
};

/// Instance ID 0, an ID not in the lookup and a marked entry do nothing.
void MarkInstanceID(GenericSlowGarbageCollector& collector, int instanceID);
/// The same by the object's instance ID; null does nothing.
void MarkObject(GenericSlowGarbageCollector& collector, Object* object);
/// Follows the references of one marked entry.
void ScanEntry(GenericSlowGarbageCollector& collector, int index);
