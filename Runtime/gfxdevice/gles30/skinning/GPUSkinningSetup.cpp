// Transform feedback is the one GPU skinning there is: every skin object a
// device makes is a TransformFeedbackSkinningInfo.

#include "Runtime/gfxdevice/GPUSkinningSetup.h"

#include "Runtime/gfxdevice/gles30/skinning/TransformFeedbackSkinningInfo.h"

void DescribeGPUSkin(GPUSkinningInfo& info, const GPUSkinDescription& description)
{
    auto& skin = static_cast<TransformFeedbackSkinningInfo&>(info);
    skin.SetVertexCount(description.vertexCount);
    skin.SetChannelMap(description.channelMask);
    skin.SetStride(description.stride);
    skin.SetDestVBO(description.destination);
    skin.SetBonesPerVertex(description.bonesPerVertex);
}

VBO* GetGPUSkinDestination(const GPUSkinningInfo& info)
{
    return static_cast<const TransformFeedbackSkinningInfo&>(info).GetDestVBO();
}

void ForgetGPUSkinDestination(GPUSkinningInfo& info)
{
    static_cast<TransformFeedbackSkinningInfo&>(info).SetDestVBO(nullptr);
}
