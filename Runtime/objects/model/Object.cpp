/*
 * Runs the life of engine objects: creation through a class factory, a table from instance ID to
 * live object, lookups, events, the managed wrapper and destruction. An object gets an ID, caches
 * its class ID in its flag bits and enters the table. On the way out its events fire, it leaves
 * the table, its destructor runs and its memory is freed. Creation and destruction share one
 * recursive lock; the functions ending in NoLock and the plain lookups do not take it and leave
 * that to the caller.
 */
#include "Runtime/objects/model/Object.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/threads/MainThread.h"
#include "Runtime/core/threads/FastMutex.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/StaticInitList.h"
#include "Runtime/objects/model/EventManager.h"
#include "Runtime/objects/model/InstanceIDTable.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/objects/model/PersistentManagerInterface.h"
#include "Runtime/objects/model/ScriptingBridgeInterface.h"

#include <algorithm>
#include <atomic>

// Defined with the class registry.
void CreateClassTables();
void DestroyClassTables();

namespace
{
// Objects are destroyed from static destructors too, so the lock lives in
// storage that is never torn down.
alignas(RecursiveFastMutex) unsigned char g_CreationLockStorage[sizeof(RecursiveFastMutex)];

RecursiveFastMutex& CreationLock()
{
    static RecursiveFastMutex* lock = new (g_CreationLockStorage) RecursiveFastMutex();
    return *lock;
}

InstanceIDMap* g_InstanceIDTable;
std::atomic<std::uint64_t> g_InstanceIDTableRemovals{0};
int g_LowestInstanceID = Object::kInitialRuntimeInstanceIDCounter;
std::atomic<bool> g_DestroyImmediateForbidden{false};

void CreateInstanceIDTable()
{
    if (g_InstanceIDTable != nullptr)
        return;
    // Half the buckets may be used before the table grows; asking for one entry
    // less than that keeps the bucket count at the figure the loader expects.
    g_InstanceIDTable = VELTO_NEW(InstanceIDMap, kMemBaseObject)(Object::kInstanceIDTableBucketCount / 2 - 1);
    // Both marker keys must be set before the first insert or erase, because the map uses them to
    // tell free and erased buckets from used ones.
    g_InstanceIDTable->set_empty_key(kInstanceIDEmptyKey);
    g_InstanceIDTable->set_deleted_key(kInstanceIDDeletedKey);
}

// Frees the map but not the objects it points to. With the pointer null again, late lookups find
// nothing instead of reading freed memory.
void DestroyInstanceIDTable()
{
    VELTO_DELETE(g_InstanceIDTable, kMemBaseObject);
    g_InstanceIDTable = nullptr;
}

void InitializeObjectModelStatics()
{
    CreationLock();
    CreateClassTables();
    CreateInstanceIDTable();
    CreateEventManager();
}

void CleanupObjectModelStatics()
{
    DestroyEventManager();
    DestroyInstanceIDTable();
    DestroyClassTables();
}

StaticInitList g_ObjectModelStaticInit(InitializeObjectModelStatics, CleanupObjectModelStatics);

// Takes no lock. The three reserved values are turned away first, since the map must not be
// searched for its own marker keys, and a missing table counts as not found.
Object* FindInTable(int instanceID)
{
    if (instanceID == 0 || instanceID == kInstanceIDEmptyKey || instanceID == kInstanceIDDeletedKey ||
        g_InstanceIDTable == nullptr)
        return nullptr;
    InstanceIDMap::const_iterator it = g_InstanceIDTable->find(instanceID);
    return it == g_InstanceIDTable->end() ? nullptr : it->second;
}

// A dynamic_cast to void* yields the start of the whole object, which can differ from the Object
// pointer when a derived class has several bases. The memory has to be freed by that start
// address.
void* MostDerivedAddress(Object* object)
{
    return dynamic_cast<void*>(object);
}
} // namespace

void AcquireObjectCreationLock()
{
    CreationLock().Lock();
}

void ReleaseObjectCreationLock()
{
    CreationLock().Unlock();
}

// ---------------------------------------------------------------------------
// The record and its default virtual operations.

Object::Object(MemoryLabel label, ObjectCreationMode /*mode*/)
    : m_InstanceID(0)
    , m_Flags(static_cast<std::uint32_t>(label) & kMemLabelMask)
    , m_EventList(nullptr)
    , m_ManagedHandle(0)
    , m_CollectionMark(0)
    , m_ManagedWrapper(nullptr)
{
}

Object::~Object()
{
    // Most objects never had a wrapper or an event: no call for them.
    if (m_ManagedWrapper != nullptr)
        BindManagedWrapper(nullptr);
    // Objects deleted without events may still carry nodes; give them back.
    if (m_EventList != nullptr)
        ReleaseEventList();
}

bool Object::ReleaseResources()
{
    return false;
}

void Object::AwakeAfterLoad(AwakeFromLoadMode)
{
}

void Object::AwakeAfterLoadThreaded()
{
}

void Object::CheckConsistency()
{
}

void Object::Reset()
{
}

void Object::ResetToDefaults()
{
}

const char* Object::GetName() const
{
    return "";
}

void Object::SetName(const char*)
{
}

bool Object::IsDependencyScanStop() const
{
    return false;
}

// Keeps the low four bits and leaves the rest of m_Flags alone: flags of 0x13 store 3.
void Object::SetHideFlags(int flags)
{
    m_Flags = (m_Flags & ~kHideFlagsMask) | ((static_cast<std::uint32_t>(flags) & 0xFu) << kHideFlagsShift);
}

size_t Object::GetAllocatedSize() const
{
    return 0;
}

int Object::GetClassID() const
{
    return ClassID(Object);
}

bool Object::HasInstanceTypeTree() const
{
    return false;
}

void Object::SetPersistentFlag(bool persistent)
{
    if (persistent)
        m_Flags |= kPersistentBit;
    else
        m_Flags &= ~kPersistentBit;
}

// Keeps the low twelve bits of the class ID, so values up to 4095 fit; 4097 would be kept as 1.
// GetClassID is virtual, so this has to run on a finished object, not from Object's constructor.
void Object::CacheClassID()
{
    const std::uint32_t classID = static_cast<std::uint32_t>(GetClassID()) & 0xFFFu;
    m_Flags = (m_Flags & ~kCachedClassIDMask) | (classID << kCachedClassIDShift);
}

const std::string& Object::GetOwnClassName() const
{
    return GetClassNameByID(GetCachedClassID());
}

void* AllocateObjectStorage(size_t size, size_t alignment, MemoryLabel label)
{
    return AllocateObjectMemory(size, label, 1, alignment, __FILE__, __LINE__);
}

// ---------------------------------------------------------------------------
// Instance IDs and the table.

Object* Object::AllocateInstanceID(Object* object)
{
    // The counter and the insert share one hold of the lock, so two threads cannot draw the same
    // ID here. Each ID lies 2 below the last: from a counter of -100 the next two are -102 and
    // -104.
    ObjectCreationLock lock;
    g_LowestInstanceID -= 2;
    object->m_InstanceID = g_LowestInstanceID;
    AddToInstanceIDTableNoLock(object);
    return object;
}

void Object::AddToInstanceIDTable(Object* object)
{
    ObjectCreationLock lock;
    AddToInstanceIDTableNoLock(object);
}

// The caller holds the creation lock and has set m_InstanceID. The class ID is cached before the
// insert, because class searches read it from the objects they meet in the table.
void Object::AddToInstanceIDTableNoLock(Object* object)
{
    object->CacheClassID();
    InsertIntoInstanceIDTable(object);
}

void Object::ReserveInstanceIDTableNoLock(size_t additionalCount)
{
    CreateInstanceIDTable();
    g_InstanceIDTable->resize(g_InstanceIDTable->size() + additionalCount);
}

void Object::InsertIntoInstanceIDTable(Object* object)
{
    const int instanceID = object->m_InstanceID;
    // The table's marker keys and 0 can never name an object; entering them
    // would corrupt the table.
    if (instanceID == 0 || instanceID == kInstanceIDEmptyKey || instanceID == kInstanceIDDeletedKey)
    {
        ReportLogEntry(FormatString("Object with invalid instance ID %d cannot enter the instance ID table",
                                    instanceID).c_str(),
                       0, __FILE__, __LINE__, kLogModeInternalError, instanceID);
        return;
    }
    CreateInstanceIDTable();
    // An insert does not overwrite: if the ID is already taken, the earlier object keeps the entry
    // and this one cannot be found by its ID.
    g_InstanceIDTable->insert(InstanceIDMap::value_type(instanceID, object));
}

void Object::RemoveFromInstanceIDTable(Object* object)
{
    if (object->m_EventList != nullptr)
    {
        // Callbacks run first, while the object still has its ID and its table entry, so they can
        // look it up.
        object->FireEvent(kWillDestroyEvent);
        object->ReleaseEventList();
    }
    const int instanceID = object->m_InstanceID;
    if (g_InstanceIDTable != nullptr && instanceID != 0 && instanceID != kInstanceIDEmptyKey &&
        instanceID != kInstanceIDDeletedKey)
    {
        // Only the object's own entry goes: another object entered first under
        // the same ID keeps its place.
        InstanceIDMap::iterator it = g_InstanceIDTable->find(instanceID);
        if (it != g_InstanceIDTable->end() && it->second == object)
            g_InstanceIDTable->erase(it);
    }
    // From here on the object counts as having no ID. The removal count goes up on every call,
    // even if no entry was erased, so it may run ahead of the entries really taken out.
    object->m_InstanceID = 0;
    g_InstanceIDTableRemovals.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t Object::GetInstanceIDTableRemovals()
{
    return g_InstanceIDTableRemovals.load(std::memory_order_relaxed);
}

Object* Object::FindObjectByInstanceID(int instanceID)
{
    return FindInTable(instanceID);
}

Object* Object::FindObjectByInstanceIDLocked(int instanceID)
{
    if (instanceID == 0)
        return nullptr;
    ObjectCreationLock lock;
    return FindInTable(instanceID);
}

Object* Object::ResolveInstanceID(int instanceID)
{
    if (instanceID == 0)
        return nullptr;
    // Only the main thread goes through PPtr. Other threads look in the table under the lock, let
    // it go, and then ask the manager to load the object.
    if (CurrentThreadIsMainThread())
        return PPtr<Object>::Deref(instanceID);
    if (Object* object = FindObjectByInstanceIDLocked(instanceID))
        return object;
    PersistentManagerInterface* manager = GetPersistentManagerInterface();
    return manager ? manager->LoadObjectThreaded(instanceID) : nullptr;
}

bool Object::IsInstanceIDAvailable(int instanceID)
{
    if (FindInTable(instanceID) != nullptr)
        return true;
    PersistentManagerInterface* manager = GetPersistentManagerInterface();
    return manager ? manager->IsObjectAvailable(instanceID) : false;
}

// Strikes out the IDs already in memory and keeps the array's length and order: {10, 12, 14} with
// 12 loaded becomes {10, 0, 14}.
void Object::ZeroLoadedInstanceIDs(int* instanceIDs, int count)
{
    for (int i = 0; i < count; ++i)
    {
        if (FindInTable(instanceIDs[i]) != nullptr)
            instanceIDs[i] = 0;
    }
}

namespace
{
// Calls visit(id, object) for every live object of the class or a class
// derived from it; returns how many there were.
template <class Visit>
int ForEachObjectOfClass(int classID, Visit visit)
{
    if (g_InstanceIDTable == nullptr)
        return 0;
    int count = 0;
    for (InstanceIDMap::const_iterator it = g_InstanceIDTable->begin(); it != g_InstanceIDTable->end(); ++it)
    {
        if (it->second == nullptr || !::IsDerivedFrom(it->second->GetCachedClassID(), classID))
            continue;
        ++count;
        visit(it->first, it->second);
    }
    return count;
}
} // namespace

int Object::FindObjectIDsOfClass(int classID, std::vector<int>* out, bool sort)
{
    // Results are appended, and only the part added here is sorted: with 3 entries already in out
    // and 2 found, positions 3 and 4 are put in order. A null out just counts.
    const size_t first = out ? out->size() : 0;
    int count = ForEachObjectOfClass(classID, [out](int id, Object*) {
        if (out)
            out->push_back(id);
    });
    if (out && sort && count > 0)
        std::sort(out->begin() + static_cast<std::ptrdiff_t>(first), out->end());
    return count;
}

int Object::FindObjectsOfClass(int classID, std::vector<Object*>* out, bool sort)
{
    const size_t first = out ? out->size() : 0;
    int count = ForEachObjectOfClass(classID, [out](int, Object* object) {
        if (out)
            out->push_back(object);
    });
    if (out && sort && count > 0)
    {
        std::sort(out->begin() + static_cast<std::ptrdiff_t>(first), out->end(),
                  [](const Object* a, const Object* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    }
    return count;
}

// The visit must not add objects: an insert can grow the table, which would invalidate the
// iterators held here.
void Object::ForEachObjectInTable(void (*visit)(void* context, Object& object), void* context)
{
    if (g_InstanceIDTable == nullptr)
        return;
    // Hash order scatters consecutive entries over the heap, so in a large
    // table each visit would wait for memory: the object some entries ahead
    // is fetched while this one is visited.
    constexpr int kFetchAhead = 24;
    const InstanceIDMap::const_iterator end = g_InstanceIDTable->end();
    InstanceIDMap::const_iterator ahead = g_InstanceIDTable->begin();
    for (int i = 0; i < kFetchAhead && ahead != end; ++i)
        ++ahead;
    for (InstanceIDMap::const_iterator it = g_InstanceIDTable->begin(); it != end; ++it)
    {
        if (ahead != end)
        {
            __builtin_prefetch(ahead->second);
            ++ahead;
        }
        if (it->second != nullptr)
            visit(context, *it->second);
    }
}

void Object::ResetInstanceIDCounter()
{
    ObjectCreationLock lock;
    // The counter is only ever lowered here. If it is already at or below the reserved start it
    // stays, so IDs handed out earlier do not come up again.
    if (g_LowestInstanceID >= kReservedRuntimeInstanceIDCounter + 1)
        g_LowestInstanceID = kReservedRuntimeInstanceIDCounter;
}

size_t Object::GetInstanceIDTableSize()
{
    return g_InstanceIDTable ? g_InstanceIDTable->size() : 0;
}

size_t Object::GetInstanceIDTableBucketCount()
{
    return g_InstanceIDTable ? g_InstanceIDTable->bucket_count() : 0;
}

// ---------------------------------------------------------------------------
// Creation and destruction.

Object* Object::CreateByClassID(int classID, int instanceID, MemoryLabel label, ObjectCreationMode mode)
{
    const ClassTypeInfo* info = FindClassTypeInfo(classID);
    if (info == nullptr || info->factory == nullptr)
        return nullptr;
    Object* object = info->factory(label, mode);
    if (object == nullptr)
        return nullptr;

    // With an ID given, the mode decides about the table: default takes the lock, default-no-lock
    // relies on the caller's, and other modes leave the object out. With 0 a new ID is drawn and
    // the object is entered in every mode.
    if (instanceID != 0)
    {
        object->m_InstanceID = instanceID;
        object->CacheClassID();
        if (mode == kCreateObjectDefault)
        {
            ObjectCreationLock lock;
            InsertIntoInstanceIDTable(object);
        }
        else if (mode == kCreateObjectDefaultNoLock)
        {
            InsertIntoInstanceIDTable(object);
        }
        // A loading thread's objects enter the table with their batch.
    }
    else if (mode == kCreateObjectDefaultNoLock)
    {
        g_LowestInstanceID -= 2;
        object->m_InstanceID = g_LowestInstanceID;
        AddToInstanceIDTableNoLock(object);
    }
    else
    {
        AllocateInstanceID(object);
    }
    return object;
}

void Object::DeleteWithoutEvents(Object* object)
{
    if (object == nullptr)
        return;
    // Label and start address must be read while the object is alive: after the destructor neither
    // m_Flags nor the dynamic type can be used.
    const MemoryLabel label = object->GetMemoryLabel();
    void* memory = MostDerivedAddress(object);
    object->~Object();
    FreeLabelled(memory, label);
}

void DestroyObjectAndFreeLocked(Object* object)
{
    if (object == nullptr)
        return;
    // Held through both steps: a thread that holds the lock and has looked an object up will not
    // see it freed here meanwhile.
    ObjectCreationLock lock;
    Object::RemoveFromInstanceIDTable(object);
    Object::DeleteWithoutEvents(object);
}

void DestroyObjectAndFree(Object* object)
{
    if (object == nullptr)
        return;
    // The file link is cut first because detaching needs the instance ID, which
    // RemoveFromInstanceIDTable sets to 0.
    if (object->IsPersistent())
    {
        if (PersistentManagerInterface* manager = GetPersistentManagerInterface())
            manager->DetachObjectFromFile(object->GetInstanceID(), true);
    }
    DestroyObjectAndFreeLocked(object);
}

void DestroyObjectByInstanceID(int instanceID)
{
    if (PersistentManagerInterface* manager = GetPersistentManagerInterface())
        manager->DetachObjectFromFile(instanceID, false);
    // DestroyObjectAndFreeLocked takes the lock again, which works because it is recursive.
    // Holding it here already keeps the object from being destroyed between lookup and call; an
    // unknown ID gives null and ends there.
    ObjectCreationLock lock;
    DestroyObjectAndFreeLocked(FindInTable(instanceID));
}

// Just stores the flag: the destroy functions above do not look at it, so callers have to ask
// IsDestroyImmediateForbidden themselves.
void SetDestroyImmediateForbidden(bool forbidden)
{
    g_DestroyImmediateForbidden.store(forbidden, std::memory_order_relaxed);
}

bool IsDestroyImmediateForbidden()
{
    return g_DestroyImmediateForbidden.load(std::memory_order_relaxed);
}

// ---------------------------------------------------------------------------
// Events and the managed wrapper.

void Object::AddEventCallback(ObjectEventCallback callback, void* userData)
{
    ObjectEventEntry* entry = GetEventManager().AddEvent(callback, userData, m_EventList);
    if (entry != nullptr)
        m_EventList = entry;
}

void Object::RemoveEventCallback(ObjectEventCallback callback, void* userData)
{
    // Points at the link to change, be it the head or some entry's next, so removing the first
    // entry needs no special case. One match goes per call; if the pair was added twice, the other
    // stays.
    ObjectEventEntry** link = &m_EventList;
    while (*link != nullptr)
    {
        ObjectEventEntry* entry = *link;
        if (entry->callback == callback && entry->userData == userData)
        {
            *link = entry->next;
            GetEventManager().FreeEvent(entry);
            return;
        }
        link = &entry->next;
    }
}

bool Object::HasEventCallback(ObjectEventCallback callback, void* userData) const
{
    for (const ObjectEventEntry* entry = m_EventList; entry != nullptr; entry = entry->next)
    {
        if (entry->callback == callback && entry->userData == userData)
            return true;
    }
    return false;
}

void Object::FireEvent(int eventCode)
{
    ObjectEventEntry* entry = m_EventList;
    while (entry != nullptr)
    {
        // Read before the call, so a callback may remove its own entry, which frees it.
        ObjectEventEntry* next = entry->next;
        entry->callback(entry->userData, this, eventCode);
        entry = next;
    }
}

void Object::ReleaseEventList()
{
    if (m_EventList == nullptr)
        return;
    GetEventManager().RemoveAllEvents(m_EventList);
    m_EventList = nullptr;
}

void Object::BindManagedWrapper(ScriptingObjectPtr managedObject)
{
    if (managedObject == m_ManagedWrapper && managedObject != nullptr)
        return;
    // Unbind first: binding over a bound wrapper would leak its pinned handle
    // and leave it pointing at this object.
    if (m_ManagedWrapper != nullptr)
    {
        SetScriptingWrapperCachedPtr(m_ManagedWrapper, nullptr);
        FreeScriptingGCHandle(m_ManagedHandle);
        m_ManagedHandle = 0;
        m_ManagedWrapper = nullptr;
    }
    if (managedObject != nullptr)
    {
        // The pinned handle keeps the garbage collector from moving or freeing the wrapper while
        // its raw pointer is held here.
        m_ManagedHandle = CreateScriptingGCHandlePinned(managedObject);
        m_ManagedWrapper = managedObject;
    }
}

// ---------------------------------------------------------------------------
// Serialization slots: Object has no fields, so only the type tree does work.

void Object::VirtualTransferWrite(BinaryWriteTransfer& transfer)
{
    // A virtual function cannot be a template, so each transfer type has its own slot that
    // forwards to Transfer.
    Transfer(transfer);
}

void Object::VirtualTransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
}

void Object::VirtualTransferRemap(IDRemapTransfer& transfer)
{
    Transfer(transfer);
}
