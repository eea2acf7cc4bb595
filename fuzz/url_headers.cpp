// URLs and HTTP response headers on arbitrary text: the first line is parsed
// as a URL (and its credentials cut out), the rest handed line by line to a
// response's header block, whose fields are then looked up.

#include "Host/URLConnection/HTTPHeaderBlock.h"
#include "Host/URLConnection/URL.h"
#include "Runtime/objects/streaming/WWWUrl.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t firstBreak = text.find('\n');
    const std::string first = text.substr(0, firstBreak);
    if (const std::optional<URL> url = URL::FromString(first))
    {
        url->StringWithoutCredentials();
        url->HostForAuthority();
        url->EffectivePort();
    }
    RemoveURLCredentials(first);

    HTTPHeaderBlock block;
    size_t at = firstBreak == std::string::npos ? text.size() : firstBreak + 1;
    while (at < text.size())
    {
        const size_t end = text.find('\n', at);
        const size_t stop = end == std::string::npos ? text.size() : end + 1;
        block.AddLine(text.substr(at, stop - at));
        at = stop;
    }
    block.ContentLength();
    if (const std::string* value = block.Value("WWW-Authenticate"))
        ChallengeRealm(*value);
    block.Value("Location");
    return 0;
}
