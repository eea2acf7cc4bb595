#pragma once
// Which vertex data source feeds which shader channel, as "bindchannels"
// blocks and program "bind" lines declare it.
//
// Sources: 0 none, 1 vertex, 2 color, 3 normal, 4 texcoord, 5-12 texcoord0-7,
// 13-28 attr0-15. Channels: VERTEX 0, NORMAL 1, COLOR 2, TEXCOORD 3,
// TEXCOORD1 4, TANGENT 5 (-1: a name that is none of them).

#include "Runtime/core/utilities/BaseTypes.h"

#include <string_view>

namespace Tintora
{
class ShaderErrors;

enum VertexSource
{
    kSourceNone = 0,
    kSourceVertex = 1,
    kSourceColor = 2,
    kSourceNormal = 3,
    kSourceTexCoord = 4,
    kSourceTexCoord0 = 5,
    kSourceTexCoord7 = 12,
    kSourceAttr0 = 13,
    kSourceAttr15 = 28,
    kSourceCount = 29,
};

enum ShaderChannel
{
    kChannelNone = -1,
    kChannelVertex = 0,
    kChannelNormal = 1,
    kChannelColor = 2,
    kChannelTexCoord0 = 3,
    kChannelTexCoord1 = 4,
    kChannelTangent = 5,
};

struct ChannelBindings
{
    /// Per source: the channel it feeds, or -1 when unbound.
    int sourceMap[kSourceCount];
    /// Bit s: source s is bound.
    UInt32 sourceMask;
    /// Bit t: channel t is bound.
    UInt32 targetMask;

    /// Every source unbound.
    ChannelBindings();
    bool operator==(const ChannelBindings& other) const;
    bool operator!=(const ChannelBindings& other) const { return !(*this == other); }
};

/// The channel of a name in any letter case ("VERTEX", "TexCoord1", ...), or -1.
int ShaderChannelFromName(std::string_view name);
/// True for the pairs a "bindchannels" block accepts (and for source 0);
/// otherwise adds "Invalid channel binding (target to source)" with line 0.
bool ValidateChannelBinding(int target, int source, ShaderErrors& errors);
/// Binds source to target; with validate, a pair ValidateChannelBinding refuses
/// changes nothing. Source 0 only marks the target.
void AddChannelBinding(ChannelBindings& bindings, int target, int source, bool validate, ShaderErrors& errors);
/// Copies every bound source of from (source 0 aside) into into, with its bits.
void MergeChannelBindings(ChannelBindings& into, const ChannelBindings& from);
} // namespace Tintora
