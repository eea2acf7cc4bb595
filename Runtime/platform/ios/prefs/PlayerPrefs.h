#pragma once
// Small named values of scripts and of the engine (integers, floats and
// strings) kept across runs in the platform's standard user defaults. The
// engine holds no copy: every call reaches the store again. Main thread.

#include <string>

class PlayerPrefs
{
public:
    /// False, reported, when the key or value is not valid UTF-8 text.
    static bool SetInt(const std::string& key, int value);
    static bool SetFloat(const std::string& key, float value);
    static bool SetString(const std::string& key, const std::string& value);

    /// The stored integer (any integer type of the store); the default for a
    /// missing key or a value of another type, floats included.
    static int GetInt(const std::string& key, int defaultValue = 0);
    /// The stored float or double; the default for a missing key or an integer.
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    /// The stored string; the default for a missing key or a non-string.
    static std::string GetString(const std::string& key, const std::string& defaultValue = std::string());

    /// True for a value of any type under the key.
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    /// Removes every key of the store, also those other code wrote.
    static void DeleteAll();
    /// Writes the values to the preferences file. False, and reported, when
    /// that failed; the values are kept and the next call tries again.
    static bool Sync();

    /// The store's key for an engine key: every "@" becomes "_", so keys that
    /// differ only there name the same value.
    static std::string KeyToNSString(const std::string& key);
};
