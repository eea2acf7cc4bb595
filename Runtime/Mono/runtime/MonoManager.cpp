/*
 * Answers class lookups over the loaded assembly images and publishes the vtable table that
 * wrapper creation reads through two file-level globals. Awakening with a running runtime starts
 * the load, which fills the image slots, then calls RebuildClassIDToClass and after it
 * RunManagedStartup. The globals borrow the storage of the manager's own vector, so they are set
 * again after each rebuild and withdrawn when the manager is destroyed. An image slot may be null,
 * and the lookups allow for that.
 */
#include "Runtime/Mono/runtime/MonoManager.h"

#include "Runtime/Mono/runtime/MonoRuntimeStartup.h"
#include "Runtime/Mono/scripts/MonoScript.h"
#include "Runtime/Mono/invocation/ScriptingExceptionLog.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/runtime/ScriptingThreadAttach.h"
#include "Runtime/Mono/wrappers/ScriptingWrapperLayout.h"
#include "Runtime/core/utilities/CurrentDirectory.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/serialize/TransferFunctions.h"


IMPLEMENT_CLASS(MonoManager)
IMPLEMENT_OBJECT_SERIALIZE(MonoManager)

namespace
{
/// The first element of the manager's vtable table, read by wrapper creation.
MonoVTable* const* g_ClassIDToVTable = nullptr;
int g_ClassIDToVTableSize = 0;

/// The part of an assembly name before its last ".dll".
std::string WithoutDllExtension(const char* assemblyName)
{
    std::string name = assemblyName;
    // "Game.dll" gives "Game" and "a.dll.dll" gives "a.dll"; anything after the last ".dll" is
    // dropped too, and a name without it is returned unchanged.
    const size_t dll = name.rfind(".dll");
    return dll == std::string::npos ? name : name.substr(0, dll);
}
} // namespace

MonoManager::MonoManager(MemoryLabel label, ObjectCreationMode mode) : ScriptingManager(label, mode)
{
}

MonoManager::~MonoManager()
{
    // Withdraws the table only when it is this manager's, so one published by another manager
    // survives.
    if (g_ClassIDToVTable == m_ClassIDToVTable.data())
    {
        g_ClassIDToVTable = nullptr;
        g_ClassIDToVTableSize = 0;
    }
    SetLogPreprocessHook(nullptr);
}

void MonoManager::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // The data builder and programs without scripts make the manager
    // without a runtime: there is nothing to load into.
    if (IsMonoRuntimeInitialized())
        LoadAndBindScripts();
}

MonoClass* MonoManager::GetEngineClass(const char* name, bool optional)
{
    MonoImage* image = GetEngineImage();
    MonoClass* klass = image != nullptr ? mono_class_from_name(image, "VeltoEngine", name) : nullptr;
    // An engine module that is not loaded counts as a miss too, so every required lookup is
    // reported until it is.
    if (klass == nullptr && !optional)
        ErrorString(FormatString("Mono Class %s couldn't be found! This might lead to random crashes later on!", name));
    return klass;
}

MonoClass* MonoManager::GetClass(const char*, const char* nameSpace, const char* name)
{
    // A core library class hides a script class with the same namespace and name.
    if (MonoClass* klass = mono_class_from_name(mono_get_corlib(), nameSpace, name))
        return klass;
    for (MonoImage* image : m_ScriptImages)
    {
        // Slots stay null for assemblies that were left out of the load or failed it.
        if (image == nullptr)
            continue;
        if (MonoClass* klass = mono_class_from_name(image, nameSpace, name))
            return klass;
    }
    return nullptr;
}

MonoClass* MonoManager::GetClassFromAssembly(const char* assemblyName, const char* nameSpace, const char* name)
{
    MonoImage* image = nullptr;
    bool listed = false;
    for (size_t i = 0; i < m_AssemblyNames.size(); ++i)
    {
        if (m_AssemblyNames[i] == assemblyName)
        {
            listed = true;
            image = GetScriptImage(static_cast<int>(i));
            break;
        }
    }
    // A listed assembly without an image ends in null here; only names outside the list are looked
    // up in the runtime.
    if (!listed)
    {
        MonoAssemblyName* wanted = mono_assembly_name_new(WithoutDllExtension(assemblyName).c_str());
        if (wanted != nullptr)
        {
            // This finds an assembly that is already loaded and loads nothing itself.
            if (MonoAssembly* assembly = mono_assembly_loaded(wanted))
                image = mono_assembly_get_image(assembly);
            mono_assembly_name_free(wanted);
        }
    }
    return image != nullptr ? mono_class_from_name(image, nameSpace, name) : nullptr;
}

int MonoManager::GetImageIndex(MonoImage* image) const
{
    for (size_t i = 0; i < m_ScriptImages.size(); ++i)
    {
        // Without the null test, a null image would match the first empty slot instead of giving
        // -1.
        if (image != nullptr && m_ScriptImages[i] == image)
            return static_cast<int>(i);
    }
    return -1;
}

MonoImage* MonoManager::GetScriptImage(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_ScriptImages.size()))
        return nullptr;
    return m_ScriptImages[index];
}

void MonoManager::RebuildClassIDToClass()
{
    ScriptingManager::RebuildClassIDToClass();
    // Sized like the class table, with null left for class IDs that have no managed class.
    m_ClassIDToVTable.assign(m_ClassIDToClass.size(), nullptr);
    MonoDomain* domain = mono_domain_get();
    for (size_t classID = 0; classID < m_ClassIDToClass.size(); ++classID)
    {
        if (m_ClassIDToClass[classID] != nullptr)
            m_ClassIDToVTable[classID] = mono_class_vtable(domain, m_ClassIDToClass[classID]);
    }
    // The assign above may have moved the storage, so the pointer has to be published again along
    // with its size.
    g_ClassIDToVTable = m_ClassIDToVTable.data();
    g_ClassIDToVTableSize = static_cast<int>(m_ClassIDToVTable.size());
}

void MonoManager::RunManagedStartup()
{
    // Has to come first: both the layout class and the start-up method below are read from what it
    // fills in.
    FillCommonScriptingClasses(*this, m_CommonClasses);
    SetScriptingWrapperLayoutClass(m_CommonClasses.engineObject);
    ScriptingMethod* setProjectFolder = m_CommonClasses.setProjectFolder;
    if (setProjectFolder == nullptr)
        return;
    // Checked before the string is created, because a thread must be attached to the runtime
    // before it touches managed objects.
    if (!IsCurrentThreadAttachedToScripting())
    {
        ReportThreadNotAttachedToScripting();
        return;
    }
    std::string folder = GetCurrentDirectory();
    // "/games/demo" is passed as "/games/demo/", while an empty folder stays empty rather than
    // becoming the root "/".
    if (!folder.empty())
        folder += "/";
    void* arguments[1] = {CreateScriptingStringFromStdString(folder)};
    MonoObject* exception = nullptr;
    // The method is static, hence the null target. A managed exception comes back through the last
    // argument and is logged, so start-up carries on.
    mono_runtime_invoke(setProjectFolder->method, nullptr, arguments, &exception);
    if (exception != nullptr)
        LogScriptingException(exception, 0, "");
}

MonoMethod* FindClassInEngineNamespaces(const char* className, const char* methodName)
{
    MonoManager* manager = GetMonoManagerPtr();
    if (manager == nullptr)
        return nullptr;
    static const char* const kEngineNamespaces[] = {"VeltoEngine", "VeltoEditor", "VeltoEditorInternal"};
    for (const char* nameSpace : kEngineNamespaces)
    {
        // The first namespace with the class decides: if that class lacks the method, the result
        // is null and later namespaces are not tried.
        if (MonoClass* klass = manager->GetClass(nullptr, nameSpace, className))
            return mono_class_get_method_from_name(klass, methodName, -1);
    }
    return nullptr;
}

MonoManager* GetMonoManagerPtr()
{
    return static_cast<MonoManager*>(GetScriptingManagerPtr());
}

MonoManager& GetMonoManager()
{
    // The caller must know that a manager exists; GetMonoManagerPtr is the form that can be tested
    // for null.
    return *GetMonoManagerPtr();
}

MonoVTable* const* GetScriptingClassIDToVTable()
{
    return g_ClassIDToVTable;
}

int GetScriptingClassIDToVTableSize()
{
    return g_ClassIDToVTableSize;
}
