/*
 * Turns the compiled-in rows into a sorted table and answers lookups by class ID and name.
 * InitializeResources resolves each row to a class ID and an instance ID, then sorts; FindResource
 * binary-searches the result and dereferences the stored ID on each request, so no object pointers
 * are kept here. The single manager lives in static storage and is reached through
 * GetBuiltinResourceManager.
 */
#include "Runtime/player/resources/BuiltinResourceManager.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/StaticInitList.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/objects/serialize/PersistentManager.h"
#include "Runtime/player/resources/BuiltinResourceTable.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{
// Raw bytes, so the language runs no constructor or destructor for them; the two functions below
// do both explicitly.
alignas(BuiltinResourceManager) unsigned char g_Storage[sizeof(BuiltinResourceManager)];
BuiltinResourceManager* g_BuiltinResourceManager;

void CreateBuiltinResourceManager()
{
    g_BuiltinResourceManager = new (g_Storage) BuiltinResourceManager();
}

void DestroyBuiltinResourceManager()
{
    if (g_BuiltinResourceManager != nullptr)
        g_BuiltinResourceManager->~BuiltinResourceManager();
    // Back to null, so the destroyed object can't be reached through the pointer.
    g_BuiltinResourceManager = nullptr;
}

StaticInitList s_BuiltinResourceManagerInit(CreateBuiltinResourceManager, DestroyBuiltinResourceManager);

// The sort and the binary search must share this order. With equal names the class ID decides:
// ("a", 5) comes before ("a", 9), and both before ("b", 1).
bool ResourceLess(const BuiltinResourceManager::Resource& a, const BuiltinResourceManager::Resource& b)
{
    const int order = std::strcmp(a.name, b.name);
    if (order != 0)
        return order < 0;
    return a.classID < b.classID;
}

/// Asked for before the table is ready, by code that runs ahead of graphics start.
bool IsAvailableBeforeInitialization(const char* name)
{
    return std::strcmp(name, "Internal-Halo.shader") == 0 || std::strcmp(name, "Internal-GUITexture.shader") == 0 ||
           std::strcmp(name, "Normal-Diffuse.shader") == 0;
}
} // namespace

void BuiltinResourceManager::InitializeResources()
{
    // Set before the loop, because RegisterResource resolves instance IDs against this path.
    m_ResourcePath = kResourceFilePath;
    m_Ready = true;
    m_Resources.clear();
    m_Resources.reserve(kBuiltinResourceRowCount);
    for (size_t i = 0; i < kBuiltinResourceRowCount; ++i)
    {
        const BuiltinResourceRow& row = kBuiltinResourceRows[i];
        RegisterResource(row.className, row.fileID, row.name);
    }
    // FindResource relies on this order, so rows registered later would need another sort.
    std::sort(m_Resources.begin(), m_Resources.end(), ResourceLess);
}

void BuiltinResourceManager::RegisterResource(const char* className, int fileID, const char* name)
{
    Resource resource;
    resource.name = name;
    resource.classID = Object::GetClassIDByName(className);
    resource.fileID = fileID;
    PersistentManager* persistentManager = GetPersistentManager();
    resource.instanceID =
        persistentManager != nullptr ? persistentManager->GetInstanceIDFromPathAndFileID(m_ResourcePath, fileID) : 0;
    m_Resources.push_back(resource);
}

Object* BuiltinResourceManager::FindResource(int classID, const char* name)
{
    if (name == nullptr)
        return nullptr;
    if (!m_Ready && !IsAvailableBeforeInitialization(name))
        return nullptr;

    const Resource key{name, classID, 0, 0};
    const auto found = std::lower_bound(m_Resources.begin(), m_Resources.end(), key, ResourceLess);
    // lower_bound gives the first entry not less than the key, which may be a neighbour: asking
    // for ("a", 7) lands on ("a", 9). The class must equal the registered one; only the loaded
    // object may be of a derived class.
    if (found == m_Resources.end() || found->classID != classID || std::strcmp(found->name, name) != 0)
        return nullptr;

    Object* object = PPtr<Object>::Deref(found->instanceID);
    if (object != nullptr && object->IsDerivedFromClassID(classID))
        return object;

    const std::string message =
        std::string("The resource ") + name + " could not be loaded from the resource file!";
    ReportLogEntry(message.c_str(), 0, __FILE__, __LINE__, kLogModeError);
    return nullptr;
}

BuiltinResourceManager& GetBuiltinResourceManager()
{
    // A caller ahead of the static initialisers gets the table made on the spot.
    if (g_BuiltinResourceManager == nullptr)
        CreateBuiltinResourceManager();
    return *g_BuiltinResourceManager;
}
