#pragma once
// A shader's text from a Tintora file named by its source's "tintora" entry
// (DataSource.cpp describes it): read beside the source, parsed by the
// engine's parser as the player will parse it, and refused with the file and
// line of the first error when it does not parse. The shader is written baked.

#include <string>

class Shader;

/// Fills the shader's text from the file, relative to sourceFolder. False with
/// error set ("Shaders/Foo.shader:3: syntax error") when the file cannot be
/// read or its text has errors; the shader is then left as it was.
bool FillShaderFromTintoraSource(Shader& shader, const std::string& file, const std::string& sourceFolder,
                                 std::string& error);
