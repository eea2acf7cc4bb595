// The persistent manager's half of the hierarchy check (LoadedHierarchyCheck.h):
// which objects a load brings together, and when they are checked.
//
// A threaded load checks the objects it read as one batch, before the main
// thread integrates any of them; it can only see its own batch. Their links
// to objects loaded before them are checked when they enter the instance-ID
// table on the main thread, before they awake: the batch's own links are
// sound by then, so only those links can still be at fault.
//
// A load on the main thread used to read one object and awake it, and the
// awake loaded its neighbours in turn, each awake walking links no check had
// seen yet (a Transform's awake walks its children, so a child listed as its
// own parent's parent recursed without end). Now the load reads first, without
// awaking, every game object and component the object's hierarchy links reach,
// checks them all, then awakes them in the awake queue's order, as a scene's
// objects are. Awakes therefore only meet checked links, and every link has
// both its ends in memory when it is checked: a link can only be unsound with
// an object that the same read brought in.

#include "Runtime/objects/serialize/PersistentManager.h"

#include "Runtime/objects/serialize/AwakeQueue.h"
#include "Runtime/objects/serialize/LoadedHierarchyCheck.h"

#include <algorithm>
#include <unordered_map>

namespace
{
/// What a check on the main thread sees: everything in memory.
class ObjectsInMemory : public LoadedHierarchyCheck::Objects
{
public:
    using Locator = bool (PersistentManager::*)(int, std::string&, int&);

    ObjectsInMemory(PersistentManager& manager, Locator locate) : m_Manager(manager), m_Locate(locate) {}

    Object* Find(int instanceID) override { return Object::FindObjectByInstanceIDLocked(instanceID); }
    bool Locate(const Object& object, std::string& file, int& pathID) override
    {
        return (m_Manager.*m_Locate)(object.GetInstanceID(), file, pathID);
    }

private:
    PersistentManager& m_Manager;
    Locator m_Locate;
};

/// What a check on a loading thread sees: its own batch, nothing the main thread owns.
class ObjectsOfBatch : public ObjectsInMemory
{
public:
    using ObjectsInMemory::ObjectsInMemory;

    void Add(Object& object) { m_Objects[object.GetInstanceID()] = &object; }
    Object* Find(int instanceID) override
    {
        const std::unordered_map<int, Object*>::const_iterator found = m_Objects.find(instanceID);
        return found != m_Objects.end() ? found->second : nullptr;
    }

private:
    std::unordered_map<int, Object*> m_Objects;
};
} // namespace

bool PersistentManager::LocateObject(int instanceID, std::string& path, int& pathID)
{
    MainLock lock(*this);
    SerializedObjectIdentifier identifier;
    if (!m_Remapper->InstanceIDToSerializedObjectIdentifier(instanceID, identifier) ||
        identifier.serializedFileIndex < 0)
    {
        const std::vector<SceneBlock>::const_iterator scene =
            std::find_if(m_SceneBlocks.begin(), m_SceneBlocks.end(), [instanceID](const SceneBlock& block) {
                return instanceID >= block.firstInstanceID && instanceID <= block.lastInstanceID &&
                       (instanceID - block.firstInstanceID) % 2 == 0;
            });
        if (scene == m_SceneBlocks.end())
            return false;
        identifier.serializedFileIndex = scene->fileIndex;
        identifier.localIdentifierInFile = (instanceID - scene->firstInstanceID) / 2;
    }
    path = GetPathAt(identifier.serializedFileIndex);
    pathID = identifier.localIdentifierInFile;
    return !path.empty();
}

Object* PersistentManager::ReadObjectUnawakened(const SerializedObjectIdentifier& identifier, int instanceID)
{
    SerializedFile* file = GetStream(identifier.serializedFileIndex);
    if (file == nullptr)
        return nullptr;
    Object* object = nullptr;
    m_ActiveFileStack.push_back(identifier.serializedFileIndex);
    file->ReadObject(identifier.localIdentifierInFile, instanceID, kCreateObjectDefault, true, object);
    m_ActiveFileStack.pop_back();
    return object;
}

Object* PersistentManager::LoadHierarchyAndAwake(Object& object)
{
    const int instanceID = object.GetInstanceID();
    std::vector<Object*> batch{&object};
    std::vector<int> links;
    for (size_t i = 0; i < batch.size(); ++i)
    {
        links.clear();
        LoadedHierarchyCheck::CollectLinks(*batch[i], links);
        for (int linked : links)
        {
            if (Object::FindObjectByInstanceIDLocked(linked) != nullptr)
                continue;
            {
                // A queued object belongs to its threaded load, which checked it.
                Mutex::AutoLock integration(m_IntegrationMutex);
                if (m_ActivationMap.count(linked) != 0)
                    continue;
            }
            SerializedObjectIdentifier identifier;
            if (!m_Remapper->InstanceIDToSerializedObjectIdentifier(linked, identifier))
                continue;
            // Only the classes whose links are checked: anything else waits to
            // be used, as before.
            SerializedFile* file = GetStream(identifier.serializedFileIndex);
            if (file == nullptr || !file->IsAvailable(identifier.localIdentifierInFile))
                continue;
            const int classID = file->GetClassID(identifier.localIdentifierInFile);
            if (!IsDerivedFrom(classID, ClassID(GameObject)) && !IsDerivedFrom(classID, ClassID(Component)))
                continue;
            if (Object* read = ReadObjectUnawakened(identifier, linked))
                batch.push_back(read);
        }
    }

    ObjectsInMemory objects(*this, &PersistentManager::LocateObject);
    LoadedHierarchyCheck::Run(batch, objects);

    AwakeQueue queue(kMemTempAlloc);
    queue.Reserve(batch.size());
    for (Object* read : batch)
        queue.Add(*read);
    queue.AwakeAll(kDidLoadFromDisk);
    return Object::FindObjectByInstanceIDLocked(instanceID);
}

void PersistentManager::CheckHierarchyInMemory(const std::vector<Object*>& objects)
{
    std::vector<Object*> batch;
    LoadedHierarchyCheck::ClassFilter filter;
    for (Object* object : objects)
    {
        if (object != nullptr && filter.Takes(*object))
            batch.push_back(object);
    }
    if (batch.empty())
        return;
    // Not the main mutex: a loading thread may hold it for a whole file, and
    // the check only reads the file table (LocateObject) when it reports.
    ObjectsInMemory inMemory(*this, &PersistentManager::LocateObject);
    LoadedHierarchyCheck::Run(batch, inMemory);
}

void PersistentManager::CheckThreadedHierarchy(const std::vector<int>& instanceIDs)
{
    ObjectsOfBatch objects(*this, &PersistentManager::LocateObject);
    std::vector<Object*> batch;
    LoadedHierarchyCheck::ClassFilter filter;
    {
        Mutex::AutoLock integration(m_IntegrationMutex);
        for (int instanceID : instanceIDs)
        {
            const ActivationMap::const_iterator queued = m_ActivationMap.find(instanceID);
            if (queued == m_ActivationMap.end() || !queued->second->completed || queued->second->object == nullptr)
                continue;
            Object& object = *queued->second->object;
            if (!filter.Takes(object))
                continue;
            objects.Add(object);
            batch.push_back(&object);
        }
    }
    if (!batch.empty())
        LoadedHierarchyCheck::Run(batch, objects);
}
