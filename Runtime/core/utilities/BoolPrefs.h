#pragma once
// Yes/no preferences, stored as the texts "yes" and "no" in the platform's
// preference store. The store sits above the engine core, so the shell hands
// it down at start-up; until then reads give their default.

#include <string>

/// The text operations of the platform's preference store.
struct PreferenceStore
{
    /// The stored text of the key, or defaultValue when there is none.
    std::string (*getString)(const std::string& key, const std::string& defaultValue);
    void (*setString)(const std::string& key, const std::string& value);
};

/// Installs the store (kept by pointer; null removes it). Main thread, at start-up.
void SetPreferenceStore(const PreferenceStore* store);

/// "yes" gives true, "no" false, anything else (case matters) the default.
bool GetBoolPref(const std::string& key, bool defaultValue);
/// Stores "yes" or "no"; without a store the write is reported and lost.
void SetBoolPref(const std::string& key, bool value);
