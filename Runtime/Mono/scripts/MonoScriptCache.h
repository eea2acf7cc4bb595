#pragma once
// One shared record per script class: the class, what kind of script it
// makes, and the script method table through which the engine calls every
// method it calls by name, found once per class. Script components and
// script assets hold a reference each; the scripting manager's registry
// holds the creation reference and keeps one cache per class key hash.
//
// A new cache classifies its class and registers its remote calls at once;
// the method table and the name index wait for their first reader (a
// behaviour bound to the class, a call by name), so the scripts a level
// loads but never instantiates hold none. That build runs once, whichever
// thread asks first; the reference count and the serialization command
// table are the other thread-safe parts.

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/Mono/scripts/ScriptType.h"
#include "Runtime/Mono/invocation/ScriptingMethod.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/core/utilities/BaseTypes.h"

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class Object;
struct SerializationCommandTable;

/// The fixed entries of the script method table; entry kScriptMethodCount + i
/// is engine message i.
enum ScriptMethodIndex
{
    kScriptMethodUpdate = 0,
    kScriptMethodLateUpdate = 1,
    kScriptMethodFixedUpdate = 2,
    kScriptMethodAwake = 3,
    /// The plain Start and Main; a coroutine version leaves them null.
    kScriptMethodStart = 4,
    kScriptMethodMain = 5,
    kScriptMethodRenderObject = 6,
    kScriptMethodOnEnable = 7,
    kScriptMethodOnDisable = 8,
    kScriptMethodOnDisableInternal = 9,
    /// Start and Main as they are called: coroutines or not.
    kScriptMethodCoroutineStart = 10,
    kScriptMethodCoroutineMain = 11,
    kScriptMethodRenderImage = 12,
    kScriptMethodDrawGizmos = 13,
    kScriptMethodGUI = 14,
    kScriptMethodValidate = 15,
    kScriptMethodSerializeNetView = 16,
    kScriptMethodNetworkInstantiate = 17,
    kScriptMethodOnDestroy = 18,
    kScriptMethodAudioFilterRead = 19,
    kScriptMethodDidApplyAnimationProperties = 20,
    kScriptMethodCount = 21,
};

/// The key a cache is registered under before hashing: "image:namespace:class".
constexpr const char* kClassNotFoundScriptCacheKey = "ClassNotFound";
constexpr UInt32 kScriptCacheKeySeed = 0xD00DD00D;

class MonoScriptCache
{
public:
    /// refCount 1 (the registry's), not classified, nothing built.
    MonoScriptCache(MonoClass* klass, UInt32 keyHash);
    ~MonoScriptCache();
    MonoScriptCache(const MonoScriptCache&) = delete;
    MonoScriptCache& operator=(const MonoScriptCache&) = delete;

    /// One more reference; registers the cache with the scripting manager when
    /// nothing is registered under its hash.
    void AddRef();
    /// One reference less: destroys the cache at 0; when only the creation
    /// reference is left, the registry lets it go (which destroys it).
    void Release();
    int GetRefCount() const { return m_RefCount.load(std::memory_order_acquire); }

    MonoClass* GetClass() const { return m_Class; }
    int GetScriptType() const { return m_ScriptType; }
    UInt32 GetKeyHash() const { return m_KeyHash; }
    /// The script method table, built on the first call: empty for unusable
    /// classes. Script errors of the build name the context the cache was
    /// created with.
    const dynamic_array<ScriptingMethod*>& GetMethods() const
    {
        BuildMethodsOnce();
        return m_Methods;
    }
    /// Entry index; null when the table has no such entry or the script has
    /// no acceptable method for it.
    ScriptingMethod* GetMethod(int index) const
    {
        const dynamic_array<ScriptingMethod*>& methods = GetMethods();
        return static_cast<size_t>(index) < methods.size() ? methods[static_cast<size_t>(index)] : nullptr;
    }
    /// Every instance method of the class and its bases by name, the most
    /// derived first declared winning; null when there is none of that name.
    ScriptingMethod* FindMethodByName(const char* name) const;
    /// True once the method table and the name index are built.
    bool HasBuiltMethods() const { return m_MethodsBuilt.load(std::memory_order_acquire); }
    /// The methods with the remote-call attribute, as the cache found them
    /// when it was made and registered their names; null when it did not
    /// look (no registration set), and the attribute must be read.
    const std::vector<const ScriptingMethod*>* GetRemoteCalls() const
    {
        return m_RemoteCallsFound ? &m_RemoteCalls : nullptr;
    }

    /// The compiled field transfer of the class, built on first need.
    SerializationCommandTable* GetSerializationCommands() const
    {
        return m_SerializationCommands.load(std::memory_order_acquire);
    }
    /// Publishes a table unless another thread was first; true when this one
    /// was taken (the cache frees it with destroy), false when the caller keeps it.
    bool PublishSerializationCommands(SerializationCommandTable* table, void (*destroy)(SerializationCommandTable*));

private:
    friend class MonoScriptCacheBuilder;

    void BuildMethodsOnce() const
    {
        if (!m_MethodsBuilt.load(std::memory_order_acquire))
            BuildMethods();
    }
    void BuildMethods() const;
    /// The name index without building it, for the build itself.
    ScriptingMethod* FindIndexedMethod(std::string_view name) const;

    std::atomic<int> m_RefCount;
    MonoClass* m_Class;
    // Built on first read (see above); the const readers fill them.
    mutable dynamic_array<ScriptingMethod*> m_Methods;
    // Keyed by the runtime's own method names, which live as long as the
    // methods: messages sent by name look a method up for every receiver.
    mutable std::unordered_map<std::string_view, ScriptingMethod*> m_MethodIndex;
    mutable std::once_flag m_BuildOnce;
    mutable std::atomic<bool> m_MethodsBuilt{false};
    /// Whose script errors the deferred build reports.
    int m_Context = 0;
    std::vector<const ScriptingMethod*> m_RemoteCalls;
    bool m_RemoteCallsFound = false;
    int m_ScriptType;
    UInt32 m_KeyHash;
    std::atomic<SerializationCommandTable*> m_SerializationCommands;
    void (*m_DestroySerializationCommands)(SerializationCommandTable*);
    /// Until a registry takes the creation reference.
    std::atomic<bool> m_CreationReferenceUnowned;
};

/// "image:namespace:class" of a class.
std::string GetScriptCacheKey(MonoClass* klass);
/// MurmurHash2 of the key's bytes with the script cache seed.
UInt32 GetScriptCacheKeyHash(const std::string& key);

/// The registered cache of the class, or a new one classified now; no
/// reference is added for the caller. Script errors found while building
/// its method table name context (0 for null). Every missing class shares
/// the "ClassNotFound" cache.
MonoScriptCache* CreateMonoScriptCache(MonoClass* klass, bool isEditorScript, Object* context);

/// True when the method takes exactly count parameters, each of System.Object
/// or of a class the expected one derives from or implements; otherwise one
/// script error is logged against context.
bool CheckMethodParameters(ScriptingMethod* method, MonoClass* klass, MonoClass* const* expected, int count,
                           Object* context);

/// The networking module's registration of remote-procedure methods, called
/// with each method name of a script class that carries the RPC attribute.
using ScriptRPCRegistration = void (*)(const char* methodName);
void SetScriptRPCRegistration(ScriptRPCRegistration registration);
