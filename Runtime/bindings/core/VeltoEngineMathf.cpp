/*
 * Forwards managed Mathf calls to the engine's math helpers. Arguments and results are plain
 * values, and nothing here raises an exception or keeps state.
 */
#include "Runtime/bindings/core/VeltoEngineMathf.h"

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/core/math/ColorSpaceConversion.h"
#include "Runtime/core/math/PerlinNoise.h"
#include "Runtime/core/math/PowerOfTwo.h"

#include <cstdint>

namespace
{
// The helpers work on the 32-bit pattern; the script sees it as a signed int.
std::int32_t ToSigned(std::uint32_t value)
{
    // Keeps the bits and changes only the reading: 0x80000000 comes out as -2147483648.
    return static_cast<std::int32_t>(value);
}

std::int32_t Mathf_ClosestPowerOfTwo(std::int32_t value)
{
    // A negative input is not rejected but read as a large unsigned number: -1 becomes 0xFFFFFFFF.
    return ToSigned(ClosestPowerOfTwo(static_cast<std::uint32_t>(value)));
}

std::int32_t Mathf_NextPowerOfTwo(std::int32_t value)
{
    return ToSigned(NextPowerOfTwo(static_cast<std::uint32_t>(value)));
}

MonoBoolean Mathf_IsPowerOfTwo(std::int32_t value)
{
    // The test sees the bit pattern, so -2147483648 arrives as 0x80000000, which has a single bit
    // set.
    return IsPowerOfTwo(static_cast<std::uint32_t>(value)) ? 1 : 0;
}

float Mathf_GammaToLinearSpace(float value)
{
    return GammaToLinearSpace(value);
}

float Mathf_LinearToGammaSpace(float value)
{
    return LinearToGammaSpace(value);
}

float Mathf_PerlinNoise(float x, float y)
{
    // Calls the normalised variant of the noise, so any rescaling happens there and not here.
    return PerlinNoise2DNormalized(x, y);
}
} // namespace

void RegisterMathfInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.Mathf::ClosestPowerOfTwo", ToInternalCallFunction(&Mathf_ClosestPowerOfTwo));
    registrar("VeltoEngine.Mathf::NextPowerOfTwo", ToInternalCallFunction(&Mathf_NextPowerOfTwo));
    registrar("VeltoEngine.Mathf::IsPowerOfTwo", ToInternalCallFunction(&Mathf_IsPowerOfTwo));
    registrar("VeltoEngine.Mathf::GammaToLinearSpace", ToInternalCallFunction(&Mathf_GammaToLinearSpace));
    registrar("VeltoEngine.Mathf::LinearToGammaSpace", ToInternalCallFunction(&Mathf_LinearToGammaSpace));
    registrar("VeltoEngine.Mathf::PerlinNoise", ToInternalCallFunction(&Mathf_PerlinNoise));
}
