#pragma once
// The OpenGL ES 3 device's vertex attribute layout: for each of the 11 fixed
// attributes (position 0, colour 1, normal 2, texture coordinates 3-10) the
// GL buffer it reads (0: client memory), where in it, and how. One layout is
// built per draw and either recorded into a vertex array object or bound
// directly against the device's record of enabled arrays.

#include "Runtime/gfxdevice/gles/GLESIncludes.h"

#include <cstdint>

class ChannelAssigns;
class GfxDeviceGLES20;

struct VertexLayoutGLES30
{
    enum
    {
        kAttributeCount = 11,
    };
    struct Attribute
    {
        GLuint buffer = 0;
        /// Byte offset in the buffer, or an address in client memory.
        uintptr_t offset = 0;
        uint8_t format = 0;
        uint8_t dimension = 0;
        uint16_t stride = 0;
    };

    uint32_t mask = 0;
    Attribute attributes[kAttributeCount];
};

/// Where the six channels of a draw's vertex data are: a buffer, an offset
/// (or address), a stride, a format and a dimension (0: absent).
struct VertexChannelSourcesGLES30
{
    GLuint buffers[6] = {};
    uintptr_t offsets[6] = {};
    uint16_t strides[6] = {};
    uint8_t formats[6] = {};
    uint8_t dimensions[6] = {};
};

/// The layout of the channels the assignment wants and the data has; without
/// a user vertex program, units whose coordinate generation needs the
/// position or the normal get that channel on attribute 3 + unit.
void BuildVertexLayoutGLES30(const GfxDeviceGLES20& device, const ChannelAssigns& channels,
                             const VertexChannelSourcesGLES30& sources, VertexLayoutGLES30& layout);

/// Enables, points and disables the attributes of the bound vertex array
/// against the device's record of enabled arrays (the default vertex array).
void BindVertexAttributesGLES30(GfxDeviceGLES20& device, const VertexLayoutGLES30& layout);

/// Enables and points every attribute of the layout in the bound vertex
/// array, which holds nothing yet.
void RecordVertexAttributesGLES30(const VertexLayoutGLES30& layout);

/// The device learns whether colour comes from the vertex data.
void TellVertexColorGLES30(GfxDeviceGLES20& device, const ChannelAssigns& channels,
                           const VertexChannelSourcesGLES30& sources);
