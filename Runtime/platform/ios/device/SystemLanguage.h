#pragma once
// The system language as the engine numbers it (the script API's
// SystemLanguage), taken from the user's most preferred language.

/// The number of a language the table does not know.
constexpr int kSystemLanguageUnknown = 40;

/// The number whose two-letter code equals the first two characters of the
/// language identifier ("pt-BR" gives Portuguese, 28); unknown for null, for
/// fewer than two characters and for a language the table lacks.
int SystemLanguageFromLanguageIdentifier(const char* identifier);
/// The number of the first preferred language of the system, unknown when the
/// list is empty. Read once; later changes of the list do not change it.
int GetCurrentSystemLanguage();
/// Forgets the kept result (tests only).
void ResetSystemLanguageForTests();
