#pragma once
// Feeding a draw's vertex channels to the fixed GL attributes of every
// program (position 0, colour 1, normal 2, texture coordinates 3-10), and
// the draw call with its statistics; shared by the VBOs and the dynamic VBO.

#include "Runtime/gfxdevice/gles/GLESIncludes.h"

#include <cstdint>

class ChannelAssigns;
class GfxDeviceGLES20;

/// Where each of the six channels is: an offset in the bound buffer (or an
/// address in client memory), its stride, format and dimension (0: absent).
struct VertexChannelsGLES20
{
    /// The buffer the pointers are offsets in; 0 for client memory.
    GLuint buffer = 0;
    const uint8_t* pointers[6] = {};
    uint32_t strides[6] = {};
    uint8_t formats[6] = {};
    uint8_t dimensions[6] = {};
};

/// Enables and points the attributes the assignment wants of the channels
/// present (only those not pointed there already), tells the device whether colour comes from the mesh, and feeds
/// the attributes of texture-coordinate generation without a user program.
void BindVertexChannelsGLES20(GfxDeviceGLES20& device, const ChannelAssigns& channels,
                              const VertexChannelsGLES20& layout);

/// glDrawElements of the topology with its statistics and draw time.
void DrawElementsGLES20(GfxDeviceGLES20& device, int topology, uint32_t indexCount, const void* indices,
                        uint32_t vertexCount);
/// The GL mode of a topology code (quads draw as triangles).
GLenum GetGLESTopology(int topology);
