#pragma once
// The root of every engine object. An object is named for its whole life by
// its instance ID and found through the process-wide instance-ID table; its
// class is registered under a fixed class ID, and kind tests are one bit test
// in the derivation table built from the registry.
//
// Every engine class keeps the nineteen virtual operations below in the same
// order and adds its own behind them.

#include "Runtime/core/memory/MemoryLabels.h"
#include "Runtime/objects/model/ClassIDs.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

class BinaryWriteTransfer;
class BinaryReadTransfer;
class IDRemapTransfer;
class TypeTreeTransfer;
class Object;

/// How an object is being made; the factory hands it to the class.
enum ObjectCreationMode
{
    /// Main thread: the new object enters the instance-ID table under the lock.
    kCreateObjectDefault = 0,
    /// A loading thread: the object stays out of the table until its batch is integrated.
    kCreateObjectFromNonMainThread = 1,
    /// The caller already holds the object-creation lock.
    kCreateObjectDefaultNoLock = 2,
};

/// The argument of AwakeAfterLoad; a bit set.
enum AwakeFromLoadMode
{
    kDefaultAwakeFromLoad = 0,
    kDidLoadFromDisk = 1,
    kDidLoadThreaded = 2,
    /// Loaded on a loading thread and integrated on the main thread.
    kDidLoadFromDiskThreaded = 3,
    kInstantiateOrCreateFromCodeAwakeFromLoad = 4,
    kActivateAwakeFromLoad = 8,
    /// Animation wrote the object's fields directly.
    kAnimationAwakeFromLoad = 16,
};

/// Event codes fired on an object's event list.
enum ObjectEventCode
{
    kBecameVisibleEvent = 0,
    kBecameInvisibleEvent = 1,
    kWillDestroyEvent = 2,
    kAnimatorClearedEvent = 3,
};

/// A managed object of the scripting runtime and a handle that keeps it alive.
using ScriptingObjectPtr = void*;
using ScriptingGCHandle = std::uint32_t;

/// Makes a constructed object of one class in memory of the given label; null
/// for abstract classes.
using ObjectFactory = Object* (*)(MemoryLabel label, ObjectCreationMode mode);
/// A class's register-type-info, post-initialize, graphics-initialize or cleanup step.
using ClassCallback = void (*)();
/// Called with (user data, object, event code) for every node of an object's event list.
using ObjectEventCallback = void (*)(void* userData, Object* object, int eventCode);

/// One registered class.
struct ClassTypeInfo
{
    /// Null for Object.
    ClassTypeInfo* base;
    /// Null for Object; abstract classes have one that returns null.
    ObjectFactory factory;
    int classID;
    std::string className;
    size_t objectSize;
    bool isAbstract;
};

/// A node of an object's event list; the nodes come from the event manager's pool.
struct ObjectEventEntry
{
    void* userData;
    ObjectEventEntry* next;
    ObjectEventCallback callback;
};

/// The hide flags of the objects the engine makes for itself: hidden and
/// never saved (HideAndDontSave).
constexpr int kHideAndDontSave = 13;

class Object
{
public:
    // Layout of the flags word. Bits 13 and 14 stay clear: nothing reads them.
    static constexpr std::uint32_t kMemLabelMask = 0x1FFF;
    static constexpr int kHideFlagsShift = 15;
    static constexpr std::uint32_t kHideFlagsMask = 0xFu << kHideFlagsShift;
    static constexpr std::uint32_t kPersistentBit = 1u << 19;
    static constexpr int kCachedClassIDShift = 20;
    static constexpr std::uint32_t kCachedClassIDMask = 0xFFFu << kCachedClassIDShift;

    /// The first run-time ID is this minus 2.
    static constexpr int kInitialRuntimeInstanceIDCounter = -10;
    /// Where ResetInstanceIDCounter moves the counter.
    static constexpr int kReservedRuntimeInstanceIDCounter = -10000;
    /// Buckets the instance-ID table starts with. Small: a load reserves room
    /// for its objects before it enters them, and each bucket is written at
    /// start and visited by every walk of the table (131072 were 2 MB).
    static constexpr int kInstanceIDTableBucketCount = 4096;

    static int GetClassIDStatic() { return ClassID(Object); }
    static const char* GetClassStringStatic() { return "Object"; }
    static bool IsAbstract() { return true; }

    /// Leaves the instance ID 0 and the cached class ID bits alone; mode is the class's business.
    Object(MemoryLabel label, ObjectCreationMode mode);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Slots 0 and 1: destructor and deleting destructor. Unbinds the managed wrapper.
    virtual ~Object();
    /// Slot 2: gives back engine-side resources; true when there were any.
    virtual bool ReleaseResources();
    /// Slot 3: post-load work after loading, creation from code or activation.
    virtual void AwakeAfterLoad(AwakeFromLoadMode mode);
    /// Slot 4: the part of post-load work that may run on the loading thread.
    virtual void AwakeAfterLoadThreaded();
    /// Slot 5.
    virtual void CheckConsistency();
    /// Slot 6: the class's default field values.
    virtual void Reset();
    /// Slot 7.
    virtual void ResetToDefaults();
    /// Slot 8: never null.
    virtual const char* GetName() const;
    /// Slot 9.
    virtual void SetName(const char* name);
    /// Slot 10: true where dependency scans stop.
    virtual bool IsDependencyScanStop() const;
    /// Slot 11: keeps the low 4 bits.
    virtual void SetHideFlags(int flags);
    /// Slot 12: bytes held outside the object itself.
    virtual size_t GetAllocatedSize() const;
    /// Slot 13: the class's own class ID.
    virtual int GetClassID() const;
    /// Slot 14: true when the layout depends on the instance (script behaviours).
    virtual bool HasInstanceTypeTree() const;
    /// Slots 15-18: the class's transfer function with each transfer kind.
    virtual void VirtualTransferWrite(BinaryWriteTransfer& transfer);
    virtual void VirtualTransferRead(BinaryReadTransfer& transfer);
    virtual void VirtualTransferRemap(IDRemapTransfer& transfer);
    /// Opens a "Base" node typed with the class name around the transfer function.
    virtual void BuildTypeTree(TypeTreeTransfer& transfer);

    /// Object itself has no serialized fields.
    template <class TransferFunction>
    void Transfer(TransferFunction&)
    {
    }

    int GetInstanceID() const { return m_InstanceID; }
    /// Only for code that gives objects their identity (creation, loading, tests).
    void SetInstanceID(int instanceID) { m_InstanceID = instanceID; }

    std::uint32_t GetFlagsWord() const { return m_Flags; }
    MemoryLabel GetMemoryLabel() const { return static_cast<MemoryLabel>(m_Flags & kMemLabelMask); }
    int GetHideFlags() const { return static_cast<int>((m_Flags & kHideFlagsMask) >> kHideFlagsShift); }
    bool IsPersistent() const { return (m_Flags & kPersistentBit) != 0; }
    /// Set and cleared by the persistent manager.
    void SetPersistentFlag(bool persistent);
    /// Valid once the object was given an ID or entered in the table.
    int GetCachedClassID() const { return static_cast<int>((m_Flags & kCachedClassIDMask) >> kCachedClassIDShift); }
    /// Writes GetClassID() into the flags word.
    void CacheClassID();

    /// The number of the last unused-asset pass that reached the object (0:
    /// none). The pass marks objects here rather than in a table of its own,
    /// and a new pass number unmarks every object without a walk to clear them.
    std::uint32_t GetCollectionMark() const { return m_CollectionMark; }
    void SetCollectionMark(std::uint32_t pass) { m_CollectionMark = pass; }

    /// The registered name of the object's cached class ID; empty when unknown.
    const std::string& GetOwnClassName() const;

    /// The derivation-table test with the cached class ID.
    bool IsDerivedFromClassID(int baseClassID) const;

    // Instance IDs and the instance-ID table.

    /// Under the lock: the next run-time ID, the class ID cached, the object entered.
    static Object* AllocateInstanceID(Object* object);
    /// Inserts (ID, object) under the lock.
    static void AddToInstanceIDTable(Object* object);
    /// Caches the class ID and inserts; the caller holds the lock.
    static void AddToInstanceIDTableNoLock(Object* object);
    /// Makes room for that many more entries at once, so a batch entering
    /// the table does not grow it step by step; the caller holds the lock.
    static void ReserveInstanceIDTableNoLock(size_t additionalCount);
    /// The bare insertion; an ID already present keeps its old entry.
    static void InsertIntoInstanceIDTable(Object* object);
    /// Fires the destroy event, releases the event list, erases the ID and sets it to 0.
    static void RemoveFromInstanceIDTable(Object* object);
    /// How many objects have left the table so far, any thread. A caller that
    /// reads the same count before and after a call knows that every object
    /// it held before the call still lives, without looking each one up.
    static std::uint64_t GetInstanceIDTableRemovals();
    /// Main thread only; null for 0, an unknown ID or before the table exists.
    static Object* FindObjectByInstanceID(int instanceID);
    /// The same under the lock, for other threads.
    static Object* FindObjectByInstanceIDLocked(int instanceID);
    /// Any thread: in memory, or loaded through the persistent manager.
    static Object* ResolveInstanceID(int instanceID);
    /// In the table, or loadable according to the persistent manager.
    static bool IsInstanceIDAvailable(int instanceID);
    /// Sets to 0 every ID of the array that the table holds. Caller holds the lock.
    static void ZeroLoadedInstanceIDs(int* instanceIDs, int count);
    /// Entries whose cached class derives from classID; appended to out when given.
    /// With sort the list comes back ascending by instance ID. Returns the count.
    static int FindObjectIDsOfClass(int classID, std::vector<int>* out, bool sort);
    static int FindObjectsOfClass(int classID, std::vector<Object*>* out, bool sort);
    /// Every object in the table, in table order, without reading the objects;
    /// visit may neither create nor delete objects.
    static void ForEachObjectInTable(void (*visit)(void* context, Object& object), void* context);
    /// Moves the run-time counter to -10000 unless it is already below -9999.
    static void ResetInstanceIDCounter();
    /// Entries in the table (0 before it exists).
    static size_t GetInstanceIDTableSize();
    static size_t GetInstanceIDTableBucketCount();

    // The class registry.

    /// Object's own record: (0, -1, "Object", its size, no factory, abstract).
    static void RegisterClassInfo();
    /// Ignored when the class ID already has a record. Base -1 or unknown: no base.
    static void AddClassTypeInfo(int classID, int baseClassID, const std::string& name, size_t objectSize,
                                 ObjectFactory factory, bool isAbstract);
    static const ClassTypeInfo* FindClassTypeInfo(int classID);
    /// A static empty string when unknown.
    static const std::string& GetClassNameByID(int classID);
    /// -1 when unknown.
    static int GetClassIDByName(const std::string& name);
    static int GetClassIDByName(const char* name);
    /// 0 for Object and for an unknown class.
    static int GetSuperClassID(int classID);
    /// mode 1: only classes that are not abstract. Appends in ascending class-ID order.
    static void CollectDerivedClassIDs(int baseClassID, std::vector<int>& out, int mode);
    /// Engine start, after RegisterAllClasses: registers every class's info and
    /// builds the registered-class set and the derivation table.
    static void CallClassInitializers();
    static void CallClassPostInitializers();
    static void CallClassGraphicsInitializers();
    /// Runs the cleanup callbacks, then frees the registry.
    static void CallClassCleanups();

    // Creation and destruction.

    /// Null for an unregistered or abstract class or a failed factory. instanceID 0
    /// gives the object a run-time ID; mode 1 with an ID leaves it out of the table.
    static Object* CreateByClassID(int classID, int instanceID = 0, MemoryLabel label = kMemBaseObject,
                                   ObjectCreationMode mode = kCreateObjectDefault);
    /// The destructor and the free, nothing else; the caller took it out of the table.
    static void DeleteWithoutEvents(Object* object);

    // Events and the managed wrapper.

    /// Pushes a node at the front; duplicates are kept.
    void AddEventCallback(ObjectEventCallback callback, void* userData);
    /// Removes the first node matching both.
    void RemoveEventCallback(ObjectEventCallback callback, void* userData);
    bool HasEventCallback(ObjectEventCallback callback, void* userData) const;
    /// Front to back; a callback may remove its own node.
    void FireEvent(int eventCode);
    /// Non-null binds (pinned handle); null unbinds and clears the wrapper's native pointer.
    void BindManagedWrapper(ScriptingObjectPtr managedObject);
    ScriptingObjectPtr GetManagedWrapper() const { return m_ManagedWrapper; }
    ScriptingGCHandle GetManagedHandle() const { return m_ManagedHandle; }

private:
    void ReleaseEventList();

    int m_InstanceID;
    std::uint32_t m_Flags;
    ObjectEventEntry* m_EventList;
    ScriptingGCHandle m_ManagedHandle;
    // Fills the padding before the wrapper pointer: objects keep their size.
    std::uint32_t m_CollectionMark;
    ScriptingObjectPtr m_ManagedWrapper;
};

/// The derivation-table bit: classID is baseClassID or derives from it. False for
/// IDs outside the table and before CallClassInitializers.
bool IsDerivedFrom(int classID, int baseClassID);
/// The set of class IDs that have a record.
bool IsClassIDRegistered(int classID);

inline bool Object::IsDerivedFromClassID(int baseClassID) const
{
    return IsDerivedFrom(GetCachedClassID(), baseClassID);
}

/// The recursive lock over the instance-ID table and the run-time counter.
void AcquireObjectCreationLock();
void ReleaseObjectCreationLock();

struct ObjectCreationLock
{
    ObjectCreationLock() { AcquireObjectCreationLock(); }
    ~ObjectCreationLock() { ReleaseObjectCreationLock(); }
    ObjectCreationLock(const ObjectCreationLock&) = delete;
    ObjectCreationLock& operator=(const ObjectCreationLock&) = delete;
};

/// Null is ignored. Detaches a persistent object from its file, then under the
/// lock: out of the table (destroy event first), destructor, free.
void DestroyObjectAndFree(Object* object);
/// The same without the persistent manager step.
void DestroyObjectAndFreeLocked(Object* object);
/// Detaches the ID from its file, then destroys the object if it is loaded.
void DestroyObjectByInstanceID(int instanceID);

/// Set around physics and animation callbacks, where destroying game objects
/// and components at once must wait.
void SetDestroyImmediateForbidden(bool forbidden);
bool IsDestroyImmediateForbidden();

/// `ProduceObject<Foo>()`: a new Foo by class ID (see CreateByClassID).
template <class T>
T* ProduceObject(int instanceID = 0, MemoryLabel label = kMemBaseObject, ObjectCreationMode mode = kCreateObjectDefault)
{
    return static_cast<T*>(Object::CreateByClassID(T::GetClassIDStatic(), instanceID, label, mode));
}

/// The factory behind REGISTER_DERIVED_CLASS.
void* AllocateObjectStorage(size_t size, size_t alignment, MemoryLabel label);
template <class T>
Object* ProduceObjectOfType(MemoryLabel label, ObjectCreationMode mode)
{
    void* memory = AllocateObjectStorage(sizeof(T), alignof(T), label);
    if (memory == nullptr)
        return nullptr;
    return new (memory) T(label, mode);
}

/// The class registry: per class ID its four callbacks, in ID order.
class ClassRegistry
{
public:
    struct Callbacks
    {
        ClassCallback registerTypeInfo;
        ClassCallback postInitialize;
        ClassCallback graphicsInitialize;
        ClassCallback cleanup;
    };

    /// Registers (or, reported, replaces) a class's callbacks.
    static void AddClassCallbacks(int classID, ClassCallback registerTypeInfo, ClassCallback postInitialize,
                                  ClassCallback graphicsInitialize, ClassCallback cleanup);
    /// Entries (the highest ID + 1); 0 before the first registration.
    static int GetSize();
    /// All-null callbacks for an ID without an entry.
    static Callbacks GetCallbacks(int classID);
    static void Free();
};

// Wiring of a class, in its body:
//     class Foo : public Bar { REGISTER_DERIVED_CLASS(Foo, Bar) DECLARE_OBJECT_SERIALIZE() ... };
// and in its .cpp (which includes "Runtime/objects/serialize/TransferFunctions.h"):
//     IMPLEMENT_CLASS(Foo)  IMPLEMENT_OBJECT_SERIALIZE(Foo)
// The class ID is ClassID(Foo) from ClassIDs.h and the constructor takes
// (MemoryLabel, ObjectCreationMode). Both body macros leave the access public.

#define VELTO_REGISTER_CLASS_COMMON(ThisClass, BaseClass, Abstract) \
public: \
    typedef BaseClass Super; \
    static int GetClassIDStatic() { return ClassID(ThisClass); } \
    static const char* GetClassStringStatic() { return #ThisClass; } \
    static bool IsAbstract() { return Abstract; } \
    int GetClassID() const override { return ClassID(ThisClass); } \
    static void RegisterClassInfo();

#define REGISTER_DERIVED_CLASS(ThisClass, BaseClass) \
    VELTO_REGISTER_CLASS_COMMON(ThisClass, BaseClass, false) \
    static Object* Produce(MemoryLabel label, ObjectCreationMode mode) \
    { \
        return ProduceObjectOfType<ThisClass>(label, mode); \
    }

#define REGISTER_DERIVED_ABSTRACT_CLASS(ThisClass, BaseClass) \
    VELTO_REGISTER_CLASS_COMMON(ThisClass, BaseClass, true) \
    static Object* Produce(MemoryLabel, ObjectCreationMode) { return nullptr; }

#define DECLARE_OBJECT_SERIALIZE() \
public: \
    void VirtualTransferWrite(BinaryWriteTransfer& transfer) override; \
    void VirtualTransferRead(BinaryReadTransfer& transfer) override; \
    void VirtualTransferRemap(IDRemapTransfer& transfer) override; \
    void BuildTypeTree(TypeTreeTransfer& transfer) override; \
    template <class TransferFunction> \
    void Transfer(TransferFunction& transfer);

/// The four serialization slots of a class, each forwarding to its Transfer.
#define IMPLEMENT_OBJECT_SERIALIZE(ThisClass) \
    void ThisClass::VirtualTransferWrite(BinaryWriteTransfer& transfer) { Transfer(transfer); } \
    void ThisClass::VirtualTransferRead(BinaryReadTransfer& transfer) { Transfer(transfer); } \
    void ThisClass::VirtualTransferRemap(IDRemapTransfer& transfer) { Transfer(transfer); } \
    void ThisClass::BuildTypeTree(TypeTreeTransfer& transfer) \
    { \
        transfer.BeginField("Base", Object::GetClassNameByID(GetClassID()).c_str(), \
                            reinterpret_cast<char*>(this), 0); \
        Transfer(transfer); \
        transfer.EndField(); \
    }

/// The class's record (its base registered first) and its registration stub
/// `RegisterClass_Foo`, which RegisterAllClasses calls.
#define IMPLEMENT_CLASS_WITH_CALLBACKS(ThisClass, PostInitialize, GraphicsInitialize, Cleanup) \
    void ThisClass::RegisterClassInfo() \
    { \
        if (Object::FindClassTypeInfo(Super::GetClassIDStatic()) == nullptr) \
            Super::RegisterClassInfo(); \
        Object::AddClassTypeInfo(ClassID(ThisClass), Super::GetClassIDStatic(), #ThisClass, sizeof(ThisClass), \
                                 &ThisClass::Produce, ThisClass::IsAbstract()); \
    } \
    void RegisterClass_##ThisClass() \
    { \
        ClassRegistry::AddClassCallbacks(ClassID(ThisClass), &ThisClass::RegisterClassInfo, PostInitialize, \
                                         GraphicsInitialize, Cleanup); \
    }

#define IMPLEMENT_CLASS(ThisClass) IMPLEMENT_CLASS_WITH_CALLBACKS(ThisClass, nullptr, nullptr, nullptr)
