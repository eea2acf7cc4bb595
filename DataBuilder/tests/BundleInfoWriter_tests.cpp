/*
 * Runs WriteBundleInfo on a source folder and an output folder, and compares the Info.json it
 * leaves with what the source's Bundle/Info.json said. Three outcomes are told apart: a good
 * source is written, a missing one counts as success with nothing written, and a faulty one fails
 * with one report. The fixture's scratch folder holds both sides, and a BuildLogCapture made
 * before each call collects the reports.
 */
#include "DataBuilder/BundleInfoWriter.h"
#include "DataBuilder/tests/DataBuilderTestSupport.h"

#include "Runtime/core/utilities/FileUtilities.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
class BundleInfoWriterTest : public DataBuilderTest
{
protected:
    void WriteSource(const std::string& text)
    {
        MakeDirectory(PathOf("src"));
        MakeDirectory(PathOf("src/Bundle"));
        WriteText(PathOf("src/Bundle/Info.json"), text);
    }
};

TEST_F(BundleInfoWriterTest, TheRepoSourceIsWrittenBesideData)
{
    BuildLogCapture log;
    ASSERT_TRUE(WriteBundleInfo(VELTO_DEMO_SOURCE_DIR, PathOf("bundle"))) << log.Dump();
    const nlohmann::json info = nlohmann::json::parse(ReadText(PathOf("bundle/Info.json")));
    EXPECT_TRUE(info["UISupportedInterfaceOrientations"].is_array());
    EXPECT_TRUE(info["UIStatusBarHidden"].is_boolean());
}

TEST_F(BundleInfoWriterTest, AMissingSourceWritesNothing)
{
    BuildLogCapture log;
    // Having no Bundle/Info.json is a valid state, so the call returns true and logs no error;
    // only a source that exists and is wrong makes it fail.
    EXPECT_TRUE(WriteBundleInfo(PathOf("nowhere"), PathOf("bundle")));
    EXPECT_FALSE(FileExists(PathOf("bundle/Info.json")));
    EXPECT_TRUE(log.Errors().empty()) << log.Dump();
}

TEST_F(BundleInfoWriterTest, BadSourcesAreReportedAndKeepTheOldFile)
{
    const struct
    {
        const char* source;
        const char* error;
    } cases[] = {
        {"[1, 2]", "not a JSON object"},
        {"{\"UIStatusBarHidden\": tru", "not a JSON object"},
        {"{\"UISupportedInterfaceOrientations\": \"UIInterfaceOrientationPortrait\"}", "must be an array"},
        {"{\"UISupportedInterfaceOrientations\": [\"Sideways\"]}", "\"Sideways\", not an interface orientation name"},
        {"{\"UIStatusBarHidden\": 1}", "UIStatusBarHidden must be true or false"},
        {"{\"Velto_LoadingActivityIndicatorStyle\": \"large\"}", "must be an integer"},
    };
    // The old file is in place before the first case, so each refusal also shows that nothing was
    // written over it.
    MakeDirectory(PathOf("bundle"));
    WriteText(PathOf("bundle/Info.json"), "{\"old\": true}");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.source);
        // Each case replaces the source of the case before it.
        WriteSource(c.source);
        BuildLogCapture log;
        EXPECT_FALSE(WriteBundleInfo(PathOf("src"), PathOf("bundle")));
        EXPECT_EQ(log.Count(c.error), 1) << log.Dump();
        EXPECT_EQ(ReadText(PathOf("bundle/Info.json")), "{\"old\": true}");
    }
}
} // namespace
