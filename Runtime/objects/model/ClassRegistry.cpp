// The class registry: per class ID the four class callbacks, the records of
// the registered classes with two lookup maps, and the bit tables built from
// them. Everything here is written during engine start and only read after
// it, so none of it takes a lock.

#include "Runtime/objects/model/Object.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"

#include <cstring>
#include <map>
#include <vector>

namespace
{
// Compares the text of names. The default order for pointers would compare addresses, and a lookup
// with a caller's own string would then miss.
struct CStringLess
{
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

typedef std::vector<ClassRegistry::Callbacks> CallbackTable;
typedef std::map<int, ClassTypeInfo*> ClassIDToInfoMap;
// Keys point at the records' own name text.
typedef std::map<const char*, int, CStringLess> ClassNameToIDMap;

CallbackTable* g_Registry;
ClassIDToInfoMap* g_ClassIDToInfo;
ClassNameToIDMap* g_ClassNameToID;
std::vector<std::uint32_t>* g_RegisteredClasses;
std::vector<std::uint32_t>* g_DerivationTable;
// Zero until CallClassInitializers has built the bit tables, which makes IsClassIDRegistered and
// IsDerivedFrom answer false for all IDs until then.
int g_ClassIDLimit;

// Gives lookups that return a reference something to refer to when no record is found. The string
// is never deleted, so the reference stays valid during static destruction too.
const std::string& EmptyString()
{
    static const std::string* empty = new std::string();
    return *empty;
}

bool IsValidClassID(int classID)
{
    return classID >= 0 && classID < kClassIDLimit;
}

// Index 70 is bit 6 of word 2. A missing table or an index past its end reads as a clear bit.
bool TestBit(const std::vector<std::uint32_t>* bits, size_t index)
{
    return bits != nullptr && index / 32 < bits->size() && ((*bits)[index / 32] >> (index % 32) & 1u) != 0;
}

// Unlike TestBit this checks no bounds, so the table must already be sized for the index.
void SetBit(std::vector<std::uint32_t>& bits, size_t index)
{
    bits[index / 32] |= 1u << (index % 32);
}
} // namespace

// Each table is checked separately and an existing one is kept, so this can be called before every
// record is added without losing earlier ones.
void CreateClassTables()
{
    if (g_ClassIDToInfo == nullptr)
        g_ClassIDToInfo = VELTO_NEW(ClassIDToInfoMap, kMemBaseObject)();
    if (g_ClassNameToID == nullptr)
        g_ClassNameToID = VELTO_NEW(ClassNameToIDMap, kMemBaseObject)();
    if (g_RegisteredClasses == nullptr)
        g_RegisteredClasses = VELTO_NEW(std::vector<std::uint32_t>, kMemBaseObject)();
    if (g_DerivationTable == nullptr)
        g_DerivationTable = VELTO_NEW(std::vector<std::uint32_t>, kMemBaseObject)();
}

void DestroyClassTables()
{
    if (g_ClassIDToInfo != nullptr)
    {
        // The map holds plain pointers, so the records are freed here, under the label they were
        // allocated with. From this point the keys of the name map point at freed text; destroying
        // a map compares no keys, but a name lookup in between would read them.
        for (ClassIDToInfoMap::value_type& entry : *g_ClassIDToInfo)
            VELTO_DELETE(entry.second, kMemPermanent);
    }
    VELTO_DELETE(g_ClassNameToID, kMemBaseObject);
    VELTO_DELETE(g_ClassIDToInfo, kMemBaseObject);
    VELTO_DELETE(g_RegisteredClasses, kMemBaseObject);
    VELTO_DELETE(g_DerivationTable, kMemBaseObject);
    g_ClassNameToID = nullptr;
    g_ClassIDToInfo = nullptr;
    g_RegisteredClasses = nullptr;
    g_DerivationTable = nullptr;
    // The limit returns to zero together with the tables, so the bit queries answer false again.
    g_ClassIDLimit = 0;
    ClassRegistry::Free();
}

// ---------------------------------------------------------------------------
// Callbacks.

void ClassRegistry::AddClassCallbacks(int classID, ClassCallback registerTypeInfo, ClassCallback postInitialize,
                                      ClassCallback graphicsInitialize, ClassCallback cleanup)
{
    // The bit tables and the 12 cached bits of the flags word only hold IDs
    // below the limit.
    if (!IsValidClassID(classID))
    {
        ReportLogEntry(FormatString("ClassID: %d is out of range. ClassID's have to be below %d", classID,
                                    kClassIDLimit).c_str(),
                       0, __FILE__, __LINE__, kLogModeInternalError);
        return;
    }
    if (g_Registry == nullptr)
        g_Registry = VELTO_NEW(CallbackTable, kMemBaseObject)();
    // The table is indexed directly by class ID and grows to the highest one seen: adding ID 5 to
    // an empty table gives six entries, of which 0 to 4 have null callbacks. Growth can move the
    // entries, so no reference to one may be kept across a registration.
    if (g_Registry->size() < static_cast<size_t>(classID) + 1)
        g_Registry->resize(static_cast<size_t>(classID) + 1, Callbacks{nullptr, nullptr, nullptr, nullptr});

    Callbacks& entry = (*g_Registry)[static_cast<size_t>(classID)];
    // A duplicate is reported but does not stop the registration, and the later callbacks replace
    // the earlier ones. An entry whose four callbacks are all null counts as free.
    if (entry.registerTypeInfo || entry.postInitialize || entry.graphicsInitialize || entry.cleanup)
    {
        ReportLogEntry(FormatString("ClassID: %d is already registered. ClassID's have to be unique", classID).c_str(),
                       0, __FILE__, __LINE__, kLogModeInternalError);
    }
    entry = Callbacks{registerTypeInfo, postInitialize, graphicsInitialize, cleanup};
}

int ClassRegistry::GetSize()
{
    return g_Registry ? static_cast<int>(g_Registry->size()) : 0;
}

// Returns a copy, so a callback that registers more classes and makes the table grow does not
// disturb the caller's entry. Gaps and IDs outside the table both come back as four null
// callbacks.
ClassRegistry::Callbacks ClassRegistry::GetCallbacks(int classID)
{
    if (g_Registry == nullptr || classID < 0 || classID >= GetSize())
        return Callbacks{nullptr, nullptr, nullptr, nullptr};
    return (*g_Registry)[static_cast<size_t>(classID)];
}

void ClassRegistry::Free()
{
    VELTO_DELETE(g_Registry, kMemBaseObject);
    g_Registry = nullptr;
}

// ---------------------------------------------------------------------------
// Records.

void Object::RegisterClassInfo()
{
    AddClassTypeInfo(ClassID(Object), -1, "Object", sizeof(Object), nullptr, true);
}

// Records one class and links it to the record of its base. The base must have been recorded
// earlier: when it is not found, the base stays null and the class becomes the root of its own
// chain, so derivation tests see no ancestors above it.
void Object::AddClassTypeInfo(int classID, int baseClassID, const std::string& name, size_t objectSize,
                              ObjectFactory factory, bool isAbstract)
{
    if (!IsValidClassID(classID))
    {
        ReportLogEntry(FormatString("ClassID: %d is out of range. ClassID's have to be below %d", classID,
                                    kClassIDLimit).c_str(),
                       0, __FILE__, __LINE__, kLogModeInternalError);
        return;
    }
    CreateClassTables();
    // The first record of an ID wins and later calls change nothing, so a class may be registered
    // repeatedly, for example by several derived classes.
    if (g_ClassIDToInfo->count(classID) != 0)
        return;

    ClassTypeInfo* base = nullptr;
    if (baseClassID != -1)
    {
        ClassIDToInfoMap::iterator found = g_ClassIDToInfo->find(baseClassID);
        if (found != g_ClassIDToInfo->end())
            base = found->second;
    }
    ClassTypeInfo* info = VELTO_NEW(ClassTypeInfo, kMemPermanent)(
        ClassTypeInfo{base, factory, classID, name, objectSize, isAbstract});
    if (info == nullptr)
        return;
    (*g_ClassIDToInfo)[classID] = info;
    // The key is the record's own text, so it is taken from the allocated record and className
    // must not change afterwards. An insert does not replace an existing key, so when two classes
    // share a name, the first keeps it.
    g_ClassNameToID->insert(ClassNameToIDMap::value_type(info->className.c_str(), classID));
}

const ClassTypeInfo* Object::FindClassTypeInfo(int classID)
{
    if (g_ClassIDToInfo == nullptr)
        return nullptr;
    ClassIDToInfoMap::const_iterator found = g_ClassIDToInfo->find(classID);
    return found == g_ClassIDToInfo->end() ? nullptr : found->second;
}

// An unknown ID gives an empty string, so the result can be used without a check. The reference to
// a real name lasts until DestroyClassTables frees the record.
const std::string& Object::GetClassNameByID(int classID)
{
    const ClassTypeInfo* info = FindClassTypeInfo(classID);
    return info ? info->className : EmptyString();
}

// Returns -1 for null, for an unknown name and before the tables exist. The match is exact and
// case-sensitive.
int Object::GetClassIDByName(const char* name)
{
    if (name == nullptr || g_ClassNameToID == nullptr)
        return -1;
    ClassNameToIDMap::const_iterator found = g_ClassNameToID->find(name);
    return found == g_ClassNameToID->end() ? -1 : found->second;
}

int Object::GetClassIDByName(const std::string& name)
{
    return GetClassIDByName(name.c_str());
}

// Returns 0 both for an unknown class and for one without a base, so the result alone does not
// tell these apart.
int Object::GetSuperClassID(int classID)
{
    const ClassTypeInfo* info = FindClassTypeInfo(classID);
    return info && info->base ? info->base->classID : 0;
}

// Appends to out, without clearing it, in ascending ID order. The base class is itself in the
// result, since a class counts as derived from itself, unless mode 1 filters it out as abstract.
void Object::CollectDerivedClassIDs(int baseClassID, std::vector<int>& out, int mode)
{
    for (int classID = 0; classID < g_ClassIDLimit; ++classID)
    {
        if (!IsClassIDRegistered(classID) || !::IsDerivedFrom(classID, baseClassID))
            continue;
        // The record exists here, because a registered bit is set just for IDs that have one.
        if (mode == 1 && FindClassTypeInfo(classID)->isAbstract)
            continue;
        out.push_back(classID);
    }
}

bool IsClassIDRegistered(int classID)
{
    return classID >= 0 && classID < g_ClassIDLimit && TestBit(g_RegisteredClasses, static_cast<size_t>(classID));
}

// One bit test replaces a walk up the base chain. The table is a square matrix with a row per
// class and a column per ancestor, so with a limit of 100, class 3 against base 2 would be bit
// 302. Both IDs are range-checked first, since a base beyond the limit would land in the next
// class's row.
bool IsDerivedFrom(int classID, int baseClassID)
{
    if (classID < 0 || classID >= g_ClassIDLimit || baseClassID < 0 || baseClassID >= g_ClassIDLimit)
        return false;
    return TestBit(g_DerivationTable, static_cast<size_t>(classID) * static_cast<size_t>(g_ClassIDLimit) +
                                          static_cast<size_t>(baseClassID));
}

// ---------------------------------------------------------------------------
// Engine start and shut-down.

void Object::CallClassInitializers()
{
    // A callback may register more entries, so the size is read every time.
    for (int classID = 0; classID < ClassRegistry::GetSize(); ++classID)
    {
        const ClassRegistry::Callbacks callbacks = ClassRegistry::GetCallbacks(classID);
        if (callbacks.registerTypeInfo)
            callbacks.registerTypeInfo();
    }

    // The tables are needed below even if no callback has recorded a class.
    CreateClassTables();
    // The limit is also the row length of the derivation table, so it must match the one used to
    // set the bits below.
    g_ClassIDLimit = kClassIDLimit;
    const size_t limit = static_cast<size_t>(kClassIDLimit);
    // Sizes are rounded up to whole words, so 33 bits take two. Assigning zeros also drops the
    // bits of an earlier run. A class recorded after this point is found by FindClassTypeInfo but
    // has no bits until the tables are built again.
    g_RegisteredClasses->assign((limit + 31) / 32, 0u);
    g_DerivationTable->assign((limit * limit + 31) / 32, 0u);

    for (int classID = 0; classID < kClassIDLimit; ++classID)
    {
        const ClassTypeInfo* info = FindClassTypeInfo(classID);
        if (info == nullptr)
            continue;
        SetBit(*g_RegisteredClasses, static_cast<size_t>(classID));
        // The walk starts at the class itself, which makes IsDerivedFrom true for a class against
        // itself. For a chain C, B, A the row of C gets three bits.
        for (const ClassTypeInfo* ancestor = info; ancestor != nullptr; ancestor = ancestor->base)
        {
            if (IsValidClassID(ancestor->classID))
                SetBit(*g_DerivationTable, static_cast<size_t>(classID) * limit + static_cast<size_t>(ancestor->classID));
        }
    }
}

namespace
{
// Runs one kind of callback, picked by a pointer to member, in ascending class ID order. The size
// is read again each round and the entry is copied before the call, so a callback may register
// further classes; those with a higher ID are still reached in the same run.
void CallRegistryCallbacks(ClassCallback ClassRegistry::Callbacks::*which)
{
    for (int classID = 0; classID < ClassRegistry::GetSize(); ++classID)
    {
        const ClassRegistry::Callbacks callbacks = ClassRegistry::GetCallbacks(classID);
        if (callbacks.*which)
            (callbacks.*which)();
    }
}
} // namespace

void Object::CallClassPostInitializers()
{
    CallRegistryCallbacks(&ClassRegistry::Callbacks::postInitialize);
}

void Object::CallClassGraphicsInitializers()
{
    CallRegistryCallbacks(&ClassRegistry::Callbacks::graphicsInitialize);
}

// Cleanups run in the same ascending order as the initializers, not in reverse. The callbacks are
// then dropped, while the class records and bit tables stay until DestroyClassTables, so names and
// derivation can still be queried.
void Object::CallClassCleanups()
{
    CallRegistryCallbacks(&ClassRegistry::Callbacks::cleanup);
    ClassRegistry::Free();
}
