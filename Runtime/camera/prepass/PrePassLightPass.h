#pragma once
// The pre-pass path's light pass: every visible light on screen is drawn
// into the light buffer as a coarse shape with the lighting material, the
// main light last, while the base pass's normals and the depth texture are
// the global "_CameraNormalsTexture" and "_CameraDepthTexture". Stencil
// tests keep each light to the pixels of its lighting class and layers, and
// a small realtime spot or point light first marks its volume in bit 4 so
// that its lighting draw touches only the pixels inside. Lights with shadows
// get them through the shadow hooks. Without any light drawn a 16x16 light
// buffer of no light stands in. Main thread, inside the pre-pass loop.

class RenderTexture;
struct PrePassLoopState;

/// Fills state.lightBuffer; returns the main light's shadow texture (recorded
/// with the render loop), or null.
RenderTexture* RenderPrePassLights(PrePassLoopState& state);

/// Drops the lighting material (shutdown, tests); made again on the next use.
void CleanupPrePassLightPass();
