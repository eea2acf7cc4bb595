/*
 * Turns live objects into a data file: the manager writes them, they are destroyed, and only then
 * are the stream unloaded and the file forgotten. The result of the write is kept aside and
 * returned last.
 */
#include "Runtime/objects/serialize/tests/SerializedFileTestWriter.h"

#include "Runtime/objects/model/Object.h"

bool WriteObjectsAsDataFile(PersistentManager& manager, const std::string& name,
                            const std::vector<PersistentManager::WriteObject>& objects)
{
    const bool written = manager.WriteFile(name, objects);
    for (const PersistentManager::WriteObject& entry : objects)
        DestroyObjectAndFree(entry.object);
    manager.UnloadStream(name);
    manager.ForgetFile(name);
    return written;
}

bool WriteObjectsAsDataFile(PersistentManager& manager, const std::string& name, const std::vector<Object*>& objects)
{
    std::vector<PersistentManager::WriteObject> entries;
    // Path IDs start at 1, so objects at indexes 0, 1 and 2 get 1, 2 and 3.
    for (size_t i = 0; i < objects.size(); ++i)
        entries.push_back({objects[i], static_cast<int>(i) + 1});
    return WriteObjectsAsDataFile(manager, name, entries);
}
