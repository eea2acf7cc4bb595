/*
 * Keeps preferences in the platform's standard user defaults. Every access goes through
 * StandardDefaults, which first logs load problems, and every key a caller passes goes through the
 * same escaping, so writes, reads and deletions meet at one entry. The getters check the stored
 * type and return the caller's default when the key is absent or the type does not match. A failed
 * write or sync is logged and returned as false.
 */
#include "Runtime/platform/ios/prefs/PlayerPrefs.h"

#include "Host/Foundation/UserDefaults.h"
#include "Runtime/core/utilities/LogReport.h"

#include <cstring>
#include <optional>
#include <utility>

using HostFoundation::DefaultsValue;
using HostFoundation::UserDefaults;

namespace
{
// The standard defaults, with whatever went wrong reading their file reported.
UserDefaults& StandardDefaults()
{
    UserDefaults& defaults = UserDefaults::Standard();
    for (const std::string& problem : defaults.TakeLoadProblems())
        ErrorString(problem);
    return defaults;
}

bool Store(const std::string& key, DefaultsValue value)
{
    if (StandardDefaults().SetValue(PlayerPrefs::KeyToNSString(key), std::move(value)))
        return true;
    // The bad bytes are not echoed: the log's readers expect text.
    ErrorString("PlayerPrefs: a key or value that is not valid UTF-8 text was not stored");
    return false;
}

// Integer type codes of the platform's numbers: char, short, int, long and
// long long, signed and unsigned.
bool IsIntegerTypeCode(const char* code)
{
    // Only the first character counts. The empty code is ruled out by hand because strchr also
    // finds the terminating null and would accept it.
    return code[0] != '\0' && std::strchr("cCiIsSlLqQ", code[0]) != nullptr;
}

bool IsFloatTypeCode(const char* code)
{
    return std::strcmp(code, "f") == 0 || std::strcmp(code, "d") == 0;
}
} // namespace

std::string PlayerPrefs::KeyToNSString(const std::string& key)
{
    std::string escaped = key;
    for (char& c : escaped)
    {
        // Not reversible: a@b and a_b name the same entry, so the later write replaces the
        // earlier.
        if (c == '@')
            c = '_';
    }
    return escaped;
}

bool PlayerPrefs::SetInt(const std::string& key, int value)
{
    return Store(key, DefaultsValue::Integer(value));
}

bool PlayerPrefs::SetFloat(const std::string& key, float value)
{
    return Store(key, DefaultsValue::Float(value));
}

bool PlayerPrefs::SetString(const std::string& key, const std::string& value)
{
    return Store(key, DefaultsValue::String(value));
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue)
{
    std::optional<DefaultsValue> value = StandardDefaults().ValueForKey(KeyToNSString(key));
    // A number whose code is f or d yields the default here rather than a truncated value, just as
    // GetFloat refuses integer codes.
    if (!value || !value->IsNumber() || !IsIntegerTypeCode(value->NumberTypeCode()))
        return defaultValue;
    return value->IntValue();
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue)
{
    std::optional<DefaultsValue> value = StandardDefaults().ValueForKey(KeyToNSString(key));
    if (!value || !value->IsNumber() || !IsFloatTypeCode(value->NumberTypeCode()))
        return defaultValue;
    return value->FloatValue();
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue)
{
    std::optional<DefaultsValue> value = StandardDefaults().ValueForKey(KeyToNSString(key));
    if (!value || !value->IsString())
        return defaultValue;
    return value->Bytes();
}

bool PlayerPrefs::HasKey(const std::string& key)
{
    // True for a value of whatever type, so a getter may still return its default for a key that
    // exists.
    return StandardDefaults().ValueForKey(KeyToNSString(key)).has_value();
}

void PlayerPrefs::DeleteKey(const std::string& key)
{
    StandardDefaults().RemoveObjectForKey(KeyToNSString(key));
}

void PlayerPrefs::DeleteAll()
{
    // The store's own keys, as listed: they are already escaped.
    UserDefaults& defaults = StandardDefaults();
    for (const std::string& key : defaults.AllKeys())
        defaults.RemoveObjectForKey(key);
}

bool PlayerPrefs::Sync()
{
    std::string error;
    if (StandardDefaults().Synchronize(error))
        return true;
    // The reason goes to the log only; the caller sees just false.
    ErrorString(error);
    return false;
}
