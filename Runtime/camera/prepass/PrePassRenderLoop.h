#pragma once
// The pre-pass lighting loop, the render loop's stage for the opaque range of
// pre-pass cameras. A base pass draws every object's normals and shininess
// into a screen-sized texture (depth into the camera's depth buffer, the
// object's light class into stencil), the light pass adds every light into
// the light buffer, and a final pass draws every object again with its
// "PREPASSFINAL" pass over the light buffer. Objects whose shader has no
// pre-pass subshader go back to the driver, which draws them forward. The
// loop also makes the camera's depth texture (drawn again on OpenGL ES 2, a
// copy of the depth buffer on OpenGL ES 3) and, when asked, its depth-normals
// texture. Main thread.

#include "Runtime/camera/renderloop/RenderLoop.h"

/// The driver's pre-pass stage.
void RunPrePassLoop(RenderLoop& loop, RenderQueue& opaque, bool linear, PrePassOutput& output);

/// False while the loop draws with its own stencil (base and light passes):
/// passes then keep their stencil state to themselves.
bool PrePassAllowsShaderStencil();

/// Drops the loop's materials (shutdown, tests).
void CleanupPrePassLoop();
