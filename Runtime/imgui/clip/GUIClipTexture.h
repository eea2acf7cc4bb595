#pragma once
// GUI clipping without the scissor: every GUI shader multiplies its output
// by the alpha of a 16 x 16 texture whose outer ring is transparent,
// sampled through a matrix that maps the current clip rectangle onto the
// opaque interior. Also the GUI's materials (clip, clipped text, blit),
// made once from the built-in shaders. Main thread; kept for the run.

#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/math/Rectf.h"

class Material;
class Texture2D;

/// Makes the clip texture once and sets it as the global "_GUIClipTexture".
void InitializeGUIClipTexture();
Texture2D* GetGUIClipTexture();
/// Stores r and writes the device's clip-texture matrix for it.
void SetGUIClipRect(const Rectf& r);
const Rectf& GetGUIClipRect();
/// The matrix that maps r onto texture coordinates 0.0625..0.9375
/// (+infinity scale along an empty side).
Matrix4x4f CalculateGUIClipMatrix(const Rectf& r);
/// Intersects a with b in place; never a negative size.
void IntersectRect(Rectf& a, const Rectf& b);

/// Null when the built-in shader is missing.
Material* GetGUIBlendMaterial();
Material* GetGUITextMaterial();
Material* GetGUIBlitMaterial();
/// Drops the materials (shutdown); the texture stays as hidden object.
void CleanupGUIClipResources();
