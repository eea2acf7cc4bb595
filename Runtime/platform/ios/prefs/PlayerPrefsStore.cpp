/*
 * Forwards the settings calls unchanged to the static PlayerPrefs functions; the success results
 * of SetInt and Sync stop here.
 */
#include "Runtime/platform/ios/prefs/PlayerPrefsStore.h"

#include "Runtime/platform/ios/prefs/PlayerPrefs.h"

int PlayerPrefsStore::GetInt(const std::string& key, int defaultValue)
{
    return PlayerPrefs::GetInt(key, defaultValue);
}

void PlayerPrefsStore::SetInt(const std::string& key, int value)
{
    PlayerPrefs::SetInt(key, value);
}

void PlayerPrefsStore::Sync()
{
    PlayerPrefs::Sync();
}
