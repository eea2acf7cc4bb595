/*
 * Checks how values are looked up in the bundle's Info.json and what happens when that file is
 * absent, malformed or not a regular file. Each test puts its own file in the test folder, drops
 * the remembered contents with ReloadBundleInfo and then asks for keys. The file is read at the
 * first lookup after a reload, not by the reload itself, so the tests capture the error output
 * around the lookups.
 */
#include "Host/UIKit/BundleInfo.h"
#include "Host/UIKit/tests/UIKitTestSupport.h"

#include <cstdio>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace HostUIKit;

namespace
{
class UIKitBundleInfo : public HostUIKitTests::UIKitTest
{
protected:
    std::string InfoPath() const { return HostUIKitTests::TestFolder() + "/bundle/Info.json"; }
    void WriteInfo(const std::string& text)
    {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the reload.
        std::ofstream(InfoPath(), std::ios::binary | std::ios::trunc) << text;
        ReloadBundleInfo();
    }
    void TearDown() override
    {
        // Removed so that a file left by one test, a pipe or link included, is not found by the
        // next.
        std::remove(InfoPath().c_str());
        UIKitTest::TearDown();
    }
};

TEST_F(UIKitBundleInfo, ReadsValuesOfTheInfoFile)
{
    WriteInfo(R"({"UIStatusBarHidden": false, "UISupportedInterfaceOrientations": ["UIInterfaceOrientationPortrait"],
                 "Velto_LoadingActivityIndicatorStyle": 2})");
    EXPECT_EQ(ObjectForInfoDictionaryKey("UIStatusBarHidden"), false);
    EXPECT_EQ(ObjectForInfoDictionaryKey("Velto_LoadingActivityIndicatorStyle"), 2);
    EXPECT_EQ(ObjectForInfoDictionaryKey("UISupportedInterfaceOrientations").size(), 1u);
    EXPECT_TRUE(ObjectForInfoDictionaryKey("Missing").is_null());
}

TEST_F(UIKitBundleInfo, ReadOnceUntilReloaded)
{
    WriteInfo(R"({"A": 1})");
    EXPECT_EQ(ObjectForInfoDictionaryKey("A"), 1);
    // Written directly rather than through WriteInfo, which would reload. The next lookup must
    // still give the old 1, and only the explicit reload brings the 2.
    std::ofstream(InfoPath(), std::ios::trunc) << R"({"A": 2})";
    EXPECT_EQ(ObjectForInfoDictionaryKey("A"), 1);
    ReloadBundleInfo();
    EXPECT_EQ(ObjectForInfoDictionaryKey("A"), 2);
}

TEST_F(UIKitBundleInfo, MissingOrBadFilesReadAsEmptyAndBadOnesAreReported)
{
    // A null text means the file does not exist, which is normal and stays silent. An empty text
    // makes a file of no bytes, which is not valid JSON and is reported.
    struct Case
    {
        const char* name;
        const char* text; // null: no file
        bool reported;
    };
    // Nested this deep, the lookups' copies once overflowed the stack.
    const std::string deep = "{\"A\": " + std::string(60000, '[') + std::string(60000, ']') + "}";
    // The last case borrows the characters of the string above, which outlives the loop.
    for (const Case& c : {Case{"missing", nullptr, false}, Case{"malformed", "{\"A\": ", true},
                          Case{"not an object", "[1, 2]", true}, Case{"empty", "", true},
                          Case{"nested too deep", deep.c_str(), true}})
    {
        SCOPED_TRACE(c.name);
        std::remove(InfoPath().c_str());
        if (c.text)
            WriteInfo(c.text);
        else
            ReloadBundleInfo();
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(ObjectForInfoDictionaryKey("A").is_null());
        // A second lookup after the failure shows that the bad file is not read and reported again
        // for each key.
        EXPECT_TRUE(ObjectForInfoDictionaryKey("B").is_null());
        const std::string printed = ::testing::internal::GetCapturedStderr();
        if (c.reported)
        {
            EXPECT_NE(printed.find("Info.json"), std::string::npos) << printed;
            // The first and last positions of the name are equal only when it occurs once.
            EXPECT_EQ(printed.find("Info.json"), printed.rfind("Info.json")) << "reported more than once";
        }
        else
            EXPECT_TRUE(printed.empty()) << printed;
    }
}

TEST_F(UIKitBundleInfo, AnInfoFileThatIsNotARegularFileIsReportedWithoutWaitingOnIt)
{
    // A bundle's Info.json linked to /dev/zero once kept the start-up reading
    // until memory ran out; a pipe no one writes would keep it waiting.
    for (const bool fifo : {false, true})
    {
        SCOPED_TRACE(fifo ? "pipe" : "link to /dev/zero");
        // Both calls below fail if the path exists, so the link of the first round must be gone
        // before the pipe is made. Removing a link leaves its target untouched.
        std::remove(InfoPath().c_str());
        // Both functions return 0 on success, so one check serves either case.
        ASSERT_EQ(fifo ? mkfifo(InfoPath().c_str(), 0644) : symlink("/dev/zero", InfoPath().c_str()), 0);
        ReloadBundleInfo();
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(ObjectForInfoDictionaryKey("A").is_null());
        const std::string printed = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(printed.find("Info.json\" cannot be read (it is not a regular file)"), std::string::npos) << printed;
    }
}

} // namespace
