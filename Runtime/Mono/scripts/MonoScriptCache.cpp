/*
 * Counts the references to the shared record of a script class, ties its life to the scripting
 * manager's registry and runs the deferred build of its method table. CreateMonoScriptCache hands
 * out a cache that is classified but not yet registered; AddRef offers it to the registry, which
 * then owns the creation reference. Readers of the methods pass through BuildMethodsOnce, so the
 * first one runs the builder and later ones use the finished table. Release handles both a
 * registered cache and one that no registry took.
 */
#include "Runtime/Mono/scripts/MonoScriptCache.h"

#include "Runtime/Mono/scripts/MonoScriptCacheBuilder.h"
#include "Runtime/Mono/runtime/ScriptingManager.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/memory/MurmurHash2A.h"
#include "Runtime/objects/model/Object.h"

MonoScriptCache::MonoScriptCache(MonoClass* klass, UInt32 keyHash)
    : m_RefCount(1)
    , m_Class(klass)
    , m_Methods(kMemDynamicArray)
    , m_ScriptType(kScriptTypeNotInitialized)
    , m_KeyHash(keyHash)
    , m_SerializationCommands(nullptr)
    , m_DestroySerializationCommands(nullptr)
    , m_CreationReferenceUnowned(true)
{
}

MonoScriptCache::~MonoScriptCache()
{
    SerializationCommandTable* table = m_SerializationCommands.exchange(nullptr);
    if (table != nullptr && m_DestroySerializationCommands != nullptr)
        m_DestroySerializationCommands(table);
}

void MonoScriptCache::AddRef()
{
    m_RefCount.fetch_add(1, std::memory_order_seq_cst);
    if (ScriptingManager* manager = GetScriptingManagerPtr())
    {
        manager->RegisterScriptCache(this);
        // The registry took the creation reference.
        if (manager->FindScriptCache(m_KeyHash) == this)
            m_CreationReferenceUnowned.store(false);
    }
}

void MonoScriptCache::Release()
{
    // For an unregistered cache the count goes 1 at creation, 2 after AddRef and back to 1 here;
    // the nested Release at the end then takes it to 0 and deletes it.
    const int left = m_RefCount.fetch_sub(1, std::memory_order_seq_cst) - 1;
    if (left == 0)
    {
        VELTO_DELETE(this, kMemScriptManager);
        return;
    }
    ScriptingManager* manager = GetScriptingManagerPtr();
    if (manager != nullptr && manager->FindScriptCache(m_KeyHash) == this)
    {
        // Only the registry's reference left: it lets the cache go.
        manager->DropScriptCache(m_KeyHash);
        return;
    }
    // A cache no registry ever took (none existed, or another cache has its
    // hash): the last reference left is the creation one, which nobody else
    // would give back.
    if (left == 1 && m_CreationReferenceUnowned.load())
        Release();
}

ScriptingMethod* MonoScriptCache::FindMethodByName(const char* name) const
{
    BuildMethodsOnce();
    return FindIndexedMethod(name ? name : "");
}

ScriptingMethod* MonoScriptCache::FindIndexedMethod(std::string_view name) const
{
    // Must not start the build: the builder calls this from inside call_once, and entering
    // call_once again on the same flag would deadlock.
    const auto found = m_MethodIndex.find(name);
    return found != m_MethodIndex.end() ? found->second : nullptr;
}

void MonoScriptCache::BuildMethods() const
{
    std::vector<std::string> errors;
    // Threads that arrive during the build wait here and keep an empty error list, so only the
    // thread that ran it reports.
    std::call_once(m_BuildOnce, [this, &errors] {
        // The readers are const; the cache itself never is.
        MonoScriptCacheBuilder(const_cast<MonoScriptCache&>(*this), m_Context).BuildMethods(errors);
        // Pairs with the acquire load in BuildMethodsOnce: a reader that sees true also sees the
        // filled table and index.
        m_MethodsBuilt.store(true, std::memory_order_release);
    });
    // Reported once the table stands: a log hook that reaches this class
    // again finds it built instead of waiting on its own build.
    for (const std::string& text : errors)
        MonoScriptCacheBuilder::ReportScriptError(text, m_Context);
}

bool MonoScriptCache::PublishSerializationCommands(SerializationCommandTable* table,
                                                   void (*destroy)(SerializationCommandTable*))
{
    SerializationCommandTable* expected = nullptr;
    // Only null is replaced, so a table once published stays until the destructor takes it out.
    if (!m_SerializationCommands.compare_exchange_strong(expected, table, std::memory_order_acq_rel))
        return false;
    m_DestroySerializationCommands = destroy;
    return true;
}

std::string GetScriptCacheKey(MonoClass* klass)
{
    return std::string(GetScriptingClassImageName(klass)) + ":" + GetScriptingClassNamespace(klass) + ":" +
           GetScriptingClassName(klass);
}

UInt32 GetScriptCacheKeyHash(const std::string& key)
{
    return MurmurHash2(key.data(), key.size(), kScriptCacheKeySeed);
}

MonoScriptCache* CreateMonoScriptCache(MonoClass* klass, bool /*isEditorScript*/, Object* context)
{
    // A null class has no names to build a key from, hence the fixed key.
    const UInt32 keyHash =
        GetScriptCacheKeyHash(klass != nullptr ? GetScriptCacheKey(klass) : std::string(kClassNotFoundScriptCacheKey));
    ScriptingManager* manager = GetScriptingManagerPtr();
    if (manager != nullptr)
    {
        if (MonoScriptCache* registered = manager->FindScriptCache(keyHash))
            return registered;
    }
    MonoScriptCache* cache = VELTO_NEW(MonoScriptCache, kMemScriptManager)(klass, keyHash);
    if (cache == nullptr)
        return nullptr;
    MonoScriptCacheBuilder(*cache, context != nullptr ? context->GetInstanceID() : 0).Build();
    return cache;
}
