/*
 * Checks the path from the locale variables, through the list of preferred languages, to the
 * system language number. The table test calls the mapping directly; the fixture tests go through
 * GetCurrentSystemLanguage, which keeps its first answer until Relaunch. A test that wants a
 * second answer therefore has to relaunch in between.
 */
#include "Host/Foundation/PreferredLanguages.h"
#include "Runtime/platform/ios/device/SystemLanguage.h"
#include "Runtime/platform/ios/device/tests/PlatformServicesTestSupport.h"

#include <cstdlib>
#include <map>
#include <optional>

namespace
{
using SystemLanguageTest = PlatformServicesFixture;

struct LanguageCase
{
    const char* identifier;
    int expected;
};

TEST(SystemLanguageTable, OnlyTheFirstTwoCharactersCount)
{
    // Region and script parts change nothing: "zh-Hans" and "zh-Hant-HK" both give 6. Several
    // codes share a number, such as "iw" and "he" with 17, or "hr" and "sr-Latn" with 31. "gsw" is
    // unknown because its first two characters match no entry, and "e", the empty text and null
    // are too short to look up.
    const LanguageCase cases[] = {
        {"pt-BR", 28},   {"pt", 28},     {"zh-Hans", 6}, {"zh-Hant-HK", 6}, {"en-GB", 10}, {"af", 0},
        {"vi", 39},      {"nb-NO", 26},  {"no", 26},     {"iw", 17},        {"he", 17},    {"in", 20},
        {"id", 20},      {"hr", 31},     {"sr-Latn", 31}, {"es-419", 34},   {"uk", 38},    {"ja_JP", 22},
        {"xx", kSystemLanguageUnknown},  {"gsw", kSystemLanguageUnknown},   {"e", kSystemLanguageUnknown},
        {"", kSystemLanguageUnknown},    {nullptr, kSystemLanguageUnknown},
    };
    for (const LanguageCase& c : cases)
        EXPECT_EQ(SystemLanguageFromLanguageIdentifier(c.identifier), c.expected) << (c.identifier ? c.identifier : "null");
}

TEST_F(SystemLanguageTest, TheMostPreferredLanguageDecides)
{
    HostFoundation::SetPreferredLanguagesOverride(std::vector<std::string>{"fr-CA", "en"});
    EXPECT_EQ(GetCurrentSystemLanguage(), 14);

    Relaunch();
    // The first entry is unknown, and the "en" behind it must not be used as a fallback.
    HostFoundation::SetPreferredLanguagesOverride(std::vector<std::string>{"tlh", "en"});
    EXPECT_EQ(GetCurrentSystemLanguage(), kSystemLanguageUnknown);

    Relaunch();
    HostFoundation::SetPreferredLanguagesOverride(std::vector<std::string>{});
    EXPECT_EQ(GetCurrentSystemLanguage(), kSystemLanguageUnknown);
}

TEST_F(SystemLanguageTest, ChangesAfterTheFirstCallWaitForTheNextRun)
{
    HostFoundation::SetPreferredLanguagesOverride(std::vector<std::string>{"de-DE"});
    EXPECT_EQ(GetCurrentSystemLanguage(), 15);
    HostFoundation::SetPreferredLanguagesOverride(std::vector<std::string>{"ko"});
    // Still the number for "de-DE": the override to "ko" is in place but is not read until the
    // relaunch below.
    EXPECT_EQ(GetCurrentSystemLanguage(), 15);

    Relaunch();
    EXPECT_EQ(GetCurrentSystemLanguage(), 23);
}

// Sets the locale variables for one case and puts the old ones back.
class LocaleEnvironment
{
public:
    // Variables that the case does not mention are removed, so the locale of the machine running
    // the tests cannot leak into a case.
    explicit LocaleEnvironment(const std::map<std::string, const char*>& values)
    {
        for (const char* name : kNames)
        {
            const char* old = std::getenv(name);
            // The value is copied into a string before setenv or unsetenv runs, since those may
            // invalidate the pointer that getenv gave.
            m_Saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
            std::map<std::string, const char*>::const_iterator wanted = values.find(name);
            if (wanted != values.end())
                setenv(name, wanted->second, 1);
            else
                unsetenv(name);
        }
    }
    ~LocaleEnvironment()
    {
        for (const auto& [name, value] : m_Saved)
        {
            // A variable that was unset before is unset again rather than left as an empty text.
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::map<std::string, std::optional<std::string>> m_Saved;
};

struct EnvironmentCase
{
    std::map<std::string, const char*> variables;
    std::vector<std::string> expected;
};

TEST_F(SystemLanguageTest, PreferredLanguagesComeFromTheLocaleEnvironment)
{
    // The cases fix the order of precedence: LANGUAGE, then LC_ALL, LC_MESSAGES and LANG. Encoding
    // and modifier are cut off and the underscore becomes a hyphen, so "fr_FR.UTF-8@euro" gives
    // "fr-FR". "C" and "POSIX" name no language, and an empty LANGUAGE counts as absent.
    const EnvironmentCase cases[] = {
        {{{"LANGUAGE", "pt_BR:en"}, {"LANG", "de_DE.UTF-8"}}, {"pt-BR", "en"}},
        {{{"LANGUAGE", ""}, {"LANG", "ja_JP.UTF-8"}}, {"ja-JP"}},
        // A list that names no language leaves the decision to the locale.
        {{{"LANGUAGE", "C"}, {"LANG", "sv_SE"}}, {"sv-SE"}},
        {{{"LC_ALL", "it_IT.UTF-8"}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "de_DE"}}, {"it-IT"}},
        {{{"LC_MESSAGES", "fr_FR.UTF-8@euro"}, {"LANG", "de_DE"}}, {"fr-FR"}},
        {{{"LANG", "C.UTF-8"}}, {}},
        {{{"LANG", "POSIX"}}, {}},
        {{}, {}},
    };
    for (const EnvironmentCase& c : cases)
    {
        // Lives for one pass of the loop, so the old variables are back before the next case saves
        // them.
        LocaleEnvironment environment(c.variables);
        EXPECT_EQ(HostFoundation::GetPreferredLanguages(), c.expected)
            << "LANGUAGE=" << (std::getenv("LANGUAGE") ? std::getenv("LANGUAGE") : "(unset)")
            << " LANG=" << (std::getenv("LANG") ? std::getenv("LANG") : "(unset)");
    }
}

TEST_F(SystemLanguageTest, TheEnvironmentGivesTheSystemLanguage)
{
    // No override is set here, so the answer has to come from LANG: "nl_NL.UTF-8" becomes "nl-NL"
    // and then 9.
    LocaleEnvironment environment(std::map<std::string, const char*>{{"LANG", "nl_NL.UTF-8"}});
    EXPECT_EQ(GetCurrentSystemLanguage(), 9);
}
} // namespace
