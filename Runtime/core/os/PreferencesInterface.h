#pragma once
// What the settings managers keep across runs in the player's preferences
// (the current quality level). The platform layer offers its preference
// store; the player's start-up installs it. Until then, and in tests, values
// live in memory only.

#include <map>
#include <string>

class PreferencesInterface
{
public:
    virtual ~PreferencesInterface() = default;

    /// The stored integer, or defaultValue when the key holds none.
    virtual int GetInt(const std::string& key, int defaultValue);
    virtual void SetInt(const std::string& key, int value);
    /// Writes what was set to the store's file; the in-memory one keeps nothing.
    virtual void Sync() {}

private:
    std::map<std::string, int> m_Values;
};

/// Null puts back the in-memory default. Not owned. Main thread only.
void SetPreferences(PreferencesInterface* preferences);
PreferencesInterface& GetPreferences();

/// The platform layer's preference store, offered when it is linked in (not
/// owned); null when there is none.
void SetPlatformPreferenceStore(PreferencesInterface* store);
PreferencesInterface* GetPlatformPreferenceStore();
