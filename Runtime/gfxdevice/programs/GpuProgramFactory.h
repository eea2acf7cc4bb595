#pragma once
// Which program texts a device can use, by their prefix, and the program
// objects made from them. "!!GLES" texts are for the OpenGL ES 2 device,
// "!!GLES3" texts for the OpenGL ES 3 device; the other platforms' prefixes
// are refused.

#include <string>

class ChannelAssigns;
class GpuProgram;
class GpuProgramCreateInfo;

/// A program for the text on a device of that renderer code, or null
/// (errors of unknown texts go into the info).
GpuProgram* CreateGpuProgramForRenderer(int renderer, const std::string& source, GpuProgramCreateInfo& outInfo);

/// Whether a subshader with this text can run on a device of that renderer code.
bool IsProgramTextSupported(int renderer, const std::string& source);

/// Whether a program of this text on a device of that renderer code can wait
/// for its first use: true for the GLSL texts the device builds, with the
/// mesh channels their vertex stage reads (as building records them) added
/// to channels.
bool ReadDeferrableProgramChannels(int renderer, const std::string& source, ChannelAssigns& channels);
