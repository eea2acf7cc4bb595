#pragma once
// The GLSL ES text of the program for a fixed-function key: per-vertex
// lighting with up to four lights, colour material, texture matrices and
// coordinate generation, fog, the texture combiners and the alpha test.
// glslVersion is 200 for the OpenGL ES 2 device and 300 for the ES 3 device;
// only whether it is above 299 matters. With uniform buffers in use (the
// capability record says so) the matrices go into uniform blocks.

#include <cstdint>
#include <string>

struct FFProgramKeyGLES;

void GenerateFFVertexShader(std::string& out, const FFProgramKeyGLES& key, int glslVersion);
void GenerateFFFragmentShader(std::string& out, const FFProgramKeyGLES& key, int glslVersion);

/// Which channels a combiner statement writes.
enum FFCombinerChannels
{
    kFFCombinerAll = 0,
    kFFCombinerRGB = 1,
    kFFCombinerAlpha = 2,
};
/// The statement of unit's combiner word for the channels.
void WriteCombinerStatement(std::string& out, int unit, uint32_t combiner, int channels);
