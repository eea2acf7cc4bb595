#pragma once
// A variant whose GPU program is built on its first request rather than when
// its shader loads: what building needs once the parsed shader is gone.

#include "Runtime/gfxdevice/channels/ChannelAssigns.h"

#include <string>
#include <vector>

struct ShaderPropertyNameSet;

namespace Tintora
{
struct DeferredVariant
{
    struct Candidate
    {
        std::string text;
        /// The bindings the shader text gave, for a program that records none.
        ChannelAssigns parsedChannels;
    };
    /// The keyword set's texts in the shader's order: the first that builds
    /// into a supported program is the variant.
    std::vector<Candidate> candidates;
    /// The pass's property-name set the built variant adds its names to (may be null).
    ShaderPropertyNameSet* usedProperties = nullptr;
};
} // namespace Tintora
