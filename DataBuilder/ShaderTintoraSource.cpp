#include "DataBuilder/ShaderTintoraSource.h"

#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/tintora/ShaderErrors.h"
#include "Runtime/shaders/tintora/ShaderParser.h"

bool FillShaderFromTintoraSource(Shader& shader, const std::string& file, const std::string& sourceFolder,
                                 std::string& error)
{
    std::string path;
    if (!JoinPathSafe(sourceFolder, file, path))
    {
        error = "\"tintora\": '" + file + "' is not a path inside the source's folder";
        return false;
    }
    std::string text;
    if (!ReadFileToString(path, text))
    {
        error = "\"tintora\": cannot read '" + file + "'";
        return false;
    }
    // Platform 0 keeps only the sub-programs for no device, but the parser
    // still checks the program texts of those it drops.
    Tintora::ShaderErrors errors;
    const bool parsed = Tintora::ParseShaderText(text.data(), text.size(), 0, errors) != nullptr;
    if (!parsed || errors.HasErrors())
    {
        for (const Tintora::ShaderError& message : errors.GetErrors())
        {
            if (message.warning)
                continue;
            error = file + (message.line > 0 ? ":" + std::to_string(message.line) : std::string()) + ": " +
                    message.message;
            return false;
        }
        error = file + ": does not parse";
        return false;
    }
    shader.AssignScript(text);
    shader.SetBaked(true);
    return true;
}
