#pragma once
// Which launch image the splash screen shows: the bundle's
// "LaunchImage%s%s%s%s" PNG for the system, the device, the orientation and
// the screen's scale.

#include "Classes/UI/SplashScreenOrientations.h"

#include <string>

/// Everything the name depends on.
struct LaunchImageQuery
{
    bool iOS70OrNewer = false;
    bool isPad = false;
    SupportedOrientations supported;
    /// The engine screen orientation the image is for (1..4).
    int orientation = 1;
    /// The main screen's bounds height in points and its scale.
    float screenHeight = 480.0f;
    float screenScale = 1.0f;
};

/// The resource name without its "png" type, e.g. "LaunchImage-700-568h@2x".
std::string LaunchImageName(const LaunchImageQuery& query);
/// The query for this device, its main screen and the kept orientation flags.
LaunchImageQuery CurrentLaunchImageQuery(int orientation);
/// The name's file in the bundle folder.
std::string LaunchImagePath(const std::string& name);
