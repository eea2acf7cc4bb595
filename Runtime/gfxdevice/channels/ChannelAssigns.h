#pragma once
// Which mesh channel (a shader channel: position, normal, ...) feeds which
// vertex input of a program (a vertex component). Programs record it when
// their attributes are bound; the devices read it to wire vertex streams, and
// skip remapping while every input gets the channel that natively belongs to it.

#include <cstdint>
#include <string_view>

/// The mesh's channels.
enum ShaderChannel
{
    kShaderChannelNone = -1,
    kShaderChannelVertex = 0,
    kShaderChannelNormal = 1,
    kShaderChannelColor = 2,
    kShaderChannelTexCoord0 = 3,
    kShaderChannelTexCoord1 = 4,
    kShaderChannelTangent = 5,
    kShaderChannelCount = 6,
};

/// The vertex inputs of a program.
enum VertexComponent
{
    kVertexCompNone = 0,
    kVertexCompVertex = 1,
    kVertexCompColor = 2,
    kVertexCompNormal = 3,
    kVertexCompReserved = 4,
    kVertexCompTexCoord0 = 5,
    kVertexCompTexCoord1 = 6,
    kVertexCompTexCoord2 = 7,
    kVertexCompTexCoord7 = 12,
    kVertexCompCount = 29,
};

class ChannelAssigns
{
public:
    /// Nothing bound; directly wired.
    ChannelAssigns();

    /// Feeds target from source. Target 0 records only that the source is used.
    void Bind(int source, int target);
    void Unbind(int target);

    /// -1 when the target is unbound.
    int GetSourceForTarget(int target) const { return m_Channels[target]; }
    uint32_t GetTargetMap() const { return m_TargetMap; }
    uint32_t GetSourceMap() const { return m_SourceMap; }
    bool IsDirectlyWired() const { return m_DirectlyWired; }
    bool IsEmpty() const { return m_TargetMap == 0; }

    /// Equal masks and targets; the directly-wired flag is derived, not compared.
    bool operator==(const ChannelAssigns& other) const;
    bool operator!=(const ChannelAssigns& other) const { return !(*this == other); }

private:
    uint32_t m_TargetMap;
    uint32_t m_SourceMap;
    int8_t m_Channels[kVertexCompCount];
    bool m_DirectlyWired;
};

/// "VERTEX", "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1", "TANGENT" in any
/// letter case give their channel; anything else -1.
int ShaderChannelFromName(std::string_view name);
