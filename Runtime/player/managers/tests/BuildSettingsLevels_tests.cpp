/*
 * Checks how BuildSettings turns stored level paths and a version string into level counts, file
 * names, short names and a numeric version. The tests go through LoadedBuildSettings, which writes
 * a source object to bytes, reads them into a fresh object and awakes it, so the derived values
 * come from the load path and not from creation in code. The results are then queried by index or
 * by name, and the last test awakes the object a second time.
 */
#include "Runtime/core/utilities/VersionNumber.h"
#include "Runtime/player/managers/BuildSettings.h"
#include "Runtime/player/managers/tests/PlayerManagersTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
/// Build settings read from the main data file with these levels, then awoken.
class LoadedBuildSettings
{
public:
    explicit LoadedBuildSettings(const std::vector<std::string>& levels, const std::string& version = "4.3.1f2")
    {
        // The source exists just to supply bytes and dies with this constructor. Its levels change
        // after it was set up, so the assertions have to look at the second object.
        ManagerScope<BuildSettings> source;
        source->levels = levels;
        source->m_Version = version;
        const std::vector<UInt8> bytes = WriteObjectBytes(*source);
        m_Settings = ProduceObject<BuildSettings>();
        ReadObjectBytes(*m_Settings, bytes);
        // Awake must follow the read: it derives the level file names and the numeric version from
        // the fields that were just loaded.
        m_Settings->AwakeAfterLoad(kDidLoadFromDiskThreaded);
    }
    // The wrapper owns the object, which is why copying is deleted: two wrappers would free the
    // same pointer.
    ~LoadedBuildSettings() { DestroyObjectAndFree(m_Settings); }
    LoadedBuildSettings(const LoadedBuildSettings&) = delete;
    LoadedBuildSettings& operator=(const LoadedBuildSettings&) = delete;

    BuildSettings* operator->() const { return m_Settings; }

private:
    BuildSettings* m_Settings;
};
} // namespace

TEST(BuildSettingsLevels, AnEmptyBuildStillHasLevelZeroInTheMainDataFile)
{
    LoadedBuildSettings build({});
    EXPECT_EQ(build->GetLevelCount(), 1);
    EXPECT_EQ(build->GetLevelName(0), "");
    EXPECT_EQ(build->GetLevelFileName(0), "mainData");
    EXPECT_EQ(build->GetLevelFileName(1), "");
    EXPECT_EQ(build->GetLevelIndex(""), 0);
}

TEST(BuildSettingsLevels, LevelsAfterTheFirstLiveInNumberedFiles)
{
    LoadedBuildSettings build({"Scenes/Title.level", "Scenes/Cave.level", "Scenes/End.level"});
    ASSERT_EQ(build->GetLevelCount(), 3);
    struct Case
    {
        int index;
        const char* fileName;
        const char* levelName;
    };
    // File numbers trail the index by one because index 0 takes "mainData", so index 2 lives in
    // "level1". Negative indices and those past the end give empty strings.
    const Case cases[] = {
        {0, "mainData", "Title"}, {1, "level0", "Cave"}, {2, "level1", "End"},
        {3, "", ""},              {-1, "", ""},          {1000, "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(build->GetLevelFileName(c.index), c.fileName);
        EXPECT_EQ(build->GetLevelName(c.index), c.levelName);
    }
}

TEST(BuildSettingsLevels, LevelsAreFoundByShortNameIgnoringCase)
{
    // The short name starts after the last slash and ends before the last dot:
    // "Scenes/archive.tar.gz" gives "archive.tar", and "Scenes/.hidden" gives an empty name.
    LoadedBuildSettings build({"Scenes/Sub/Title.ext", "Scenes.old/Menu", "Levels/Cave.scene", "Other/cave.level",
                               "Plain", "Scenes/archive.tar.gz", "Scenes/.hidden"});
    struct Case
    {
        const char* name;
        int index;
    };
    // Levels 2 and 3 have the same name apart from case, and the lower index answers. Paths, names
    // with their extension and mere prefixes such as "Titl" do not match.
    const Case cases[] = {
        {"Title", 0},          {"title", 0},
        {"TITLE", 0},          {"Scenes/Sub/Title.ext", -1},
        {"Title.ext", -1},     {"Menu", 1},
        {"Cave", 2},           {"CAVE", 2},
        {"Plain", 4},          {"archive.tar", 5},
        {"archive", -1},       {"", 6},
        {"Missing", -1},       {"Titl", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(build->GetLevelIndex(c.name), c.index) << '"' << c.name << '"';

    // A dotted folder is not an extension.
    EXPECT_EQ(build->GetLevelName(1), "Menu");
    EXPECT_EQ(build->GetLevelName(4), "Plain");
    EXPECT_EQ(build->GetLevelName(5), "archive.tar");
}

TEST(BuildSettingsLevels, AwakeRecomputesTheNumericVersion)
{
    LoadedBuildSettings build({"a"}, "4.3.1f2");
    EXPECT_EQ(build->m_Version, "4.3.1f2");
    EXPECT_EQ(build->m_NumericVersion, GetNumericVersion("4.3.1f2"));
    EXPECT_NE(build->m_NumericVersion, GetNumericVersion("1.6.0"));

    LoadedBuildSettings unversioned({"a"}, "");
    // An unversioned build gets 0, not the 1.6.0 number that a freshly produced object starts
    // with.
    EXPECT_EQ(unversioned->m_NumericVersion, 0u);
}

TEST(BuildSettingsLevels, AwakeAgainDerivesTheSameFiles)
{
    LoadedBuildSettings build({"a", "b"});
    // The second awake has to rebuild the file names. Appending to them would leave four entries
    // instead of two.
    build->AwakeAfterLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(build->m_LevelFileNames, (std::vector<std::string>{"mainData", "level0"}));
    EXPECT_EQ(build->levels, (std::vector<std::string>{"a", "b"}));
}
