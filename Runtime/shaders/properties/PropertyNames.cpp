/*
 * Gives each distinct name one integer ID and finds the name again from the ID. A lookup takes the
 * lock, makes the map on demand and returns the known ID; a new name is first offered to the
 * built-in tables, and only if they do not know it does it take the counter's next number. The way
 * back asks the tables for built-in IDs and ordinaryNames for the rest. Functions ending in Locked
 * expect the caller to hold MapLock, which guards the map, the counter and s_MapTables; s_Tables
 * is atomic because it is set without the lock.
 */
#include "Runtime/shaders/properties/PropertyNames.h"

#include "Runtime/core/threads/Mutex.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/shaders/properties/BuiltinPropertyNames.h"

#include <zlib.h>

#include <atomic>
#include <map>
#include <string>
#include <unordered_map>

namespace Tintora
{
namespace
{
constexpr const char* kNoName = "<noninit>";

struct PropertyNameMap
{
    // Ordered by bytes, as the hash lookup walks it; the keys are the names'
    // own copies, so their texts stay put while the map lives.
    std::map<std::string, ShaderPropertyID, std::less<>> ids;
    // The pointers lead into the keys of ids, so an entry there must not be erased while its ID is
    // still listed here.
    std::unordered_map<ShaderPropertyID, const char*> ordinaryNames;
};

Mutex& MapLock()
{
    static Mutex lock;
    return lock;
}

PropertyNameMap* s_Map = nullptr;
ShaderPropertyID s_NextOrdinaryID = 0;
std::atomic<const BuiltinPropertyNameTables*> s_Tables{nullptr};

// The map's tables are the ones installed when it was made, so that a change
// of tables never mixes two numberings in one map.
const BuiltinPropertyNameTables* s_MapTables = nullptr;

PropertyNameMap& MapLocked()
{
    if (s_Map == nullptr)
    {
        // The tables are chosen and initialised before the map exists, because ChooseIDLocked and
        // BuiltinNameLocked use them as soon as it does.
        s_MapTables = s_Tables.load(std::memory_order_acquire);
        if (s_MapTables != nullptr && s_MapTables->initialize != nullptr)
            s_MapTables->initialize();
        s_Map = new PropertyNameMap();
    }
    return *s_Map;
}

ShaderPropertyID ChooseIDLocked(const std::string& name)
{
    int index = 0;
    if (const BuiltinPropertyNameTables* tables = s_MapTables)
    {
        // A name known to more than one group takes the first match: vector, then matrix, then
        // texture environment.
        if (tables->findVector != nullptr && tables->findVector(name.c_str(), &index))
            return MakeBuiltinPropertyID(kBuiltinVector, index);
        if (tables->findMatrix != nullptr && tables->findMatrix(name.c_str(), &index))
            return MakeBuiltinPropertyID(kBuiltinMatrix, index);
        if (tables->findTexEnv != nullptr && tables->findTexEnv(name.c_str(), &index))
            return MakeBuiltinPropertyID(kBuiltinTexEnv, index);
    }
    // The counter stops here instead of running on past the ordinary range; names already entered
    // keep their IDs.
    if (s_NextOrdinaryID > kLastOrdinaryPropertyID)
        return kNoProperty;
    return s_NextOrdinaryID++;
}

// The tables answer only once initialised, which making the map does.
const char* BuiltinNameLocked(ShaderPropertyID id)
{
    MapLocked();
    const BuiltinPropertyNameTables* tables = s_MapTables;
    if (tables == nullptr)
        return nullptr;
    const int index = BuiltinIndexOf(id);
    switch (BuiltinKindOf(id))
    {
    case kBuiltinTexEnv:
        return tables->texEnvName != nullptr ? tables->texEnvName(index) : nullptr;
    case kBuiltinMatrix:
        return tables->matrixName != nullptr ? tables->matrixName(index) : nullptr;
    case kBuiltinVector:
        return tables->vectorName != nullptr ? tables->vectorName(index) : nullptr;
    }
    return nullptr;
}
} // namespace

void SetBuiltinPropertyNameTables(const BuiltinPropertyNameTables* tables)
{
    s_Tables.store(tables, std::memory_order_release);
}

const BuiltinPropertyNameTables* GetBuiltinPropertyNameTables()
{
    return s_Tables.load(std::memory_order_acquire);
}

ShaderPropertyID GetPropertyID(std::string_view name)
{
    Mutex::AutoLock lock(MapLock());
    PropertyNameMap& map = MapLocked();
    auto found = map.ids.find(name);
    if (found != map.ids.end())
        return found->second;

    std::string key(name);
    const ShaderPropertyID id = ChooseIDLocked(key);
    // A refused name is not entered in the map, so each later request for it tries, and reports,
    // again.
    if (id == kNoProperty)
    {
        ErrorString("Too many shader property names: '" + key + "' gets no ID");
        return kNoProperty;
    }
    auto entered = map.ids.emplace(std::move(key), id).first;
    // The text pointer is taken from the stored key, since the local one has been moved from.
    // Built-in names are left out because the tables answer for them.
    if (!IsBuiltinPropertyID(id))
        map.ordinaryNames.emplace(id, entered->first.c_str());
    return id;
}

const char* GetPropertyName(ShaderPropertyID id)
{
    if (id == kNoProperty)
        return kNoName;
    Mutex::AutoLock lock(MapLock());
    if (IsBuiltinPropertyID(id))
    {
        const char* name = BuiltinNameLocked(id);
        return name != nullptr ? name : kNoName;
    }
    // Unlike the built-in branch, this one does not create the map: without a map no ordinary name
    // is known.
    if (s_Map == nullptr)
        return kNoName;
    auto found = s_Map->ordinaryNames.find(id);
    return found != s_Map->ordinaryNames.end() ? found->second : kNoName;
}

UInt32 PropertyNameHash(std::string_view name)
{
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(name.data()),
                            static_cast<uInt>(name.size()));
    // The mask drops the top four bits: a CRC of 0xCBF43926 becomes 0x0BF43926.
    return static_cast<UInt32>(crc) & 0x0FFFFFFFu;
}

ShaderPropertyID FindPropertyIDByNameHash(UInt32 hash)
{
    Mutex::AutoLock lock(MapLock());
    if (s_Map == nullptr)
        return kNoProperty;
    ShaderPropertyID result = kNoProperty;
    // The walk goes on after a match, which is what lets the last name win. Every name is hashed
    // again on each call, so the cost grows with the map.
    for (const auto& [name, id] : s_Map->ids)
    {
        if (PropertyNameHash(name) == hash)
            result = id;
    }
    return result;
}

void CleanupPropertyIDs()
{
    Mutex::AutoLock lock(MapLock());
    if (s_Map == nullptr)
        return;
    delete s_Map;
    s_Map = nullptr;
    // Cleanup goes to the tables this map was made with, even if others have been installed since.
    if (s_MapTables != nullptr && s_MapTables->cleanup != nullptr)
        s_MapTables->cleanup();
    s_MapTables = nullptr;
}
} // namespace Tintora
