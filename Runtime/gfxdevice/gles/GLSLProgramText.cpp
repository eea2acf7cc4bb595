/*
 * Edits GLSL ES source as plain text, by searching for fixed substrings without tokenizing it. No
 * state is kept between calls, so the steps depend on each other through the text alone: a shared
 * text is first cut into its blocks, and the precision line or the rename then applies to a single
 * stage's source.
 */
#include "Runtime/gfxdevice/gles/GLSLProgramText.h"

#include "Runtime/core/utilities/GLSLUtilities.h"

namespace
{
constexpr char kEndif[] = "#endif";
constexpr size_t kEndifLength = sizeof(kEndif) - 1;
} // namespace

std::string ExtractDefineBlock(const std::string& name, std::string& text)
{
    const std::string directive = "#ifdef " + name;
    const size_t start = text.find(directive);
    if (start == std::string::npos)
        return std::string();
    const size_t bodyStart = start + directive.size();
    size_t at = bodyStart;
    int depth = 1;
    while (depth > 0)
    {
        const size_t nextEndif = text.find(kEndif, at);
        if (nextEndif == std::string::npos)
            return std::string();
        // "#if" also finds #ifdef and #ifndef.
        const size_t nextIf = text.find("#if", at);
        // A nested opener ahead of the next "#endif" claims that "#endif" for itself. With one #if
        // inside the block, depth runs 1, 2, 1, 0 and the second "#endif" closes the block.
        if (nextIf != std::string::npos && nextIf < nextEndif)
        {
            ++depth;
            at = nextIf + 1;
            continue;
        }
        --depth;
        if (depth == 0)
        {
            std::string body = text.substr(bodyStart, nextEndif - bodyStart);
            // The character after the "#endif" (its line break) goes with the block.
            const size_t restStart = nextEndif + kEndifLength + 1;
            // When "#endif" ends the text, restStart is one past size() and substr would throw,
            // hence the test.
            text = text.substr(0, start) + (restStart < text.size() ? text.substr(restStart) : std::string());
            return body;
        }
        at = nextEndif + 1;
    }
    return std::string();
}

std::string InsertFragmentPrecision(const std::string& source, bool highp)
{
    // GLSL ES wants #version first and #extension lines before other code, so the precision
    // statement has to follow them.
    const size_t head = SkipGLSLPreamble(source, 0);
    return source.substr(0, head) + (highp ? "precision highp float;\n" : "precision mediump float;\n") +
           source.substr(head);
}

bool UsesCubeLodExtension(const std::string& source)
{
    return source.find("textureCubeLodEXT") != std::string::npos ||
           source.find("textureCubeGradEXT") != std::string::npos;
}

void ReplaceCubeLodExtension(std::string& source)
{
    constexpr char kCube[] = "textureCube";
    constexpr size_t kCubeLength = sizeof(kCube) - 1;
    for (size_t at = source.find(kCube); at != std::string::npos; at = source.find(kCube, at + 1))
    {
        // From here, 3 more characters skip "Lod" and 4 skip "Grad", so just the letters EXT are
        // overwritten.
        const size_t after = at + kCubeLength;
        if (source.compare(after, 6, "LodEXT") == 0)
            source.replace(after + 3, 3, "   ");
        else if (source.compare(after, 7, "GradEXT") == 0)
            source.replace(after + 4, 3, "ARB");
    }
}
