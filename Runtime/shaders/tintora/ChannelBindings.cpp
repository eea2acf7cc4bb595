/*
 * Turns declared pairs of vertex source and shader channel into a source-to-channel map with a bit
 * mask for each side. A channel name becomes a number, the pair is checked where the caller asks
 * for it, and only then do the map and the masks change. A set collected for one block can be
 * merged into another set, where the merged pairs replace those already held for the same source.
 */
#include "Runtime/shaders/tintora/ChannelBindings.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/WordUtility.h"
#include "Runtime/shaders/tintora/ShaderErrors.h"

#include <algorithm>

namespace Tintora
{
namespace
{
void MarkTarget(ChannelBindings& bindings, int target)
{
    // The range check drops the -1 of an unknown name; shifting by a negative count or by 32 would
    // be undefined.
    if (target >= 0 && target < 32)
        bindings.targetMask |= UInt32(1) << target;
}

bool IsTexCoordSource(int source)
{
    return source >= kSourceTexCoord && source <= kSourceTexCoord7;
}
} // namespace

ChannelBindings::ChannelBindings() : sourceMask(0), targetMask(0)
{
    std::fill(std::begin(sourceMap), std::end(sourceMap), -1);
}

bool ChannelBindings::operator==(const ChannelBindings& other) const
{
    return sourceMask == other.sourceMask && targetMask == other.targetMask &&
           std::equal(std::begin(sourceMap), std::end(sourceMap), std::begin(other.sourceMap));
}

int ShaderChannelFromName(std::string_view name)
{
    // The position in this table is the channel number, so its order has to follow ShaderChannel:
    // "TexCoord1" matches entry 4, kChannelTexCoord1.
    static constexpr const char* kNames[] = {"VERTEX", "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1", "TANGENT"};
    const std::string upper = ToUpper(name);
    for (int channel = 0; channel < static_cast<int>(std::size(kNames)); ++channel)
    {
        if (upper == kNames[channel])
            return channel;
    }
    return kChannelNone;
}

bool ValidateChannelBinding(int target, int source, ShaderErrors& errors)
{
    bool valid = false;
    // Source 0 and attr0-15 fit any channel. The fixed sources must match the channel's own kind,
    // so VERTEX (0) with color (2) is refused, while TANGENT takes the texcoord sources.
    if (source == kSourceNone || (source >= kSourceAttr0 && source <= kSourceAttr15))
        valid = true;
    else if (target == kChannelVertex)
        valid = source == kSourceVertex;
    else if (target == kChannelNormal)
        valid = source == kSourceNormal;
    else if (target == kChannelColor)
        valid = source == kSourceColor;
    else if (target == kChannelTexCoord0 || target == kChannelTexCoord1 || target == kChannelTangent)
        valid = IsTexCoordSource(source);
    if (!valid)
        errors.AddError(FormatString("Invalid channel binding (%d to %d)", target, source), 0, false);
    return valid;
}

void AddChannelBinding(ChannelBindings& bindings, int target, int source, bool validate, ShaderErrors& errors)
{
    if (validate && !ValidateChannelBinding(target, source, errors))
        return;
    if (source > kSourceNone && source < kSourceCount)
    {
        // A later pair for the same source replaces the earlier one. Binding texcoord0 (5) to
        // TEXCOORD1 (4) sets sourceMap[5] to 4, bit 0x20 of sourceMask and, below, bit 0x10 of
        // targetMask.
        bindings.sourceMap[source] = target;
        bindings.sourceMask |= UInt32(1) << source;
    }
    MarkTarget(bindings, target);
}

void MergeChannelBindings(ChannelBindings& into, const ChannelBindings& from)
{
    for (int source = 0; source < kSourceCount; ++source)
    {
        const int target = from.sourceMap[source];
        if (target == -1)
            continue;
        if (source != kSourceNone)
        {
            into.sourceMap[source] = target;
            into.sourceMask |= UInt32(1) << source;
        }
        MarkTarget(into, target);
    }
}
} // namespace Tintora
