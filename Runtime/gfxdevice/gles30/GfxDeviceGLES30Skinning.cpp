// The OpenGL ES 3 device's GPU skinning: transform-feedback skinning infos
// writing into the first stream of the meshes' VBOs.

#include "Runtime/gfxdevice/gles30/GfxDeviceGLES30.h"

#include "Runtime/gfxdevice/gles20/StreamingBufferRingGLES20.h"
#include "Runtime/gfxdevice/gles30/DynamicVBOGLES30.h"
#include "Runtime/gfxdevice/gles30/VBOGLES30.h"
#include "Runtime/gfxdevice/gles30/skinning/TransformFeedbackSkinningInfo.h"

namespace
{
// An unchecked cast. It holds for infos made by this device's CreateGPUSkinningInfo, which creates
// no other type.
TransformFeedbackSkinningInfo* AsTransformFeedback(GPUSkinningInfo* info)
{
    return static_cast<TransformFeedbackSkinningInfo*>(info);
}

// A plain function with an untyped device, so that the hooks can hold its address; the pointer
// must be a GfxDeviceGLES30.
void BindUnitZero(void* device, GLuint texture)
{
    static_cast<GfxDeviceGLES30*>(device)->BindUnitZeroTexture(texture);
}

// A null VBO gives target 0. Others must come from this device's CreateVBO, since the cast is not
// checked.
GLuint TransformFeedbackTarget(VBO* vbo)
{
    return vbo != nullptr ? static_cast<GLES3VBO*>(vbo)->GetTransformFeedbackTarget() : 0;
}
} // namespace

GfxDeviceGLES30::~GfxDeviceGLES30()
{
    // Deleting programs is a GL call, so the context must still be current when the device is
    // destroyed.
    ClearTransformFeedbackPrograms();
}

void GfxDeviceGLES30::BindUnitZeroTexture(GLuint texture)
{
    // The recorded unit changes together with GL's, or later cached binds would go to the wrong
    // unit.
    if (m_ActiveUnit != 0)
    {
        glActiveTexture(GL_TEXTURE0);
        m_ActiveUnit = 0;
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    // Whatever unit 0 held is no longer bound there.
    ResetTextureUnitState(m_Units[0]);
}

GPUSkinningInfo* GfxDeviceGLES30::CreateGPUSkinningInfo()
{
    TransformFeedbackDeviceHooks hooks;
    // The hooks carry a raw pointer to this device, so an info must not be used after the device
    // is gone.
    hooks.device = this;
    hooks.bindUnitZeroTexture = BindUnitZero;
    hooks.transformFeedbackTarget = TransformFeedbackTarget;
    return new TransformFeedbackSkinningInfo(hooks);
}

void GfxDeviceGLES30::DeleteGPUSkinningInfo(GPUSkinningInfo* info)
{
    delete info;
}

void GfxDeviceGLES30::SkinOnGPU(GPUSkinningInfo* info, bool lastThisFrame)
{
    AsTransformFeedback(info)->SkinMesh(lastThisFrame);
}

void GfxDeviceGLES30::UpdateSkinSourceData(GPUSkinningInfo* info, const void* vertices, const void* skin, bool dirty)
{
    AsTransformFeedback(info)->UpdateSourceData(vertices, skin, dirty);
}

void GfxDeviceGLES30::UpdateSkinBonePoses(GPUSkinningInfo* info, int boneCount, const Matrix4x4f* poses)
{
    AsTransformFeedback(info)->UpdateSourceBones(boneCount, poses);
}
