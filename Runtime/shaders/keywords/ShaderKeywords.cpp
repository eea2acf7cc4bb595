/*
 * Maps keyword names to small indexes in one registry that is made on first use and guarded by one
 * lock. Names are only ever added, until Cleanup drops them all, so the number of names held is
 * also the next free index. GetOrCreate builds the registry through InitializeLocked while it
 * already holds the lock.
 */
#include "Runtime/shaders/keywords/ShaderKeywords.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/threads/Mutex.h"
#include "Runtime/core/utilities/LogReport.h"

#include <map>
#include <set>
#include <string>

namespace ShaderKeywords
{
namespace
{
// The position in this list is the index, from "SPOT" at 0 to "HDR_LIGHT_PREPASS_ON" at 18;
// inserting or moving a name renumbers those after it.
constexpr const char* kBuiltinKeywords[] = {
    "SPOT",           "DIRECTIONAL",           "DIRECTIONAL_COOKIE", "POINT",          "POINT_COOKIE",
    "SHADOWS_OFF",    "SHADOWS_DEPTH",         "SHADOWS_SCREEN",     "SHADOWS_CUBE",   "SHADOWS_SOFT",
    "SHADOWS_SPLIT_SPHERES", "SHADOWS_NATIVE", "LIGHTMAP_OFF",       "LIGHTMAP_ON",    "DIRLIGHTMAP_OFF",
    "DIRLIGHTMAP_ON", "VERTEXLIGHT_ON",        "SOFTPARTICLES_ON",   "HDR_LIGHT_PREPASS_ON",
};

struct KeywordRegistry
{
    // std::less<> lets find take a string_view without building a string.
    std::map<std::string, int, std::less<>> indexes;
    // Names refused for want of room, so each is reported once.
    std::set<std::string, std::less<>> refused;
};

Mutex& KeywordRegistryLock()
{
    // Made on the first call, which the language keeps to one thread at a time.
    static Mutex lock;
    return lock;
}

KeywordRegistry* s_Registry = nullptr;

// False when there is no memory for the registry (the memory manager reported it).
bool InitializeLocked()
{
    if (s_Registry != nullptr)
        return true;
    s_Registry = VELTO_NEW(KeywordRegistry, kMemShader)();
    if (s_Registry == nullptr)
        return false;
    // The size is read before the name goes in, so the indexes run 0, 1, 2 and so on.
    for (const char* name : kBuiltinKeywords)
        s_Registry->indexes.emplace(name, static_cast<int>(s_Registry->indexes.size()));
    return true;
}
} // namespace

void Initialize()
{
    Mutex::AutoLock lock(KeywordRegistryLock());
    InitializeLocked();
}

int GetOrCreate(std::string_view name)
{
    Mutex::AutoLock lock(KeywordRegistryLock());
    if (!InitializeLocked())
        return kInvalidKeyword;
    auto found = s_Registry->indexes.find(name);
    if (found != s_Registry->indexes.end())
        return found->second;
    const int count = static_cast<int>(s_Registry->indexes.size());
    if (count >= kMaxKeywords)
    {
        // emplace reports true only the first time a name goes in, which keeps the message to one
        // per name.
        if (s_Registry->refused.emplace(name).second)
            ErrorString(FormatString("Maximum number (%d) of shader keywords exceeded, keyword %.*s will be ignored.",
                                     kMaxKeywords, static_cast<int>(name.size()), name.data()));
        return kInvalidKeyword;
    }
    s_Registry->indexes.emplace(std::string(name), count);
    return count;
}

void Cleanup()
{
    Mutex::AutoLock lock(KeywordRegistryLock());
    VELTO_DELETE(s_Registry, kMemShader);
    s_Registry = nullptr;
}

int GetKeywordCount()
{
    Mutex::AutoLock lock(KeywordRegistryLock());
    return s_Registry != nullptr ? static_cast<int>(s_Registry->indexes.size()) : 0;
}

std::string NameOf(int index)
{
    Mutex::AutoLock lock(KeywordRegistryLock());
    if (s_Registry == nullptr)
        return std::string();
    // The map is ordered by name, so finding an index means walking it.
    for (const auto& [name, entry] : s_Registry->indexes)
    {
        if (entry == index)
            return name;
    }
    return std::string();
}
} // namespace ShaderKeywords
