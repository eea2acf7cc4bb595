/*
 * Sets a device to a plain known state and draws a textured quad over its viewport. The quad's
 * corners at -1 and 1 meet the viewport's edges only under identity matrices, so
 * SetPassThroughState has to come first. The shorter DrawTexturedQuad supplies 2D coordinates from
 * 0 to 1 and hands over to the longer one, which makes a combiner, draws in immediate mode and
 * deletes the combiner again.
 */
#include "Runtime/gfxdevice/tests/DeviceDrawing.h"

#include "Runtime/gfxdevice/TexEnvData.h"
#include "Runtime/gfxdevice/gles/FFProgramKeyGLES.h"
#include "Runtime/gfxdevice/tests/probe/FFKeyCatalogue.h"

namespace GfxDeviceTests
{
void SetPassThroughState(GfxDevice& device, int width, int height)
{
    device.SetViewport(0, 0, width, height);
    device.SetBlendState(device.CreateBlendState(GfxBlendStateDesc()), 0.0f);
    GfxDepthStateDesc depth;
    depth.depthWrite = 0;
    depth.depthFunc = kCompareDisabled;
    device.SetDepthState(device.CreateDepthState(depth));
    GfxRasterStateDesc raster;
    raster.cullMode = 0;
    device.SetRasterState(device.CreateRasterState(raster));
    device.SetProjectionMatrix(Matrix4x4f::identity);
    device.SetViewMatrix(Matrix4x4f::identity);
    device.SetWorldMatrix(Matrix4x4f::identity);
    device.SetFFLighting(false, false, 0);
    device.DisableLights(0);
    device.DisableFog();
    device.SetColor(ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
}

bool DrawTexturedQuad(GfxDevice& device, TextureID texture)
{
    static const float kTexCoords[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    return DrawTexturedQuad(device, texture, kTextureDimension2D, kTexCoords);
}

bool DrawTexturedQuad(GfxDevice& gfxDevice, TextureID texture, int dimension, const float texCoords[4][3])
{
    // An unchecked cast: the device passed in must really be a GfxThreadableDevice.
    GfxThreadableDevice& device = static_cast<GfxThreadableDevice&>(gfxDevice);
    device.SetTextureParams(texture, dimension, 0, 1, 1, false);
    TextureCombinerBinding binding;
    binding.colorCombiner = MakeCombiner(kFFReplace, kFFSourceTexture, kFFModifierValue, 0, 0);
    // Alpha uses the same combiner, so the texture's alpha replaces the output's as well.
    binding.alphaCombiner = binding.colorCombiner;
    TextureCombinersHandle combiners = device.CreateTextureCombiners(1, &binding, nullptr, false, false);
    if (!combiners.IsValid())
        return false;
    TexEnvData record;
    record.textureID = texture;
    record.SetFlags(dimension, kTexGenDisabled, true);
    const Vector4f color(0.0f, 0.0f, 0.0f, 0.0f);
    device.SetTextureCombinersThreadable(combiners, &record, &color);
    static const float kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    device.ImmediateBegin(kPrimitiveQuads);
    for (int i = 0; i < 4; ++i)
    {
        // The coordinate goes before its vertex, because a vertex takes the values current when it
        // is issued. Both arrays therefore list the corners in the same order.
        device.ImmediateTexCoord(0, texCoords[i][0], texCoords[i][1], texCoords[i][2]);
        device.ImmediateVertex(kCorners[i][0], kCorners[i][1], 0.0f);
    }
    device.ImmediateEnd();
    device.DeleteTextureCombiners(combiners);
    return true;
}
} // namespace GfxDeviceTests
