/*
 * Binds a script asset to the managed class its assembly, namespace and class names describe.
 * Awaking looks the class up through the scripting manager and takes a reference on a script
 * cache, from which the class and script type are then read. Each rebuild replaces that reference,
 * and the destructor gives back the last one. The names must therefore be set before the awake
 * that binds.
 */
#include "Runtime/Mono/scripts/MonoScript.h"

#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/scripts/MonoScriptCache.h"
#include "Runtime/Mono/runtime/ScriptingThreadAttach.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/core/threads/MainThread.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

IMPLEMENT_CLASS(MonoScript)
IMPLEMENT_OBJECT_SERIALIZE(MonoScript)

MonoScript::MonoScript(MemoryLabel label, ObjectCreationMode mode)
    : TextAsset(label, mode)
    , m_ExecutionOrder(0)
    , m_PropertiesHash(0)
    , m_ScriptCache(nullptr)
    , m_IsEditorScript(false)
{
}

MonoScript::~MonoScript()
{
    ReleaseScriptCache();
}

void MonoScript::ReleaseScriptCache()
{
    if (m_ScriptCache != nullptr)
    {
        // The member is cleared before the release, so the script no longer points at a cache that
        // the release may destroy.
        MonoScriptCache* cache = m_ScriptCache;
        m_ScriptCache = nullptr;
        cache->Release();
    }
}

void MonoScript::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    TextAsset::AwakeAfterLoad(mode);
    // A threaded load bound the class already when it ran on the main thread.
    if ((mode & kDidLoadThreaded) == 0 || m_ScriptCache == nullptr)
        RebuildFromAwake();
}

void MonoScript::AwakeAfterLoadThreaded()
{
    // The class lookups and the cache registry belong to the main thread: a
    // script read on the loading thread binds when it is integrated there.
    if (CurrentThreadIsMainThread() && IsCurrentThreadAttachedToScripting())
        RebuildFromAwake();
}

void MonoScript::Init(const std::string& text, const std::string& className, const std::string& nameSpace,
                      const std::string& assemblyName, bool isEditorScript)
{
    SetTextDefault(text);
    m_ClassName = className;
    m_Namespace = nameSpace;
    m_AssemblyName = assemblyName;
    m_PropertiesHash = 0;
    m_IsEditorScript = isEditorScript;
    // Registration comes last, so the manager receives the script with its names already set.
    if (MonoManager* manager = GetMonoManagerPtr())
        manager->RegisterRuntimeScript(*this);
}

void MonoScript::InitFromClass(MonoClass* klass)
{
    // A null class leaves the names as they were.
    if (klass == nullptr)
        return;
    // The image name has no extension, while the script stores the file name: "Game" becomes
    // "Game.dll".
    Init(std::string(), GetScriptingClassName(klass), GetScriptingClassNamespace(klass),
         std::string(GetScriptingClassImageName(klass)) + "." + "dll", false);
}

MonoClass* MonoScript::GetClass() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->GetClass() : nullptr;
}

int MonoScript::GetScriptType() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->GetScriptType() : kScriptTypeNotInitialized;
}

std::string MonoScript::GetScriptFullClassName() const
{
    if (m_Namespace.empty())
        return m_ClassName;
    return m_Namespace + "." + m_ClassName;
}

void MonoScript::Rebuild(MonoClass* klass)
{
    // After this the script has no cache until a new one is made; if that fails, GetClass returns
    // null and GetScriptType the not-initialized value.
    ReleaseScriptCache();
    MonoScriptCache* cache = CreateMonoScriptCache(klass, m_IsEditorScript, this);
    if (cache == nullptr)
        return;
    // This is the script's own reference, matched by the Release in ReleaseScriptCache.
    cache->AddRef();
    m_ScriptCache = cache;
}

void MonoScript::RebuildFromAwake()
{
    MonoClass* klass = nullptr;
    MonoManager* manager = GetMonoManagerPtr();
    // Without the runtime (the data builder) every class is missing.
    if (manager != nullptr && IsCurrentThreadAttachedToScripting())
        klass = manager->GetClassFromAssembly(m_AssemblyName.c_str(), m_Namespace.c_str(), m_ClassName.c_str());
    // Also called with null when the class was not found, so the old binding is dropped and not
    // left stale.
    Rebuild(klass);
}

MonoScript* CreateMonoScriptForClass(MonoClass* klass)
{
    MonoScript* script = ProduceObject<MonoScript>();
    if (script == nullptr)
        return nullptr;
    // The sequence is fixed: the reset precedes the names, and the awake follows them because it
    // looks the class up by those names.
    script->Reset();
    script->InitFromClass(klass);
    script->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return script;
}
