// What bounds a parse of an outside text: its size, the depth of the parser's
// stack, the working memory of the scanner and the parser; and that parses on
// several threads at once keep to themselves.

#include "Runtime/shaders/NameTables.h"
#include "Runtime/shaders/tintora/ParseTreeDump.h"
#include "Runtime/shaders/tintora/ShaderErrors.h"
#include "Runtime/shaders/tintora/ShaderParser.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace Tintora;

namespace
{
// Binary mode keeps the line breaks as stored. A file that cannot be opened yields an empty
// string, which the caller's ASSERT_FALSE catches.
std::string ReadText(const std::string& name)
{
    std::ifstream file(std::string(VELTO_SHADER_TEXTS_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Tree and messages come back as one string, so a comparison covers both; a failed parse reads "no
// shader".
std::string Parse(const std::string& text, const ShaderParseLimits& limits = ShaderParseLimits(),
                  int platform = kShaderPlatformOpenGLES30)
{
    ShaderErrors errors;
    std::unique_ptr<ParserShader> shader = ParseShaderText(text.data(), text.size(), platform, errors, limits);
    return DumpParseTree(shader.get(), errors);
}

// Categories nested depth deep around one subshader whose pass culls front faces.
std::string NestedCategories(int depth)
{
    std::string text = "Shader \"deep\" {\n";
    for (int i = 0; i < depth; ++i)
        text += "Category { ";
    text += "Cull Front SubShader { Pass { } } ";
    for (int i = 0; i < depth; ++i)
        text += "} ";
    return text + "\n}";
}

// Front reads as cull 1, and the pass gets it from the innermost category, whatever the depth.
const char* const kDeepDump = "shader \"deep\"\nsubshader\n  pass\n    cull 1\n";
} // namespace

TEST(ShaderParserLimits, TheStackGrowsPastItsFirstEntriesUpToItsLimit)
{
    EXPECT_EQ(Parse(NestedCategories(1000)), kDeepDump);
    // Both calls use the default limits, so the depth alone makes the difference. A stack at its
    // limit reads as exhausted memory too.
    EXPECT_EQ(Parse(NestedCategories(5000)), "no shader\nerror 2: Parse error: memory exhausted\n");
}

TEST(ShaderParserLimits, WorkingMemoryBeyondTheBudgetFailsTheParse)
{
    ShaderParseLimits none;
    // The 17-byte text then has a budget of 19, which its copy and the two end bytes use up. Begin
    // has already set the line to 1, so the message carries it.
    none.maxWorkingBytes = 0;
    EXPECT_EQ(Parse("Shader \"tiny\" { }", none), "no shader\nerror 1: Parse error: memory exhausted\n")
        << "not even the scanner starts";

    // Enough for the scanner and the parser's first stack, not for the deep one.
    ShaderParseLimits small;
    small.maxWorkingBytes = 32 * 1024;
    EXPECT_EQ(Parse("Shader \"tiny\" { SubShader { Pass { } } }", small),
              "shader \"tiny\"\nsubshader\n  pass\n");
    // This depth passes under the default 4 MiB, so the failure comes from the smaller budget.
    EXPECT_EQ(Parse(NestedCategories(1000), small), "no shader\nerror 2: Parse error: memory exhausted\n");
}

TEST(ShaderParserLimits, AnEmptyTextIsASyntaxError)
{
    ShaderErrors errors;
    // A null text is allowed with length 0: neither the byte order mark check nor the copying
    // reads it, and the parser meets the end at once.
    EXPECT_EQ(ParseShaderText(nullptr, 0, kShaderPlatformOpenGLES30, errors), nullptr);
    EXPECT_EQ(DumpParseTree(nullptr, errors), "no shader\nerror 1: Parse error: syntax error\n");
}

TEST(ShaderParserLimits, ATextAboveTheCapIsRefusedUnread)
{
    ShaderParseLimits limits;
    limits.maxTextBytes = 16;
    // 19 bytes exceed 16. The message is added with line -1, which the dump shows as an error
    // without a number.
    EXPECT_EQ(Parse("Shader \"sixteen\" {}", limits),
              "no shader\nerror: Parse error: shader text of 19 bytes is larger than the limit of 16 bytes\n");
    // 14 bytes, so the same cap lets it through.
    EXPECT_EQ(Parse("Shader \"x\" { }", limits), "shader \"x\"\n");
}

TEST(ShaderParserLimits, TheShaderNameIsKeptPerThreadAfterTheParse)
{
    ShaderErrors errors;
    const std::string named = "Shader \"Velto/Named\" { SubShader { } }";
    // The subshader has no pass, which the grammar refuses after the header has already given the
    // name.
    EXPECT_EQ(ParseShaderText(named.data(), named.size(), kShaderPlatformOpenGLES30, errors), nullptr);
    EXPECT_EQ(CurrentShaderName(), "Velto/Named") << "a failed parse keeps the name its header gave";

    std::string seenThere = "unset";
    std::thread other([&] {
        ShaderErrors otherErrors;
        const std::string text = "Shader \"Velto/Other\" { }";
        ParseShaderText(text.data(), text.size(), kShaderPlatformOpenGLES30, otherErrors);
        seenThere = CurrentShaderName();
    });
    other.join();
    EXPECT_EQ(seenThere, "Velto/Other");
    EXPECT_EQ(CurrentShaderName(), "Velto/Named");

    const std::string headless = "Pass { }";
    ParseShaderText(headless.data(), headless.size(), kShaderPlatformOpenGLES30, errors);
    // No header is read here, so the clearing at the start of the parse shows: "Velto/Named" is
    // gone.
    EXPECT_EQ(CurrentShaderName(), "");
}

TEST(ShaderParserLimits, ParsesOnSeveralThreadsAtOnceGiveTheSameTrees)
{
    CleanupNameTables();
    const std::vector<std::string> texts = {ReadText("fixed_function.shader"), ReadText("glsl_program.shader"),
                                            ReadText("fallbacks.shader")};
    std::vector<std::string> expected;
    for (const std::string& text : texts)
    {
        ASSERT_FALSE(text.empty());
        expected.push_back(Parse(text));
        // rfind at position 0 is a prefix test. Without it, texts that fail to parse would still
        // match on the threads.
        ASSERT_NE(expected.back().rfind("shader ", 0), std::string::npos) << expected.back();
    }

    constexpr int kThreads = 4;
    // One slot per thread, written by that thread alone and read after the joins, so no lock is
    // needed.
    std::vector<int> mismatches(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round)
            {
                // Neighbouring threads work on different texts: in round 0 the four take texts 0,
                // 1, 2 and 0.
                const size_t which = static_cast<size_t>(t + round) % texts.size();
                if (Parse(texts[which]) != expected[which])
                    ++mismatches[t];
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(kThreads, 0));
}
