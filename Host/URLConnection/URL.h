#pragma once
// An absolute or relative URL parsed from its text, the way Foundation's URL
// type parses one: scheme, user, password, host, port, path, query and
// fragment. The text itself is kept and is the URL's absoluteString.

#include <optional>
#include <string>

class URL
{
public:
    /// An empty, invalid URL.
    URL() = default;

    /// Parses text; a text that is no valid URL (spaces, control or non-ASCII
    /// characters, a bad percent escape, a bad port, an unclosed IPv6 host)
    /// gives nullopt, as a nil URL would.
    static std::optional<URL> FromString(const std::string& text);

    const std::string& AbsoluteString() const { return m_Text; }
    /// Empty for a relative URL.
    const std::string& Scheme() const { return m_Scheme; }
    /// User and password, percent-decoded; empty when the URL has none.
    const std::string& User() const { return m_User; }
    const std::string& Password() const { return m_Password; }
    bool HasUser() const { return m_HasUser; }
    /// The host without the brackets of an IPv6 literal.
    const std::string& Host() const { return m_Host; }
    /// The host as it is written in an authority: IPv6 literals in brackets.
    std::string HostForAuthority() const;
    const std::optional<int>& Port() const { return m_Port; }
    /// The explicit port, else the scheme's usual one (80, 443, 21), else -1.
    int EffectivePort() const;
    const std::string& Path() const { return m_Path; }
    const std::string& Query() const { return m_Query; }
    bool HasQuery() const { return m_HasQuery; }
    const std::string& Fragment() const { return m_Fragment; }
    bool HasFragment() const { return m_HasFragment; }

    /// The text with the user and password taken out of the authority, for
    /// requests and for anything shown or logged.
    std::string StringWithoutCredentials() const;

    /// For a file URL, its path with the percent escapes decoded; empty for
    /// any other scheme and for a path with an escaped NUL (which would cut
    /// it short at the system call).
    std::string FilePath() const;

private:
    std::string m_Text;
    std::string m_Scheme;
    std::string m_User;
    std::string m_Password;
    std::string m_Host;
    std::optional<int> m_Port;
    std::string m_Path;
    std::string m_Query;
    std::string m_Fragment;
    bool m_HasUser = false;
    bool m_HasQuery = false;
    bool m_HasFragment = false;
    bool m_IPv6Host = false;
    // Where the user information sits in m_Text ("user:pass@"), to cut it out.
    size_t m_UserInfoBegin = 0;
    size_t m_UserInfoEnd = 0;
};

/// Decodes %XX escapes; the text is assumed to have passed URL::FromString.
std::string PercentDecode(const std::string& text);
