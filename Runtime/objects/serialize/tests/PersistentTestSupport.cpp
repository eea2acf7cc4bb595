/*
 * Supplies the serialization tests with message capture, sample object bytes, a loading thread and
 * a fixture that gives each test an empty folder and a fresh manager. ReportCapture sends the log
 * and print hooks into global lists under one mutex, and its methods search those lists.
 * AssetBytes serializes a short-lived asset, WriteAssetFile wraps such bytes into a file, and
 * WriteBytes puts it on disk without going through the manager. SetUp makes the test folder the
 * current directory, so the relative names tests use resolve inside it.
 */
#include "Runtime/objects/serialize/tests/PersistentTestSupport.h"

#include "Runtime/core/threads/Thread.h"
#include "Runtime/core/utilities/CurrentDirectory.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/serialize/MemoryCacheWriter.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace
{
std::mutex g_ReportMutex;
std::vector<ReportCapture::Entry> g_Reports;
std::vector<std::string> g_Printed;

int CapturePrint(int, const char* format, va_list args)
{
    // Longer output is cut to 1023 characters; vsnprintf still ends it with a zero.
    char text[1024];
    vsnprintf(text, sizeof(text), format, args);
    std::lock_guard<std::mutex> lock(g_ReportMutex);
    g_Printed.push_back(text);
    return 0;
}
} // namespace

// The lists and hooks are global, so keep one capture alive at a time: a second one empties the
// first one's entries, and its destructor removes the hooks for both. UnloadFileStreamsQuietly
// makes one itself.
ReportCapture::ReportCapture()
{
    {
        std::lock_guard<std::mutex> lock(g_ReportMutex);
        g_Reports.clear();
        g_Printed.clear();
    }
    SetPrintHook(CapturePrint);
    SetLogPreprocessHook([](const std::string& message, std::string&, std::string&, int, std::string&, int&, int mode,
                            int) {
        std::lock_guard<std::mutex> lock(g_ReportMutex);
        g_Reports.push_back(Entry{message, mode});
    });
}

ReportCapture::~ReportCapture()
{
    SetLogPreprocessHook(nullptr);
    SetPrintHook(nullptr);
}

std::vector<ReportCapture::Entry> ReportCapture::Entries() const
{
    std::lock_guard<std::mutex> lock(g_ReportMutex);
    return g_Reports;
}

int ReportCapture::Count(const std::string& fragment) const
{
    std::lock_guard<std::mutex> lock(g_ReportMutex);
    // Counts messages, not occurrences: one that holds the fragment twice adds 1.
    return static_cast<int>(std::count_if(g_Reports.begin(), g_Reports.end(), [&](const Entry& entry) {
        return entry.message.find(fragment) != std::string::npos;
    }));
}

int ReportCapture::PrintedCount(const std::string& fragment) const
{
    std::lock_guard<std::mutex> lock(g_ReportMutex);
    return static_cast<int>(std::count_if(g_Printed.begin(), g_Printed.end(), [&](const std::string& text) {
        return text.find(fragment) != std::string::npos;
    }));
}

size_t ReportCapture::Total() const
{
    std::lock_guard<std::mutex> lock(g_ReportMutex);
    return g_Reports.size();
}

std::string ReportCapture::Dump() const
{
    std::lock_guard<std::mutex> lock(g_ReportMutex);
    std::string text;
    for (const Entry& entry : g_Reports)
        text += entry.message + "\n";
    return text;
}

std::vector<UInt8> AssetBytes(int value, const std::string& name, const std::vector<int>& data,
                              TransferInstructionFlags flags)
{
    PersistentTestAsset* asset = ProduceObject<PersistentTestAsset>();
    asset->m_Value = value;
    asset->m_Name = name;
    asset->m_Data = data;
    dynamic_array<UInt8> buffer(kMemTempAlloc);
    MemoryCacheWriter sink(buffer);
    BinaryWriteTransfer transfer(flags);
    transfer.GetCachedWriter().InitWrite(sink);
    asset->VirtualTransferWrite(transfer);
    // Completing the write has to come before the buffer is read, since the cached writer may
    // still hold bytes that haven't reached the sink.
    transfer.GetCachedWriter().CompleteWriting();
    DestroyObjectAndFree(asset);
    return std::vector<UInt8>(buffer.begin(), buffer.end());
}

void RunOnLoadingThread(std::function<void()> work)
{
    Thread thread;
    thread.SetName("TestLoading");
    thread.Start(
        [](void* userData) -> int32_t {
            (*static_cast<std::function<void()>*>(userData))();
            return 0;
        },
        &work);
    // The thread works through a pointer to the local work, so this function can't return before
    // the thread is done.
    thread.Join(false);
}

void PersistentManagerTest::SetUp()
{
    // mkdtemp writes the chosen name over the X characters, so this has to be a writable array.
    char pattern[] = "/tmp/velto-pm-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_Folder = pattern;
    SetCurrentDirectory(m_Folder);
    m_Manager = new PathNamePersistentManager(0, PersistentManager::kDefaultCachedBlockCount);
    PersistentTestAsset::AwakeOrder().clear();
}

void PersistentManagerTest::TearDown()
{
    // The hooks go first, as they may capture locals of a test that has ended. Assets go before
    // the manager, because destroying one detaches it from its file there.
    PersistentTestAsset::s_OnAwake = nullptr;
    PersistentTestAsset::s_OnThreadAwake = nullptr;
    DestroyAllAssets();
    delete m_Manager;
    m_Manager = nullptr;
    ResetCurrentDirectory();
    std::error_code ignored;
    std::filesystem::remove_all(m_Folder, ignored);
}

void PersistentManagerTest::DestroyAllAssets()
{
    for (PersistentTestAsset* asset : PersistentTestAsset::LiveInstances())
    {
        // Objects a loading thread made are not in the table; the manager owns them.
        if (Object::FindObjectByInstanceIDLocked(asset->GetInstanceID()) == asset)
            DestroyObjectAndFree(asset);
    }
}

void PersistentManagerTest::UnloadFileStreamsQuietly()
{
    ReportCapture quiet;
    m_Manager->UnloadFileStreams();
}

PersistentTestAsset* PersistentManagerTest::MakeAsset(int value, const std::string& name)
{
    PersistentTestAsset* asset = ProduceObject<PersistentTestAsset>();
    asset->m_Value = value;
    asset->m_Name = name;
    return asset;
}

std::string PersistentManagerTest::PathOf(const std::string& name) const
{
    return m_Folder + "/" + name;
}

std::vector<UInt8> PersistentManagerTest::ReadBytes(const std::string& name) const
{
    std::ifstream in(PathOf(name), std::ios::binary);
    // A file that can't be opened gives an empty vector.
    return std::vector<UInt8>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void PersistentManagerTest::WriteBytes(const std::string& name, const std::vector<UInt8>& bytes) const
{
    std::ofstream out(PathOf(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void PersistentManagerTest::WriteBytes(const std::string& name, const dynamic_array<UInt8>& bytes) const
{
    WriteBytes(name, std::vector<UInt8>(bytes.begin(), bytes.end()));
}

void PersistentManagerTest::WriteAssetFile(const std::string& name, int count,
                                           const SerializedFileWriter::Options& options)
{
    SerializedFileWriter writer(options);
    // The writer is handed finished object bytes, so their byte order has to be chosen here to
    // match the file's.
    const TransferInstructionFlags flags = options.bigEndian ? kSwapEndianess : kNoTransferInstructionFlags;
    for (int pathID = 1; pathID <= count; ++pathID)
    {
        // Path ID 2, for example, becomes value 200, name "asset 2" and data {2}; tests compare
        // against these.
        const std::vector<UInt8> bytes = AssetBytes(100 * pathID, "asset " + std::to_string(pathID), {pathID}, flags);
        writer.AddObject(pathID, ClassID_PersistentTestAsset, bytes.data(), bytes.size());
    }
    dynamic_array<UInt8> file(kMemTempAlloc);
    ASSERT_TRUE(writer.WriteToBuffer(file));
    WriteBytes(name, file);
}
