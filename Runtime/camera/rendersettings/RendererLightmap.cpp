/*
 * Puts the lightmap of one renderer into the device state that the next draw reads. The keyword
 * pairs choose the shader variant, and the device's built-in parameters carry the textures and the
 * tiling. An entry without a usable first texture changes only the keywords and leaves the
 * parameters as they were, so nothing should read them while LIGHTMAP_OFF is on. Keyword and
 * parameter indices are looked up at the first call and kept in a function static.
 */
#include "Runtime/camera/rendersettings/RendererLightmap.h"

#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/builtins/BuiltinShaderParamNames.h"
#include "Runtime/shaders/keywords/GlobalShaderKeywords.h"
#include "Runtime/shaders/keywords/ShaderKeywords.h"
#include "Runtime/textures/base/Texture.h"
#include "Runtime/textures/builtin/BuiltinTextures.h"

namespace
{
struct LightmapNames
{
    int lightmapOn = ShaderKeywords::GetOrCreate("LIGHTMAP_ON");
    int lightmapOff = ShaderKeywords::GetOrCreate("LIGHTMAP_OFF");
    int dirLightmapOn = ShaderKeywords::GetOrCreate("DIRLIGHTMAP_ON");
    int dirLightmapOff = ShaderKeywords::GetOrCreate("DIRLIGHTMAP_OFF");
    // An index of -1 means the name has no built-in slot; the writers test for it and skip the
    // parameter.
    int slots[3] = {-1, -1, -1};
    int scaleOffset = -1;
    int matrix = -1;

    LightmapNames()
    {
        BuiltinShaderParamNames::FindTexEnv("velto_Lightmap", &slots[0]);
        BuiltinShaderParamNames::FindTexEnv("velto_LightmapInd", &slots[1]);
        BuiltinShaderParamNames::FindTexEnv("velto_LightmapThird", &slots[2]);
        BuiltinShaderParamNames::FindVector("velto_LightmapST", &scaleOffset);
        BuiltinShaderParamNames::FindMatrix("velto_LightmapMatrix", &matrix);
    }
};

const LightmapNames& GetLightmapNames()
{
    static const LightmapNames names;
    return names;
}

void BindSlot(BuiltinShaderParamValues& values, int slot, Texture* texture)
{
    if (slot < 0)
        return;
    TexEnvData& environment = values.GetWritableTexEnvParam(slot);
    // Starting from a fresh value drops whatever the previous renderer left in the slot. Black
    // stands in for a missing texture, so sampling it adds nothing.
    environment = TexEnvData();
    environment.textureID = texture != nullptr ? texture->GetTextureID() : GetBuiltinBlackTextureID();
    environment.SetFlags(kTextureDimension2D, 0, true);
}
} // namespace

int SetupRendererLightmap(const RendererLightmapEntry* entries, int count, int lightmapsMode, int lightmapIndex,
                          const Vector4f& tilingOffset, bool setMatrix)
{
    const LightmapNames& names = GetLightmapNames();
    ShaderKeywordSet& keywords = GlobalShaderKeywords();
    // The range test comes before the array access. With a count of 2, index 2 or -1 ends here
    // without reading an entry.
    const bool hasLightmap =
        entries != nullptr && lightmapIndex >= 0 && lightmapIndex < count && entries[lightmapIndex].lightmap != nullptr;
    if (!hasLightmap)
    {
        // Both keywords of a pair are written on either path, so exactly one of the two stays on
        // whatever the last renderer set.
        keywords.Enable(names.lightmapOff);
        keywords.Enable(names.dirLightmapOff);
        keywords.Disable(names.lightmapOn);
        keywords.Disable(names.dirLightmapOn);
        return 0;
    }
    keywords.Enable(names.lightmapOn);
    keywords.Disable(names.lightmapOff);
    const bool directional = lightmapsMode == kDirectionalLightmapsMode;
    keywords.Enable(directional ? names.dirLightmapOn : names.dirLightmapOff);
    keywords.Disable(directional ? names.dirLightmapOff : names.dirLightmapOn);

    BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    const RendererLightmapEntry& entry = entries[lightmapIndex];
    BindSlot(values, names.slots[0], entry.lightmap);
    BindSlot(values, names.slots[1], entry.second);
    BindSlot(values, names.slots[2], entry.third);
    if (names.scaleOffset >= 0)
        values.SetVectorParam(names.scaleOffset, tilingOffset);
    if (setMatrix && names.matrix >= 0)
    {
        // The scale sits on the diagonal and the offset in column 3, so a point (u, v, 0) becomes
        // u x scale + offset. With (0.5, 0.25, 0.125, 0.75), the UV (0.5, 0.5) maps to (0.375,
        // 0.875).
        Matrix4x4f matrix = Matrix4x4f::identity;
        matrix.Get(0, 0) = tilingOffset.x;
        matrix.Get(1, 1) = tilingOffset.y;
        matrix.Get(0, 3) = tilingOffset.z;
        matrix.Get(1, 3) = tilingOffset.w;
        values.SetMatrixParam(names.matrix, matrix);
    }
    return 1;
}
