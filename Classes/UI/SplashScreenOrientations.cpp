/*
 * Reads the supported orientations from the bundle's property list into four flags, and answers
 * queries from them. The splash controller stores the result in one shared object, which its
 * autorotation answers and the launch image choice read later.
 */
#include "Classes/UI/SplashScreenOrientations.h"

#include "Host/UIKit/BundleInfo.h"
#include "Runtime/core/utilities/LogReport.h"

#include <string>

SupportedOrientations SupportedOrientations::FromBundleInfo()
{
    SupportedOrientations flags;
    const nlohmann::json list = HostUIKit::ObjectForInfoDictionaryKey("UISupportedInterfaceOrientations");
    // A missing key is accepted silently, unlike a value of the wrong type.
    if (list.is_null())
        return flags;
    if (!list.is_array())
    {
        WarningString("The bundle's UISupportedInterfaceOrientations is not an array; no orientation is supported");
        return flags;
    }
    for (const nlohmann::json& entry : list)
    {
        // get_ref below throws for a value that is not a string, so such entries are skipped.
        // Unknown names set nothing, and duplicates set the same flag again.
        if (!entry.is_string())
            continue;
        const std::string& name = entry.get_ref<const std::string&>();
        if (name == "UIInterfaceOrientationPortrait")
            flags.portrait = true;
        else if (name == "UIInterfaceOrientationPortraitUpsideDown")
            flags.portraitUpsideDown = true;
        else if (name == "UIInterfaceOrientationLandscapeRight")
            flags.landscapeRight = true;
        else if (name == "UIInterfaceOrientationLandscapeLeft")
            flags.landscapeLeft = true;
    }
    return flags;
}

bool SupportedOrientations::Supports(int interfaceOrientation) const
{
    switch (interfaceOrientation)
    {
    case 1:
        return portrait;
    case 2:
        return portraitUpsideDown;
    case 3:
        return landscapeRight;
    case 4:
        return landscapeLeft;
    default:
        return false;
    }
}

unsigned SupportedOrientations::InterfaceMask() const
{
    unsigned mask = 0;
    for (int orientation = 1; orientation <= 4; ++orientation)
        if (Supports(orientation))
            mask |= 1u << orientation;
    return mask;
}

SupportedOrientations& SplashSupportedOrientations()
{
    // Created at the first call and returned by reference, so an assignment through it is seen by
    // later callers.
    static SupportedOrientations flags;
    return flags;
}
