#pragma once
// Drawing on a concrete device for checks by read-back, shared by the
// device's tests and the programs over it: a pass-through state and a
// textured quad over the viewport, point-sampled.

#include "Runtime/gfxdevice/GfxDevice.h"

namespace GfxDeviceTests
{
/// No blending, depth, stencil or culling; identity matrices; white; the viewport over width x height.
void SetPassThroughState(GfxDevice& device, int width, int height);
/// The texture through a replace-texture combiner, point-sampled, over the
/// viewport; false when the device makes no combiners for it.
bool DrawTexturedQuad(GfxDevice& device, TextureID texture);
/// The same with texture coordinates at the corners (bottom left, bottom
/// right, top right, top left): 2D or cube directions.
bool DrawTexturedQuad(GfxDevice& device, TextureID texture, int dimension, const float texCoords[4][3]);
} // namespace GfxDeviceTests
