/*
 * Answers with the stored override if there is one, and otherwise reads the environment afresh on
 * each call. Locale names from the variables are turned into identifiers on the way, while an
 * override is returned as given. The mutex guards only the override.
 */
#include "Host/Foundation/PreferredLanguages.h"

#include <cstdlib>
#include <mutex>

namespace HostFoundation
{
namespace
{
std::mutex g_LanguagesLock;
std::optional<std::vector<std::string>> g_Override;

const char* Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

std::vector<std::string> LanguagesFromEnvironment()
{
    std::vector<std::string> languages;
    if (const char* list = Environment("LANGUAGE"))
    {
        std::string text(list);
        size_t begin = 0;
        while (begin <= text.size())
        {
            size_t end = text.find(':', begin);
            if (end == std::string::npos)
                end = text.size();
            std::string identifier = LanguageIdentifierFromLocaleName(text.substr(begin, end - begin));
            if (!identifier.empty())
                languages.push_back(identifier);
            // After the last entry begin becomes size + 1, which ends the loop. "pt_BR::en" gives
            // "pt-BR" and "en": the empty entry is dropped.
            begin = end + 1;
        }
        if (!languages.empty())
            return languages;
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        if (const char* locale = Environment(name))
        {
            std::string identifier = LanguageIdentifierFromLocaleName(locale);
            if (!identifier.empty())
                languages.push_back(identifier);
            // The first variable that is set decides, even when it names no language: LC_ALL=C
            // gives an empty list although LANG is "de_DE".
            break;
        }
    }
    return languages;
}
} // namespace

std::string LanguageIdentifierFromLocaleName(const std::string& localeName)
{
    std::string name = localeName.substr(0, localeName.find_first_of(".@"));
    if (name == "C" || name == "POSIX")
        return std::string();
    for (char& c : name)
        if (c == '_')
            c = '-';
    return name;
}

std::vector<std::string> GetPreferredLanguages()
{
    {
        std::lock_guard<std::mutex> lock(g_LanguagesLock);
        // An override holding an empty list still counts as set.
        if (g_Override)
            return *g_Override;
    }
    return LanguagesFromEnvironment();
}

void SetPreferredLanguagesOverride(std::optional<std::vector<std::string>> languages)
{
    std::lock_guard<std::mutex> lock(g_LanguagesLock);
    g_Override = std::move(languages);
}
} // namespace HostFoundation
