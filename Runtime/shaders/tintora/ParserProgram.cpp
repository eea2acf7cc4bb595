/*
 * Routes parameter declarations to the constant buffer opened last, maps program kinds to names
 * and back through one table, and fills a sub-program's keyword set.
 */
#include "Runtime/shaders/tintora/ParserProgram.h"

#include "Runtime/shaders/keywords/ShaderKeywords.h"

namespace Tintora
{
namespace
{
// Indexed by ProgramKind, so the order must follow the enum; slot 0 is only a placeholder.
constexpr const char* kProgramKindNames[kProgramKindCount] = {"", "vp", "fp", "gp", "hp", "dp"};
} // namespace

ParserSubProgram::ParserSubProgram()
{
    valueParams.reserve(8);
    matrixParams.reserve(4);
    textureParams.reserve(4);
}

std::vector<ParserValueParam>& ParserSubProgram::CurrentValueParams()
{
    // Append a buffer before its members. The returned reference may dangle once another buffer is
    // appended, as the vector can reallocate.
    return constantBuffers.empty() ? valueParams : constantBuffers.back().valueParams;
}

std::vector<ParserMatrixParam>& ParserSubProgram::CurrentMatrixParams()
{
    return constantBuffers.empty() ? matrixParams : constantBuffers.back().matrixParams;
}

int ProgramKindFromName(std::string_view name)
{
    for (int kind = kProgramVertex; kind < kProgramKindCount; ++kind)
    {
        if (name == kProgramKindNames[kind])
            return kind;
    }
    return 0;
}

const char* ProgramKindName(int kind)
{
    return kind > 0 && kind < kProgramKindCount ? kProgramKindNames[kind] : "";
}

void SetSubProgramKeywords(ParserSubProgram& subProgram, const std::vector<std::string>& names)
{
    // The names replace the earlier set rather than add to it.
    subProgram.keywords.Reset();
    for (const std::string& name : names)
        subProgram.keywords.Enable(ShaderKeywords::GetOrCreate(name));
}
} // namespace Tintora
