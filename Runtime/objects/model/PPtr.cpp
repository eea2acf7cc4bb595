/*
 * Turns instance IDs into file identities and back, and finds the object behind a reference, by
 * forwarding to one installed manager held in an atomic pointer. Without a manager the conversions
 * give zeros and loading gives null, so callers need no check of their own. PPtr::Deref enters
 * through DerefInstanceID, then uses the class test and the mismatch report below.
 */
#include "Runtime/objects/model/PPtr.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/Object.h"
#include "Runtime/objects/model/PersistentManagerInterface.h"

#include <atomic>
#include <mutex>
#include <set>
#include <utility>

namespace
{
std::atomic<PersistentManagerInterface*> g_PersistentManager{nullptr};
}

void SetPersistentManagerInterface(PersistentManagerInterface* manager)
{
    // Pairs with the acquire load in the getter: a thread that sees the new pointer also sees the
    // writes that built the manager.
    g_PersistentManager.store(manager, std::memory_order_release);
}

PersistentManagerInterface* GetPersistentManagerInterface()
{
    return g_PersistentManager.load(std::memory_order_acquire);
}

void InstanceIDToFileAndLocalID(int instanceID, FileAndLocalID& out)
{
    // Read once into a local, so that the test and the call use the same pointer even if another
    // thread installs a different one in between.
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
    // Negative IDs can be found only in the table: -2, when not listed there, ends here as null
    // without the manager being asked.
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

void ReportReferenceOfAnotherClass(const Object& object, int classID)
{
    // A damaged file names the same object on every read; once is enough.
    static std::mutex reportedLock;
    // Keyed by object and expected class, so one object wrongly taken as two classes is reported
    // twice.
    static std::set<std::pair<int, int>> reported;
    {
        std::lock_guard<std::mutex> lock(reportedLock);
        if (!reported.emplace(object.GetInstanceID(), classID).second)
            return;
    }
    // The lock's scope has ended, so formatting and logging do not hold up other threads.
    ErrorStringObject(FormatString("A reference to object %d of class %s was taken as a %s; it is of another class, so "
                                   "the reference is null",
                                   object.GetInstanceID(), object.GetOwnClassName().c_str(),
                                   Object::GetClassNameByID(classID).c_str()),
                      object.GetInstanceID());
}

std::string MakePPtrTypeString(const char* className)
{
    std::string typeString("PPtr<");
    typeString += className ? className : "";
    typeString += '>';
    return typeString;
}
