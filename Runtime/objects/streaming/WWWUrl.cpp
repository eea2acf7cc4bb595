#include "Runtime/objects/streaming/WWWUrl.h"

std::string RemoveURLCredentials(const std::string& url)
{
    // Only "scheme://" starts an authority.
    const size_t colon = url.find(':');
    if (colon == std::string::npos || url.compare(colon + 1, 2, "//") != 0)
        return url;
    const size_t authority = colon + 1;
    const size_t begin = authority + 2;
    size_t end = url.find_first_of("/?#", begin);
    if (end == std::string::npos)
        end = url.size();
    const size_t at = url.rfind('@', end == 0 ? 0 : end - 1);
    if (at == std::string::npos || at < begin)
        return url;
    return url.substr(0, begin) + url.substr(at + 1);
}
