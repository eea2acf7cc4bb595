/*
 * Gives the tests a temporary folder for the whole program and a reset of the shared UIKit objects
 * around each test. A global test environment makes the folder before the first test and points
 * sandbox and bundle into it, then removes it after the last.
 */
#include "Host/UIKit/tests/UIKitTestSupport.h"

#include "Host/Foundation/DeviceProfile.h"
#include "Host/Foundation/HostFoundation.h"
#include "Host/UIKit/Application.h"
#include "Host/UIKit/BundleInfo.h"
#include "Host/UIKit/Device.h"
#include "Host/UIKit/HardwareInput.h"
#include "Host/UIKit/NotificationCenter.h"
#include "Host/UIKit/RunLoop.h"
#include "Host/UIKit/Screen.h"
#include "Host/UIKit/TouchInjector.h"
#include "Host/UIKit/View.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace HostUIKitTests
{
namespace
{
class TestFolderEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "velto-uikit-XXXXXX").string();
        // mkdtemp writes the final name into the pattern itself, so the string is copied to
        // s_Folder only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        s_Folder = pattern;
        HostFoundation::SetSandboxRoot(s_Folder + "/sandbox");
        HostFoundation::SetBundlePath(s_Folder + "/bundle");
        std::filesystem::create_directories(s_Folder + "/bundle");
    }
    void TearDown() override
    {
        std::error_code ignored;
        // The error_code overload reports a failed removal without throwing, so cleanup cannot
        // fail the run.
        std::filesystem::remove_all(s_Folder, ignored);
    }
    static std::string s_Folder;
};
std::string TestFolderEnvironment::s_Folder;

// Registered during static initialization. GoogleTest takes ownership of the environment and
// deletes it.
[[maybe_unused]] ::testing::Environment* const g_Environment =
    ::testing::AddGlobalTestEnvironment(new TestFolderEnvironment);
} // namespace

// Empty until the environment's SetUp has run, so it is of no use to static initializers.
const std::string& TestFolder()
{
    return TestFolderEnvironment::s_Folder;
}

void ResetUIKit()
{
    using namespace HostUIKit;
    RunLoop::Main().ResetForTests();
    Application::Shared().ResetForTests();
    TouchInjector::Shared().ResetForTests();
    NotificationCenter::Default().Reset();
    // The profile goes back before the screens do, because the main screen is built from it.
    HostFoundation::ResetDeviceProfile();
    Screen::ResetForTests();
    Device::Current().ResetForTests();
    View::SetAnimationsEnabled(true);
    SetHardwareKeyHandler({});
    SetFirstResponder(nullptr);
    ReloadBundleInfo();
}

long PeakAddressSpaceKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // A line looks like "VmPeak:   1234 kB". Dropping the first 7 characters leaves the number,
    // and stol skips the blanks and stops at the unit. Without such a line the result is -1.
    while (std::getline(status, line))
        if (line.rfind("VmPeak:", 0) == 0)
            return std::stol(line.substr(7));
    return -1;
}
} // namespace HostUIKitTests
