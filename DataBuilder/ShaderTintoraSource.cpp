/*
 * Reads and parses a Tintora file, then fills a Shader with its text and collects the names that
 * text declares and needs. FillShaderFromTintoraSource leaves the shader alone until the text has
 * been read and parsed without errors. Only then does NamesOf walk the syntax tree, passing the
 * names it finds through AddReference.
 */
#include "DataBuilder/ShaderTintoraSource.h"

#include "DataBuilder/BuilderFileRead.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/tintora/ParserPass.h"
#include "Runtime/shaders/tintora/ParserShader.h"
#include "Runtime/shaders/tintora/ShaderErrors.h"
#include "Runtime/shaders/tintora/ShaderParser.h"

#include <algorithm>
#include <memory>

namespace
{
// Drops an empty name, the shader's own name and one already listed, so names.name must be set
// before the first call.
void AddReference(ShaderTextNames& names, const std::string& shaderName)
{
    if (!shaderName.empty() && shaderName != names.name &&
        std::find(names.references.begin(), names.references.end(), shaderName) == names.references.end())
        names.references.push_back(shaderName);
}

ShaderTextNames NamesOf(const Tintora::ParserShader& shader)
{
    ShaderTextNames names;
    names.name = shader.name;
    if (!shader.fallbackOff)
        AddReference(names, shader.fallbackName);
    for (const std::unique_ptr<Tintora::ParserSubShader>& subShader : shader.subShaders)
    {
        for (const std::unique_ptr<Tintora::ParserBasePass>& pass : subShader->passes)
        {
            // This test is what makes the static_cast below valid.
            if (pass->type != Tintora::kParserUsePass)
                continue;
            // "Shader/Name/PASS": the shader is all before the last slash.
            const std::string& reference = static_cast<const Tintora::ParserUsePass&>(*pass).name;
            // "Lib/Glow/BLUR" gives "Lib/Glow"; a reference with no slash, or with its only slash
            // at the start, adds nothing.
            const size_t slash = reference.rfind('/');
            if (slash != std::string::npos && slash > 0)
                AddReference(names, reference.substr(0, slash));
        }
    }
    for (const std::pair<std::string, std::string>& dependency : shader.dependencies)
        AddReference(names, dependency.second);
    return names;
}
} // namespace

bool FillShaderFromTintoraSource(Shader& shader, const std::string& file, const std::string& sourceFolder,
                                 std::string& error, ShaderTextNames* names)
{
    std::string text;
    if (std::string reason; !ReadSourceFolderFile(sourceFolder, file, text, reason))
    {
        error = "\"tintora\": " + reason;
        return false;
    }
    // Platform 0 keeps only the sub-programs that name no platform or
    // "opengl"; the parser still checks the program texts of those it drops.
    Tintora::ShaderErrors errors;
    const std::unique_ptr<Tintora::ParserShader> tree = Tintora::ParseShaderText(text.data(), text.size(), 0, errors);
    if (tree == nullptr || errors.HasErrors())
    {
        // Warnings are passed over and the first real error ends the search; a message without a
        // positive line number is written without one.
        for (const Tintora::ShaderError& message : errors.GetErrors())
        {
            if (message.warning)
                continue;
            error = file + (message.line > 0 ? ":" + std::to_string(message.line) : std::string()) + ": " +
                    message.message;
            return false;
        }
        // Reached when the parser gave no tree and no error message either.
        error = file + ": does not parse";
        return false;
    }
    shader.AssignScript(text);
    shader.SetBaked(true);
    if (names != nullptr)
        *names = NamesOf(*tree);
    return true;
}
