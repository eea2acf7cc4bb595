/*
 * Sends one texture record to the current device: first the texture with its mip bias, then its
 * transform, which units above 7 do not get.
 */
#include "Runtime/gfxdevice/programs/TextureRecordBinding.h"

#include "Runtime/gfxdevice/GfxDevice.h"

void ApplyTextureRecord(int unit, int samplerUnit, const TexEnvData& record)
{
    GfxDevice& device = GetGfxDevice();
    device.SetTexture(kShaderStageFragment, unit, samplerUnit, record.textureID, record.GetDimension(),
                      record.mipBias);
    if (unit <= 7)
        device.SetTextureTransform(unit, record.GetDimension(), record.GetTexGen(), record.IsIdentityMatrix(),
                                   record.matrix.GetPtr());
}
