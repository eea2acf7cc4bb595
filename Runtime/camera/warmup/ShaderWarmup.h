#pragma once
// Drawing every shader variant once, so that the driver compiles its
// programs before a level needs them. The walk over shaders, passes and
// variant lists is here; what a shader, a pass and a draw are is the shader
// module's, behind ShaderWarmupSource.

#include "Runtime/core/utilities/BaseTypes.h"

#include <cstdint>

/// One pass as the warm-up sees it. Identities only compare: a pass or a
/// variant list shared by two shaders is warmed once.
struct ShaderWarmupPass
{
    const void* identity = nullptr;
    /// 0 for an ordinary pass; other kinds are not drawn.
    int kind = 0;
    const void* vertexVariants = nullptr;
    int vertexVariantCount = 0;
    const void* fragmentVariants = nullptr;
    int fragmentVariantCount = 0;
};

class ShaderWarmupSource
{
public:
    virtual ~ShaderWarmupSource() = default;
    /// Takes a chunk of three zeroed vertices of the dynamic vertex buffer; false when refused.
    virtual bool PrepareTriangle() = 0;
    /// Saves the device matrices and loads the unit orthographic ones.
    virtual void BeginMatrices() = 0;
    virtual void EndMatrices() = 0;
    /// The live shaders.
    virtual int GetShaderCount() = 0;
    /// False for a shader that failed to parse.
    virtual bool HasParsedForm(int shader) = 0;
    /// Passes of every subshader, in order.
    virtual int GetPassCount(int shader) = 0;
    virtual ShaderWarmupPass GetPass(int shader, int pass) = 0;
    virtual std::uint64_t GetVariantKeywords(const void* variants, int variant) = 0;
    virtual std::uint64_t GetGlobalKeywords() = 0;
    virtual void SetGlobalKeywords(std::uint64_t keywords) = 0;
    /// Applies the pass with the shader's properties and draws the triangle.
    virtual void DrawPass(int shader, int pass) = 0;
    virtual double GetTimeSinceStartup() = 0;
};

struct ShaderWarmupResult
{
    int shaders = 0;
    int combinations = 0;
};

/// Prints "Shader warmup: ..." to the console; nothing happens when the
/// triangle cannot be had.
ShaderWarmupResult WarmupAllShaders(ShaderWarmupSource& source);

/// A pass is usable when every option it requires is on: soft vegetation
/// (bit 0) is the only one; any other of the low 16 bits makes it unusable.
bool ArePassRequirementsMet(UInt32 requirements, bool softVegetation);
