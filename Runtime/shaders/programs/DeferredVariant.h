#pragma once
// A variant whose GPU program is built on its first request rather than when
// its shader loads: what building needs once the parsed shader is gone.

#include "Runtime/shaders/tintora/ParserProgram.h"

#include <vector>

struct ShaderPropertyNameSet;

namespace Tintora
{
struct DeferredVariant
{
    /// The keyword set's sub-programs (copies of the parsed ones: their texts,
    /// and the bindings and parameter lines for a program that reads none
    /// from the device) in the shader's order: the first that builds into a
    /// supported program is the variant.
    std::vector<ParserSubProgram> candidates;
    /// The pass's property-name set the built variant adds its names to (may be null).
    ShaderPropertyNameSet* usedProperties = nullptr;
};
} // namespace Tintora
