/*
 * Checks the warm-up walk and the pass requirement test without a device or real shaders. A fake
 * source serves shaders from tables and logs each draw with the keywords set at that moment, so
 * one list of strings shows order, sharing and keyword restoration together. Console output goes
 * through a print hook into a static string, which a PrintCapture empties when it is made.
 */
#include "Runtime/camera/warmup/ShaderWarmup.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
struct FakeWarmupShader
{
    bool parsed = true;
    // The tests fill each pass in field order: identity, kind, vertex list and count, fragment
    // list and count.
    std::vector<ShaderWarmupPass> passes;
};

// Shaders as tables; records every draw as "shader.pass:keywords".
class FakeWarmupSource : public ShaderWarmupSource
{
public:
    bool PrepareTriangle() override { return triangle; }
    // Returns to 0 only when begin and end calls are paired.
    void BeginMatrices() override { ++matrixDepth; }
    void EndMatrices() override { --matrixDepth; }
    int GetShaderCount() override { return static_cast<int>(shaders.size()); }
    bool HasParsedForm(int shader) override { return shaders[size_t(shader)].parsed; }
    int GetPassCount(int shader) override { return static_cast<int>(shaders[size_t(shader)].passes.size()); }
    ShaderWarmupPass GetPass(int shader, int pass) override { return shaders[size_t(shader)].passes[size_t(pass)]; }
    // Ignores the list and gives variant n bit n, so variants 0, 1 and 2 show up in the log as 1,
    // 2 and 4.
    std::uint64_t GetVariantKeywords(const void*, int variant) override { return 1ull << variant; }
    std::uint64_t GetGlobalKeywords() override { return keywords; }
    void SetGlobalKeywords(std::uint64_t value) override { keywords = value; }
    void DrawPass(int shader, int pass) override
    {
        draws.push_back(std::to_string(shader) + "." + std::to_string(pass) + ":" + std::to_string(keywords));
    }
    // A constant clock makes the elapsed time exactly 0.000s, so the whole summary line can be
    // compared.
    double GetTimeSinceStartup() override { return 0.0; }

    std::vector<FakeWarmupShader> shaders;
    std::vector<std::string> draws;
    // 128 in the draw log; three variants reach only 4, so this start value cannot be mistaken for
    // a variant's keywords.
    std::uint64_t keywords = 0x80;
    bool triangle = true;
    int matrixDepth = 0;
};

std::string& PrintedWarmup()
{
    static std::string printed;
    return printed;
}

// Keeps what goes to the console, on top of the log capture's silence.
struct PrintCapture
{
    PrintCapture()
    {
        PrintedWarmup().clear();
        SetPrintHook([](int, const char* format, va_list args) {
            char line[256];
            std::vsnprintf(line, sizeof(line), format, args);
            PrintedWarmup() += line;
            return 0;
        });
    }
    // As a member it is built before the constructor body runs, so the print hook is installed
    // after the log capture.
    testsupport::LogCapture silence;
};

// Only the addresses count. They are separate objects, so their addresses differ although all hold
// 0.
const int kProgramA = 0, kProgramB = 0, kPassX = 0, kPassY = 0, kPassZ = 0, kPassW = 0, kPassV = 0;
} // namespace

// Shader 0 draws its three vertex variants and skips the kind 1 pass. Shader 1 skips its first
// pass, whose list is already warmed, and draws the second with the restored 0x80. That makes 3 +
// 1 = 4 combinations.
TEST(ShaderWarmup, SharedProgramsWarmOnceAndUnparsedShadersAreNotCounted)
{
    FakeWarmupSource source;
    // Shader 0: a pass with 3 vertex and 2 fragment variants, a shadow pass (kind 1).
    source.shaders.push_back({true, {{&kPassX, 0, &kProgramA, 3, &kProgramB, 2}, {&kPassZ, 1, nullptr, 0, nullptr, 0}}});
    // Shader 1: another pass over the same vertex programs, and one without variants.
    source.shaders.push_back({true, {{&kPassY, 0, &kProgramA, 3, nullptr, 0}, {&kPassW, 0, nullptr, 0, nullptr, 0}}});
    // Its pass would be drawn if the parse check were missing, which would add a fifth entry to
    // the log.
    source.shaders.push_back({false, {{&kPassV, 0, nullptr, 0, nullptr, 0}}});
    PrintCapture capture;
    const ShaderWarmupResult result = WarmupAllShaders(source);
    EXPECT_EQ(result.shaders, 2);
    EXPECT_EQ(result.combinations, 4);
    EXPECT_EQ(source.draws, (std::vector<std::string>{"0.0:1", "0.0:2", "0.0:4", "1.1:128"}));
    EXPECT_EQ(source.keywords, 0x80u);
    EXPECT_EQ(source.matrixDepth, 0);
    EXPECT_EQ(PrintedWarmup(), "Shader warmup: 2 shaders 4 combinations 0.000s\n");
}

TEST(ShaderWarmup, ARefusedTriangleWarmsAndPrintsNothing)
{
    FakeWarmupSource source;
    source.triangle = false;
    // A pass that could be drawn, so the empty log is due to the refusal.
    source.shaders.push_back({true, {{&kPassX, 0, nullptr, 0, nullptr, 0}}});
    PrintCapture capture;
    const ShaderWarmupResult result = WarmupAllShaders(source);
    EXPECT_EQ(result.shaders, 0);
    EXPECT_TRUE(source.draws.empty());
    EXPECT_TRUE(PrintedWarmup().empty());
}

TEST(ShaderWarmup, PassRequirementsAllowOnlySoftVegetation)
{
    struct Case
    {
        UInt32 requirements;
        bool softVegetation;
        bool usable;
    };
    // Covers no requirement, bit 0 with the option off and on, another low bit, a bit above the
    // low 16, and bit 0 joined by an unsupported bit 15.
    const Case cases[] = {{0, false, true}, {1, false, false}, {1, true, true},
                          {2, true, false}, {0x10000, false, true}, {0x8001, true, false}};
    for (const Case& c : cases)
        EXPECT_EQ(ArePassRequirementsMet(c.requirements, c.softVegetation), c.usable) << c.requirements;
}
