#pragma once
// The header block of one HTTP response as the transfer hands it over line by
// line: a status line, header fields, an empty line. A new status line starts
// a new block (interim 1xx answers and curl's own authentication rounds come
// before the final one); lines after a complete block (trailers) are ignored.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class HTTPHeaderBlock
{
public:
    using HeaderFields = std::vector<std::pair<std::string, std::string>>;

    /// One raw line, with or without its line break.
    void AddLine(std::string line);

    int StatusCode() const { return m_Status; }
    bool IsComplete() const { return m_Complete; }
    /// A 1xx answer that another block will follow.
    bool IsInterim() const { return m_Status >= 100 && m_Status < 200; }
    /// The value of a field (names compare without case), or null.
    const std::string* Value(const std::string& name) const;
    /// Fields in arrival order; repeated names joined with ", ".
    const HeaderFields& Fields() const { return m_Fields; }
    /// Content-Length, or -1 when absent, not a number, or the body is chunked.
    int64_t ContentLength() const;
    /// A Content-Length is given for a body that is not chunked, but it is no
    /// length: not a plain decimal, or more than 64 bits hold. Such a body has
    /// no end anyone can trust; it is not read as "until the server closes".
    bool HasUnreadableContentLength() const;

private:
    int m_Status = 0;
    bool m_Started = false;
    bool m_Complete = false;
    HeaderFields m_Fields;
};

/// The realm="..." parameter of a WWW-Authenticate value; empty when none.
std::string ChallengeRealm(const std::string& authenticateValue);
