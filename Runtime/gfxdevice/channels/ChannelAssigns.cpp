/*
 * Records which mesh channel feeds each program input, as a table by target plus two bit masks,
 * with a flag for wiring that needs no remapping. Bind only ever clears the flag, while Unbind
 * works it out again from the whole table, since the input removed may have been the only remapped
 * one.
 */
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"

#include "Runtime/core/utilities/WordUtility.h"

#include <cstring>
#include <string>

namespace
{
// The vertex input each channel feeds when nothing is remapped.
constexpr int8_t kNativeTarget[kShaderChannelCount] = {
    kVertexCompVertex, kVertexCompNormal, kVertexCompColor, kVertexCompTexCoord0, kVertexCompTexCoord1,
    kVertexCompTexCoord2,
};

// Channel 5, for example, is direct only on target 7.
bool IsDirect(int source, int target)
{
    return source >= 0 && source < kShaderChannelCount && kNativeTarget[source] == target;
}
} // namespace

ChannelAssigns::ChannelAssigns() : m_TargetMap(0), m_SourceMap(0), m_DirectlyWired(true)
{
    // Setting every byte to 0xFF makes each int8_t entry -1, the mark of an unbound target.
    std::memset(m_Channels, -1, sizeof(m_Channels));
}

void ChannelAssigns::Bind(int source, int target)
{
    if (target != kVertexCompNone)
    {
        m_Channels[target] = static_cast<int8_t>(source);
        m_TargetMap |= 1u << target;
        if (m_DirectlyWired && !IsDirect(source, target))
            m_DirectlyWired = false;
    }
    // The source must be a real channel here even when the target is 0, as -1 is no valid shift
    // count.
    m_SourceMap |= 1u << source;
}

void ChannelAssigns::Unbind(int target)
{
    m_TargetMap &= ~(1u << target);
    m_Channels[target] = -1;
    m_DirectlyWired = true;
    for (int i = 0; i < kVertexCompCount; ++i)
    {
        if (m_Channels[i] >= 0 && !IsDirect(m_Channels[i], i))
        {
            m_DirectlyWired = false;
            break;
        }
    }
}

bool ChannelAssigns::operator==(const ChannelAssigns& other) const
{
    return m_TargetMap == other.m_TargetMap && m_SourceMap == other.m_SourceMap &&
           std::memcmp(m_Channels, other.m_Channels, sizeof(m_Channels)) == 0;
}

int ShaderChannelFromName(std::string_view name)
{
    static const char* const kNames[kShaderChannelCount] = {"VERTEX", "NORMAL", "COLOR",
                                                            "TEXCOORD", "TEXCOORD1", "TANGENT"};
    // A string_view need not end in a zero byte, which c_str() guarantees.
    const std::string text(name);
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        if (StrICmp(text.c_str(), kNames[channel]) == 0)
            return channel;
    }
    return kShaderChannelNone;
}
