#pragma once
// Shared pieces of the manager tests: concrete stand-ins for the manager
// classes of later systems, a main data file double that plays the persistent
// manager, a player loop double and a capture of reports and console lines.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/objects/model/GameManager.h"
#include "Runtime/objects/model/ManagerFileLoaderInterface.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/NamedObject.h"
#include "Runtime/objects/model/PersistentManagerInterface.h"
#include "Runtime/objects/model/PlayerLoopInterface.h"
#include "Runtime/objects/serialize/BinaryReadTransfer.h"
#include "Runtime/objects/serialize/BinaryWriteTransfer.h"
#include "Runtime/objects/serialize/MemoryCacheReader.h"
#include "Runtime/objects/serialize/MemoryCacheWriter.h"

#include <map>
#include <set>
#include <string>
#include <vector>

// Free class IDs, absent from the engine's table.
constexpr int kTestAssetClassID = 202;

/// A concrete named asset with one field after the name, so the name's
/// alignment shows in the stream.
class TestAsset : public NamedObject
{
public:
    typedef NamedObject Super;
    TestAsset(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    int GetClassID() const override { return kTestAssetClassID; }
    static Object* Produce(MemoryLabel label, ObjectCreationMode mode)
    {
        return ProduceObjectOfType<TestAsset>(label, mode);
    }
    void VirtualTransferWrite(BinaryWriteTransfer& transfer) override;
    void VirtualTransferRead(BinaryReadTransfer& transfer) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_Value, "m_Value");
    }

    const PooledString& GetPooledName() const { return m_Name; }

    int m_Value = 0;
};

/// What a stand-in manager was put through.
struct FakeManagerRecord
{
    int resetCount = 0;
    std::vector<int> awakeModes;
    std::string assignedName;
};

/// A concrete manager under the class ID and name of a real one.
class FakeManagerBase
{
public:
    FakeManagerRecord m_Record;
};

template <int ClassIDValue, class Base>
class FakeManager : public Base, public FakeManagerBase
{
public:
    FakeManager(MemoryLabel label, ObjectCreationMode mode) : Base(label, mode) {}
    int GetClassID() const override { return ClassIDValue; }
    void Reset() override { ++m_Record.resetCount; }
    void AwakeAfterLoad(AwakeFromLoadMode mode) override { m_Record.awakeModes.push_back(mode); }
    void SetName(const char* name) override { m_Record.assignedName = name ? name : ""; }

    static Object* Produce(MemoryLabel label, ObjectCreationMode mode)
    {
        return ProduceObjectOfType<FakeManager>(label, mode);
    }
};

/// Registers TestAsset and a stand-in for every slot class but TagManager.
/// Call before Object::CallClassInitializers, so the stand-ins take the
/// records the class table would give those IDs.
void RegisterManagerTestClasses();

/// The stand-in's record; null when the object is not a stand-in.
FakeManagerRecord* GetFakeRecord(Object* object);

/// Every manager in memory destroyed and every slot empty.
void DestroyAllManagers();

/// A manager of the class from code, with an instance ID, not slotted.
GameManager* MakeManager(int classID);

/// Every report and console line made while it lives; nothing reaches the console.
class OutputCapture
{
public:
    struct Report
    {
        std::string message;
        std::string file;
        int line;
        int mode;
        int instanceID;
    };

    OutputCapture();
    ~OutputCapture();
    OutputCapture(const OutputCapture&) = delete;
    OutputCapture& operator=(const OutputCapture&) = delete;

    const std::vector<Report>& Reports() const;
    /// Console text printed outside reports, in order.
    const std::vector<std::string>& ConsoleLines() const;
    int CountReports(const std::string& fragment) const;
};

/// Serialized files made of (class ID, path) entries. Opening a file is
/// explicit, as with the real manager: a file starts closed and only the
/// loader's collection (or Open) opens it. Installs itself as both the
/// persistent manager and the manager file loader.
class FakeMainData : public PersistentManagerInterface, public ManagerFileLoaderInterface
{
public:
    FakeMainData();
    ~FakeMainData() override;

    /// Adds an object of the class to the file; returns its instance ID.
    int AddObject(const std::string& path, int classID);
    /// A file holding one object of every global slot class except those given.
    void AddGlobalManagers(const std::string& path, const std::set<int>& exceptClassIDs);
    bool IsOpen(const std::string& path) const { return m_Open.count(path) != 0; }

    Object* LoadObject(int instanceID) override;
    Object* LoadObjectThreaded(int instanceID) override { return LoadObject(instanceID); }
    bool IsObjectAvailable(int instanceID) override { return m_ClassOfInstance.count(instanceID) != 0; }
    int LocalIDToInstanceID(int, LocalIdentifierInFileType localID) override { return localID * 2; }
    FileAndLocalID InstanceIDToLocalID(int) override { return FileAndLocalID(); }
    void DetachObjectFromFile(int instanceID, bool) override { m_Detached.push_back(instanceID); }

    bool CollectFileObjects(const std::string& path, std::vector<FileObject>& out) override;
    void SkipReservedInstanceIDs() override;

    std::map<std::string, std::vector<FileObject>> m_Files;
    std::map<int, int> m_ClassOfInstance;
    std::set<std::string> m_Open;
    std::vector<int> m_Loads;
    std::vector<int> m_Detached;
    int m_SkipReservedCount = 0;
    int m_NextInstanceID = 2;
};

/// Records the immediate destructions it is asked for and performs them.
class RecordingPlayerLoop : public PlayerLoopInterface
{
public:
    RecordingPlayerLoop() { SetPlayerLoop(this); }
    ~RecordingPlayerLoop() override { SetPlayerLoop(nullptr); }
    void DestroyObjectImmediately(Object* object, bool flag) override;

    std::vector<int> m_Destroyed;
};

/// A plain struct's fields through the binary transfers.
template <class T>
void WriteStructToBuffer(T& data, dynamic_array<UInt8>& buffer)
{
    buffer.clear();
    MemoryCacheWriter sink(buffer);
    BinaryWriteTransfer transfer;
    transfer.GetCachedWriter().InitWrite(sink);
    data.Transfer(transfer);
    transfer.GetCachedWriter().CompleteWriting();
}

template <class T>
void ReadStructFromBuffer(T& data, dynamic_array<UInt8>& buffer)
{
    MemoryCacheReader source(buffer);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().InitRead(source, 0, buffer.size());
    data.Transfer(transfer);
    transfer.GetCachedReader().End();
}
