/*
 * Keeps the lookups between engine class IDs, managed classes and their methods, and publishes the
 * manager through a global slot that the free functions at the end read. Name lookups go through
 * the class cache, and the class found is then the key for the method registry.
 * RebuildClassIDToClass fills both class-ID tables from the same class cache. The tables and
 * caches hold raw class pointers, so after a reload they have to be cleared and the tables rebuilt
 * before use.
 */
#include "Runtime/Mono/runtime/ScriptingManager.h"

#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/Mono/wrappers/ScriptingWrapperLayout.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/ManagerSlotTable.h"

#include <algorithm>
#include <cstring>

// The registry is built on the factory, which works because the header declares the factory first.
// The class cache merely stores the reference to this object, which is not fully constructed yet.
ScriptingManager::ScriptingManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode),
      m_CommonClasses{},
      m_MethodFactory(std::make_unique<ScriptingMethodFactory_Mono>()),
      m_MethodCache(std::make_unique<MethodRegistry>(*m_MethodFactory)),
      m_ClassCache(*this)
{
    SetManagerInSlot(kMonoManagerSlot, this);
}

ScriptingManager::~ScriptingManager()
{
    // The records and classes first: they were found through the factory.
    m_ClassCache.Clear();
    // The registry was given a reference to the factory, so it goes first.
    m_MethodCache.reset();
    m_MethodFactory.reset();
    ReleaseScriptCacheRegistry();
    SetScriptingWrapperLayoutClass(nullptr);
}

MonoClass* ScriptingManager::ClassIDToScriptingClass(int classID) const
{
    if (classID < 0 || classID >= static_cast<int>(m_ClassIDToClass.size()))
        return nullptr;
    return m_ClassIDToClass[classID];
}

int ScriptingManager::ScriptingClassToClassID(MonoClass* klass) const
{
    // Relies on the table being sorted with std::less, which orders unrelated pointers where a
    // plain < need not. Null entries are never added, so a null class gives -1.
    auto found = std::lower_bound(m_ClassToClassID.begin(), m_ClassToClassID.end(), klass,
                                  [](const std::pair<MonoClass*, int>& entry, MonoClass* key) {
                                      return std::less<MonoClass*>()(entry.first, key);
                                  });
    if (found == m_ClassToClassID.end() || found->first != klass)
        return -1;
    return found->second;
}

ScriptingMethod* ScriptingManager::GetScriptingMethod(const char* assemblyName, const char* nameSpace,
                                                      const char* className, const char* methodName)
{
    MonoClass* klass = m_ClassCache.GetScriptingClass(assemblyName, nameSpace, className);
    return klass != nullptr ? m_MethodCache->FindMethod(klass, methodName, kScriptingMethodAny) : nullptr;
}

ScriptingMethod* ScriptingManager::GetScriptingMethodOrReport(const char* assemblyName, const char* nameSpace,
                                                              const char* className, const char* methodName)
{
    // A missing class and a missing method both arrive here as null and give the same message.
    ScriptingMethod* method = GetScriptingMethod(assemblyName, nameSpace, className, methodName);
    if (method == nullptr)
        ErrorString(FormatString("Unable to find method %s in [%s]%s.%s", methodName, assemblyName, nameSpace,
                                 className));
    return method;
}

// Builds the forward table with a fallback to base classes, and the reverse table from exact name
// matches alone.
void ScriptingManager::RebuildClassIDToClass()
{
    std::vector<int> classIDs;
    Object::CollectDerivedClassIDs(ClassID(Object), classIDs, 0);
    // Starts at 1 so that slot 0 exists even without any IDs. With 4 and 9 as the highest IDs the
    // table gets 10 entries, and the unregistered ones between them stay null.
    int size = 1;
    for (int classID : classIDs)
        size = std::max(size, classID + 1);
    m_ClassIDToClass.assign(static_cast<size_t>(size), nullptr);
    m_ClassToClassID.clear();

    MonoClass* managedObject = m_ClassCache.GetScriptingClass("VeltoEngine.dll", "VeltoEngine", "Object");
    auto candidate = [&](int classID) -> MonoClass* {
        const std::string& name = Object::GetClassNameByID(classID);
        if (managedObject == nullptr || name.empty())
            return nullptr;
        MonoClass* klass = m_ClassCache.GetScriptingClass("VeltoEngine.dll", "VeltoEngine", name.c_str());
        // A managed class that merely shares an engine class's name is turned down unless it
        // derives from the managed Object.
        return ScriptingClassIsSubclassOf(klass, managedObject) ? klass : nullptr;
    };

    for (int classID : classIDs)
    {
        MonoClass* own = candidate(classID);
        // A class borrowed from a base is not entered here, or it would map back to several class
        // IDs.
        if (own != nullptr)
            m_ClassToClassID.emplace_back(own, classID);
        // Class 0 is its own root: the walk ends there.
        MonoClass* found = own;
        // Bases are looked up by name, not read from the table, so the order of the IDs does not
        // matter. Object itself is still tried before the walk ends; if it has no class either,
        // the entry stays null.
        for (int base = classID; found == nullptr && base != ClassID(Object);)
        {
            base = Object::GetSuperClassID(base);
            found = candidate(base);
        }
        m_ClassIDToClass[classID] = found;
    }
    // ScriptingClassToClassID searches by halves and needs this same order.
    std::sort(m_ClassToClassID.begin(), m_ClassToClassID.end(),
              [](const std::pair<MonoClass*, int>& a, const std::pair<MonoClass*, int>& b) {
                  return std::less<MonoClass*>()(a.first, b.first);
              });
}

// Leaves the class-ID tables as they are; ClearClassIDTables empties those separately.
void ScriptingManager::ClearScriptingCaches()
{
    m_CommonClasses = CommonScriptingClasses{};
    SetScriptingWrapperLayoutClass(nullptr);
    m_MethodCache->Clear();
    m_ClassCache.Clear();
}

void ScriptingManager::ClearClassIDTables()
{
    m_ClassIDToClass.clear();
    m_ClassToClassID.clear();
}

ScriptingManager* GetScriptingManagerPtr()
{
    // The cast is unchecked, so this slot may hold nothing but a ScriptingManager.
    return static_cast<ScriptingManager*>(GetManagerFromSlot(kMonoManagerSlot));
}

const CommonScriptingClasses* GetCommonScriptingClassesPtr()
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    return manager != nullptr ? &manager->GetCommonClasses() : nullptr;
}

// For callers that know a manager exists; the pointer is not checked.
ScriptingManager& GetScriptingManager()
{
    return *GetScriptingManagerPtr();
}

MethodRegistry& GetScriptingMethodRegistry()
{
    if (ScriptingManager* manager = GetScriptingManagerPtr())
        return manager->GetMethodRegistry();
    // Made on the first call without a manager, the factory first because the registry refers to
    // it. Methods found here are not shared with a manager made later.
    static ScriptingMethodFactory_Mono factory;
    static MethodRegistry registry(factory);
    return registry;
}
