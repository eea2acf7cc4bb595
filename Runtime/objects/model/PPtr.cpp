#include "Runtime/objects/model/PPtr.h"

#include "Runtime/objects/model/PersistentManagerInterface.h"

#include <atomic>

namespace
{
std::atomic<PersistentManagerInterface*> g_PersistentManager{nullptr};
}

void SetPersistentManagerInterface(PersistentManagerInterface* manager)
{
    g_PersistentManager.store(manager, std::memory_order_release);
}

PersistentManagerInterface* GetPersistentManagerInterface()
{
    return g_PersistentManager.load(std::memory_order_acquire);
}

void InstanceIDToFileAndLocalID(int instanceID, FileAndLocalID& out)
{
    PersistentManagerInterface* manager = GetPersistentManagerInterface();
    out = manager && instanceID != 0 ? manager->InstanceIDToLocalID(instanceID) : FileAndLocalID();
}

FileAndLocalID InstanceIDToFileAndLocalID(int instanceID)
{
    FileAndLocalID pair;
    InstanceIDToFileAndLocalID(instanceID, pair);
    return pair;
}

void InstanceIDToFileAndLocalID(int instanceID, int& fileID, LocalIdentifierInFileType& localID)
{
    const FileAndLocalID pair = InstanceIDToFileAndLocalID(instanceID);
    fileID = pair.fileID;
    localID = pair.localID;
}

void FileAndLocalIDToInstanceID(const FileAndLocalID& pair, int& outInstanceID)
{
    outInstanceID = FileAndLocalIDToInstanceID(pair.fileID, pair.localID);
}

int FileAndLocalIDToInstanceID(int fileID, LocalIdentifierInFileType localID)
{
    PersistentManagerInterface* manager = GetPersistentManagerInterface();
    return manager ? manager->LocalIDToInstanceID(fileID, localID) : 0;
}

Object* LoadObjectByInstanceID(int instanceID)
{
    if (instanceID <= 0)
        return nullptr;
    PersistentManagerInterface* manager = GetPersistentManagerInterface();
    return manager ? manager->LoadObject(instanceID) : nullptr;
}

Object* DerefInstanceID(int instanceID)
{
    if (instanceID == 0)
        return nullptr;
    if (Object* object = Object::FindObjectByInstanceID(instanceID))
        return object;
    return LoadObjectByInstanceID(instanceID);
}

bool IsObjectOfClass(const Object* object, int classID)
{
    return object != nullptr && object->IsDerivedFromClassID(classID);
}

std::string MakePPtrTypeString(const char* className)
{
    std::string typeString("PPtr<");
    typeString += className ? className : "";
    typeString += '>';
    return typeString;
}
