/*
 * Implements the shared test helpers: a log of object awakenings and destructions, a capture of
 * reports, and fakes that note the calls made to them. The logs are function-local statics, built
 * on first use, while the fakes keep their records in their own members.
 */
#include "Runtime/objects/model/tests/ObjectTestSupport.h"

IMPLEMENT_CLASS(ModelTestObject)
IMPLEMENT_CLASS(ModelTestAbstract)

std::vector<std::pair<std::string, int>>& ModelTestLog()
{
    static std::vector<std::pair<std::string, int>> log;
    return log;
}

ModelTestObject::~ModelTestObject()
{
    ModelTestLog().emplace_back("destroy", GetInstanceID());
}

void ModelTestObject::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    m_LastAwakeMode = mode;
    ModelTestLog().emplace_back("awake", GetInstanceID());
}

namespace
{
std::vector<LogCapture::Entry>& CapturedEntries()
{
    static std::vector<LogCapture::Entry> entries;
    return entries;
}

// Leaves its reference arguments untouched, so capturing does not alter the report.
void CaptureReport(const std::string& message, std::string&, std::string&, int, std::string&, int&, int mode,
                   int instanceID)
{
    CapturedEntries().push_back(LogCapture::Entry{message, mode, instanceID});
}

int SwallowPrint(int, const char*, va_list)
{
    return 0;
}
} // namespace

// The hooks and the entry list are process-wide, so captures must not overlap: a second one
// empties the list, and whichever ends first removes the hooks for both.
LogCapture::LogCapture()
{
    CapturedEntries().clear();
    SetLogPreprocessHook(CaptureReport);
    SetPrintHook(SwallowPrint);
}

LogCapture::~LogCapture()
{
    SetLogPreprocessHook(nullptr);
    SetPrintHook(nullptr);
}

const std::vector<LogCapture::Entry>& LogCapture::Entries() const
{
    return CapturedEntries();
}

// Counts entries, not occurrences: a message holding the fragment twice adds one.
int LogCapture::Count(const std::string& fragment) const
{
    int count = 0;
    for (const Entry& entry : CapturedEntries())
        count += entry.message.find(fragment) != std::string::npos ? 1 : 0;
    return count;
}

Object* FakePersistentManager::LoadObject(int instanceID)
{
    // Noted before the lookup, so failed loads are visible too.
    m_Loads.push_back(instanceID);
    if (m_OnDisk.count(instanceID) == 0)
        return nullptr;
    Object* object = Object::CreateByClassID(ClassID_ModelTestObject, instanceID);
    if (object)
        object->SetPersistentFlag(true);
    return object;
}

Object* FakePersistentManager::LoadObjectThreaded(int instanceID)
{
    m_ThreadedLoads.push_back(instanceID);
    if (m_OnDisk.count(instanceID) == 0)
        return nullptr;
    return Object::CreateByClassID(ClassID_ModelTestObject, instanceID, kMemBaseObject,
                                   kCreateObjectFromNonMainThread);
}

// File 3 with local ID 2 gives 3 * 1000 + 2 * 2 = 3004. Doubling keeps the low bit clear.
int FakePersistentManager::LocalIDToInstanceID(int fileID, LocalIdentifierInFileType localID)
{
    return localID == 0 ? 0 : fileID * 1000 + localID * 2;
}

// Reverses the mapping for local IDs 1 to 499; 500 would carry into the file number.
FileAndLocalID FakePersistentManager::InstanceIDToLocalID(int instanceID)
{
    if (instanceID <= 0)
        return FileAndLocalID();
    FileAndLocalID pair;
    pair.fileID = instanceID / 1000;
    pair.localID = (instanceID % 1000) / 2;
    return pair;
}

void FakePersistentManager::DetachObjectFromFile(int instanceID, bool destroyInFile)
{
    m_Detached.emplace_back(instanceID, destroyInFile);
    // Only a loaded object has a flag to clear; m_OnDisk is unchanged, so the ID stays loadable.
    if (Object* object = Object::FindObjectByInstanceID(instanceID))
        object->SetPersistentFlag(false);
}

ScriptingGCHandle FakeScriptingBridge::CreateGCHandlePinned(ScriptingObjectPtr managedObject)
{
    const ScriptingGCHandle handle = m_NextHandle++;
    m_Handles[handle] = managedObject;
    return handle;
}

int FakeScriptingBridge::GetScriptExecutionOrder(Object& behaviour)
{
    // Uses find so that asking for an unknown ID adds no entry.
    std::map<int, int>::const_iterator found = m_ExecutionOrder.find(behaviour.GetInstanceID());
    return found == m_ExecutionOrder.end() ? 0 : found->second;
}
