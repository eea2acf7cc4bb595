/*
 * BindVertexChannelsGLES20 turns the channel assignment into attribute pointers and collects the
 * attributes used in a bit mask. Only the difference from the device's mask of enabled attributes
 * is then sent to GL. DrawElementsGLES20 expects this to have been done, along with the binding of
 * the element buffer. It prepares the device's state, draws, and adds the call to the frame
 * statistics.
 */
#include "Runtime/gfxdevice/gles20/VertexAttribsGLES20.h"

#include "Runtime/gfxdevice/gles/BufferBindingsGLES.h"
#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/buffers/IndexAppending.h"
#include "Runtime/gfxdevice/buffers/VertexBufferData.h"
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"
#include "Runtime/gfxdevice/gles20/GfxDeviceGLES20.h"

namespace
{
/// The GL attribute of a program input; -1 for inputs without one.
int AttributeOfComponent(int component)
{
    // Texture coordinates follow the first three attributes: kVertexCompTexCoord0 gives 3 and
    // kVertexCompTexCoord7 gives 10.
    switch (component)
    {
    case kVertexCompVertex: return 0;
    case kVertexCompColor: return 1;
    case kVertexCompNormal: return 2;
    default:
        if (component >= kVertexCompTexCoord0 && component <= kVertexCompTexCoord7)
            return 3 + component - kVertexCompTexCoord0;
        return -1;
    }
}

bool GLType(uint8_t format, GLenum& type)
{
    switch (format)
    {
    case kChannelFormatFloat: type = GL_FLOAT; return true;
    // The half-float constant of the OpenGL ES 2 extension differs from the one in OpenGL ES 3, so
    // it is taken from the caps.
    case kChannelFormatFloat16: type = static_cast<GLenum>(GetGraphicsCaps().gles.halfFloatType); return true;
    case kChannelFormatColor: type = GL_UNSIGNED_BYTE; return true;
    case kChannelFormatByte: type = GL_BYTE; return true;
    default: return false;
    }
}

void PointAttribute(int attribute, int channel, const VertexChannelsGLES20& layout, bool normalizeBytes)
{
    GLenum type = GL_FLOAT;
    if (!GLType(layout.formats[channel], type))
    {
        ErrorString("Vertex channel has invalid type for GLES");
        return;
    }
    // The colour format packs four bytes, so it counts as four components whatever dimension the
    // channel states.
    const int components = layout.formats[channel] == kChannelFormatColor ? 4 : layout.dimensions[channel];
    // Attribute 1 (colour) is normalised in any format, while signed bytes are normalised only
    // when asked for and never for positions. A normal byte of 127 then reads as 1.0; through
    // texture-coordinate generation, which passes false, it reads as 127.0.
    const bool normalized = attribute == 1 || (attribute != 0 && normalizeBytes && type == GL_BYTE);
    GLESBufferBindings::AttribPointer(static_cast<GLuint>(attribute), components, type,
                                      normalized ? GL_TRUE : GL_FALSE, static_cast<GLsizei>(layout.strides[channel]),
                                      layout.pointers[channel], layout.buffer);
}
} // namespace

GLenum GetGLESTopology(int topology)
{
    static const GLenum kModes[] = {GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLES, GL_LINES, GL_LINE_STRIP, GL_POINTS};
    // Code 2 maps to triangles because its indices have been split by then. Codes outside 0-5 also
    // draw as triangles.
    return topology >= 0 && topology < 6 ? kModes[topology] : GL_TRIANGLES;
}

void BindVertexChannelsGLES20(GfxDeviceGLES20& device, const ChannelAssigns& channels,
                              const VertexChannelsGLES20& layout)
{
    uint32_t present = 0;
    for (int channel = 0; channel < 6; ++channel)
    {
        if (layout.dimensions[channel] != 0)
            present |= 1u << channel;
    }
    // A colour channel in the mesh is not enough: the assignment must also route it to the colour
    // input.
    device.GetFFState().SetFFHasVertexColor(channels.GetSourceForTarget(kVertexCompColor) == kShaderChannelColor &&
                                            (present & (1u << kShaderChannelColor)) != 0);
    uint32_t wanted = 0;
    for (int component = kVertexCompVertex; component <= kVertexCompTexCoord7; ++component)
    {
        const int channel = channels.GetSourceForTarget(component);
        const int attribute = AttributeOfComponent(component);
        // The test for a negative channel must come before the shift, which is undefined for
        // negative counts.
        if (channel < 0 || attribute < 0 || !(present & (1u << channel)))
            continue;
        PointAttribute(attribute, channel, layout, true);
        wanted |= 1u << attribute;
    }
    // Without a user vertex program, a unit that generates its coordinates needs the position or
    // normal in its texture-coordinate attribute. This runs after the loop above so that it
    // replaces a pointer set there for the same attribute.
    if (!device.IsShaderActive(kShaderStageVertex))
    {
        for (int unit = 0; unit < 8; ++unit)
        {
            const int attribute = 3 + unit;
            if (device.UnitTexGenUsesPosition(unit) && (present & 1u))
            {
                PointAttribute(attribute, kShaderChannelVertex, layout, false);
                wanted |= 1u << attribute;
            }
            else if (device.UnitTexGenUsesNormal(unit) && (present & 2u))
            {
                PointAttribute(attribute, kShaderChannelNormal, layout, false);
                wanted |= 1u << attribute;
            }
        }
    }
    // This is a reference into the device, so the mask outlives the draw and must match what GL
    // has enabled. If attributes 0-2 were on (7) and 0, 1 and 3 are wanted (11), the difference is
    // 12: attribute 2 is disabled and 3 enabled, with no call for the others.
    uint32_t& enabled = device.GetEnabledAttributeMask();
    const uint32_t changed = wanted ^ enabled;
    for (int attribute = 0; attribute < 32; ++attribute)
    {
        const uint32_t bit = 1u << attribute;
        if (!(changed & bit))
            continue;
        if (wanted & bit)
            glEnableVertexAttribArray(static_cast<GLuint>(attribute));
        else
            glDisableVertexAttribArray(static_cast<GLuint>(attribute));
    }
    enabled = wanted;
}

void DrawElementsGLES20(GfxDeviceGLES20& device, int topology, uint32_t indexCount, const void* indices,
                        uint32_t vertexCount)
{
    device.GetFFState().SetFFPrimitiveType(topology);
    device.PrepareDraw(false);
    // The clock starts after PrepareDraw, so drawTicks covers the GL call alone.
    const uint64_t start = GetPlatformTicks();
    glDrawElements(GetGLESTopology(topology), static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT, indices);
    GfxDeviceStats& stats = device.GetFrameStats();
    stats.drawTicks += GetPlatformTicks() - start;
    // Quads arrive here as triangle indices: 2 quads come as 12 indices and count as 4 primitives.
    const uint32_t primitives = topology == kPrimitiveQuads ? indexCount / 3 : GetPrimitiveCount(indexCount, topology);
    stats.AddDrawCall(static_cast<int>(primitives), static_cast<int>(vertexCount));
}
