#pragma once
// Stand-in for the system's list of preferred languages (the global
// "AppleLanguages" defaults entry), most preferred first, as language
// identifiers such as "pt-BR" or "zh-Hans". Read from the environment
// unless tests set a list.

#include <optional>
#include <string>
#include <vector>

namespace HostFoundation
{
/// The override when set. Else $LANGUAGE (a colon-separated list) when it
/// names any language, else the first set of $LC_ALL, $LC_MESSAGES, $LANG;
/// locale names lose their codeset and modifier ("pt_BR.UTF-8" gives
/// "pt-BR"), and "C" and "POSIX" name no language. May be empty.
std::vector<std::string> GetPreferredLanguages();
/// Replaces the system's list; none restores the environment's.
void SetPreferredLanguagesOverride(std::optional<std::vector<std::string>> languages);
/// "pt_BR.UTF-8@euro" as the identifier "pt-BR"; empty for "C", "POSIX" or "".
std::string LanguageIdentifierFromLocaleName(const std::string& localeName);
} // namespace HostFoundation
