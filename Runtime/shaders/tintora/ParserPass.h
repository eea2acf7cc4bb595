#pragma once
// The three kinds of passes of a parsed subshader: a pass with its own render
// state, texture stages and programs; a reference to a pass of another shader
// ("usepass"); and a pass that grabs the screen into a texture. Consumers
// switch on the kind.

#include "Runtime/shaders/tintora/ParserProgram.h"
#include "Runtime/shaders/tintora/ParserState.h"

#include <memory>
#include <string>
#include <vector>

namespace Tintora
{
enum ParserPassType
{
    kParserPass = 0,
    kParserUsePass = 1,
    kParserGrabPass = 2,
};

struct ParserBasePass
{
    explicit ParserBasePass(int passType) : type(passType) {}
    virtual ~ParserBasePass() = default;
    ParserBasePass(const ParserBasePass&) = delete;
    ParserBasePass& operator=(const ParserBasePass&) = delete;

    const int type;
};

/// A fixed-function texture stage: "settexture" with its combiners.
struct ParserTextureStage
{
    ShaderPropertyID textureProperty = kNoProperty;
    ShaderPropertyID matrixProperty = kNoProperty;
    /// Scale in byte 3, first source in byte 2, operation in byte 1, last
    /// source in byte 0; a new stage passes the texture through.
    UInt32 colorCombiner = 0x01010000;
    UInt32 alphaCombiner = 0x01050004;
    VectorValue constantColor = VectorValue::Constant(0, 0, 0, 0);
    bool hasConstantColor = false;
};

struct ParserPass : ParserBasePass
{
    explicit ParserPass(const ParserState& passState) : ParserBasePass(kParserPass), state(passState) {}

    ParserState state;
    std::vector<ParserTextureStage> textureStages;
    /// Indexed by ProgramKind; slot 0 stays empty.
    std::unique_ptr<ParserProgram> programs[kProgramKindCount];
};

struct ParserUsePass : ParserBasePass
{
    explicit ParserUsePass(std::string passName) : ParserBasePass(kParserUsePass), name(std::move(passName)) {}

    /// "shader name/PASS NAME", as written.
    std::string name;
};

struct ParserGrabPass : ParserBasePass
{
    ParserGrabPass() : ParserBasePass(kParserGrabPass) {}

    /// Upper-cased.
    std::string name;
    /// Empty: the builder's default grab texture.
    std::string textureName;
    ParserTags tags;
};
} // namespace Tintora
