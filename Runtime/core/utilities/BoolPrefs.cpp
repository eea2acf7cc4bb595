/*
 * Reads and writes yes/no preferences through the store's function pointers, checking both the
 * store and the needed pointer before each call.
 */
#include "Runtime/core/utilities/BoolPrefs.h"

#include "Runtime/core/utilities/LogReport.h"

namespace
{
// Only the pointer is held, so the store must stay alive until it is replaced or removed.
const PreferenceStore* g_Store = nullptr;
}

void SetPreferenceStore(const PreferenceStore* store)
{
    g_Store = store;
}

bool GetBoolPref(const std::string& key, bool defaultValue)
{
    if (!g_Store || !g_Store->getString)
        return defaultValue;
    std::string text = g_Store->getString(key, std::string());
    if (text == "yes")
        return true;
    if (text == "no")
        return false;
    return defaultValue;
}

void SetBoolPref(const std::string& key, bool value)
{
    if (!g_Store || !g_Store->setString)
    {
        ErrorString("No preference store to keep the preference " + key);
        return;
    }
    g_Store->setString(key, value ? "yes" : "no");
}
