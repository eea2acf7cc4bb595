#pragma once
// Shared pieces of the serialized-file and persistent-manager tests: their
// sample object classes (PersistentTestAsset.h), a thread-safe capture of the
// log report and a fixture with a fresh persistent manager over a scratch
// data folder.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/objects/serialize/PathNamePersistentManager.h"
#include "Runtime/objects/serialize/tests/PersistentTestAsset.h"
#include "Runtime/objects/serialize/SerializedFileWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

/// Collects every report (from any thread) and keeps the console quiet.
class ReportCapture
{
public:
    struct Entry
    {
        std::string message;
        int mode;
    };

    ReportCapture();
    ~ReportCapture();
    ReportCapture(const ReportCapture&) = delete;
    ReportCapture& operator=(const ReportCapture&) = delete;

    std::vector<Entry> Entries() const;
    /// Reports whose message contains fragment.
    int Count(const std::string& fragment) const;
    size_t Total() const;
    /// Console texts (printed through the print hook) that contain fragment.
    int PrintedCount(const std::string& fragment) const;
    /// Everything reported, one message a line, for failure output.
    std::string Dump() const;
};

/// The bytes of a PersistentTestAsset's fields (references written as they are).
std::vector<UInt8> AssetBytes(int value, const std::string& name, const std::vector<int>& data = {},
                              TransferInstructionFlags flags = kNoTransferInstructionFlags);

/// Runs work on an engine thread (as the preload thread runs) and waits for it.
void RunOnLoadingThread(std::function<void()> work);

/// A fresh persistent manager over a scratch folder that is the current directory,
/// so files are named relative to it as data files are.
class PersistentManagerTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// A new asset made from code (run-time instance ID).
    PersistentTestAsset* MakeAsset(int value, const std::string& name = std::string());
    /// The absolute path of a name in the scratch folder.
    std::string PathOf(const std::string& name) const;
    std::vector<UInt8> ReadBytes(const std::string& name) const;
    void WriteBytes(const std::string& name, const std::vector<UInt8>& bytes) const;
    void WriteBytes(const std::string& name, const dynamic_array<UInt8>& bytes) const;
    /// Writes a file of assets with path IDs 1..n (value = 100 x path ID).
    void WriteAssetFile(const std::string& name, int count,
                        const SerializedFileWriter::Options& options = SerializedFileWriter::Options());
    /// UnloadFileStreams without its console line.
    void UnloadFileStreamsQuietly();
    /// Destroys every test asset in memory.
    void DestroyAllAssets();

    PersistentManager* m_Manager = nullptr;
    std::string m_Folder;
};
