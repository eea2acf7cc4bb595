/*
 * Bounds a shader text, runs the generated grammar over it and hands back the finished tree, or
 * null with a message in the caller's list. ParseShaderText gives a ParseContext the platform's
 * name and a memory budget, opens its scanner on the text, calls the parser and takes the tree out
 * when the result is 0. The context lives for one call; what outlasts it is the returned tree, the
 * messages and the thread's copy of the shader name.
 */
#include "Runtime/shaders/tintora/ShaderParser.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/shaders/tintora/ParseContext.h"
#include "Runtime/shaders/tintora/ShaderErrors.h"

#include "TintoraGrammar.h"

#include <cstdint>
#include <new>

namespace Tintora
{
namespace
{
thread_local std::string t_CurrentShaderName;
} // namespace

const char* PlatformNameOf(int platform)
{
    switch (platform)
    {
    case 0: return "opengl";
    case 1: return "d3d9";
    case 2: return "d3d11";
    case 3: return "ps3";
    case 6: return "xbox360";
    // The trailing blank belongs to the name: for this code a sub-program marked "opengl gles " is
    // kept and one marked "gles3 " is dropped.
    case kShaderPlatformOpenGLES20: return "gles ";
    case 9: return "flash";
    case 10: return "glesdesktop ";
    case 12: return "psp2";
    case 13: return "ps4";
    case 14: return "xboxone";
    default: return nullptr;
    }
}

const std::string& CurrentShaderName()
{
    return t_CurrentShaderName;
}

std::unique_ptr<ParserShader> ParseShaderText(const char* text, size_t length, int platform, ShaderErrors& errors,
                                              const ShaderParseLimits& limits)
{
    if (length > 2 && static_cast<unsigned char>(text[0]) == 0xEF && static_cast<unsigned char>(text[1]) == 0xBB &&
        static_cast<unsigned char>(text[2]) == 0xBF)
    {
        text += 3;
        length -= 3;
    }
    // Cleared before the size check, so a refused text does not leave the name of the shader
    // before it.
    t_CurrentShaderName.clear();
    if (length > limits.maxTextBytes)
    {
        errors.AddError(FormatString("Parse error: shader text of %zu bytes is larger than the limit of %zu bytes",
                                     length, limits.maxTextBytes),
                        -1, false);
        return nullptr;
    }

    // Counts as a failure until the parser says otherwise, as when Begin returns false.
    int result = 2;
    std::unique_ptr<ParserShader> shader;
    try
    {
        // The copy of the text and its two end bytes come out of the budget too.
        const size_t copy = length + 2;
        // A sum past SIZE_MAX is held there. A 17-byte text with no working bytes gets 19, just
        // its copy.
        const size_t budget = limits.maxWorkingBytes > SIZE_MAX - copy ? SIZE_MAX : copy + limits.maxWorkingBytes;
        ParseContext context(PlatformNameOf(platform), errors, budget);
        if (context.Scanner().Begin(text, length))
        {
            // Caught while the context still lives, so the scanner can report its line and the
            // name can still be saved.
            try
            {
                result = tintora_yyparse(&context);
            }
            catch (const ScannerFailure&)
            {
                context.Scanner().ReportParseError("memory exhausted");
                result = 2;
            }
            t_CurrentShaderName = context.ShaderName();
            // Token texts point into the copy that is freed here, so none may be read afterwards.
            context.Scanner().End();
        }
        if (result == 0)
            shader = context.TakeShader();
    }
    catch (const std::bad_alloc&)
    {
        // The tree grew past the heap: everything built so far is gone with the context.
        errors.AddError("Parse error: memory exhausted", -1, false);
        shader.reset();
    }
    return shader;
}
} // namespace Tintora
