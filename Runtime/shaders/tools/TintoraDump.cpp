// tintora-dump: parses shader texts and prints each one's parse tree and
// messages, as the engine's parser sees them.
//
//   tintora-dump [-platform CODE] FILE...
//
// CODE is the renderer code that picks the sub-programs kept (8 OpenGL ES 2,
// 11 OpenGL ES 3, the default). The exit status is 1 when a file cannot be
// read, fails to parse or has errors, 2 for a wrong command line.

#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/shaders/tintora/ParseTreeDump.h"
#include "Runtime/shaders/tintora/ShaderErrors.h"
#include "Runtime/shaders/tintora/ShaderParser.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    int platform = Tintora::kShaderPlatformOpenGLES30;
    std::vector<const char*> files;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "-platform") == 0 && i + 1 < argc)
            platform = std::atoi(argv[++i]);
        else if (argv[i][0] == '-')
        {
            std::fprintf(stderr, "usage: tintora-dump [-platform CODE] FILE...\n");
            return 2;
        }
        else
            files.push_back(argv[i]);
    }
    if (files.empty())
    {
        std::fprintf(stderr, "usage: tintora-dump [-platform CODE] FILE...\n");
        return 2;
    }

    int status = 0;
    for (const char* path : files)
    {
        std::string text;
        if (!ReadFileToString(path, text))
        {
            ErrorString(std::string("tintora-dump: cannot read ") + path);
            status = 1;
            continue;
        }
        Tintora::ShaderErrors errors;
        std::unique_ptr<Tintora::ParserShader> shader =
            Tintora::ParseShaderText(text.data(), text.size(), platform, errors);
        if (files.size() > 1)
            std::printf("== %s\n", path);
        std::fputs(Tintora::DumpParseTree(shader.get(), errors).c_str(), stdout);
        if (shader == nullptr || errors.HasErrors())
            status = 1;
    }
    return status;
}
