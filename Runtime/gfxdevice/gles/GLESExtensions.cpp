/*
 * Answers extension questions by searching one space-separated string, which is the context's own
 * or an override that replaces it. The override and the hidden names are process-wide and
 * consulted afresh in each call, so a change shows at the next query.
 */
#include "Runtime/gfxdevice/gles/GLESExtensions.h"

#include "Runtime/gfxdevice/gles/GLESIncludes.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace
{
std::vector<std::string> g_Hidden;
bool g_Overridden = false;
std::string g_Override;

const char* ContextExtensions()
{
    if (g_Overridden)
        return g_Override.c_str();
    return reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
}

bool IsHidden(const char* name)
{
    return std::find(g_Hidden.begin(), g_Hidden.end(), name) != g_Hidden.end();
}

} // namespace

namespace GLES
{
bool QueryExtension(const char* name)
{
    if (name == nullptr || *name == '\0' || IsHidden(name))
        return false;
    return HasWholeWord(ContextExtensions(), name);
}

bool HasWholeWord(const char* list, const char* word)
{
    if (list == nullptr || word == nullptr || *word == '\0' || std::strchr(word, ' ') != nullptr)
        return false;
    const size_t length = std::strlen(word);
    // A whole word only: "GL_OES_depth" must not match "GL_OES_depth24".
    for (const char* at = std::strstr(list, word); at != nullptr; at = std::strstr(at + length, word))
    {
        // For the word GL_A in the list "GL_A_x GL_A", the hit at 0 is followed by an underscore,
        // so the search resumes at 4 and accepts the hit at 7, which ends at the terminator.
        const bool startsWord = at == list || at[-1] == ' ';
        const bool endsWord = at[length] == '\0' || at[length] == ' ';
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

std::string GetExtensionString()
{
    const char* extensions = ContextExtensions();
    if (extensions == nullptr)
        return std::string();
    if (g_Hidden.empty())
        return extensions;
    std::istringstream words{std::string(extensions)};
    std::string result;
    for (std::string word; words >> word;)
    {
        if (IsHidden(word.c_str()))
            continue;
        if (!result.empty())
            result += ' ';
        result += word;
    }
    return result;
}

void SetHiddenExtensions(const std::vector<std::string>& names)
{
    g_Hidden = names;
}

const std::vector<std::string>& GetHiddenExtensions()
{
    return g_Hidden;
}

void SetExtensionStringOverride(const char* extensions)
{
    // The flag is separate from the text so that an empty override means a driver with no
    // extensions instead of falling back to the context.
    g_Overridden = extensions != nullptr;
    g_Override = extensions != nullptr ? extensions : "";
}
} // namespace GLES
