#pragma once
// The application bundle's information dictionary: a JSON object the data
// builder writes as "Info.json" beside the Data folder (orientations, status
// bar, launch images, activity indicator style). Read once, on first use.

#include <nlohmann/json.hpp>

#include <string>

namespace HostUIKit
{
/// The value under the key; null when the key or the file is missing. A file
/// that is not a JSON object is reported once and reads as empty.
nlohmann::json ObjectForInfoDictionaryKey(const std::string& key);
/// Rereads from the bundle folder (HostFoundation::GetBundlePath) at next use.
void ReloadBundleInfo();
} // namespace HostUIKit
