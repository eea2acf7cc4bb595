// The shader text parser on arbitrary bytes, as bundles may bring them: the
// first byte picks the renderer (OpenGL ES 2 or 3, so both ways of keeping
// sub-programs run), the rest is the text. Every parse also runs with a small
// working-memory budget, so the paths that run out of memory are fuzzed too,
// and the tree is dumped, which walks every part of it.

#include "Runtime/shaders/NameTables.h"
#include "Runtime/shaders/tintora/ParseTreeDump.h"
#include "Runtime/shaders/tintora/ShaderErrors.h"
#include "Runtime/shaders/tintora/ShaderParser.h"

#include "fuzz/FuzzEngineStart.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int platform = (data[0] & 1) ? Tintora::kShaderPlatformOpenGLES20 : Tintora::kShaderPlatformOpenGLES30;
    const char* text = reinterpret_cast<const char*>(data + 1);
    const size_t length = size - 1;

    Tintora::ShaderErrors errors;
    std::unique_ptr<Tintora::ParserShader> shader = Tintora::ParseShaderText(text, length, platform, errors);
    Tintora::DumpParseTree(shader.get(), errors);

    Tintora::ShaderParseLimits tight;
    tight.maxWorkingBytes = 4096 + (data[0] >> 1) * 256;
    Tintora::ShaderErrors tightErrors;
    Tintora::ParseShaderText(text, length, platform, tightErrors, tight);

    // Names pile up across inputs; a fresh start now and then keeps the
    // keyword registry from filling for good.
    static int parses = 0;
    if (++parses % 1000 == 0)
        Tintora::CleanupNameTables();
    return 0;
}
