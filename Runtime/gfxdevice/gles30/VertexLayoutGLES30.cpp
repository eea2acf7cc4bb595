/*
 * Builds the attribute layout of a draw from its channel assignment and the data present, then
 * hands it to GL. The layout goes either to vertex array 0, switching on and off only what differs
 * from the device's enabled mask, or into a vertex array object the caller has bound. Both ways
 * point attributes through one helper, so formats and normalization agree. The enabled mask
 * describes vertex array 0, so the recording path leaves it alone.
 */
#include "Runtime/gfxdevice/gles30/VertexLayoutGLES30.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/buffers/VertexBufferData.h"
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"
#include "Runtime/gfxdevice/gles/BufferBindingsGLES.h"
#include "Runtime/gfxdevice/gles20/GfxDeviceGLES20.h"

namespace
{
/// The program input each attribute is fed from.
constexpr int kComponentOfAttribute[VertexLayoutGLES30::kAttributeCount] = {
    kVertexCompVertex,        kVertexCompColor,         kVertexCompNormal,        kVertexCompTexCoord0,
    kVertexCompTexCoord1,     kVertexCompTexCoord0 + 2, kVertexCompTexCoord0 + 3, kVertexCompTexCoord0 + 4,
    kVertexCompTexCoord0 + 5, kVertexCompTexCoord0 + 6, kVertexCompTexCoord7};

// Returns false for a format GL has no type for here, leaving type as it was.
bool GLType(uint8_t format, GLenum& type)
{
    switch (format)
    {
    case kChannelFormatFloat: type = GL_FLOAT; return true;
    case kChannelFormatFloat16: type = GL_HALF_FLOAT; return true;
    case kChannelFormatColor: type = GL_UNSIGNED_BYTE; return true;
    case kChannelFormatByte: type = GL_BYTE; return true;
    default: return false;
    }
}

void SetAttribute(VertexLayoutGLES30& layout, int attribute, int channel, const VertexChannelSourcesGLES30& sources)
{
    VertexLayoutGLES30::Attribute& entry = layout.attributes[attribute];
    entry.buffer = sources.buffers[channel];
    entry.offset = sources.offsets[channel];
    entry.stride = sources.strides[channel];
    // Set before the dimension, which is chosen from it.
    entry.format = sources.formats[channel];
    // A byte colour is always read as four components.
    entry.dimension = entry.format == kChannelFormatColor ? 4 : sources.dimensions[channel];
    layout.mask |= 1u << attribute;
}

void PointAttribute(int attribute, const VertexLayoutGLES30::Attribute& entry)
{
    GLenum type = GL_FLOAT;
    if (!GLType(entry.format, type))
    {
        ErrorString("Vertex channel has invalid type for GLES");
        return;
    }
    // Byte data is scaled to the unit range, so a colour byte of 255 reads as 1.0. Attribute 0,
    // the position, is exempt: a byte of 100 there reads as 100.0.
    const bool bytes = type == GL_UNSIGNED_BYTE || type == GL_BYTE;
    GLESBufferBindings::AttribPointer(static_cast<GLuint>(attribute), entry.dimension, type,
                                      bytes && attribute != 0 ? GL_TRUE : GL_FALSE, entry.stride,
                                      reinterpret_cast<const void*>(entry.offset), entry.buffer);
}
} // namespace

void BuildVertexLayoutGLES30(const GfxDeviceGLES20& device, const ChannelAssigns& channels,
                             const VertexChannelSourcesGLES30& sources, VertexLayoutGLES30& layout)
{
    layout = VertexLayoutGLES30();
    for (int attribute = 0; attribute < VertexLayoutGLES30::kAttributeCount; ++attribute)
    {
        const int channel = channels.GetSourceForTarget(kComponentOfAttribute[attribute]);
        // The range test comes first because the channel indexes the source arrays; a dimension of
        // 0 means the data lacks the channel.
        if (channel >= 0 && channel < kShaderChannelCount && sources.dimensions[channel] != 0)
            SetAttribute(layout, attribute, channel, sources);
    }
    if (device.IsShaderActive(kShaderStageVertex))
        return;
    // Runs after the assignment loop, so it replaces a texture coordinate already set for the
    // unit: unit 2 overwrites attribute 5. Position wins when both tests hold.
    for (int unit = 0; unit < 8; ++unit)
    {
        if (device.UnitTexGenUsesPosition(unit) && sources.dimensions[kShaderChannelVertex] != 0)
            SetAttribute(layout, 3 + unit, kShaderChannelVertex, sources);
        else if (device.UnitTexGenUsesNormal(unit) && sources.dimensions[kShaderChannelNormal] != 0)
            SetAttribute(layout, 3 + unit, kShaderChannelNormal, sources);
    }
}

void BindVertexAttributesGLES30(GfxDeviceGLES20& device, const VertexLayoutGLES30& layout)
{
    // Must come first: with another array bound, the enables and pointers below would be written
    // into that one.
    GLESBufferBindings::BindVertexArray(0);
    uint32_t& enabled = device.GetEnabledAttributeMask();
    for (int attribute = 0; attribute < VertexLayoutGLES30::kAttributeCount; ++attribute)
    {
        const uint32_t bit = 1u << attribute;
        if (!(layout.mask & bit))
            continue;
        if (!(enabled & bit))
            glEnableVertexAttribArray(static_cast<GLuint>(attribute));
        PointAttribute(attribute, layout.attributes[attribute]);
    }
    // Enabled 1011 with a layout of 0011 leaves 1000, so attribute 3 is disabled. The loop walks
    // all 32 bits, since the mask may hold attributes past the layout's 11.
    const uint32_t stale = enabled & ~layout.mask;
    for (int attribute = 0; attribute < 32; ++attribute)
    {
        if (stale & (1u << attribute))
            glDisableVertexAttribArray(static_cast<GLuint>(attribute));
    }
    enabled = layout.mask;
}

// Needs no disabling pass, because a new vertex array object starts with its arrays disabled.
void RecordVertexAttributesGLES30(const VertexLayoutGLES30& layout)
{
    for (int attribute = 0; attribute < VertexLayoutGLES30::kAttributeCount; ++attribute)
    {
        if (!(layout.mask & (1u << attribute)))
            continue;
        const VertexLayoutGLES30::Attribute& entry = layout.attributes[attribute];
        glEnableVertexAttribArray(static_cast<GLuint>(attribute));
        PointAttribute(attribute, entry);
    }
}

void TellVertexColorGLES30(GfxDeviceGLES20& device, const ChannelAssigns& channels,
                           const VertexChannelSourcesGLES30& sources)
{
    // Both parts matter: the colour target must be fed by the colour channel, and that channel
    // must have data.
    device.GetFFState().SetFFHasVertexColor(channels.GetSourceForTarget(kVertexCompColor) == kShaderChannelColor &&
                                            sources.dimensions[kShaderChannelColor] != 0);
}
