/*
 * Carries the source folder's information dictionary into the bundle, stopping at the first fault
 * found. The text is read, checked for nesting, parsed and checked key by key before the target
 * folder is touched, and each step relies on the one before it. A refusal reports the path
 * concerned and returns false, while a missing source counts as success.
 */
#include "DataBuilder/BundleInfoWriter.h"

#include "DataBuilder/BuilderFileRead.h"
#include "Host/Foundation/JSONNestingLimit.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/PathNameUtility.h"

#include <nlohmann/json.hpp>

namespace
{
const char* const kOrientationNames[] = {
    "UIInterfaceOrientationPortrait",
    "UIInterfaceOrientationPortraitUpsideDown",
    "UIInterfaceOrientationLandscapeLeft",
    "UIInterfaceOrientationLandscapeRight",
};

bool IsOrientationName(const std::string& name)
{
    for (const char* known : kOrientationNames)
        if (name == known)
            return true;
    return false;
}

/// The first fault of a known key, or empty.
std::string CheckKnownKeys(const nlohmann::json& info)
{
    // The dictionary is const, and operator[] on a const object needs a key that exists, so
    // contains guards each lookup. An absent key is accepted, and so is an empty orientation
    // array.
    if (info.contains("UISupportedInterfaceOrientations"))
    {
        const nlohmann::json& list = info["UISupportedInterfaceOrientations"];
        if (!list.is_array())
            return "UISupportedInterfaceOrientations must be an array";
        // The entry is quoted as JSON: a 3 in the list is reported as "holds 3, not an interface
        // orientation name".
        for (const nlohmann::json& entry : list)
            if (!entry.is_string() || !IsOrientationName(entry.get<std::string>()))
                return "UISupportedInterfaceOrientations holds " + entry.dump() + ", not an interface orientation name";
    }
    if (info.contains("UIStatusBarHidden") && !info["UIStatusBarHidden"].is_boolean())
        return "UIStatusBarHidden must be true or false";
    if (info.contains("UIStatusBarStyle") && !info["UIStatusBarStyle"].is_string())
        return "UIStatusBarStyle must be a text";
    // A value written as 1.0 is parsed as floating point and refused; 1 passes.
    if (info.contains("Velto_LoadingActivityIndicatorStyle") &&
        !info["Velto_LoadingActivityIndicatorStyle"].is_number_integer())
        return "Velto_LoadingActivityIndicatorStyle must be an integer";
    return {};
}
} // namespace

std::string BundleInfoSourcePath(const std::string& sourceFolder)
{
    return JoinPath(JoinPath(sourceFolder, "Bundle"), "Info.json");
}

bool WriteBundleInfo(const std::string& sourceFolder, const std::string& bundleFolder)
{
    const std::string source = BundleInfoSourcePath(sourceFolder);
    if (!FileExists(source))
        return true;
    std::string text;
    if (std::string error; !ReadSourceFolderFile(sourceFolder, "Bundle/Info.json", text, error))
    {
        ErrorString(FormatString("%s: cannot be read: %s", source.c_str(), error.c_str()));
        return false;
    }
    if (std::string nesting; !HostFoundation::CheckJSONNesting(text, nesting))
    {
        ErrorString(FormatString("%s: %s", source.c_str(), nesting.c_str()));
        return false;
    }
    // With exceptions switched off, malformed text gives a discarded value instead of a throw. An
    // array or a bare number parses, but is refused as well.
    const nlohmann::json info = nlohmann::json::parse(text, nullptr, false);
    if (info.is_discarded() || !info.is_object())
    {
        ErrorString(FormatString("%s: not a JSON object", source.c_str()));
        return false;
    }
    const std::string fault = CheckKnownKeys(info);
    if (!fault.empty())
    {
        ErrorString(FormatString("%s: %s", source.c_str(), fault.c_str()));
        return false;
    }
    if (!DirectoryExists(bundleFolder) && !MakeDirectory(bundleFolder))
    {
        ErrorString(FormatString("%s: the bundle folder cannot be made", bundleFolder.c_str()));
        return false;
    }
    // Written beside and renamed, so a failed write leaves the old file.
    const std::string target = JoinPath(bundleFolder, "Info.json");
    const std::string scratch = target + ".part";
    // The whole parsed object is written, so keys that CheckKnownKeys does not know are carried
    // over too.
    const std::string output = info.dump(2) + "\n";
    // The rename runs only after the write has succeeded; if either fails, the scratch file is
    // removed.
    if (!WriteBytesToFile(output.data(), output.size(), scratch) || !RenamePath(scratch, target))
    {
        ErrorString(FormatString("%s: cannot be written", target.c_str()));
        RemovePath(scratch);
        return false;
    }
    return true;
}
