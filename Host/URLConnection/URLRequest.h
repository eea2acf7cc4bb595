#pragma once
// A mutable URL request: the URL, the HTTP method, the header fields and the
// body. Header names compare without regard to case, as HTTP wants.

#include "Host/URLConnection/URL.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class URLRequest
{
public:
    using HeaderFields = std::vector<std::pair<std::string, std::string>>;

    URLRequest() = default;
    explicit URLRequest(URL url) : m_URL(std::move(url)) {}

    /// A request without a valid URL fails when its connection starts.
    void SetURL(std::optional<URL> url) { m_URL = std::move(url); }
    const std::optional<URL>& GetURL() const { return m_URL; }

    /// "GET" by default.
    void SetHTTPMethod(std::string method) { m_Method = std::move(method); }
    const std::string& GetHTTPMethod() const { return m_Method; }

    /// Replaces every header field.
    void SetAllHTTPHeaderFields(const HeaderFields& fields);
    /// Sets one field, replacing a field of the same name.
    void SetValueForHTTPHeaderField(const std::string& value, const std::string& name);
    /// The value of a field, or null.
    const std::string* ValueForHTTPHeaderField(const std::string& name) const;
    const HeaderFields& AllHTTPHeaderFields() const { return m_Headers; }

    void SetHTTPBody(std::vector<uint8_t> body) { m_Body = std::move(body); }
    const std::vector<uint8_t>& GetHTTPBody() const { return m_Body; }

    /// Seconds without progress after which the request fails; 60 by default.
    void SetTimeoutInterval(double seconds) { m_TimeoutInterval = seconds; }
    double GetTimeoutInterval() const { return m_TimeoutInterval; }

private:
    std::optional<URL> m_URL;
    std::string m_Method = "GET";
    HeaderFields m_Headers;
    std::vector<uint8_t> m_Body;
    double m_TimeoutInterval = 60.0;
};

/// A header name or value that would change the request's framing (line
/// breaks, NUL, a colon or space in the name, an empty name) is refused.
bool IsValidHTTPHeaderField(const std::string& name, const std::string& value);
