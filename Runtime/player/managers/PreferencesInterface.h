#pragma once
// What the settings managers keep across runs in the player's preferences
// (the current quality level). The player's start-up installs the platform's
// preference store; until then, and in tests, values live in memory only.

#include <map>
#include <string>

class PreferencesInterface
{
public:
    virtual ~PreferencesInterface() = default;

    /// The stored integer, or defaultValue when the key holds none.
    virtual int GetInt(const std::string& key, int defaultValue);
    virtual void SetInt(const std::string& key, int value);

private:
    std::map<std::string, int> m_Values;
};

/// Null puts back the in-memory default. Not owned. Main thread only.
void SetPreferences(PreferencesInterface* preferences);
PreferencesInterface& GetPreferences();
