#pragma once
// A shader's text from a Tintora file named by its source's "tintora" entry
// (DataSource.cpp describes it): read beside the source, parsed by the
// engine's parser as the player will parse it, and refused with the file and
// line of the first error when it does not parse. The shader is written baked.

#include <string>
#include <vector>

class Shader;

/// What a shader text names: its own name and the shaders it needs, which a
/// baked shader finds only among its dependencies.
struct ShaderTextNames
{
    std::string name;
    /// The Fallback, each UsePass's shader and each Dependency's shader, in
    /// text order, each once.
    std::vector<std::string> references;
};

/// Fills the shader's text from the file, relative to sourceFolder, and names
/// what the text declares and needs. False with error set
/// ("Shaders/Foo.shader:3: syntax error") when the file cannot be read or its
/// text has errors; the shader is then left as it was.
bool FillShaderFromTintoraSource(Shader& shader, const std::string& file, const std::string& sourceFolder,
                                 std::string& error, ShaderTextNames* names = nullptr);
