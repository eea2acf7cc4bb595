/*
 * Keeps the argument vector and answers queries by scanning it again each time; only the two
 * session flags are worked out once, in ParseCommandLine. Every lookup goes through FindOption, so
 * the first match wins. Before parsing, no option is found and the session counts as interactive.
 */
#include "Runtime/core/utilities/CommandLine.h"

#include "Runtime/core/utilities/WordUtility.h"

namespace
{
int g_ArgumentCount = 0;
const char* const* g_Arguments = nullptr;
bool g_BatchMode = false;
bool g_Automated = false;

// Index of the first argument that is "-" + name, or -1. The program path
// counts as an argument too.
int FindOption(const char* name)
{
    if (!g_Arguments || !name)
        return -1;
    for (int i = 0; i < g_ArgumentCount; ++i)
    {
        const char* argument = g_Arguments[i];
        if (argument && argument[0] == '-' && StrICmp(argument + 1, name) == 0)
            return i;
    }
    return -1;
}
} // namespace

void ParseCommandLine(int argc, const char* const* argv)
{
    g_ArgumentCount = argv ? argc : 0;
    g_Arguments = argv;
    // The lookup reads the two globals above, so they must be set first.
    g_BatchMode = HasCommandLineOption("batchmode");
    g_Automated = HasCommandLineOption("automated");
}

bool HasCommandLineOption(const char* name)
{
    return FindOption(name) >= 0;
}

bool IsInteractiveSession()
{
    return !g_BatchMode && !g_Automated;
}

bool IsBatchMode()
{
    return g_BatchMode;
}

bool IsAutomated()
{
    return g_Automated;
}

std::vector<std::string> GetCommandLineOptionValues(const char* name)
{
    std::vector<std::string> values;
    int option = FindOption(name);
    if (option < 0)
        return values;
    for (int i = option + 1; i < g_ArgumentCount; ++i)
    {
        const char* argument = g_Arguments[i];
        // For "-log a b -batchmode", the values of "log" are a and b. A value such as "-5" would
        // end the list too.
        if (!argument || argument[0] == '-')
            break;
        values.emplace_back(argument);
    }
    return values;
}

std::string GetFirstCommandLineOptionValue(const char* name)
{
    std::vector<std::string> values = GetCommandLineOptionValues(name);
    return values.empty() ? std::string() : values.front();
}
