/*
 * Creates one temporary folder per test process on the first request and deletes it through a
 * googletest global environment, whose TearDown runs after the tests.
 */
#include "Runtime/objects/streaming/tests/TestScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace
{
class ScratchFolderEnvironment : public ::testing::Environment
{
public:
    static const std::string& Folder()
    {
        if (s_Folder.empty())
        {
            // mkdtemp writes the chosen name over the X's, so this must be a writable array; on
            // failure s_Folder stays empty and the next call tries again.
            char pattern[] = "/tmp/velto-test-XXXXXX";
            if (mkdtemp(pattern) != nullptr)
                s_Folder = pattern;
        }
        return s_Folder;
    }

    void TearDown() override
    {
        if (s_Folder.empty())
            return;
        std::error_code ignored;
        std::filesystem::remove_all(s_Folder, ignored);
        s_Folder.clear();
    }

private:
    static std::string s_Folder;
};

std::string ScratchFolderEnvironment::s_Folder;
// googletest takes ownership of the environment, so nothing here may delete it.
[[maybe_unused]] ::testing::Environment* const g_Environment =
    ::testing::AddGlobalTestEnvironment(new ScratchFolderEnvironment);
} // namespace

const std::string& TestScratchFolder()
{
    return ScratchFolderEnvironment::Folder();
}
