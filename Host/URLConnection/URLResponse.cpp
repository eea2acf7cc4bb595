/*
 * Turns an HTTP status code into a lower-case phrase in two steps: an exact match in a fixed
 * table, then a fallback chosen by the hundreds digit.
 */
#include "Host/URLConnection/URLResponse.h"

namespace
{
struct StatusText
{
    int code;
    const char* text;
};

// Scanned from the top, so the rows need no particular order, but if a code were listed twice the
// first row would win.
constexpr StatusText kStatusTexts[] = {
    {100, "continue"}, {101, "switching protocols"}, {200, "no error"}, {201, "created"}, {202, "accepted"},
    {203, "non-authoritative information"}, {204, "no content"}, {205, "reset content"}, {206, "partial content"},
    {300, "multiple choices"}, {301, "moved permanently"}, {302, "found"}, {303, "see other"}, {304, "not modified"},
    {305, "use proxy"}, {307, "temporarily redirected"}, {308, "permanently redirected"}, {400, "bad request"},
    {401, "unauthorized"}, {402, "payment required"}, {403, "forbidden"}, {404, "not found"},
    {405, "method not allowed"}, {406, "unacceptable"}, {407, "proxy authentication required"},
    {408, "request timed out"}, {409, "conflict"}, {410, "no longer exists"}, {411, "length required"},
    {412, "precondition failed"}, {413, "request too large"}, {414, "requested URL too long"},
    {415, "unsupported media type"}, {416, "requested range not satisfiable"}, {417, "expectation failed"},
    {429, "too many requests"}, {500, "internal server error"}, {501, "unimplemented"}, {502, "bad gateway"},
    {503, "service unavailable"}, {504, "gateway timed out"}, {505, "unsupported version"},
};
} // namespace

std::string HTTPURLResponse::LocalizedStringForStatusCode(int statusCode)
{
    for (const StatusText& entry : kStatusTexts)
    {
        if (entry.code == statusCode)
            return entry.text;
    }
    // Integer division drops the last two digits: 299 is not in the table, 299 / 100 is 2, and the
    // result is "success". Codes outside 100 to 599, such as 0 or 600, reach the default and read
    // as a server error.
    switch (statusCode / 100)
    {
    case 1: return "informational";
    case 2: return "success";
    case 3: return "redirected";
    case 4: return "client error";
    case 5: return "server error";
    default: return "server error";
    }
}
