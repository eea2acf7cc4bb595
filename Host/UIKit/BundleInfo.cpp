/*
 * Loads the bundle's Info.json at the first lookup and answers later ones from memory. One lock
 * guards the loaded object and its flag, so lookups and reloads may come from different threads.
 */
#include "Host/UIKit/BundleInfo.h"

#include "Host/Foundation/HostFoundation.h"
#include "Host/Foundation/JSONNestingLimit.h"

#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>

namespace HostUIKit
{
namespace
{
std::mutex g_InfoLock;
bool g_Loaded = false;
nlohmann::json g_Info = nlohmann::json::object();

nlohmann::json LoadInfo()
{
    const std::string path = HostFoundation::GetBundlePath() + "/Info.json";
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return nlohmann::json::object();
    std::stringstream text;
    text << file.rdbuf();
    // Every lookup hands out a copy of its value: the depth stays bounded.
    if (std::string nesting; !HostFoundation::CheckJSONNesting(text.str(), nesting))
    {
        std::fprintf(stderr, "Bundle info \"%s\": %s; reading it as empty\n", path.c_str(), nesting.c_str());
        return nlohmann::json::object();
    }
    // Parsing without exceptions: bad text, an empty file included, gives a discarded value,
    // tested next.
    nlohmann::json info = nlohmann::json::parse(text.str(), nullptr, false);
    if (info.is_discarded())
    {
        std::fprintf(stderr, "Bundle info \"%s\" is not valid JSON; reading it as empty\n", path.c_str());
        return nlohmann::json::object();
    }
    if (!info.is_object())
    {
        std::fprintf(stderr, "Bundle info \"%s\" is not a JSON object; reading it as empty\n", path.c_str());
        return nlohmann::json::object();
    }
    return info;
}
} // namespace

nlohmann::json ObjectForInfoDictionaryKey(const std::string& key)
{
    std::lock_guard<std::mutex> lock(g_InfoLock);
    if (!g_Loaded)
    {
        g_Info = LoadInfo();
        // Set even when loading gave an empty object, so a missing or bad file is not tried again
        // until ReloadBundleInfo.
        g_Loaded = true;
    }
    auto found = g_Info.find(key);
    // The copy is made while the lock is held, so a later reload cannot change what the caller
    // has.
    return found == g_Info.end() ? nlohmann::json() : *found;
}

void ReloadBundleInfo()
{
    std::lock_guard<std::mutex> lock(g_InfoLock);
    g_Loaded = false;
}
} // namespace HostUIKit
