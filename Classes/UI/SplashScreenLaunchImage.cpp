/*
 * Builds the bundle path of the launch image in three steps: collect the device facts, turn them
 * into a resource name, and join that with the bundle folder. The naming step depends on nothing
 * but its query.
 */
#include "Classes/UI/SplashScreenLaunchImage.h"

#include "Classes/ShellVersionFlags.h"
#include "Host/Foundation/HostFoundation.h"
#include "Host/UIKit/Device.h"
#include "Host/UIKit/Screen.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/PathNameUtility.h"

namespace
{
bool PicksPortraitOnPad(const LaunchImageQuery& query)
{
    const bool landscapeOrientation = query.orientation == 3 || query.orientation == 4;
    // The supported flags outrank the actual orientation: held in landscape 3, a portrait-only
    // application still gets portrait. With no orientation supported the answer is false, so the
    // landscape image is picked.
    return query.supported.SupportsPortrait() && (!landscapeOrientation || !query.supported.SupportsLandscape());
}
} // namespace

std::string LaunchImageName(const LaunchImageQuery& query)
{
    const char* system = query.iOS70OrNewer ? "-700" : "";
    const char* shape = "";
    if (query.isPad)
        shape = PicksPortraitOnPad(query) ? "-Portrait" : "-Landscape";
    else if (query.screenHeight == 568.0f)
        shape = "-568h";
    const char* scale = query.screenScale > 1.0f ? "@2x" : "";
    const char* idiom = query.isPad ? "~ipad" : "";
    // A pad on the newer system, in portrait at scale 2, gives "LaunchImage-700-Portrait@2x~ipad".
    // Elsewhere the shape depends on the screen height alone, not on the orientation.
    return FormatString("LaunchImage%s%s%s%s", system, shape, scale, idiom);
}

LaunchImageQuery CurrentLaunchImageQuery(int orientation)
{
    const HostUIKit::Screen& screen = HostUIKit::Screen::MainScreen();
    LaunchImageQuery query;
    query.iOS70OrNewer = iOS70OrNewer;
    query.isPad = HostUIKit::Device::Current().IsPad();
    query.supported = SplashSupportedOrientations();
    query.orientation = orientation;
    query.screenHeight = screen.GetBounds().size.height;
    query.screenScale = screen.GetScale();
    return query;
}

std::string LaunchImagePath(const std::string& name)
{
    return JoinPath(HostFoundation::GetBundlePath(), JoinExtension(name, "png"));
}
