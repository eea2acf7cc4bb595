/*
 * Checks where the data, streaming, document and cache folders lie relative to the bundle and the
 * sandbox. The fixture points both roots into a temporary folder and resets the platform services
 * after each change of the roots.
 */
#include "Runtime/core/utilities/DataFolders.h"

#include "Host/Foundation/HostFoundation.h"
#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "UtilityTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
class DataFoldersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The roots outlive the test, so TearDown has to put the old ones back.
        m_OldRoot = HostFoundation::GetSandboxRoot();
        m_OldBundle = HostFoundation::GetBundlePath();
        HostFoundation::SetSandboxRoot(m_Temp / "sandbox");
        HostFoundation::SetBundlePath(m_Temp / "App.app");
        ResetPlatformServicesForTests();
    }
    void TearDown() override
    {
        HostFoundation::SetSandboxRoot(m_OldRoot);
        HostFoundation::SetBundlePath(m_OldBundle);
        ResetPlatformServicesForTests();
    }

    // Built before SetUp and destroyed after TearDown, so the roots never point into a folder that
    // is already gone.
    testsupport::TempFolder m_Temp;
    std::string m_OldRoot;
    std::string m_OldBundle;
};

TEST_F(DataFoldersTest, DataFoldersSitInTheBundle)
{
    EXPECT_EQ(GetDataFolder(), m_Temp / "App.app/Data");
    EXPECT_EQ(GetStreamingAssetsFolder(), m_Temp / "App.app/Data/Raw");
}

TEST_F(DataFoldersTest, SandboxFoldersExistOnceAsked)
{
    EXPECT_EQ(GetPersistentDataFolder(), m_Temp / "sandbox/Documents");
    EXPECT_TRUE(DirectoryExists(m_Temp / "sandbox/Documents"));
    EXPECT_EQ(GetTemporaryCacheFolder(), m_Temp / "sandbox/Library/Caches");
    EXPECT_TRUE(DirectoryExists(m_Temp / "sandbox/Library/Caches"));
}

TEST_F(DataFoldersTest, AnUnusableSandboxGivesEmptyFolders)
{
    // A file where the sandbox should be: nothing can be made below it.
    testsupport::WriteText(m_Temp / "blocked", "");
    // The failure to make Documents below a plain file is answered with an empty string, not with
    // a path that cannot be used.
    HostFoundation::SetSandboxRoot(m_Temp / "blocked");
    EXPECT_EQ(GetPersistentDataFolder(), "");
    EXPECT_EQ(GetTemporaryCacheFolder(), "");
}

} // namespace
