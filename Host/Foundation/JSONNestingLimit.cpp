/*
 * Counts open brackets in one forward pass and stops at the first one past the limit.
 */
#include "Host/Foundation/JSONNestingLimit.h"

namespace HostFoundation
{
bool CheckJSONNesting(std::string_view text, std::string& error, int limit)
{
    int depth = 0;
    bool inString = false;
    for (size_t at = 0; at < text.size(); ++at)
    {
        const char c = text[at];
        if (inString)
        {
            // Steps over the escaped byte, so an escaped quote does not end the string.
            if (c == '\\')
                ++at;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
        {
            // With a limit of 2, "[[[" fails at byte 2, the third bracket.
            if (++depth > limit)
            {
                error = "JSON nested deeper than " + std::to_string(limit) + " levels (at byte " + std::to_string(at) +
                        ")";
                return false;
            }
        }
        else if ((c == ']' || c == '}') && depth > 0)
            --depth;
    }
    return true;
}
} // namespace HostFoundation
