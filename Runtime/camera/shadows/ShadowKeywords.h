#pragma once
// The global keywords receivers pick their shadow code by, switched per
// light, and the two device questions behind them: can shadows be drawn at
// all, and may soft shadows be resolved in screen space. Main thread.

/// The seven keywords and the "_ShadowProjectionParams" property ID, taken
/// once before the first frame (again after a shader runtime restart is harmless).
void InitializeShadowKeywords();

/// "SHADOWS_OFF" on, the six others off.
void SetNoShadowKeywords();
/// lightType 0 spot, 1 directional, 2 point; shadowType 0 none, 1 hard, 2
/// soft. screen: the receivers read a collected screen-space texture.
void SetShadowKeywordsForLight(int lightType, int shadowType, bool screen, bool softAllowed);

/// Shader level 20 or more, render textures, depth textures, cube targets
/// and render textures of any size.
bool SupportsShadows();
/// The device allows screen-space shadows and the quality level has soft
/// shadows within a positive distance.
bool UseScreenSpaceShadows();
