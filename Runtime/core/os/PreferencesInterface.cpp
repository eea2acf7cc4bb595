/*
 * Keeps integer settings in a map and holds two unowned pointers: the store in use and the one the
 * platform layer offers. Offering a store does not switch to it; only SetPreferences does that.
 */
#include "Runtime/core/os/PreferencesInterface.h"

namespace
{
PreferencesInterface g_InMemoryPreferences;
PreferencesInterface* g_Preferences;
PreferencesInterface* g_PlatformStore;
} // namespace

int PreferencesInterface::GetInt(const std::string& key, int defaultValue)
{
    const auto found = m_Values.find(key);
    // Looking up with find adds no entry for a missing key.
    return found == m_Values.end() ? defaultValue : found->second;
}

void PreferencesInterface::SetInt(const std::string& key, int value)
{
    m_Values[key] = value;
}

void SetPreferences(PreferencesInterface* preferences)
{
    g_Preferences = preferences;
}

PreferencesInterface& GetPreferences()
{
    return g_Preferences ? *g_Preferences : g_InMemoryPreferences;
}

void SetPlatformPreferenceStore(PreferencesInterface* store)
{
    g_PlatformStore = store;
}

PreferencesInterface* GetPlatformPreferenceStore()
{
    return g_PlatformStore;
}
