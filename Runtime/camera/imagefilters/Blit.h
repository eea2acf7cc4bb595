#pragma once
// Copies of one texture into another through a material over a unit quad:
// the plain copy with "Hidden/BlitCopy", the material form scripts and
// filters use, and the multi-tap form that offsets each texture unit's
// coordinates. Main thread.

#include "Runtime/gfxdevice/GfxDeviceTypes.h"

class Material;
class RenderTexture;
class Texture;
class Vector2f;

/// The copy material, made on first use (null when the shader is missing).
Material* GetBlitCopyMaterial();
/// Drops the copy material (shutdown); made again on the next use.
void CleanupBlitCopyMaterial();

/// source into destination (null: the screen) with the copy material.
void BlitTexture(Texture* source, RenderTexture* destination);
/// pass -1: every pass in turn. setTarget: make destination the target first.
void BlitWithMaterial(Texture* source, RenderTexture* destination, Material* material, int pass,
                      bool setTarget);
/// Unit t reads at the corner's coordinate plus offsets[t] texels of the source.
void BlitMultiTap(Texture* source, RenderTexture* destination, Material* material, int offsetCount,
                  const Vector2f* offsets);

/// The colour and depth surfaces a blit or filter draws into for a texture
/// (created first when needed); the back buffer's for null.
void GetFilterTargetSurfaces(RenderTexture* texture, RenderSurfaceHandle& color, RenderSurfaceHandle& depth);
