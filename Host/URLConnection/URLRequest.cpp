#include "Host/URLConnection/URLRequest.h"

#include <strings.h>

void URLRequest::SetAllHTTPHeaderFields(const HeaderFields& fields)
{
    m_Headers.clear();
    for (const auto& [name, value] : fields)
        SetValueForHTTPHeaderField(value, name);
}

void URLRequest::SetValueForHTTPHeaderField(const std::string& value, const std::string& name)
{
    for (auto& field : m_Headers)
    {
        if (strcasecmp(field.first.c_str(), name.c_str()) == 0)
        {
            field.second = value;
            return;
        }
    }
    m_Headers.emplace_back(name, value);
}

const std::string* URLRequest::ValueForHTTPHeaderField(const std::string& name) const
{
    for (const auto& field : m_Headers)
    {
        if (strcasecmp(field.first.c_str(), name.c_str()) == 0)
            return &field.second;
    }
    return nullptr;
}

bool IsValidHTTPHeaderField(const std::string& name, const std::string& value)
{
    if (name.empty())
        return false;
    for (unsigned char c : name)
    {
        if (c <= ' ' || c >= 0x7F || c == ':')
            return false;
    }
    for (unsigned char c : value)
    {
        if (c == '\r' || c == '\n' || c == '\0')
            return false;
    }
    return true;
}
