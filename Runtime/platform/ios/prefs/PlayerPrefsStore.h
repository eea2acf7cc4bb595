#pragma once
// The settings managers' preferences, kept in PlayerPrefs beside the
// scripts' own keys.

#include "Runtime/core/os/PreferencesInterface.h"

class PlayerPrefsStore : public PreferencesInterface
{
public:
    int GetInt(const std::string& key, int defaultValue) override;
    void SetInt(const std::string& key, int value) override;
    void Sync() override;
};
