#pragma once
// The messages of one parse and build of a shader text, kept by the caller:
// the scanner and the parser add those of the text, the runtime shader builder
// those of the build. Ordered errors first, then by line, then by text; a
// message equal to one already held in all three is not added again.

#include <set>
#include <string>

namespace Tintora
{
struct ShaderError
{
    std::string message;
    /// -1: no line; 0 for build messages without one.
    int line;
    bool warning;

    bool operator<(const ShaderError& other) const
    {
        if (warning != other.warning)
            return !warning;
        if (line != other.line)
            return line < other.line;
        return message < other.message;
    }
};

class ShaderErrors
{
public:
    using ErrorSet = std::set<ShaderError>;

    void AddError(const std::string& message, int line, bool warning);
    void Clear() { m_Errors.clear(); }
    /// True when any message is not a warning.
    bool HasErrors() const;
    const ErrorSet& GetErrors() const { return m_Errors; }

private:
    ErrorSet m_Errors;
};
} // namespace Tintora
