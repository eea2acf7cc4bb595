#pragma once
// What a skinned renderer tells the device of a mesh it skins on the GPU,
// before it hands over the source: the vertices' count, channels and stride,
// the VBO whose first stream receives them, and the bones per vertex. The
// devices without GPU skinning make no skin object, so these see none. Main
// thread.

#include <cstdint>

class GPUSkinningInfo;
class VBO;

struct GPUSkinDescription
{
    int vertexCount = 0;
    /// The source's first-stream channels (position, normal, tangent bits).
    uint32_t channelMask = 0;
    /// Bytes per vertex of the source and of the destination stream.
    int stride = 0;
    /// Not owned.
    VBO* destination = nullptr;
    int bonesPerVertex = 4;
};

void DescribeGPUSkin(GPUSkinningInfo& info, const GPUSkinDescription& description);
/// Null when none was described, or after ForgetGPUSkinDestination.
VBO* GetGPUSkinDestination(const GPUSkinningInfo& info);
/// The destination VBO is going away.
void ForgetGPUSkinDestination(GPUSkinningInfo& info);
