// The engine's serialized-file reader against an outside one: the Python
// reader tools/read-serialized-files, written from the file format alone,
// reads every file of the build's Data folder (and of the three-level build,
// for level files) and must find the same objects (path IDs, class and type
// IDs, byte ranges) and external references as SerializedFile; files spoiled
// in one field each are refused by both.
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/EngineTestStart.h"
#include "Runtime/objects/serialize/SerializedFile.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// One word for the shell, whatever the text holds.
std::string Quoted(const std::string& text)
{
    // Single quotes keep every character literal for the shell except the quote itself, which
    // closes the text, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

/// The outside reader's JSON of the paths and its exit status.
nlohmann::json ReadOutside(const std::vector<std::string>& paths, int& status)
{
    // One command line carries all the paths, so a single run of the reader covers every file, and
    // callers match its results to the paths by index.
    std::string command = Quoted(VELTO_PYTHON) + " " + Quoted(VELTO_READER_SCRIPT) + " --json --engine-version " +
                          Quoted(SerializedFile::GetEngineVersionString());
    for (const std::string& path : paths)
        command += " " + Quoted(path);
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
    {
        ADD_FAILURE() << "can't start " << command;
        status = -1;
        return nlohmann::json::array();
    }
    std::string output;
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0;)
        output.append(buffer, got);
    // The pipe is drained before it is closed, so the reader can't block on a full pipe. pclose
    // gives a wait status rather than the bare exit code, which is why callers compare it with 0
    // alone.
    status = pclose(pipe);
    // With exceptions turned off, output that isn't JSON gives a discarded value instead of a
    // throw; the callers' is_array checks fail on it.
    return nlohmann::json::parse(output, nullptr, false);
}

/// Null when the engine refuses the file.
std::unique_ptr<SerializedFile> ReadWithEngine(const std::string& path)
{
    auto file = std::make_unique<SerializedFile>();
    if (!file->InitializeFromFile(path, nullptr, SerializedFile::kFileBlockSize, 2, kNoTransferInstructionFlags, 0))
        return nullptr;
    return file;
}

/// Every file of the folder but its script assemblies.
std::vector<std::string> DataFiles(const std::string& folder)
{
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
    {
        // Taken relative to the folder, so a Managed folder counts only at the top: Managed/a.dll
        // is left out, Resources/Managed/a.dll stays. rfind from position 0 can match nowhere but
        // at the start.
        const std::string relative = fs::relative(entry.path(), folder).string();
        if (entry.is_regular_file() && relative.rfind("Managed/", 0) != 0)
            files.push_back(entry.path().string());
    }
    return files;
}

// Objects and externals are compared by index, so both readers must list them in the same order,
// not just hold the same set. A failed ASSERT leaves this function alone; the caller's loop goes
// on to the next file.
void ExpectSameFile(const SerializedFile& engine, const nlohmann::json& outside)
{
    const std::string path = outside.value("path", std::string());
    // A refused file carries an error entry, and the checks below would then ask a const JSON
    // object for keys it may lack, which the library doesn't allow.
    ASSERT_FALSE(outside.contains("error")) << path << ": " << outside["error"];
    EXPECT_EQ(outside["version"], engine.GetFormatVersion()) << path;
    EXPECT_EQ(outside["targetPlatform"], engine.GetTargetPlatform()) << path;
    const auto& table = engine.GetObjectTable();
    const nlohmann::json& objects = outside["objects"];
    ASSERT_EQ(objects.size(), table.size()) << path;
    for (size_t i = 0; i < table.size(); ++i)
    {
        const SerializedObjectInfo& info = table[i];
        const nlohmann::json& object = objects[i];
        EXPECT_EQ(object["pathID"], info.pathID) << path << " #" << i;
        EXPECT_EQ(object["classID"], info.classID) << path << " #" << i;
        EXPECT_EQ(object["className"], Object::GetClassNameByID(info.classID)) << path << " #" << i;
        EXPECT_EQ(object["typeID"], info.typeID) << path << " #" << i;
        EXPECT_EQ(object["start"], info.start) << path << " #" << i;
        EXPECT_EQ(object["size"], info.byteSize) << path << " #" << i;
        // Turned into a bool because a JSON boolean doesn't equal a number, not even 1.
        EXPECT_EQ(object["destroyed"], info.isDestroyed != 0) << path << " #" << i;
    }
    const std::vector<FileIdentifier>& externals = engine.GetExternalRefs();
    ASSERT_EQ(outside["externals"].size(), externals.size()) << path;
    for (size_t i = 0; i < externals.size(); ++i)
    {
        const nlohmann::json& external = outside["externals"][i];
        EXPECT_EQ(external["path"], externals[i].pathName) << path;
        EXPECT_EQ(external["type"], externals[i].type) << path;
        for (int word = 0; word < 4; ++word)
            EXPECT_EQ(external["guid"][word], externals[i].guid[word]) << path;
    }
}

TEST(OutsideReader, ReadsEveryFileOfTheBuildsDataFoldersAsTheEngineDoes)
{
    std::vector<std::string> files = DataFiles(VELTO_PLAYER_DATA_DIR);
    const std::vector<std::string> levels = DataFiles(VELTO_THREE_LEVELS_DATA_DIR);
    files.insert(files.end(), levels.begin(), levels.end());
    // The files the format must cover: the main data, level and shared-asset files, built-in resources.
    for (const char* name : {"/mainData", "/sharedassets0.assets", "/level1", "/velto default resources"})
        EXPECT_TRUE(std::any_of(files.begin(), files.end(), [&](const std::string& f) { return f.ends_with(name); }))
            << name;

    int status = 0;
    const nlohmann::json outside = ReadOutside(files, status);
    EXPECT_EQ(status, 0) << outside.dump(1);
    ASSERT_TRUE(outside.is_array());
    ASSERT_EQ(outside.size(), files.size());
    size_t objects = 0;
    for (size_t i = 0; i < files.size(); ++i)
    {
        // The path the reader echoes proves that results and files really pair up by index.
        EXPECT_EQ(outside[i]["path"], files[i]);
        std::unique_ptr<SerializedFile> engine = ReadWithEngine(files[i]);
        ASSERT_NE(engine, nullptr) << files[i];
        ExpectSameFile(*engine, outside[i]);
        objects += engine->GetObjectTable().size();
    }
    // Two readers that both found nothing would agree on every file; this rules out such an empty
    // success.
    EXPECT_GT(objects, 40u) << "the builds hold more than that";
}

TEST(OutsideReader, AFileSpoiledInOneFieldIsRefusedByBoth)
{
    const std::string source = std::string(VELTO_PLAYER_DATA_DIR) + "/mainData";
    std::ifstream in(source, std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that can't be opened leaves the text empty and stops here, before the offsets below
    // read from byte 20 on.
    ASSERT_GT(good.size(), 64u);
    // Version 9: the metadata follows the 20-byte header with the engine version text.
    const size_t afterVersionText = 20 + std::strlen(good.c_str() + 20) + 1;
    // With a version text of 7 characters, afterVersionText is 20 + 7 + 1 = 28 and the first
    // object's entry begins at 44.
    const size_t firstObject = afterVersionText + 16;  // target platform, type trees, ID width, count

    // For the header's words, stored with the high byte first: 10 becomes 00 00 00 0A.
    auto bigEndianWord = [](std::string& bytes, size_t at, UInt32 value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
    };
    // For the metadata fields spoiled below, the build target and an object's size, stored with
    // the low byte first: 5 becomes 05 00 00 00.
    auto littleEndianWord = [](std::string& bytes, size_t at, UInt32 value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>(value >> (8 * i));
    };
    struct Case
    {
        const char* what;
        std::function<void(std::string&)> spoil;
    } cases[] = {
        {"cut inside the header", [](std::string& b) { b.resize(19); }},
        {"format version 10", [&](std::string& b) { bigEndianWord(b, 8, 10); }},
        {"format version 1", [&](std::string& b) { bigEndianWord(b, 8, 1); }},
        {"endianness byte 2", [](std::string& b) { b[16] = 2; }},
        {"file size past the end", [&](std::string& b) { bigEndianWord(b, 4, static_cast<UInt32>(b.size() + 1)); }},
        {"data offset past the file", [&](std::string& b) { bigEndianWord(b, 12, static_cast<UInt32>(b.size() + 1)); }},
        {"another build target", [&](std::string& b) { littleEndianWord(b, afterVersionText, 5); }},
        {"another engine version", [&](std::string& b) { b[20 + 6] = '9'; }},
        {"an object one byte past the end",
         [&](std::string& b) {
             // Each byte passes through UInt8 first, since a negative char would spread its sign
             // over the higher bits. In a file of 1000 bytes with its data at 200, the size
             // becomes 801, so the object ends at 1001.
             const UInt32 dataOffset = (static_cast<UInt8>(b[12]) << 24) | (static_cast<UInt8>(b[13]) << 16) |
                                       (static_cast<UInt8>(b[14]) << 8) | static_cast<UInt8>(b[15]);
             // The first object starts at 0: its size reaches one byte beyond the file.
             littleEndianWord(b, firstObject + 8, static_cast<UInt32>(b.size()) - dataOffset + 1);
         }},
        {"metadata cut short", [&](std::string& b) { bigEndianWord(b, 0, 12); }},
    };
    testsupport::TempFolder folder;
    for (const Case& c : cases)
    {
        std::string bytes = good;
        c.spoil(bytes);
        const std::string path = folder / "spoiled";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before either reader opens it. Truncation drops what the case before left under
        // the same name.
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        int status = 0;
        const nlohmann::json outside = ReadOutside({path}, status);
        // Refusal shows twice: in the exit status, and in an error entry for the file within JSON
        // that must still be well formed.
        EXPECT_NE(status, 0) << c.what;
        ASSERT_TRUE(outside.is_array() && outside.size() == 1u) << c.what;
        EXPECT_TRUE(outside[0].contains("error")) << c.what << ": " << outside.dump();
        testsupport::LogCapture quiet;
        EXPECT_EQ(ReadWithEngine(path), nullptr) << c.what;
    }
}
} // namespace

int main(int argc, char** argv)
{
    StartEngineCoreForTests();
    RegisterAllClasses();
    InitializeClassesForTests(kClassesOnly);
    return RunTestsAndStopEngine(argc, argv);
}
