#pragma once
// The capability steps both OpenGL ES devices share: the driver's identity,
// limits and vendor extensions into GraphicsCaps, and the ES 2 extension step
// (entry points, multisampling, program binaries). Main thread, with the
// context current.

#include "Runtime/gfxdevice/gles/GLESIncludes.h"

#include <string>

struct GraphicsCaps;

/// glGetIntegerv of one value, 0 when the driver refuses the query; the
/// refusal's error is cleared so it is not taken for the next call's.
int DriverInteger(GLenum name);

/// Renderer, vendor and version strings, the driver version, video memory,
/// the vertex limits, the sample limit, the GPU family, the debug and alpha
/// test extensions.
void InitGLESCaps(GraphicsCaps& caps);
/// Prints the strings and the extension list line by line: what a device
/// says of its driver when it starts (and gfx_probe). Kept apart from the
/// capability step because the shell fills the record before any device
/// exists, and its console must not carry the list (an extension name like
/// GL_KHR_no_error reads as an error report there). A starting device
/// prints the strings only, for the same reason.
void PrintGLESCapsReport(const GraphicsCaps& caps, bool withExtensions = true);

/// The ES 2 device's first capability step: the looked-up entry points made
/// current, multisampling, InitGLESCaps, half floats, program binaries and
/// the program-binary cache.
void InitGLES20ExtensionCaps(GraphicsCaps& caps);

/// What the ES 3 device's capability step shares with the ES 2 one: the core
/// entry points made current, multisampling, InitGLESCaps, half floats,
/// program binaries and the program-binary cache.
void InitGLES30SharedCaps(GraphicsCaps& caps);

/// The part of a version string after its third word when it reads
/// "OpenGL", a word starting with "ES", a word starting with a digit, then
/// more; "n/a" otherwise.
std::string GetDriverVersionFromVersionString(const std::string& version);

/// Plain substring search from start over at most length characters (-1:
/// to the end); the position or -1.
int FindInString(const std::string& text, const char* what, int start = 0, int length = -1);

/// Whether the capability steps set the PowerVR flag for every GPU (on);
/// tests turn it off to see the family as the renderer string gives it.
void SetForcePowerVRFlag(bool force);
