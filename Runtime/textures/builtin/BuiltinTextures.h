#pragma once
// The textures shaders name by default ("white", "black", "bump", ...), the
// neutral texture of each dimension for unassigned slots, and the small
// lookup textures of lights, halos and the LOD cross-fade. Made in code once
// the device exists and bound to the device's built-in texture environments.
// Main thread.

#include "Runtime/core/utilities/BaseTypes.h"
#include "Runtime/gfxdevice/GfxDeviceTypes.h"
#include "Runtime/image/formats/TextureFormat.h"

#include <functional>

class Texture2D;

/// Writes the pixel at (x, y) of a width x height image.
using TextureFillCallback = std::function<void(UInt8* pixel, int x, int y, int width, int height)>;
/// A hidden (flags 13) texture of the size and format, each pixel from
/// fill, applied with rebuilt mipmaps or without touching them.
Texture2D* CreateTextureFromCallback(int width, int height, TextureFormat format, const TextureFillCallback& fill,
                                     bool mipmaps);
/// Visits the pixels row by row over the texture's data size.
void FillTextureFromCallback(Texture2D& texture, const TextureFillCallback& fill);

/// Creates and binds everything; later calls do nothing.
void InitBuiltinTextures();
/// Destroys them (engine shutdown and tests).
void ReleaseBuiltinTextures();

Texture2D* GetBuiltinWhiteTexture();
Texture2D* GetBuiltinBlackTexture();
Texture2D* GetBuiltinRedTexture();
Texture2D* GetBuiltinGrayTexture();
Texture2D* GetBuiltinFlatNormalTexture();
Texture2D* GetBuiltinRandomRotationTexture();
Texture2D* GetBuiltinGreyscaleRampTexture();
Texture2D* GetBuiltinAttenuationTexture();
Texture2D* GetBuiltinHaloFalloffTexture();
class Texture3D;
/// Null on a device without 3D textures.
Texture3D* GetBuiltinDitherMaskTexture();
/// The neutral texture of a dimension (2, 3, 4 or 5 for any); 0 when none.
TextureID GetBuiltinTextureIDForDimension(int dimension);
TextureID GetBuiltinBlackTextureID();
/// Writes each built-in texture environment of the device and its texel-size vector.
void BindBuiltinTexturesToDevice();

/// The falloff of point and spot lights over the normalised distance x.
float LightAttenuationCurve(float x);
