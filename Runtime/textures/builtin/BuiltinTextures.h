#pragma once
// The textures shaders name by default ("white", "black", "bump", ...), the
// neutral texture of each dimension for unassigned slots, and the small
// lookup textures of lights, halos and the LOD cross-fade. Made in code once
// the device exists and bound to the device's built-in texture environments.
// Main thread.

#include "Runtime/gfxdevice/GfxDeviceTypes.h"

class Texture2D;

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
