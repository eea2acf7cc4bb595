// The scripting manager's registry of script caches.
#include "Runtime/Mono/scripts/MonoScriptCache.h"
#include "Runtime/Mono/runtime/ScriptingManager.h"

MonoScriptCache* ScriptingManager::FindScriptCache(UInt32 keyHash) const
{
    auto found = m_ScriptCacheRegistry.find(keyHash);
    return found != m_ScriptCacheRegistry.end() ? found->second : nullptr;
}

void ScriptingManager::RegisterScriptCache(MonoScriptCache* cache)
{
    // Adds no reference, although dropping the entry releases one: the caller's count must already
    // include the registry's. A duplicate hash leaves the first cache in place.
    if (cache != nullptr)
        m_ScriptCacheRegistry.emplace(cache->GetKeyHash(), cache);
}

void ScriptingManager::DropScriptCache(UInt32 keyHash)
{
    auto found = m_ScriptCacheRegistry.find(keyHash);
    // A count of 1 is the registry's own reference; at 2 someone else still uses the cache.
    if (found == m_ScriptCacheRegistry.end() || found->second->GetRefCount() > 1)
        return;
    MonoScriptCache* cache = found->second;
    // Out of the registry before the release, which may come back here.
    m_ScriptCacheRegistry.erase(found);
    cache->Release();
}

void ScriptingManager::ReleaseScriptCacheRegistry()
{
    // Emptied by the swap first, so a release that calls back finds no entry and cannot disturb
    // the loop.
    std::map<UInt32, MonoScriptCache*> registered;
    registered.swap(m_ScriptCacheRegistry);
    for (const auto& entry : registered)
        entry.second->Release();
}
