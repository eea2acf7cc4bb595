// The sprite script API: Sprite.Create from a rect and a pivot, its bounds,
// rects and UVs against Python's (sprites/sprite_reference.py), the packing
// refusals and the sprite renderer's sprite and colour.
#include "Classes/tests/ProcessRun.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/bindings/rendering/tests/RenderingScriptsTest.h"
#include "Runtime/core/math/ColorRGBA32.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/renderers/sprite/SpriteRenderer.h"
#include "Runtime/textures/sprite/Sprite.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <vector>

namespace
{
// Gives each test a fresh 128 x 64 texture; its unequal sides make swapped width and height show
// up in the UVs.
class SpriteScripts : public RenderingScriptsTest
{
protected:
    void SetUp() override
    {
        RenderingScriptsTest::SetUp();
        m_Texture = ProduceObject<Texture2D>();
        m_Texture->Reset();
        m_Texture->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        ASSERT_TRUE(m_Texture->InitTexture(kWidth, kHeight, TextureFormat::ARGB32, 0, 1));
        // All 8192 pixels have full alpha, so no transparent part can shape a sprite's outline.
        std::vector<ColorRGBA32> opaque(kWidth * kHeight, ColorRGBA32(200, 100, 50, 255));
        m_Texture->SetPixels32(0, opaque.data(), static_cast<int>(opaque.size()));
    }

    void TearDown() override
    {
        // Sprites are not among the classes that the rendering fixture sweeps up. They go before
        // the texture they were cut from, and both go before the base fixture is taken down.
        std::vector<Object*> sprites;
        Object::FindObjectsOfClass(ClassID(Sprite), &sprites, false);
        for (Object* sprite : sprites)
            DestroyObjectAndFree(sprite);
        DestroyObjectAndFree(m_Texture);
        RenderingScriptsTest::TearDown();
    }

    static constexpr int kWidth = 128;
    static constexpr int kHeight = 64;
    Texture2D* m_Texture = nullptr;
};

// The rect is x, y, width and height in pixels, and the border is left, bottom, right and top. The
// rect {16, 8, 48, 40}, for example, ends at x = 64 and y = 48, inside the texture.
struct SpriteCase
{
    float rect[4];
    float pivot[2];
    float pixelsToUnits;
    int meshType;
    float border[4];
};

TEST_F(SpriteScripts, BoundsRectsAndUVsMatchPython)
{
    // Full-rect sprites, and tight ones under 32 pixels a side (which get
    // the full rect too), over an asymmetric texture.
    const SpriteCase cases[] = {
        {{0, 0, 64, 64}, {0.5f, 0.5f}, 100, 0, {0, 0, 0, 0}},
        {{0, 0, 64, 64}, {0, 0}, 100, 0, {0, 0, 0, 0}},
        {{16, 8, 48, 40}, {1, 0.25f}, 32, 0, {4, 6, 8, 10}},
        {{100, 40, 28, 24}, {0.5f, 1}, 1, 1, {2, 0, 0, 3}},
        {{3, 5, 31, 100 - 41}, {0.1f, 0.9f}, 10, 1, {0, 0, 0, 0}},
        {{64, 0, 64, 64}, {0.75f, 0.5f}, 64, 0, {1, 1, 1, 1}},
    };
    nlohmann::json results = {{"width", kWidth}, {"height", kHeight}, {"cases", nlohmann::json::array()}};
    for (const SpriteCase& c : cases)
    {
        // Call takes the address of each plain value, so the constant case is unpacked into locals
        // that live until the call returns.
        float x = c.rect[0], y = c.rect[1], w = c.rect[2], h = c.rect[3], px = c.pivot[0], py = c.pivot[1];
        float ppu = c.pixelsToUnits, left = c.border[0], bottom = c.border[1], right = c.border[2],
              top = c.border[3];
        int meshType = c.meshType;
        // The probe returns its floats as one managed array. A null result means that the call
        // gave none, and the log is printed to tell why.
        MonoArray* values = reinterpret_cast<MonoArray*>(
            Call("GraphicsProbes", "SpriteValues",
                 {Wrapper(m_Texture), &x, &y, &w, &h, &px, &py, &ppu, &meshType, &left, &bottom, &right, &top}));
        ASSERT_NE(values, nullptr) << m_Log.Printed();
        std::vector<float> read;
        // Copied out of the managed array at once, so that no managed pointer is held across the
        // next call.
        for (uintptr_t i = 0; i < GetScriptingArraySize(values); ++i)
            read.push_back(GetScriptingArrayElement<float>(values, i));
        // The inputs are written next to the measured values, so the Python script can work out
        // its own answers from the same numbers.
        results["cases"].push_back({{"rect", c.rect}, {"pivot", c.pivot}, {"pixelsToUnits", ppu},
                                    {"meshType", meshType}, {"border", c.border}, {"values", read}});
    }
    const std::string path = ::testing::TempDir() + ShellTests::ProcessOwnName("sprite_script_results.json");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before Python opens it.
    std::ofstream(path) << results.dump();
    const ShellTests::RunResult python = ShellTests::RunCommand(
        ShellTests::Quoted(VELTO_PYTHON) + " " + ShellTests::Quoted(VELTO_SPRITE_REFERENCE) + " " +
        ShellTests::Quoted(path));
    // Removed before the checks, so the file does not stay behind when they fail.
    std::remove(path.c_str());
    EXPECT_EQ(python.exitCode, 0) << python.output;
    // The count is part of the expected text: adding or removing a case above means changing the 6
    // here as well.
    EXPECT_NE(python.output.find("sprites: 6 cases match"), std::string::npos) << python.output;
}

TEST_F(SpriteScripts, NullTexturesMakeNoSpriteAndUnpackedSpritesRefuseTheirPacking)
{
    GameObject* holder = MakeObject("sprite", nullptr, {"SpriteRenderer"});
    SpriteRenderer* renderer = holder->QueryComponent<SpriteRenderer>();
    // The colour comes back as (2, -1, 0.5, 1), so components outside 0 to 1 are kept and not
    // clamped.
    EXPECT_EQ(CallText("GraphicsProbes", "SpriteRules", {Wrapper(m_Texture), Wrapper(renderer)}),
              "True VeltoException 'Sprite is not packed.' VeltoException 'Sprite is not packed.' True "
              "(2, -1, 0.5, 1) True");
    // The probe ends with no sprite set on the renderer, which reads as instance ID 0.
    EXPECT_EQ(renderer->GetSprite().GetInstanceID(), 0);
}

} // namespace
