#pragma once
// Binding one texture record of a parameter buffer on the current device.

#include "Runtime/gfxdevice/TexEnvData.h"

/// SetTexture (fragment stage, unit, samplerUnit, the record's texture,
/// dimension and mip bias) and, for units 0-7, SetTextureTransform with the
/// record's generation mode, identity flag and matrix.
void ApplyTextureRecord(int unit, int samplerUnit, const TexEnvData& record);
