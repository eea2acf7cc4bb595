#include "Runtime/objects/model/tests/ManagersTestSupport.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

#include <cstdarg>
#include <cstdio>

// Both virtual overrides forward to the one Transfer template, so writing and reading visit the
// same fields in the same order.
void TestAsset::VirtualTransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void TestAsset::VirtualTransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
}

namespace
{
template <int ClassIDValue, class Base>
void RegisterFake(const char* name)
{
    // The size and the producer come from the same template instantiation, so the recorded size
    // matches the object that Produce creates.
    Object::AddClassTypeInfo(ClassIDValue, Base::GetClassIDStatic(), name, sizeof(FakeManager<ClassIDValue, Base>),
                             &FakeManager<ClassIDValue, Base>::Produce, false);
}

std::vector<OutputCapture::Report>& CapturedReports()
{
    // A function-local static, because the hooks are plain functions with no object to store into.
    static std::vector<OutputCapture::Report> reports;
    return reports;
}

std::vector<std::string>& CapturedConsoleLines()
{
    static std::vector<std::string> lines;
    return lines;
}

void CaptureReport(const std::string& message, std::string&, std::string&, int, std::string& file, int& line,
                   int mode, int instanceID)
{
    // The text and position are copied, so a report stays readable after the caller's strings are
    // gone.
    CapturedReports().push_back(OutputCapture::Report{message, file, line, mode, instanceID});
}

// Reports print at their own levels; plain console text is what is left.
int CapturePrint(int level, const char* format, va_list args)
{
    // Text at other levels is dropped here, which keeps ConsoleLines free of the reports' own
    // printing.
    if (level == kConsolePlain)
        CapturedConsoleLines().push_back(VFormatString(format, args));
    return 0;
}
} // namespace

void RegisterManagerTestClasses()
{
    GlobalGameManager::RegisterClassInfo();
    LevelGameManager::RegisterClassInfo();
    NamedObject::RegisterClassInfo();
    Object::AddClassTypeInfo(kTestAssetClassID, ClassID(NamedObject), "TestAsset", sizeof(TestAsset),
                             &TestAsset::Produce, false);

    RegisterFake<ClassID(PlayerSettings), GlobalGameManager>("PlayerSettings");
    RegisterFake<ClassID(InputManager), GlobalGameManager>("InputManager");
    RegisterFake<ClassID(AudioManager), GlobalGameManager>("AudioManager");
    RegisterFake<ClassID(ScriptMapper), GlobalGameManager>("ScriptMapper");
    RegisterFake<ClassID(MonoManager), GlobalGameManager>("MonoManager");
    RegisterFake<ClassID(GraphicsSettings), GlobalGameManager>("GraphicsSettings");
    RegisterFake<ClassID(TimeManager), GlobalGameManager>("TimeManager");
    RegisterFake<ClassID(DelayedCallManager), GlobalGameManager>("DelayedCallManager");
    RegisterFake<ClassID(PhysicsManager), GlobalGameManager>("PhysicsManager");
    RegisterFake<ClassID(BuildSettings), GlobalGameManager>("BuildSettings");
    RegisterFake<ClassID(QualitySettings), GlobalGameManager>("QualitySettings");
    RegisterFake<ClassID(ResourceManager), GlobalGameManager>("ResourceManager");
    RegisterFake<ClassID(NetworkManager), GlobalGameManager>("NetworkManager");
    RegisterFake<ClassID(MasterServerInterface), GlobalGameManager>("MasterServerInterface");
    RegisterFake<ClassID(NavMeshLayers), GlobalGameManager>("NavMeshLayers");
    RegisterFake<ClassID(Physics2DSettings), GlobalGameManager>("Physics2DSettings");
    RegisterFake<ClassID(SceneSettings), LevelGameManager>("SceneSettings");
    RegisterFake<ClassID(RenderSettings), LevelGameManager>("RenderSettings");
    RegisterFake<ClassID(HaloManager), LevelGameManager>("HaloManager");
    RegisterFake<ClassID(LightmapSettings), LevelGameManager>("LightmapSettings");
    RegisterFake<ClassID(NavMeshSettings), LevelGameManager>("NavMeshSettings");
}

FakeManagerRecord* GetFakeRecord(Object* object)
{
    // A cross-cast: FakeManagerBase is no base of Object, so only the runtime type can tell
    // whether the object has a record. A null object gives null as well.
    FakeManagerBase* fake = dynamic_cast<FakeManagerBase*>(object);
    return fake ? &fake->m_Record : nullptr;
}

void DestroyAllManagers()
{
    // The managers are gathered into a list first, so destroying them does not disturb the search.
    std::vector<Object*> managers;
    Object::FindObjectsOfClass(ClassID(GameManager), &managers, false);
    for (Object* manager : managers)
        DestroyObjectAndFree(manager);
    // Emptying the slots last makes sure none still points at a destroyed manager.
    for (int slot = 0; slot < kManagerSlotCount; ++slot)
        SetManagerInSlot(slot, nullptr);
}

GameManager* MakeManager(int classID)
{
    // The cast is unchecked, so classID must name a class derived from GameManager. The caller
    // destroys the result, or leaves it to DestroyAllManagers.
    return static_cast<GameManager*>(Object::CreateByClassID(classID));
}

OutputCapture::OutputCapture()
{
    // Clearing before the hooks go in starts each capture empty. Captures must not overlap: a
    // second one would wipe the first one's lists, and whichever ends first removes the hooks for
    // both.
    CapturedReports().clear();
    CapturedConsoleLines().clear();
    SetLogPreprocessHook(CaptureReport);
    SetPrintHook(CapturePrint);
}

OutputCapture::~OutputCapture()
{
    // The hooks are set to null, not put back to what they were before.
    SetLogPreprocessHook(nullptr);
    SetPrintHook(nullptr);
}

const std::vector<OutputCapture::Report>& OutputCapture::Reports() const
{
    return CapturedReports();
}

const std::vector<std::string>& OutputCapture::ConsoleLines() const
{
    return CapturedConsoleLines();
}

int OutputCapture::CountReports(const std::string& fragment) const
{
    int count = 0;
    // A report counts once however often the fragment occurs in it.
    for (const Report& report : CapturedReports())
        count += report.message.find(fragment) != std::string::npos ? 1 : 0;
    return count;
}

FakeMainData::FakeMainData()
{
    SetPersistentManagerInterface(this);
    SetManagerFileLoader(this);
}

FakeMainData::~FakeMainData()
{
    SetManagerFileLoader(nullptr);
    SetPersistentManagerInterface(nullptr);
}

int FakeMainData::AddObject(const std::string& path, int classID)
{
    // IDs run 2, 4, 6 across all paths. This agrees with LocalIDToInstanceID, which doubles: local
    // ID 3 gives 6, the third object added.
    const int instanceID = m_NextInstanceID;
    m_NextInstanceID += 2;
    m_Files[path].push_back(FileObject{classID, instanceID});
    m_ClassOfInstance[instanceID] = classID;
    return instanceID;
}

void FakeMainData::AddGlobalManagers(const std::string& path, const std::set<int>& exceptClassIDs)
{
    for (int slot = 0; slot < kGlobalManagerSlotCount; ++slot)
    {
        // A slot whose class ID is -1 has no class and adds nothing. Slot order decides the order
        // of objects in the file and so their instance IDs.
        const int classID = GetManagerSlotTable().classID[slot];
        if (classID != -1 && exceptClassIDs.count(classID) == 0)
            AddObject(path, classID);
    }
}

Object* FakeMainData::LoadObject(int instanceID)
{
    // Noted before the lookup, so requests for unknown IDs appear in m_Loads too.
    m_Loads.push_back(instanceID);
    std::map<int, int>::const_iterator found = m_ClassOfInstance.find(instanceID);
    if (found == m_ClassOfInstance.end())
        return nullptr;
    // The object is created under the ID the file gave it, so later lookups by that ID find it.
    Object* object = Object::CreateByClassID(found->second, instanceID);
    if (object != nullptr)
        object->SetPersistentFlag(true);
    return object;
}

bool FakeMainData::CollectFileObjects(const std::string& path, std::vector<FileObject>& out)
{
    std::map<std::string, std::vector<FileObject>>::const_iterator file = m_Files.find(path);
    // An unknown path leaves both the output and the set of open files unchanged.
    if (file == m_Files.end())
        return false;
    m_Open.insert(path);
    // Appends, so entries collected from earlier files stay in front.
    out.insert(out.end(), file->second.begin(), file->second.end());
    return true;
}

void FakeMainData::SkipReservedInstanceIDs()
{
    ++m_SkipReservedCount;
    Object::ResetInstanceIDCounter();
}

void RecordingPlayerLoop::DestroyObjectImmediately(Object* object, bool flag)
{
    // The ID is read before the base call destroys the object; a null request is recorded as 0.
    m_Destroyed.push_back(object ? object->GetInstanceID() : 0);
    PlayerLoopInterface::DestroyObjectImmediately(object, flag);
}
