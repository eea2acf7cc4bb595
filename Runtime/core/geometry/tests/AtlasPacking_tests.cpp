/*
 * Runs the atlas packer on small hand-checked inputs, both as a whole through PackAtlasLayout and
 * in its parts: the AtlasNode tree, the padding clamp and the merging of duplicate entries. Layout
 * tests pass a list of inputs through Pack and read the outcome from an AtlasLayout, where
 * placements are in pixels and rects are fractions of the atlas size. Much of the weight lies on
 * limits: inputs over the maximum, maxima that are no power of two, empty inputs and extreme
 * paddings. Each test builds its own layout or tree, so they can run in any order.
 */
#include "Runtime/core/geometry/AtlasPacking.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

namespace
{
AtlasInput Rgba(int w, int h, bool mips = false)
{
    return AtlasInput{w, h, kAtlasFormatUncompressed, mips};
}

// Moves the options to the end, where they default to 0; PackAtlasLayout itself takes the padding
// before the options. The layout is handed on as it is, so a test can preset a field and see
// whether the call wrote it.
bool Pack(const std::vector<AtlasInput>& inputs, int maximum, int padding, AtlasLayout& layout, int options = 0)
{
    return PackAtlasLayout(maximum, inputs.data(), inputs.size(), padding, options, layout);
}

// The comparisons are strict, so rectangles that share an edge do not overlap: with x 0, width 32
// and a neighbour at x 32, 32 < 32 is false.
bool Overlap(const AtlasPlacement& a, const AtlasPlacement& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
} // namespace

TEST(AtlasPacking, AtlasSizeFollowsTheTotalArea)
{
    struct Case
    {
        std::vector<AtlasInput> inputs;
        int maximum;
        int width, height;
        const char* what;
    };
    // Two 64x64 inputs cover 8192 pixels, exactly 128x64. A third brings the total to 12288, which
    // needs the next doubling, 128x128 with 16384.
    const Case cases[] = {
        {{Rgba(64, 64)}, 2048, 64, 64, "one texture fills it"},
        {{Rgba(64, 64), Rgba(64, 64)}, 2048, 128, 64, "two side by side"},
        {{Rgba(64, 64), Rgba(64, 64), Rgba(64, 64)}, 2048, 128, 128, "grown once"},
        {{Rgba(3000, 10)}, 1024, 1024, 1024, "halved to 750: the height doubles first, to the maximum"},
    };
    for (const Case& c : cases)
    {
        AtlasLayout layout;
        ASSERT_TRUE(Pack(c.inputs, c.maximum, 0, layout)) << c.what;
        EXPECT_EQ(layout.width, c.width) << c.what;
        EXPECT_EQ(layout.height, c.height) << c.what;
    }
    // The rects are normalised: 64 pixels of a 128 wide atlas give 0.5. Powers of two divide
    // without rounding, so exact comparison is fine here.
    AtlasLayout one;
    ASSERT_TRUE(Pack({Rgba(64, 64)}, 2048, 0, one));
    EXPECT_EQ(one.rects[0], Rectf(0, 0, 1, 1));
    AtlasLayout two;
    ASSERT_TRUE(Pack({Rgba(64, 64), Rgba(64, 64)}, 2048, 0, two));
    EXPECT_EQ(two.rects[0], Rectf(0, 0, 0.5f, 1));
    EXPECT_EQ(two.rects[1], Rectf(0.5f, 0, 0.5f, 1));
}

TEST(AtlasPacking, OversizedInputIsHalvedAndUncompressed)
{
    AtlasLayout layout;
    // 3000 goes to 1500 and then 750, the first value within 1024, while the height of 8 stays as
    // it was. Having to scale the input also costs it its DXT1 format, although it is the sole
    // input.
    ASSERT_TRUE(Pack({AtlasInput{3000, 8, kAtlasFormatDXT1, false}}, 1024, 0, layout));
    EXPECT_EQ(layout.placements[0].width, 750);
    EXPECT_EQ(layout.placements[0].height, 8);
    EXPECT_EQ(layout.compression, kAtlasUncompressed);
    EXPECT_EQ(layout.textureFormat, kAtlasFormatUncompressed);
}

TEST(AtlasPacking, CompressionModeFromTheInputs)
{
    struct Case
    {
        std::vector<AtlasInput> inputs;
        int compression;
        int format;
        int options;
        const char* what;
    };
    // DXT1 survives only if all inputs have it; one DXT5 input moves the atlas to DXT5, and one
    // uncompressed input makes it uncompressed. Inputs that disagree about mipmaps also force an
    // uncompressed atlas, even when they are all DXT1.
    const Case cases[] = {
        {{{32, 32, kAtlasFormatDXT1, false}, {20, 12, kAtlasFormatDXT1, false}, {12, 8, kAtlasFormatDXT1, false}},
         kAtlasAllDXT1, kAtlasFormatDXT1, 0, "all DXT1"},
        {{{32, 32, kAtlasFormatDXT1, false}, {16, 16, kAtlasFormatDXT5, false}}, kAtlasDXT5, kAtlasFormatDXT5, 0,
         "one DXT5 among them"},
        {{{32, 32, kAtlasFormatDXT5, false}, {16, 16, kAtlasFormatUncompressed, false}}, kAtlasUncompressed,
         kAtlasFormatUncompressed, 0, "one RGBA input"},
        {{{32, 32, kAtlasFormatDXT1, true}, {16, 16, kAtlasFormatDXT1, false}}, kAtlasUncompressed,
         kAtlasFormatUncompressed, 1, "mixed mipmaps: uncompressed, with mipmaps"},
        {{{32, 32, kAtlasFormatDXT1, true}, {16, 16, kAtlasFormatDXT1, true}}, kAtlasAllDXT1, kAtlasFormatDXT1, 1,
         "all with mipmaps"},
    };
    for (const Case& c : cases)
    {
        AtlasLayout layout;
        ASSERT_TRUE(Pack(c.inputs, 2048, 0, layout)) << c.what;
        EXPECT_EQ(layout.compression, c.compression) << c.what;
        EXPECT_EQ(layout.textureFormat, c.format) << c.what;
        // Pack gets no options here, so bit 0 can only come from the inputs: it is set as soon as
        // one of them has mipmaps.
        EXPECT_EQ(layout.creationOptions & 1, c.options) << c.what;
        // DXT formats store blocks of 4x4 pixels, so a compressed input can be copied block by
        // block only if it starts on a multiple of 4 in both directions.
        if (c.compression != kAtlasUncompressed)
        {
            for (const AtlasPlacement& p : layout.placements)
                EXPECT_TRUE(p.x % 4 == 0 && p.y % 4 == 0) << c.what << ": " << p.x << "," << p.y;
        }
    }
    // Options from the caller are kept. The input has no mipmaps, so bit 0 stays clear and the
    // result is exactly 4.
    AtlasLayout withOption;
    ASSERT_TRUE(Pack({Rgba(8, 8)}, 64, 0, withOption, 4));
    EXPECT_EQ(withOption.creationOptions, 4);
}

TEST(AtlasPacking, TooLargeForTheMaximumShrinksUntilItFits)
{
    // Four 600x600 textures never fit 1024x1024 as they are; shrunk to 450 they do.
    AtlasLayout layout;
    ASSERT_TRUE(Pack({Rgba(600, 600), Rgba(600, 600), Rgba(600, 600), Rgba(600, 600)}, 1024, 0, layout));
    EXPECT_EQ(layout.width, 1024);
    EXPECT_EQ(layout.height, 1024);
    // The shrink applies to each input alike. Side by side, 2 * 600 = 1200 exceeds 1024, while 2 *
    // 450 = 900 fits.
    for (const AtlasPlacement& p : layout.placements)
        EXPECT_EQ(p.width, 450);
}

TEST(AtlasPacking, MaximumThatIsNoPowerOfTwoStillEnds)
{
    struct Case
    {
        std::vector<AtlasInput> inputs;
        int maximum;
        int padding;
        bool packed;
        const char* what;
    };
    // Doubling goes from 64 to 128 and steps over 100, so growth has to be capped at the maximum.
    // The three 60x60 inputs cover 10800 pixels, more than the 10000 of a 100x100 atlas, and can
    // fit only after shrinking.
    const Case cases[] = {
        {{Rgba(60, 60), Rgba(60, 60), Rgba(60, 60)}, 100, 0, true, "grows to the maximum, then shrinks"},
        {{Rgba(90, 90)}, 100, 0, true, "fits the maximum exactly"},
        {{Rgba(50, 50)}, 100, 200, false, "padding wider than the maximum never fits"},
        {{Rgba(20, 20)}, 1000, 0, true, "small inputs"},
    };
    for (const Case& c : cases)
    {
        AtlasLayout layout;
        EXPECT_EQ(Pack(c.inputs, c.maximum, c.padding, layout), c.packed) << c.what;
        if (c.packed)
        {
            EXPECT_LE(layout.width, c.maximum) << c.what;
            EXPECT_LE(layout.height, c.maximum) << c.what;
        }
    }
}

TEST(AtlasPacking, FailureLeavesTheLayoutAlone)
{
    AtlasLayout layout;
    // 77 is a marker: a failed pack must not write to the caller's layout, so it has to be there
    // afterwards. The padding of 100 alone is wider than the 64 allowed.
    layout.width = 77;
    EXPECT_FALSE(Pack({Rgba(50, 50)}, 64, 100, layout));
    EXPECT_EQ(layout.width, 77);
    EXPECT_TRUE(layout.rects.empty());
}

TEST(AtlasPacking, EmptyInputsNeedNoSpace)
{
    AtlasLayout layout;
    // The total area is 0, yet the atlas must keep a size of at least 1x1. With a size of 0 the
    // normalised rect would be 0 / 0, a NaN, which does not compare equal to 0.
    ASSERT_TRUE(Pack({Rgba(0, 0), Rgba(0, 16)}, 64, 0, layout));
    EXPECT_GE(layout.width, 1);
    EXPECT_GE(layout.height, 1);
    EXPECT_EQ(layout.rects[0].width, 0.0f);
}

TEST(AtlasPacking, PaddingKeepsNeighboursApart)
{
    std::vector<AtlasInput> inputs(6, Rgba(30, 20));
    AtlasLayout layout;
    ASSERT_TRUE(Pack(inputs, 512, 2, layout));
    for (size_t i = 0; i < inputs.size(); ++i)
    {
        const AtlasPlacement& a = layout.placements[i];
        // Starting at i + 1 visits each of the 15 pairs once and keeps a placement from being
        // compared with itself.
        for (size_t j = i + 1; j < inputs.size(); ++j)
        {
            AtlasPlacement grown = layout.placements[j];
            grown.width += 2;
            grown.height += 2;
            AtlasPlacement own = a;
            own.width += 2;
            own.height += 2;
            EXPECT_FALSE(Overlap(own, layout.placements[j]) && Overlap(a, grown)) << i << " " << j;
            EXPECT_FALSE(Overlap(a, layout.placements[j])) << i << " " << j;
        }
    }
}

TEST(AtlasPacking, NodeInsertTakesSplitsAndRefuses)
{
    AtlasNode root;
    root.width = 64;
    root.height = 32;
    // The first insert takes the left half of the 64x32 root, the second the right half. After
    // that even a 1x1 request gets nullptr.
    AtlasNode* first = root.Insert(32, 32, 0, false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->x, 0.0f);
    EXPECT_EQ(first->width, 32.0f);
    AtlasNode* second = root.Insert(32, 32, 0, false);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->x, 32.0f);
    EXPECT_EQ(root.Insert(1, 1, 0, false), nullptr);
    // Reset drops the children but keeps the size of the root, so a rectangle of the full 64x32
    // fits again. The node pointers from before are not used after this.
    root.Reset();
    EXPECT_EQ(root.child0, nullptr);
    EXPECT_NE(root.Insert(64, 32, 0, false), nullptr);

    // Aligned: the second rectangle starts on the next multiple of 4.
    AtlasNode aligned;
    aligned.width = aligned.height = 64;
    // The rectangle is as high as the node, so the next one can only go beside it, at 10 rounded
    // up to 12.
    ASSERT_NE(aligned.Insert(10, 64, 0, true), nullptr);
    AtlasNode* next = aligned.Insert(10, 64, 0, true);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->x, 12.0f);
}

TEST(AtlasPacking, DuplicatesShareOneSlotAndNullsTakeNone)
{
    int a = 0, b = 0;
    const void* entries[] = {&a, nullptr, &b, &a};
    dynamic_array<const void*> unique(kMemNewDelete);
    dynamic_array<int> slots(kMemNewDelete);
    // The unique list keeps the order of first appearance, and slots holds one index into it per
    // entry, with -1 for null. Here &a gets 0, null -1, &b 1, and the second &a 0 again.
    DeduplicateAtlasEntries(entries, 4, unique, slots);
    ASSERT_EQ(unique.size(), 2u);
    EXPECT_EQ(unique[0], &a);
    EXPECT_EQ(unique[1], &b);
    ASSERT_EQ(slots.size(), 4u);
    EXPECT_EQ(slots[0], 0);
    EXPECT_EQ(slots[1], -1);
    EXPECT_EQ(slots[2], 1);
    EXPECT_EQ(slots[3], 0);
}

TEST(AtlasPacking, PaddingOutsideItsRangeIsClampedAndThePackingEnds)
{
    // Below 0 a leaf narrower than w + padding once split without end.
    AtlasLayout unpadded;
    ASSERT_TRUE(Pack({Rgba(32, 32), Rgba(32, 32)}, 2048, 0, unpadded));
    // Negative paddings must act like 0, so the layout is compared with the unpadded one instead
    // of fixed numbers.
    for (int padding : {-5, -1, INT_MIN})
    {
        SCOPED_TRACE(padding);
        AtlasLayout layout;
        ASSERT_TRUE(Pack({Rgba(32, 32), Rgba(32, 32)}, 2048, padding, layout));
        EXPECT_EQ(layout.width, unpadded.width);
        EXPECT_EQ(layout.height, unpadded.height);
        EXPECT_EQ(layout.rects[0], unpadded.rects[0]);
        EXPECT_EQ(layout.rects[1], unpadded.rects[1]);
    }
    // A padding wider than the atlas leaves no room: refused after the shrink passes, not looped on.
    AtlasLayout wide;
    // Clamped to 2048, the padding can be added to a width without overflowing an int, and it
    // still leaves no room for a 32 pixel input.
    EXPECT_FALSE(Pack({Rgba(32, 32), Rgba(32, 32)}, 2048, INT_MAX, wide));
    EXPECT_EQ(ClampAtlasPadding(INT_MAX, 2048), 2048);
    EXPECT_EQ(ClampAtlasPadding(-7, 2048), 0);

    // Insert is called directly here, so it has to cope with a bad padding by itself. NaN makes
    // ordinary comparisons false, yet the insert must still find one of the free places in the
    // 64x64 node.
    AtlasNode root;
    root.width = root.height = 64.0f;
    EXPECT_NE(root.Insert(32.0f, 32.0f, -5.0f, false), nullptr);
    EXPECT_NE(root.Insert(32.0f, 32.0f, std::nanf(""), false), nullptr);
}
