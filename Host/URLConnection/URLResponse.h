#pragma once
// What a connection learns before the body: a plain response for non-HTTP
// URLs (files, FTP), an HTTP response with its status and header fields.

#include "Host/URLConnection/URL.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class URLResponse
{
public:
    URLResponse(URL url, int64_t expectedContentLength)
        : m_URL(std::move(url)), m_ExpectedContentLength(expectedContentLength)
    {
    }
    virtual ~URLResponse() = default;

    const URL& GetURL() const { return m_URL; }
    /// The body length announced by the server; -1 when it is unknown.
    int64_t ExpectedContentLength() const { return m_ExpectedContentLength; }

private:
    URL m_URL;
    int64_t m_ExpectedContentLength;
};

class HTTPURLResponse final : public URLResponse
{
public:
    using HeaderFields = std::vector<std::pair<std::string, std::string>>;

    HTTPURLResponse(URL url, int statusCode, HeaderFields headers, int64_t expectedContentLength)
        : URLResponse(std::move(url), expectedContentLength), m_StatusCode(statusCode), m_Headers(std::move(headers))
    {
    }

    int StatusCode() const { return m_StatusCode; }
    /// Header fields in the order the server sent them; a field sent several
    /// times is one entry with the values joined by ", ".
    const HeaderFields& AllHeaderFields() const { return m_Headers; }

    /// The lower-case text of an HTTP status ("not found" for 404); unknown
    /// codes get the text of their class ("client error" for 499).
    static std::string LocalizedStringForStatusCode(int statusCode);

private:
    int m_StatusCode;
    HeaderFields m_Headers;
};
