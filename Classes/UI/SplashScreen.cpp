/*
 * Tracks the latest splash view in a file-wide pointer and loads the launch image that fits an
 * orientation into it.
 */
#include "Classes/UI/SplashScreen.h"

#include "Classes/UI/SplashScreenLaunchImage.h"
#include "Host/UIKit/Image.h"
#include "Runtime/core/utilities/LogReport.h"

namespace
{
SplashScreen* g_SplashScreen = nullptr;
} // namespace

SplashScreen::SplashScreen(const HostUIKit::Rect& frame) : HostUIKit::ImageView(frame)
{
    g_SplashScreen = this;
}

SplashScreen::~SplashScreen()
{
    // A newer splash may have taken the pointer over, and it must stay registered then.
    if (g_SplashScreen == this)
        g_SplashScreen = nullptr;
}

SplashScreen* SplashScreen::Instance()
{
    return g_SplashScreen;
}

void SplashScreen::UpdateOrientation(int orientation)
{
    const std::string path = LaunchImagePath(LaunchImageName(CurrentLaunchImageQuery(orientation)));
    std::string error;
    std::shared_ptr<HostUIKit::Image> image = HostUIKit::Image::FromPNGFile(path, &error);
    // A missing image is allowed (the view stays empty); a broken one is reported.
    if (image == nullptr && !error.empty())
        WarningString(FormatString("Launch image \"%s\": %s", path.c_str(), error.c_str()));
    // A null image is set as well, so the picture of an earlier orientation does not linger. The
    // orientation below is recorded whether or not an image was found.
    SetImage(std::move(image));
    splashImageOrient = orientation;
}

void SplashScreen::UnloadImage()
{
    SetImage(nullptr);
}
