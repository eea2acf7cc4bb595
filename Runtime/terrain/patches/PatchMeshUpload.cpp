#include "Runtime/terrain/patches/PatchMeshUpload.h"

#include "Runtime/gfxdevice/GfxDeviceTypes.h"
#include "Runtime/gfxdevice/buffers/VBO.h"
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"
#include "Runtime/terrain/heightmap/Heightmap.h"
#include "Runtime/terrain/patches/PatchIndexStrips.h"
#include "Runtime/terrain/patches/PatchQuadTree.h"
#include "Runtime/terrain/patches/PatchVertices.h"

namespace
{
struct PatchVertex
{
    float position[3];
    float normal[3];
    float texCoord[2];
};
static_assert(sizeof(PatchVertex) == 32);

void SetChannel(VertexBufferData& data, int channel, unsigned offset, int dimension)
{
    data.channels[channel].stream = 0;
    data.channels[channel].offset = uint8_t(offset);
    data.channels[channel].format = kChannelFormatFloat;
    data.channels[channel].dimension = uint8_t(dimension);
}
} // namespace

void UpdatePatchMesh(VBO& buffer, PatchNode& node, const PatchQuadTree& tree)
{
    alignas(32) PatchVertex vertices[kPatchVertexCount];
    PatchVertexDestination out;
    out.positions = vertices[0].position;
    out.normals = vertices[0].normal;
    out.texCoords = vertices[0].texCoord;
    out.positionStride = out.normalStride = out.texCoordStride = int(sizeof(PatchVertex));
    PatchVertices::FillPatchVertices(tree, node.x, node.z, node.level, out);

    VertexBufferData data;
    SetChannel(data, kShaderChannelVertex, offsetof(PatchVertex, position), 3);
    SetChannel(data, kShaderChannelNormal, offsetof(PatchVertex, normal), 3);
    SetChannel(data, kShaderChannelTexCoord0, offsetof(PatchVertex, texCoord), 2);
    SetChannel(data, kShaderChannelTexCoord1, offsetof(PatchVertex, texCoord), 2);
    data.streams[0].channelMask = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) |
                                  (1u << kShaderChannelTexCoord0) | (1u << kShaderChannelTexCoord1);
    data.streams[0].offset = 0;
    data.streams[0].stride = uint8_t(sizeof(PatchVertex));
    data.buffer = reinterpret_cast<uint8_t*>(vertices);
    data.bufferSize = sizeof(vertices);
    data.vertexCount = kPatchVertexCount;
    buffer.UploadVertexData(data);
    const AABB bounds = tree.GetHeightmap().GetPatchBounds(node.x, node.z, node.level);
    if (bounds != node.meshBounds)
    {
        node.meshBounds = bounds;
        node.rendererSettings = 0; // its kept renderers' bounds are old
    }
    node.vertexCount = kPatchVertexCount;
}

void UpdatePatchIndices(VBO& buffer, PatchNode& node)
{
    const PatchIndexStrips::Strip strip = PatchIndexStrips::Get(node.edgeMask);
    buffer.UploadIndexData(strip.indices, strip.count);
    node.indexCount = strip.count;
    node.topology = strip.isStrip ? kPrimitiveTriangleStrip : kPrimitiveTriangles;
}
