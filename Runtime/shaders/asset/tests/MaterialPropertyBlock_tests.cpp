// Property blocks: appended entries, in-place replacement by shape, colours
// across colour spaces and clearing.

#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/shaders/material/MaterialPropertyBlock.h"
#include "Runtime/textures/base/TextureServices.h"

#include <gtest/gtest.h>

namespace
{
// Exercises a property block on its own, without a shader or device: values are added or replaced
// under two arbitrary IDs, then read back through the typed getters and through the raw records
// and float buffer. Colour conversion follows the colour space that the texture services report,
// so the colour test installs its own answer for the length of its scope. The other tests store
// plain numbers and leave the services alone.
constexpr ShaderPropertyID kBlockA = 7;
constexpr ShaderPropertyID kBlockB = 8;

int g_BlockColorSpace = 0;

// Makes the texture services report the given space while the object lives. The callback reads the
// global, so the space lives there and not in the object. The destructor installs null and not the
// previous callback, so an inner scope would also end an outer one's effect.
class ScopedBlockColorSpace
{
public:
    explicit ScopedBlockColorSpace(int space)
    {
        g_BlockColorSpace = space;
        // Read, change one member, write back: the other callbacks keep their values.
        TextureServices services = GetTextureServices();
        services.currentColorSpace = [] { return g_BlockColorSpace; };
        SetTextureServices(&services);
    }
    ~ScopedBlockColorSpace()
    {
        TextureServices services = GetTextureServices();
        services.currentColorSpace = nullptr;
        SetTextureServices(&services);
    }
};
} // namespace

TEST(MaterialPropertyBlock, EntriesAppendAndLookupsTakeTheFirstOfTheirShape)
{
    MaterialPropertyBlock block;
    block.AddFloat(kBlockA, 1.0f);
    block.AddFloat(kBlockA, 2.0f);
    const float vector[4] = {1, 2, 3, 4};
    block.AddVector(kBlockB, vector);
    // kBlockB now holds a vector and a texture under one ID, so each getter has to match the kind
    // of record as well as the ID.
    block.AddTexture(kBlockB, 2, TextureID(42));

    ASSERT_NE(block.GetFloat(kBlockA), nullptr);
    EXPECT_EQ(*block.GetFloat(kBlockA), 1.0f) << "two records; the first answers";
    EXPECT_EQ(block.GetProperties().size(), 4u);
    EXPECT_EQ(block.GetVector(kBlockB)[2], 3.0f);
    EXPECT_EQ(block.GetTexture(kBlockB), TextureID(42));
    EXPECT_EQ(block.GetTexture(kBlockA), TextureID()) << "a float is no texture";
    EXPECT_EQ(block.GetMatrix(kBlockA), nullptr);
    ColorRGBAf color;
    EXPECT_FALSE(block.GetColor(kBlockA, color)) << "only a float is stored under that ID";
}

TEST(MaterialPropertyBlock, ReplacingOverwritesTheSameShapeAndRefusesAnother)
{
    struct Case
    {
        const char* what;
        void (*fill)(MaterialPropertyBlock&);
        void (*replace)(MaterialPropertyBlock&);
        std::vector<float> values;
        bool refused;
    };
    const Case cases[] = {
        {"a component into an empty block makes a vector of zeros",
         [](MaterialPropertyBlock&) {},
         [](MaterialPropertyBlock& b) { b.ReplaceComponent(kBlockA, 0.5f, 4, 2); }, {0, 0, 0.5f, 0}, false},
        {"a vector over a vector writes all four",
         [](MaterialPropertyBlock& b) { const float v[4] = {1, 1, 1, 1}; b.AddVector(kBlockA, v); },
         [](MaterialPropertyBlock& b) { const float v[4] = {5, 6, 7, 8}; b.ReplaceVector(kBlockA, v); },
         {5, 6, 7, 8}, false},
        {"a vector over a float is refused and the float stays",
         [](MaterialPropertyBlock& b) { b.AddFloat(kBlockA, 3); },
         [](MaterialPropertyBlock& b) { const float v[4] = {5, 6, 7, 8}; b.ReplaceVector(kBlockA, v); }, {3},
         true},
        {"a float over a float",
         [](MaterialPropertyBlock& b) { b.AddFloat(kBlockA, 3); },
         [](MaterialPropertyBlock& b) { b.ReplaceFloat(kBlockA, 9); }, {9}, false},
    };
    for (const Case& c : cases)
    {
        MaterialPropertyBlock block;
        c.fill(block);
        // Capturing starts after the fill, so only a message from the replacing call counts.
        testsupport::LogCapture log;
        c.replace(block);
        EXPECT_EQ(log.Contains("The material property is different from already stored property."), c.refused)
            << c.what;
        EXPECT_EQ(block.GetProperties().size(), 1u) << c.what;
        const auto& record = block.GetProperties()[0];
        // A record's values start at its offset in the shared buffer and number rows * cols: four
        // for a vector, one for a float.
        std::vector<float> stored(block.GetBuffer().begin() + record.offset,
                                  block.GetBuffer().begin() + record.offset + record.rows * record.cols);
        EXPECT_EQ(stored, c.values) << c.what;
    }
}

TEST(MaterialPropertyBlock, ColoursGoToLinearSpaceAndComeBackInGamma)
{
    ScopedBlockColorSpace linear(1);
    MaterialPropertyBlock block;
    block.AddColor(kBlockA, ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_NEAR(block.GetVector(kBlockA)[0], 0.21404114f, 1e-5f);
    EXPECT_EQ(block.GetVector(kBlockA)[3], 0.5f);
    ColorRGBAf color;
    ASSERT_TRUE(block.GetColor(kBlockA, color));
    EXPECT_NEAR(color.g, 0.5f, 1e-4f);

    // Component 3 of 4 is alpha. AddColor above left it at 0.5, but this call stores 0.214.
    block.ReplaceColorComponent(kBlockA, 0.5f, 4, 3);
    EXPECT_NEAR(block.GetVector(kBlockA)[3], 0.21404114f, 1e-5f) << "the component form converts alpha too";
}

TEST(MaterialPropertyBlock, ClearEmptiesTheBlockAndKeepsItsMemory)
{
    MaterialPropertyBlock block;
    // Five records under the IDs 7 to 11, so the single add after Clear fits in the room already
    // allocated.
    for (int i = 0; i < 5; ++i)
        block.AddFloat(kBlockA + i, float(i));
    const size_t capacity = block.GetProperties().capacity();
    block.Clear();
    EXPECT_TRUE(block.IsEmpty());
    EXPECT_EQ(block.GetFloat(kBlockA), nullptr);
    EXPECT_EQ(block.GetProperties().capacity(), capacity);
    block.AddFloat(kBlockB, 1);
    EXPECT_EQ(block.GetProperties().capacity(), capacity);
}
