/*
 * Captures log output and gives each test a scratch folder and a fresh persistent manager. Two
 * hooks append reports and console lines to one process-wide list, which the BuildLogCapture
 * methods filter, so only one capture can be active at a time. A loading test calls OpenDataFolder
 * first and LoadFile after it; the IDs gathered there, together with the snapshot SetUp takes,
 * tell DestroyLoaded what to free. The helpers at the end combine these steps into whole checks of
 * a refused build and of a write that repeats the bytes it read.
 */
#include "DataBuilder/tests/DataBuilderTestSupport.h"

#include "DataBuilder/DataBuilder.h"

#include "Runtime/core/utilities/CurrentDirectory.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/objects/model/GameManager.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/Object.h"
#include "Runtime/objects/serialize/PersistentManager.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>

namespace
{
// One captured message. A report that is also printed arrives through both hooks and makes two
// entries, which isReport keeps apart so that neither count includes the other.
struct CapturedEntry
{
    std::string text;
    bool isReport;
    bool isError;
};

// The hooks are plain functions with no pointer to a capture, so the entries live here instead of
// in the BuildLogCapture object.
std::vector<CapturedEntry>& Captured()
{
    static std::vector<CapturedEntry> entries;
    return entries;
}

void CaptureReport(const std::string& message, std::string&, std::string&, int, std::string&, int&, int mode, int)
{
    // mode is a set of bits: a report is an error when the error bit is on, whatever other bits
    // come with it.
    Captured().push_back(CapturedEntry{message, true, (mode & kLogModeError) != 0});
}

int CapturePrint(int, const char* format, va_list args)
{
    Captured().push_back(CapturedEntry{VFormatString(format, args), false, false});
    return 0;
}
} // namespace

// Nothing aligns the stream between the two fields, so m_Count follows the label's last character
// directly. This is the disagreement with the type tree that the builder has to notice; adding an
// alignment here would take away what the class is for.
template <class TransferFunction>
void DriftedLayoutObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Label);
    TRANSFER(m_Count);
}

IMPLEMENT_CLASS(DriftedLayoutObject)
IMPLEMENT_OBJECT_SERIALIZE(DriftedLayoutObject)

void RegisterDataBuilderTestClasses()
{
    RegisterClass_DriftedLayoutObject();
}

// Starting a capture drops the entries of the one before, so counts begin at zero. A capture made
// while another is alive would empty that one's list too.
BuildLogCapture::BuildLogCapture()
{
    Captured().clear();
    SetLogPreprocessHook(CaptureReport);
    SetPrintHook(CapturePrint);
}

// Only the hooks are removed; the entries stay in the list until the next capture clears them.
BuildLogCapture::~BuildLogCapture()
{
    SetLogPreprocessHook(nullptr);
    SetPrintHook(nullptr);
}

std::vector<std::string> BuildLogCapture::Errors() const
{
    std::vector<std::string> errors;
    for (const CapturedEntry& entry : Captured())
    {
        if (entry.isError)
            errors.push_back(entry.text);
    }
    return errors;
}

// Counts reports alone. A report holding the fragment twice still counts once.
int BuildLogCapture::Count(const std::string& fragment) const
{
    int count = 0;
    for (const CapturedEntry& entry : Captured())
    {
        if (entry.isReport && entry.text.find(fragment) != std::string::npos)
            ++count;
    }
    return count;
}

int BuildLogCapture::ConsoleCount(const std::string& fragment) const
{
    int count = 0;
    for (const CapturedEntry& entry : Captured())
    {
        if (!entry.isReport && entry.text.find(fragment) != std::string::npos)
            ++count;
    }
    return count;
}

// Joins the console entries and leaves the report entries out, since a printed report would
// otherwise appear twice. No separator is added: line breaks are those the printed text brings.
std::string BuildLogCapture::Dump() const
{
    std::string text;
    for (const CapturedEntry& entry : Captured())
    {
        if (!entry.isReport)
            text += entry.text;
    }
    return text;
}

void DataBuilderTest::SetUp()
{
    // mkdtemp writes the generated name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/velto-databuild-XXXXXX";
    const char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    m_Folder = made;
    // The snapshot against which DestroyLoaded later finds the objects that appeared during the
    // test.
    Object::FindObjectIDsOfClass(ClassID(Object), &m_BeforeTest, true);
}

void DataBuilderTest::TearDown()
{
    // The objects go first, while the persistent manager that loaded them still exists; after that
    // the manager is replaced, and the folder with its files is removed last.
    DestroyLoaded();
    // Back to a manager that knows none of this test's files.
    CleanupPersistentManager();
    InitPathNamePersistentManager();
    SetCurrentDirectory(std::string());
    RemovePath(m_Folder);
}

std::string DataBuilderTest::PathOf(const std::string& name) const
{
    return JoinPath(m_Folder, name);
}

void DataBuilderTest::WriteText(const std::string& path, const std::string& text) const
{
    // Missing parent folders are made here, so tests can write to nested paths such as
    // sources/mainData.json without preparing them.
    CreateDirectoryRecursive(GetDirectoryPart(path));
    // A failed ASSERT leaves this helper only: the test is marked as failed but runs on.
    ASSERT_TRUE(WriteBytesToFile(text.data(), text.size(), path)) << path;
}

std::string DataBuilderTest::ReadText(const std::string& path) const
{
    std::string text;
    // The result of the read is not passed on, so a caller comparing two files has to make sure
    // that one of them has content.
    ReadFileToString(path, text);
    return text;
}

void DataBuilderTest::OpenDataFolder(const std::string& folder)
{
    // Same order as in TearDown: the old manager's objects are destroyed before the manager is.
    DestroyLoaded();
    CleanupPersistentManager();
    InitPathNamePersistentManager();
    SetCurrentDirectory(folder);
}

std::vector<int> DataBuilderTest::LoadFile(const std::string& fileName, std::vector<int>* pathIDs)
{
    PersistentManager& manager = *GetPersistentManager();
    std::vector<ManagerFileLoaderInterface::FileObject> objects;
    std::vector<int> ids;
    // A file that cannot be collected gives an empty list, not a failure, so callers check the
    // size or look for an object they need.
    if (!manager.CollectFileObjects(fileName, objects))
        return ids;
    if (pathIDs != nullptr)
    {
        // The same table, in the same order, as the objects were collected from.
        manager.Lock();
        for (const SerializedObjectInfo& info : manager.GetSerializedFile(fileName)->GetObjectTable())
        {
            // Destroyed entries are skipped so that pathIDs and the returned IDs match index for
            // index.
            if (info.isDestroyed == 0)
                pathIDs->push_back(static_cast<int>(info.pathID));
        }
        manager.Unlock();
    }
    for (const ManagerFileLoaderInterface::FileObject& object : objects)
    {
        ids.push_back(object.instanceID);
        m_Loaded.push_back(object.instanceID);
    }
    // Loading is a pass of its own: every ID is already in m_Loaded by then, and resolving one
    // object may bring in others.
    for (int id : ids)
        Object::ResolveInstanceID(id);
    return ids;
}

void DataBuilderTest::DestroyLoaded()
{
    // The slots are emptied first. A manager that LoadFile also listed is then gone, and the next
    // loop finds null for its ID and passes over it.
    for (int slot = 0; slot < kManagerSlotCount; ++slot)
    {
        if (GameManager* manager = GetManagerFromSlot(slot))
            DestroyObjectAndFree(manager);
    }
    // IDs are kept instead of pointers because an object may have been destroyed since it was
    // loaded; the lookup tells, where a stored pointer would dangle.
    for (int id : m_Loaded)
    {
        if (Object* object = Object::FindObjectByInstanceID(id))
            DestroyObjectAndFree(object);
    }
    m_Loaded.clear();
    // Loaded objects only: what the builder made in memory is its own to destroy.
    std::vector<int> live;
    Object::FindObjectIDsOfClass(ClassID(Object), &live, true);
    std::vector<int> made;
    // Both lists must be ascending for set_difference. With live IDs 2, 4, 6, 8 and 2, 6 from
    // before the test, made becomes 4, 8.
    std::set_difference(live.begin(), live.end(), m_BeforeTest.begin(), m_BeforeTest.end(), std::back_inserter(made));
    for (int id : made)
    {
        Object* object = Object::FindObjectByInstanceID(id);
        if (object != nullptr && object->IsPersistent())
            DestroyObjectAndFree(object);
    }
}

// data must name a folder that does not exist yet, or the last check fails even for a proper
// refusal.
void DataBuilderTest::ExpectBuildRefused(const std::string& sources, const std::string& data,
                                         const std::string& expected)
{
    BuildLogCapture log;
    EXPECT_FALSE(DataBuilder::BuildDataFolder(sources, data));
    EXPECT_EQ(log.Count(expected), 1) << log.Dump();
    EXPECT_FALSE(DirectoryExists(data));
}

void DataBuilderTest::ExpectWrittenBackTheSame(const std::string& first, const std::string& second,
                                               const std::vector<std::string>& files)
{
    OpenDataFolder(first);
    // Fetched after OpenDataFolder, which replaces the manager; a reference taken earlier would
    // dangle.
    PersistentManager& manager = *GetPersistentManager();
    std::map<std::string, std::vector<PersistentManager::WriteObject>> loaded;
    for (const std::string& file : files)
    {
        std::vector<int> pathIDs;
        const std::vector<int> ids = LoadFile(file, &pathIDs);
        // The two lists are paired by index below: each object is written under the path ID it was
        // read with, without which the bytes could not match.
        ASSERT_EQ(ids.size(), pathIDs.size());
        for (size_t i = 0; i < ids.size(); ++i)
        {
            Object* object = Object::FindObjectByInstanceID(ids[i]);
            ASSERT_NE(object, nullptr);
            loaded[file].push_back(PersistentManager::WriteObject{object, pathIDs[i]});
        }
    }
    ASSERT_TRUE(CreateDirectoryRecursive(second));
    for (const std::string& file : files)
    {
        BuildLogCapture log;
        // The remap sends the output to the second folder while the file keeps its own name in the
        // manager.
        manager.SetPathRemap(file, JoinPath(second, file));
        ASSERT_TRUE(manager.WriteFile(file, loaded[file])) << log.Dump();
        manager.SetPathRemap(file, std::string());
    }
    for (const std::string& file : files)
    {
        SCOPED_TRACE(file);
        const std::string built = ReadText(JoinPath(first, file));
        // Two unreadable files would compare as equal, so the first must have content.
        EXPECT_FALSE(built.empty());
        // Compared inside EXPECT_TRUE, which keeps two binary files out of the failure message.
        EXPECT_TRUE(built == ReadText(JoinPath(second, file)));
    }
}
