#pragma once
// What the OpenGL ES devices' PresentFrame hands the finished frame to: the
// platform layer fills it (it presents the shell's surface); the device
// cannot name the layer above it.

using GLESPresentFunction = void (*)();
void SetGLESPresentHook(GLESPresentFunction present);
/// The hook, when one is set.
void RunGLESPresentHook();
