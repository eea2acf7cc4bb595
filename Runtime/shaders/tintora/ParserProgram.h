#pragma once
// The program blocks of a parsed pass: one program per kind, each with the
// sub-programs kept for the current platform. A sub-program is ready GLSL ES
// text with its keyword set, channel bindings and parameter declarations.
// Parameter names stay texts here; the program builder turns them into IDs.

#include "Runtime/shaders/keywords/ShaderKeywordSet.h"
#include "Runtime/shaders/tintora/ChannelBindings.h"

#include <memory>
#include <string>
#include <vector>

namespace Tintora
{
enum ProgramKind
{
    kProgramVertex = 1,
    kProgramFragment = 2,
    kProgramGeometry = 3,
    kProgramHull = 4,
    kProgramDomain = 5,
    kProgramKindCount = 6,
};

enum ParamBaseType
{
    kParamFloat = 0,
    kParamInt = 1,
    kParamBool = 2,
};

struct ParserValueParam
{
    std::string name;
    int baseType;
    int index;
    int dimension;
};

struct ParserMatrixParam
{
    std::string name;
    int index;
    int rowCount;
};

struct ParserTextureParam
{
    std::string name;
    int index;
    int samplerIndex;
    int dimension;
};

struct ParserBufferParam
{
    std::string name;
    int index;
};

struct ParserConstantBuffer
{
    std::string name;
    std::vector<ParserMatrixParam> matrixParams;
    std::vector<ParserValueParam> valueParams;
    int size;
};

struct ParserConstantBufferBinding
{
    std::string name;
    int bindIndex;
};

struct ParserSubProgram
{
    std::string programText;
    ChannelBindings channels;
    ShaderKeywordSet keywords;
    std::vector<ParserValueParam> valueParams;
    std::vector<ParserMatrixParam> matrixParams;
    std::vector<ParserTextureParam> textureParams;
    std::vector<ParserBufferParam> bufferParams;
    std::vector<ParserConstantBuffer> constantBuffers;
    std::vector<ParserConstantBufferBinding> constantBufferBindings;

    /// With room for the declarations generated program blocks usually have.
    ParserSubProgram();

    /// The value and matrix lists new declarations go to: the last constant
    /// buffer's, or the sub-program's own when none was declared.
    std::vector<ParserValueParam>& CurrentValueParams();
    std::vector<ParserMatrixParam>& CurrentMatrixParams();
};

struct ParserProgram
{
    std::vector<std::unique_ptr<ParserSubProgram>> subPrograms;
};

/// 1-5 for "vp", "fp", "gp", "hp", "dp" (case counts), else 0.
int ProgramKindFromName(std::string_view name);
/// "vp" ... "dp"; "" for other kinds.
const char* ProgramKindName(int kind);
/// Sets the bits of the names' keyword indexes (refused names set none).
void SetSubProgramKeywords(ParserSubProgram& subProgram, const std::vector<std::string>& names);
} // namespace Tintora
