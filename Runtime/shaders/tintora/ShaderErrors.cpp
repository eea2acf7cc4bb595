/*
 * Keeps messages in an ordered set, which drops repeats and lets HasErrors() check only the first.
 */
#include "Runtime/shaders/tintora/ShaderErrors.h"

namespace Tintora
{
void ShaderErrors::AddError(const std::string& message, int line, bool warning)
{
    m_Errors.insert(ShaderError{message, line, warning});
}

bool ShaderErrors::HasErrors() const
{
    // Errors sort first.
    return !m_Errors.empty() && !m_Errors.begin()->warning;
}
} // namespace Tintora
