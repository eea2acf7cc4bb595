#pragma once
// Shared pieces of the object-model tests: a small concrete class, a log
// capture and doubles of the persistent manager and the scripting bridge.

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/EditorExtension.h"
#include "Runtime/objects/model/PersistentManagerInterface.h"
#include "Runtime/objects/model/ScriptingBridgeInterface.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Free class IDs, below the limit and absent from the engine's table.
constexpr int ClassID_ModelTestObject = 200;
constexpr int ClassID_ModelTestAbstract = 201;

/// Logs its awakenings and destruction to a process-wide list.
class ModelTestObject : public EditorExtension
{
    REGISTER_DERIVED_CLASS(ModelTestObject, EditorExtension)

    ModelTestObject(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode), m_CreationMode(mode) {}
    ~ModelTestObject() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    ObjectCreationMode m_CreationMode;
    int m_LastAwakeMode = -1;
};

class ModelTestAbstract : public EditorExtension
{
    REGISTER_DERIVED_ABSTRACT_CLASS(ModelTestAbstract, EditorExtension)

    ModelTestAbstract(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
};

void RegisterClass_ModelTestObject();
void RegisterClass_ModelTestAbstract();

/// Events of ModelTestObjects: ("awake", id) and ("destroy", id).
std::vector<std::pair<std::string, int>>& ModelTestLog();

/// Collects every report (message, mode, instance ID) and keeps the console quiet.
class LogCapture
{
public:
    struct Entry
    {
        std::string message;
        int mode;
        int instanceID;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Entry>& Entries() const;
    int Count(const std::string& fragment) const;
};

/// A persistent manager that knows a set of file objects: (file ID, path ID)
/// maps to instance ID fileID * 1000 + pathID * 2, and loading makes a
/// ModelTestObject with that ID.
class FakePersistentManager : public PersistentManagerInterface
{
public:
    FakePersistentManager() { SetPersistentManagerInterface(this); }
    ~FakePersistentManager() override { SetPersistentManagerInterface(nullptr); }

    Object* LoadObject(int instanceID) override;
    Object* LoadObjectThreaded(int instanceID) override;
    bool IsObjectAvailable(int instanceID) override { return m_OnDisk.count(instanceID) != 0; }
    int LocalIDToInstanceID(int fileID, LocalIdentifierInFileType localID) override;
    FileAndLocalID InstanceIDToLocalID(int instanceID) override;
    void DetachObjectFromFile(int instanceID, bool destroyInFile) override;

    std::set<int> m_OnDisk;
    std::vector<int> m_Loads;
    std::vector<int> m_ThreadedLoads;
    std::vector<std::pair<int, bool>> m_Detached;
};

class FakeScriptingBridge : public ScriptingBridgeInterface
{
public:
    FakeScriptingBridge() { SetScriptingBridge(this); }
    ~FakeScriptingBridge() override { SetScriptingBridge(nullptr); }

    ScriptingGCHandle CreateGCHandlePinned(ScriptingObjectPtr managedObject) override;
    void FreeGCHandle(ScriptingGCHandle handle) override { m_FreedHandles.push_back(handle); }
    void SetWrapperCachedPtr(ScriptingObjectPtr wrapper, Object* native) override { m_CachedPtr[wrapper] = native; }
    int GetScriptExecutionOrder(Object& behaviour) override;

    ScriptingGCHandle m_NextHandle = 100;
    std::map<ScriptingGCHandle, ScriptingObjectPtr> m_Handles;
    std::vector<ScriptingGCHandle> m_FreedHandles;
    std::map<ScriptingObjectPtr, Object*> m_CachedPtr;
    std::map<int, int> m_ExecutionOrder;
};
