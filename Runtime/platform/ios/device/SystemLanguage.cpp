/*
 * Turns the first two characters of the user's preferred language into the script API's number
 * through a fixed table. GetCurrentSystemLanguage reads the language list on first use and keeps
 * the number in an atomic until the test reset.
 */
#include "Runtime/platform/ios/device/SystemLanguage.h"

#include "Host/Foundation/PreferredLanguages.h"

#include <atomic>
#include <cstring>

namespace
{
// Two codes may share a number, as "he" and "iw" do with 17.
struct LanguageRow
{
    const char* code;
    int number;
};

// Searched in this order; the first row whose code matches decides.
constexpr LanguageRow kLanguageTable[] = {
    {"af", 0},  {"ar", 1},  {"eu", 2},  {"be", 3},  {"bg", 4},  {"ca", 5},  {"zh", 6},  {"hr", 31}, {"cs", 7},
    {"da", 8},  {"nl", 9},  {"en", 10}, {"et", 11}, {"fo", 12}, {"fi", 13}, {"fr", 14}, {"de", 15}, {"el", 16},
    {"he", 17}, {"iw", 17}, {"hu", 18}, {"is", 19}, {"id", 20}, {"in", 20}, {"it", 21}, {"ja", 22}, {"ko", 23},
    {"lv", 24}, {"lt", 25}, {"no", 26}, {"nb", 26}, {"pl", 27}, {"pt", 28}, {"ro", 29}, {"ru", 30}, {"sr", 31},
    {"sk", 32}, {"sl", 33}, {"es", 34}, {"sv", 35}, {"th", 36}, {"tr", 37}, {"uk", 38}, {"vi", 39},
};
// Adding or dropping a row means changing this count as well.
static_assert(sizeof(kLanguageTable) / sizeof(kLanguageTable[0]) == 44, "one row per language code");

// Differs from the table's numbers and from the unknown value 40, so an unknown language is kept
// like a known one.
constexpr int kNotComputed = -1;
std::atomic<int> g_CachedLanguage{kNotComputed};
} // namespace

int SystemLanguageFromLanguageIdentifier(const char* identifier)
{
    if (identifier == nullptr || std::strlen(identifier) < 2)
        return kSystemLanguageUnknown;
    // Case counts and the rest of the identifier does not: "zh-Hans" gives 6, "EN" gives 40.
    for (const LanguageRow& row : kLanguageTable)
        if (std::strncmp(row.code, identifier, 2) == 0)
            return row.number;
    return kSystemLanguageUnknown;
}

int GetCurrentSystemLanguage()
{
    int cached = g_CachedLanguage.load(std::memory_order_acquire);
    if (cached != kNotComputed)
        return cached;
    // Threads that meet here on first use each read the list and store their own result; none
    // waits for another.
    std::vector<std::string> languages = HostFoundation::GetPreferredLanguages();
    int language = languages.empty() ? kSystemLanguageUnknown : SystemLanguageFromLanguageIdentifier(languages[0].c_str());
    g_CachedLanguage.store(language, std::memory_order_release);
    return language;
}

void ResetSystemLanguageForTests()
{
    g_CachedLanguage.store(kNotComputed, std::memory_order_release);
}
