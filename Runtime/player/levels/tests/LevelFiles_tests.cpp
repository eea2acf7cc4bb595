/*
 * Checks how a level name or index becomes a level file, a shared-assets file and a build index,
 * and when the loaded level's name changes. The tests start from two written files, mainData and
 * level0, and from the build levels Title, Cave and End at indices 0, 1 and 2. Streamed levels are
 * added by writing a file with the BuildPlayer- prefix.
 */
#include "Runtime/player/levels/LevelFiles.h"
#include "Runtime/player/levels/LevelLoadState.h"
#include "Runtime/player/levels/tests/LevelTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
const char kNotInBuild[] = "couldn't be loaded because it has not been added to the build settings.\nTo add a "
                           "level to the build settings use the menu File->Build Settings...";
} // namespace

class LevelFiles : public LevelLoadTest
{
protected:
    void SetUp() override
    {
        LevelLoadTest::SetUp();
        // "End" (level1) is listed but its file is missing.
        WriteLevel("mainData", {{"First", ""}});
        WriteLevel("level0", {{"Cave", ""}});
    }
};

TEST_F(LevelFiles, BuildLevelsResolveByNameOrIndex)
{
    struct Case
    {
        const char* name;
        int index;
        bool resolves;
        const char* levelFile;
        const char* sharedAssets;
        int outIndex;
        const char* report;
    };
    // Index -1 asks for a lookup by name, which ignores case. The level file's number is one
    // behind the build index, while the shared-assets file uses the index itself: Cave at 1 gives
    // level0 and sharedassets1.assets, and index 0 gives mainData. End is found at 2, so its
    // report shows 2 rather than -1.
    const Case cases[] = {
        {"Cave", -1, true, "level0", "sharedassets1.assets", 1, nullptr},
        {"cAVE", -1, true, "level0", "sharedassets1.assets", 1, nullptr},
        {"", 1, true, "level0", "sharedassets1.assets", 1, nullptr},
        {"Title", -1, true, "mainData", "sharedassets0.assets", 0, nullptr},
        {"Nowhere", -1, false, "", "", -1, "Level 'Nowhere' (-1) "},
        {"End", -1, false, "", "", -1, "Level 'End' (2) "},
        {"", 7, false, "", "", -1, "Level '' (7) "},
        {"", -5, false, "", "", -1, "Level '' (-5) "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.index));
        // No case expects these values, so the checks show that a failed resolve overwrites all
        // three outputs too, with empty strings and -1.
        std::string levelFile = "stale", sharedAssets = "stale";
        int outIndex = 42;
        ReportCapture capture;
        EXPECT_EQ(ResolveLevelFiles(c.name, c.index, levelFile, sharedAssets, outIndex), c.resolves);
        EXPECT_EQ(levelFile, c.levelFile);
        EXPECT_EQ(sharedAssets, c.sharedAssets);
        EXPECT_EQ(outIndex, c.outIndex);
        if (c.report != nullptr)
            EXPECT_EQ(capture.Count(std::string(c.report) + kNotInBuild), 1) << capture.Dump();
        else
            EXPECT_EQ(capture.Total(), 0u) << capture.Dump();
    }
}

TEST_F(LevelFiles, AStreamedLevelWinsOverABuildLevelOfTheSameName)
{
    WriteLevel("BuildPlayer-Cave", {{"Streamed", ""}});
    EXPECT_TRUE(IsStreamedLevelAvailable("Cave"));
    EXPECT_FALSE(IsStreamedLevelAvailable("End"));

    std::string levelFile, sharedAssets;
    // Starts at 0 so that the -1 expected below must come from the call.
    int outIndex = 0;
    ASSERT_TRUE(ResolveLevelFiles("Cave", -1, levelFile, sharedAssets, outIndex));
    EXPECT_EQ(levelFile, "BuildPlayer-Cave");
    EXPECT_EQ(sharedAssets, "BuildPlayer-Cave.sharedAssets");
    EXPECT_EQ(outIndex, -1);

    // By index the build level is meant.
    ASSERT_TRUE(ResolveLevelFiles("Cave", 1, levelFile, sharedAssets, outIndex));
    EXPECT_EQ(levelFile, "level0");
}

TEST_F(LevelFiles, AStreamedLevelIsNamedOnlyOnceItsLoadCompletes)
{
    WriteLevel("BuildPlayer-Bonus", {{"Streamed", ""}});
    ASSERT_TRUE(LoadLevel("level0", 1, kLoadLevel));

    std::string levelFile, sharedAssets;
    int outIndex = 0;
    // Resolving does not touch the loaded level: it stays Cave at index 1 until the load below
    // completes.
    ASSERT_TRUE(ResolveLevelFiles("Bonus", -1, levelFile, sharedAssets, outIndex));
    EXPECT_EQ(GetLoadedLevel(), 1);
    EXPECT_EQ(GetLoadedLevelName(), "Cave");

    ASSERT_TRUE(LoadLevel(levelFile, outIndex, kLoadLevel));
    EXPECT_EQ(GetLoadedLevel(), -1);
    EXPECT_EQ(GetLoadedLevelName(), "Bonus");
    EXPECT_NE(FindGameObject("Streamed"), nullptr);
    EXPECT_EQ(FindGameObject("Cave"), nullptr);

    // Back to a build level: its own name again.
    ASSERT_TRUE(LoadLevel("mainData", 0, kLoadLevel));
    EXPECT_EQ(GetLoadedLevelName(), "Title");
}

TEST_F(LevelFiles, NoLevelIsLoadedBeforeTheFirstLoad)
{
    EXPECT_EQ(GetLoadedLevel(), -1);
    // With index -1 and no streamed level, the name falls through to the empty string.
    EXPECT_EQ(GetLoadedLevelName(), "");
    EXPECT_FALSE(IsLoadingLevel());
}
