/*
 * Collects the header lines of an HTTP response and answers questions about them. AddLine is a
 * small state machine: a status line opens a block, an empty line completes it, and what comes
 * between becomes fields. The length and realm functions then read the joined field values.
 */
#include "Host/URLConnection/HTTPHeaderBlock.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace
{
std::string Trim(const std::string& text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    return text.substr(begin, end - begin);
}

// Position of needle in text, ignoring case; npos when absent.
size_t FindNoCase(const std::string& text, const char* needle)
{
    const size_t length = std::strlen(needle);
    for (size_t at = 0; at + length <= text.size(); ++at)
    {
        if (strncasecmp(text.c_str() + at, needle, length) == 0)
            return at;
    }
    return std::string::npos;
}
} // namespace

void HTTPHeaderBlock::AddLine(std::string line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();

    // Assigning a fresh object drops the status, fields and completion of the block before.
    // "HTTP/1.1 404 Not Found" then gives status 404; a line without a space leaves it 0.
    if (line.compare(0, 5, "HTTP/") == 0)
    {
        *this = HTTPHeaderBlock();
        m_Started = true;
        const size_t space = line.find(' ');
        if (space != std::string::npos)
            m_Status = std::atoi(line.c_str() + space + 1);
        return;
    }
    if (!m_Started || m_Complete)
        return;
    if (line.empty())
    {
        m_Complete = true;
        return;
    }
    // A line that starts with a blank continues the field before it: "X: a" followed by " b" gives
    // the value "a b".
    if ((line[0] == ' ' || line[0] == '\t') && !m_Fields.empty())
    {
        m_Fields.back().second += " " + Trim(line);
        return;
    }
    const size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0)
        return;
    const std::string name = Trim(line.substr(0, colon));
    const std::string value = Trim(line.substr(colon + 1));
    // A repeated name joins the first one's value, so two Content-Length lines of 5 give "5, 5",
    // which ParseLength refuses.
    for (auto& field : m_Fields)
    {
        if (strcasecmp(field.first.c_str(), name.c_str()) == 0)
        {
            field.second += ", " + value;
            return;
        }
    }
    m_Fields.emplace_back(name, value);
}

const std::string* HTTPHeaderBlock::Value(const std::string& name) const
{
    for (const auto& field : m_Fields)
    {
        if (strcasecmp(field.first.c_str(), name.c_str()) == 0)
            return &field.second;
    }
    return nullptr;
}

namespace
{
/// The decimal, or -1 when the text is empty, holds anything else or is too
/// large for 64 bits.
int64_t ParseLength(const std::string& text)
{
    if (text.empty())
        return -1;
    int64_t value = 0;
    for (char c : text)
    {
        // The limit is tested before multiplying, so value never overflows. After
        // 922337203685477580 a 7 still fits, while an 8 returns -1.
        if (!std::isdigit(static_cast<unsigned char>(c)) || value > (INT64_MAX - (c - '0')) / 10)
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool IsChunked(const HTTPHeaderBlock& block)
{
    const std::string* encoding = block.Value("Transfer-Encoding");
    // A search rather than a comparison, so that a list such as "gzip, chunked" counts too.
    return encoding && FindNoCase(*encoding, "chunked") != std::string::npos;
}
} // namespace

int64_t HTTPHeaderBlock::ContentLength() const
{
    const std::string* length = Value("Content-Length");
    if (IsChunked(*this) || !length)
        return -1;
    return ParseLength(*length);
}

bool HTTPHeaderBlock::HasUnreadableContentLength() const
{
    const std::string* length = Value("Content-Length");
    return length != nullptr && !IsChunked(*this) && ParseLength(*length) < 0;
}

std::string ChallengeRealm(const std::string& authenticateValue)
{
    const size_t found = FindNoCase(authenticateValue, "realm=");
    if (found == std::string::npos)
        return std::string();
    // Skips the six characters of "realm=".
    const char* at = authenticateValue.c_str() + found + 6;
    std::string realm;
    if (*at == '"')
    {
        for (++at; *at && *at != '"'; ++at)
        {
            // A backslash makes the next character literal, so a quote after it does not end the
            // realm. With nothing behind it, the backslash itself is kept.
            if (*at == '\\' && at[1])
                ++at;
            realm.push_back(*at);
        }
        return realm;
    }
    while (*at && *at != ',' && *at != ' ')
        realm.push_back(*at++);
    return realm;
}
