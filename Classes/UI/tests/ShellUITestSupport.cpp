#include "Classes/UI/tests/ShellUITestSupport.h"

#include "Classes/ShellVersionFlags.h"
#include "Classes/UI/ActivityIndicator.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/UI/SplashScreenController.h"
#include "Classes/UI/SplashScreenOrientations.h"
#include "Host/Foundation/DeviceProfile.h"
#include "Host/Foundation/HostFoundation.h"
#include "Host/OpenGLES/PNGWriter.h"
#include "Host/UIKit/Application.h"
#include "Host/UIKit/BundleInfo.h"
#include "Host/UIKit/HardwareInput.h"
#include "Host/UIKit/NotificationCenter.h"
#include "Host/UIKit/RunLoop.h"
#include "Host/UIKit/Screen.h"
#include "Host/UIKit/SystemKeyboard.h"
#include "Host/UIKit/TouchInjector.h"
#include "Host/UIKit/View.h"
#include "Runtime/platform/ios/device/DeviceIdentification.h"

#include <vector>

namespace
{
void ResetViewSystem()
{
    HideActivityIndicator();
    HideSplashScreen();
    KeyboardDelegate::Destroy();
    SplashSupportedOrientations() = SupportedOrientations{};
    HostUIKit::SetFirstResponder(nullptr);
    HostUIKit::SystemKeyboard::Shared().ResetForTests();
    HostUIKit::TouchInjector::Shared().ResetForTests();
    HostUIKit::NotificationCenter::Default().Reset();
    HostUIKit::RunLoop::Main().ResetForTests();
    HostUIKit::Application::Shared().ResetForTests();
    HostUIKit::View::SetAnimationsEnabled(true);
}
} // namespace

void ShellUIFixture::SetUp()
{
    m_OldBundle = HostFoundation::GetBundlePath();
    HostFoundation::SetBundlePath(m_Temp.Path());
    HostUIKit::ReloadBundleInfo();
    UseDevice(false, 375.0f, 667.0f, 2.0f);
    ResetViewSystem();
    HostUIKit::RunLoop::Main().SetClock(HostUIKit::RunLoop::Clock::Virtual);
}

void ShellUIFixture::TearDown()
{
    ResetViewSystem();
    HostFoundation::ResetDeviceProfile();
    HostUIKit::Screen::ResetForTests();
    ResetDeviceIdentificationForTests();
    SetShellVersionFlags("8.1");
    HostFoundation::SetBundlePath(m_OldBundle);
    HostUIKit::ReloadBundleInfo();
}

void ShellUIFixture::UseDevice(bool pad, float widthPoints, float heightPoints, float scale, const char* systemVersion)
{
    HostFoundation::DeviceProfile profile;
    profile.model = pad ? "iPad4,1" : "iPhone7,2";
    profile.idiom = pad ? HostFoundation::DeviceIdiom::Pad : HostFoundation::DeviceIdiom::Phone;
    profile.name = "Test Device";
    profile.systemName = "iPhone OS";
    profile.systemVersion = systemVersion;
    profile.screenWidthPoints = widthPoints;
    profile.screenHeightPoints = heightPoints;
    profile.scale = scale;
    HostFoundation::SetDeviceProfile(profile);
    HostUIKit::Screen::ResetForTests();
    ResetDeviceIdentificationForTests();
    SetShellVersionFlags(systemVersion);
}

void ShellUIFixture::WriteInfo(const nlohmann::json& info)
{
    testsupport::WriteText(m_Temp / "Info.json", info.dump());
    HostUIKit::ReloadBundleInfo();
}

std::string ShellUIFixture::WriteBundlePNG(const std::string& fileName, uint32_t width, uint32_t height, uint8_t red)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4)
    {
        pixels[i] = red;
        pixels[i + 1] = 10;
        pixels[i + 2] = 20;
        pixels[i + 3] = 255;
    }
    const std::string path = m_Temp / fileName;
    std::string error;
    EXPECT_TRUE(HostOpenGLES::WriteRGBAPNG(path, width, height, pixels, error)) << error;
    return path;
}
