/*
 * Checks a URL text and splits it into its parts. FromString first rejects bad characters and
 * escapes over the whole text, then walks it once from scheme to fragment with a single position.
 * The object keeps the text beside the parts, so the credentials can later be cut out by position.
 * User and password are stored decoded, the other parts as written.
 */
#include "Host/URLConnection/URL.h"

#include <cctype>
#include <cstring>
#include <strings.h>

namespace
{
bool IsHexDigit(char c)
{
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

int HexValue(char c)
{
    // The caller must have checked the digit with IsHexDigit. 'F' becomes 'f' - 'a' + 10 = 15.
    if (c >= '0' && c <= '9')
        return c - '0';
    return (std::tolower(static_cast<unsigned char>(c)) - 'a') + 10;
}

// Characters a URL text may hold outside its host: the unreserved ones, the
// delimiters and '%' (checked for its two digits separately).
bool IsURLCharacter(char c)
{
    if (std::isalnum(static_cast<unsigned char>(c)))
        return true;
    // strchr also finds the terminating NUL of its list, so a NUL in the text has to be excluded
    // by hand.
    return std::strchr("-._~:/?#@!$&'()*+,;=%", c) != nullptr && c != '\0';
}

bool HasValidEscapes(const std::string& text)
{
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '%')
            continue;
        // Both digits must lie inside the text: "%4" fails, while "%41" at the very end passes.
        if (i + 2 >= text.size())
            return false;
        if (!IsHexDigit(text[i + 1]) || !IsHexDigit(text[i + 2]))
            return false;
        i += 2;
    }
    return true;
}

bool ParsePort(const std::string& digits, std::optional<int>& port)
{
    // A colon with no digits after it is accepted and leaves the port unset, so EffectivePort
    // falls back to the scheme.
    if (digits.empty())
        return true;
    // Five digits at most keep value far below the int limit. 65535 passes, 65536 is refused
    // below.
    if (digits.size() > 5)
        return false;
    int value = 0;
    for (char c : digits)
    {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
        value = value * 10 + (c - '0');
    }
    if (value > 65535)
        return false;
    port = value;
    return true;
}
} // namespace

std::string PercentDecode(const std::string& text)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        // A '%' without two hex digits behind it is copied as it stands, so this also copes with
        // text that was not checked.
        if (text[i] == '%' && i + 2 < text.size() && IsHexDigit(text[i + 1]) && IsHexDigit(text[i + 2]))
        {
            decoded.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        }
        else
        {
            decoded.push_back(text[i]);
        }
    }
    return decoded;
}

std::optional<URL> URL::FromString(const std::string& text)
{
    // Brackets are allowed in the host only; everything else is checked here.
    for (char c : text)
    {
        if (!IsURLCharacter(c) && c != '[' && c != ']')
            return std::nullopt;
    }
    if (!HasValidEscapes(text))
        return std::nullopt;

    URL url;
    url.m_Text = text;
    size_t at = 0;

    // Scheme: a letter, then letters, digits, '+', '-' or '.', then ':'.
    if (!text.empty() && std::isalpha(static_cast<unsigned char>(text[0])))
    {
        size_t end = 1;
        // Scanning stops at the first character no scheme can hold. "a/b:c" stops at '/' and has
        // no scheme, while "localhost:80" reads as scheme "localhost" with path "80".
        while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) ||
                                     text[end] == '+' || text[end] == '-' || text[end] == '.'))
            ++end;
        if (end < text.size() && text[end] == ':')
        {
            url.m_Scheme = text.substr(0, end);
            at = end + 1;
        }
    }

    // at may equal the text's size here, as after "x:", and compare allows that. Without "//"
    // there is no authority, and the rest starts with the path.
    if (text.compare(at, 2, "//") == 0)
    {
        at += 2;
        size_t authorityEnd = text.find_first_of("/?#", at);
        if (authorityEnd == std::string::npos)
            authorityEnd = text.size();
        std::string authority = text.substr(at, authorityEnd - at);

        // The last '@' ends the user information, so "a@b@host" gives user "a@b". The first colon
        // then splits off the password, which may hold more colons.
        size_t userEnd = authority.rfind('@');
        std::string hostPort = authority;
        if (userEnd != std::string::npos)
        {
            std::string userInfo = authority.substr(0, userEnd);
            size_t colon = userInfo.find(':');
            url.m_HasUser = true;
            url.m_User = PercentDecode(userInfo.substr(0, colon));
            if (colon != std::string::npos)
                url.m_Password = PercentDecode(userInfo.substr(colon + 1));
            url.m_UserInfoBegin = at;
            url.m_UserInfoEnd = at + userEnd + 1;
            hostPort = authority.substr(userEnd + 1);
            // Brackets passed the first character check for the sake of IPv6 hosts, so each other
            // part has to refuse them itself.
            if (userInfo.find_first_of("[]") != std::string::npos)
                return std::nullopt;
        }

        std::string portDigits;
        // "[::1]:80" gives host "::1" and port digits "80". After the closing bracket only a colon
        // may follow. The colons inside the address are the reason this form is parsed apart.
        if (!hostPort.empty() && hostPort[0] == '[')
        {
            size_t close = hostPort.find(']');
            if (close == std::string::npos)
                return std::nullopt;
            url.m_Host = hostPort.substr(1, close - 1);
            url.m_IPv6Host = true;
            std::string rest = hostPort.substr(close + 1);
            if (!rest.empty())
            {
                if (rest[0] != ':')
                    return std::nullopt;
                portDigits = rest.substr(1);
            }
        }
        else
        {
            // Everything after the first colon has to be a port, so "a:b:1" fails in ParsePort on
            // "b:1".
            size_t colon = hostPort.find(':');
            url.m_Host = hostPort.substr(0, colon);
            if (colon != std::string::npos)
                portDigits = hostPort.substr(colon + 1);
        }
        if (url.m_Host.find_first_of("[]") != std::string::npos || !ParsePort(portDigits, url.m_Port))
            return std::nullopt;
        at = authorityEnd;
    }

    size_t pathEnd = text.find_first_of("?#", at);
    if (pathEnd == std::string::npos)
        pathEnd = text.size();
    url.m_Path = text.substr(at, pathEnd - at);
    at = pathEnd;
    if (at < text.size() && text[at] == '?')
    {
        size_t queryEnd = text.find('#', at);
        if (queryEnd == std::string::npos)
            queryEnd = text.size();
        // The flag tells "x?" with an empty query from "x" with none.
        url.m_HasQuery = true;
        url.m_Query = text.substr(at + 1, queryEnd - at - 1);
        at = queryEnd;
    }
    if (at < text.size() && text[at] == '#')
    {
        url.m_HasFragment = true;
        url.m_Fragment = text.substr(at + 1);
        if (url.m_Fragment.find('#') != std::string::npos)
            return std::nullopt;
    }
    if (url.m_Path.find_first_of("[]") != std::string::npos || url.m_Query.find_first_of("[]") != std::string::npos ||
        url.m_Fragment.find_first_of("[]") != std::string::npos)
        return std::nullopt;
    return url;
}

std::string URL::HostForAuthority() const
{
    // Without the brackets the colons of the address would run into the one before a port.
    return m_IPv6Host ? "[" + m_Host + "]" : m_Host;
}

int URL::EffectivePort() const
{
    // A port written in the URL wins, even when it is 0.
    if (m_Port)
        return *m_Port;
    if (strcasecmp(m_Scheme.c_str(), "http") == 0)
        return 80;
    if (strcasecmp(m_Scheme.c_str(), "https") == 0)
        return 443;
    if (strcasecmp(m_Scheme.c_str(), "ftp") == 0)
        return 21;
    return -1;
}

std::string URL::StringWithoutCredentials() const
{
    if (!m_HasUser)
        return m_Text;
    // Cuts by the stored positions instead of rebuilding from the parts, so the rest stays exactly
    // as it was written.
    return m_Text.substr(0, m_UserInfoBegin) + m_Text.substr(m_UserInfoEnd);
}

std::string URL::FilePath() const
{
    if (strcasecmp(m_Scheme.c_str(), "file") != 0)
        return std::string();
    auto hexValue = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    std::string decoded;
    for (size_t i = 0; i < m_Path.size(); ++i)
    {
        // "/My%20File" becomes "/My File". The lambda's -1 marks a character that is no hex digit,
        // and such an escape is copied unchanged.
        if (m_Path[i] == '%' && i + 2 < m_Path.size() && hexValue(m_Path[i + 1]) >= 0 && hexValue(m_Path[i + 2]) >= 0)
        {
            decoded += static_cast<char>(hexValue(m_Path[i + 1]) * 16 + hexValue(m_Path[i + 2]));
            i += 2;
        }
        else
            decoded += m_Path[i];
    }
    return decoded.find('\0') == std::string::npos ? decoded : std::string();
}
