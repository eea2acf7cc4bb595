/*
 * Resets a texture unit's cached state and derives from its generation mode which vertex data that
 * mode reads.
 */
#include "Runtime/gfxdevice/gles/TextureUnitStateGLES.h"

#include "Runtime/gfxdevice/GfxDeviceTypes.h"

void ResetTextureUnitState(TextureUnitStateGLES& unit)
{
    unit = TextureUnitStateGLES();
}

void TexGenUsage(TextureUnitStateGLES& unit, int texGen)
{
    unit.texGen = texGen;
    if (texGen == kTexGenObject)
    {
        unit.texGenUsesPosition = true;
        unit.texGenUsesNormal = false;
        return;
    }
    // Both flags are assigned anew, so nothing lingers from the unit's previous mode.
    unit.texGenUsesPosition = texGen == kTexGenEyeLinear;
    unit.texGenUsesNormal = texGen == kTexGenSphereMap || texGen == kTexGenCubeReflect || texGen == kTexGenCubeNormal;
}
