#pragma once
// Shared pieces of the data builder's tests: a capture of everything the log
// report and the console get, and a fixture with a scratch folder and a fresh
// persistent manager for loading what the builder wrote.

#include "Runtime/objects/model/EditorExtension.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A free class ID of this program.
constexpr int ClassID_DriftedLayoutObject = 210;

/// A class whose type tree and binary layout disagree: its string is not
/// followed by the alignment its type tree promises.
class DriftedLayoutObject : public EditorExtension
{
    REGISTER_DERIVED_CLASS(DriftedLayoutObject, EditorExtension)
    DECLARE_OBJECT_SERIALIZE()

    DriftedLayoutObject(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}

    std::string m_Label;
    int m_Count = 0;
};

void RegisterClass_DriftedLayoutObject();
void RegisterDataBuilderTestClasses();

/// Collects every report and console line and keeps the console quiet.
class BuildLogCapture
{
public:
    BuildLogCapture();
    ~BuildLogCapture();
    BuildLogCapture(const BuildLogCapture&) = delete;
    BuildLogCapture& operator=(const BuildLogCapture&) = delete;

    /// Reports made as errors (their messages).
    std::vector<std::string> Errors() const;
    /// Reports whose message contains fragment.
    int Count(const std::string& fragment) const;
    /// Console lines (reports printed among them) that contain fragment.
    int ConsoleCount(const std::string& fragment) const;
    /// Everything captured, one entry a line, for failure output.
    std::string Dump() const;
};

class DataBuilderTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// The absolute path of a name in the scratch folder.
    std::string PathOf(const std::string& name) const;
    void WriteText(const std::string& path, const std::string& text) const;
    std::string ReadText(const std::string& path) const;

    /// A new persistent manager over folder as the current directory, as the
    /// player has over its Data folder.
    void OpenDataFolder(const std::string& folder);
    /// Loads every object of a file of the open folder; their instance IDs in
    /// the file's order, and their path IDs when asked.
    std::vector<int> LoadFile(const std::string& fileName, std::vector<int>* pathIDs = nullptr);
    /// Destroys what LoadFile loaded, what loading those brought in from
    /// other files (a renderer's mesh, a behaviour's script), and the
    /// managers in the slots: a player's end destroys them all.
    void DestroyLoaded();
    /// Builds sources into data and expects the build refused with exactly one
    /// report containing expected, and nothing written.
    void ExpectBuildRefused(const std::string& sources, const std::string& data, const std::string& expected);
    /// Loads every object of the files of the built Data folder first, writes
    /// them again into second, and expects the same bytes.
    void ExpectWrittenBackTheSame(const std::string& first, const std::string& second,
                                  const std::vector<std::string>& files);

    std::string m_Folder;
    std::vector<int> m_Loaded;
    /// Instance IDs, ascending, of the objects alive when the test started.
    std::vector<int> m_BeforeTest;
};

/// The first of the loaded objects that is a T (or derives from it); null when none is.
template <class T>
T* LoadedOf(const std::vector<int>& ids)
{
    for (int id : ids)
    {
        if (T* object = dynamic_cast<T*>(Object::FindObjectByInstanceID(id)))
            return object;
    }
    return nullptr;
}
