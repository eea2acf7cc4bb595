#include "Runtime/objects/model/GlobalManagerLoading.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameManager.h"
#include "Runtime/objects/model/ManagerFileLoaderInterface.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/PPtr.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace
{
std::atomic<ManagerFileLoaderInterface*> g_ManagerFileLoader{nullptr};

// The global managers of one file, sorted by class ID.
class FileManagerList
{
public:
    explicit FileManagerList(const std::string& path)
    {
        ManagerFileLoaderInterface* loader = GetManagerFileLoader();
        if (loader == nullptr)
            return;
        // The loader opens the file itself: at engine start nothing has
        // opened the main data file yet.
        std::vector<ManagerFileLoaderInterface::FileObject> objects;
        if (!loader->CollectFileObjects(path, objects))
            return;
        for (const ManagerFileLoaderInterface::FileObject& object : objects)
        {
            if (IsDerivedFrom(object.classID, ClassID(GlobalGameManager)))
                m_Entries.push_back(object);
        }
        std::stable_sort(m_Entries.begin(), m_Entries.end(),
                         [](const ManagerFileLoaderInterface::FileObject& a,
                            const ManagerFileLoaderInterface::FileObject& b) { return a.classID < b.classID; });
    }

    /// The file's manager of that class, loaded when it is not in memory; null
    /// when the file has none or it did not load as that class.
    GameManager* Find(int classID) const
    {
        if (classID == -1)
            return nullptr;
        std::vector<ManagerFileLoaderInterface::FileObject>::const_iterator found = std::lower_bound(
            m_Entries.begin(), m_Entries.end(), classID,
            [](const ManagerFileLoaderInterface::FileObject& entry, int id) { return entry.classID < id; });
        if (found == m_Entries.end() || found->classID != classID)
            return nullptr;
        Object* object = PPtr<Object>::Deref(found->instanceID);
        // A slot holds its own class only; anything else would be cast wrongly.
        if (object == nullptr || !IsClassIDRegistered(object->GetClassID()) ||
            !IsDerivedFrom(object->GetClassID(), classID))
            return nullptr;
        return static_cast<GameManager*>(object);
    }

private:
    std::vector<ManagerFileLoaderInterface::FileObject> m_Entries;
};

// In the order they are needed: the build and graphics settings lean on the
// player and input settings.
const int kPreloadedSlots[] = {kPlayerSettingsSlot, kInputManagerSlot, kBuildSettingsSlot, kGraphicsSettingsSlot,
                               kQualitySettingsSlot};
} // namespace

void SetManagerFileLoader(ManagerFileLoaderInterface* loader)
{
    g_ManagerFileLoader.store(loader, std::memory_order_release);
}

ManagerFileLoaderInterface* GetManagerFileLoader()
{
    return g_ManagerFileLoader.load(std::memory_order_acquire);
}

std::string PreloadGlobalManagerSettings(const std::string& mainDataPath)
{
    const FileManagerList managers(mainDataPath);
    ManagerSlotTable& table = GetManagerSlotTable();
    int position = 0;
    for (int slot : kPreloadedSlots)
    {
        GameManager* manager = managers.Find(table.classID[slot]);
        SetManagerInSlot(slot, manager);
        if (manager == nullptr)
            return FormatString("Could..... not preload global game manager #%i   i=%i", slot, position);
        ++position;
    }
    return std::string();
}

std::string PlayerLoadGlobalManagers(const std::string& mainDataPath)
{
    const FileManagerList managers(mainDataPath);
    ManagerSlotTable& table = GetManagerSlotTable();
    for (int slot = 0; slot < kGlobalManagerSlotCount; ++slot)
    {
        const int classID = table.classID[slot];
        if (classID == -1)
        {
            SetManagerInSlot(slot, nullptr);
            continue;
        }
        GameManager* manager = managers.Find(classID);
        if (manager == nullptr)
        {
            manager = CreateGameManagerFromCode(classID);
            PrintConsole("Loading manager failed, creating from code %d\n", classID);
        }
        SetManagerInSlot(slot, manager);
    }

    const std::string error = ValidateGlobalManagers();
    if (!error.empty())
        return FormatString("PlayerLoadGlobalManagers: %s\n", error.c_str());

    if (ManagerFileLoaderInterface* loader = GetManagerFileLoader())
        loader->SkipReservedInstanceIDs();
    else
        Object::ResetInstanceIDCounter();
    return std::string();
}
