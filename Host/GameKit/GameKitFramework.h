#pragma once
// GameKit as code that looks it up at run time sees it: the framework bundle
// loads and its classes are found by name only while the stand-in says that
// GameKit is installed (GameCenterService::SetGameKitInstalled).

#include <string>

namespace HostGameKit
{
inline constexpr const char* kGameKitBundlePath = "/System/Library/Frameworks/GameKit.framework";

/// The bundle's load: true for GameKit's path while it is installed.
bool LoadFrameworkBundle(const std::string& path);
/// NSClassFromString for GameKit's class names ("GKLocalPlayer"...).
bool IsClassAvailable(const std::string& className);
} // namespace HostGameKit
