// One computation: clamping of values, what is pushed and started, readable
// outputs, image inputs answered at the kit's request, and the script-side
// input calls.

#include "Host/ProceduralKit/ProceduralKit.h"
#include "Runtime/procedural/tests/ProceduralTestSupport.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <cstring>

using namespace proceduraltest;

namespace
{
using ProceduralComputationTest = RockTest;

// Gives each input the same three enum items, whatever its type; their values 1, 2 and 5 have a
// gap, so 3 and 4 lie within the span without being items.
SubstanceInput InputOf(int internalType, int type, uint32_t flags, float minimum, float maximum)
{
    SubstanceInput input;
    input.internalType = internalType;
    input.type = type;
    input.flags = flags;
    input.minimum = minimum;
    input.maximum = maximum;
    input.enumValues = {{1, "plain"}, {2, "bricks"}, {5, "tiles"}};
    return input;
}
} // namespace

TEST(ProceduralClamp, ValuesAreRoundedClampedOrReplacedByTheirKind)
{
    struct Case
    {
        const char* name;
        int internalType;
        int type;
        uint32_t flags;
        float given;
        float held;
    };
    // Each row runs against the range 0 to 10. 10.6 ends at 10 whether rounding or clamping goes
    // first, 2.5 gives 3 and so rules out rounding halves to even, and 10.5 without the clamp flag
    // passes the maximum unchanged. An enum value that is no item falls to the first item, not the
    // nearest: 3 becomes 1, not 2. The last row guards the float to int conversion, which C++
    // leaves undefined for a value as large as 1e20.
    const Case cases[] = {
        {"clamped integer above", kSubstanceInteger1, 0, kSubstanceInputClamp, 10.6f, 10.0f},
        {"clamped integer half", kSubstanceInteger1, 0, kSubstanceInputClamp, 2.5f, 3.0f},
        {"clamped integer below", kSubstanceInteger1, 0, kSubstanceInputClamp, -3.0f, 0.0f},
        {"free integer rounds", kSubstanceInteger2, 0, 0, 2.5f, 3.0f},
        {"clamped float", kSubstanceFloat1, 0, kSubstanceInputClamp, 10.5f, 10.0f},
        {"free float", kSubstanceFloat1, 0, 0, 10.5f, 10.5f},
        {"enum item", kSubstanceInteger1, kSubstancePropertyEnum, 0, 2.0f, 2.0f},
        {"enum non-item", kSubstanceInteger1, kSubstancePropertyEnum, 0, 3.0f, 1.0f},
        {"image untouched", kSubstanceImage, 0, kSubstanceInputClamp, 77.7f, 77.7f},
        {"huge integer saturates", kSubstanceInteger1, 0, 0, 1e20f, 2147483647.0f},
    };
    for (const Case& c : cases)
    {
        // Built afresh per row, because ClampValue changes the value in place and reads the
        // limits, flags and items from the input.
        const SubstanceInput input = InputOf(c.internalType, c.type, c.flags, 0.0f, 10.0f);
        SubstanceValue value;
        value.scalar[0] = c.given;
        ProceduralMaterial::ClampValue(input, value);
        EXPECT_FLOAT_EQ(value.scalar[0], c.held) << c.name;
    }
}

TEST_F(ProceduralComputationTest, NothingChangedStartsNothingAndUploadsNothing)
{
    ProceduralMaterial* rock = Rock();
    rock->RebuildTextures();
    ComputeAndUpload();
    // Taken after the first rebuild, whose own computation and uploads must not count in the
    // comparison below.
    const ProceduralKit::Statistics before = ProceduralKit::GetStatistics();
    const size_t uploads = m_Device->uploads.size();
    rock->RebuildTextures();
    ComputeAndUpload();
    EXPECT_EQ(ProceduralKit::GetStatistics().computations, before.computations);
    EXPECT_EQ(m_Device->uploads.size(), uploads);
    // The second request must still leave the queues although it had nothing to compute; otherwise
    // a wait for this material would not end.
    EXPECT_FALSE(rock->IsProcessing());
}

TEST_F(ProceduralComputationTest, AReadableMaterialComputesEveryOutputAndKeepsItsPixels)
{
    ProceduralMaterial* rock = Rock();
    rock->SetReadable(true);
    rock->RebuildTextures();
    ComputeAndUpload();
    // The baseline follows a complete first computation. The second rebuild changes no input, so
    // the two further outputs come from the readable flag alone, unlike the unchanged rebuild in
    // the previous test.
    const uint64_t outputs = ProceduralKit::GetStatistics().outputsComputed;
    rock->RebuildTextures();
    ComputeAndUpload();
    EXPECT_EQ(ProceduralKit::GetStatistics().outputsComputed, outputs + 2) << "readable: all outputs every time";

    ProceduralTexture* diffuse = TextureOf(rock, "diffuse");
    const std::vector<uint8_t> expected = OraclePixels(m_Source, "Rock", "diffuse");
    std::vector<ColorRGBA32> whole(8 * 4);
    ASSERT_TRUE(diffuse->GetPixels32(0, 0, 8, 4, whole.data()));
    EXPECT_EQ(0, std::memcmp(whole.data(), expected.data(), expected.size()));

    // A block smaller than the image gets the image clipped to it: the
    // colours after the array stay as they were.
    std::vector<ColorRGBA32> small(3 * 2 + 4, ColorRGBA32(1, 2, 3, 4));
    // The 3x2 block is packed by its own width, not the image's: pixel (1, 1) lands in small[1 * 3
    // + 1] = small[4] and comes from byte (1 * 8 + 1) * 4 = 36 of the full image. Six colours are
    // written, and the four after them act as guards.
    ASSERT_TRUE(diffuse->GetPixels32(0, 0, 3, 2, small.data()));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(0, std::memcmp(&small[y * 3 + x], &expected[(y * 8 + x) * 4], 4)) << x << "," << y;
    for (size_t i = 6; i < small.size(); ++i)
        EXPECT_EQ(small[i].r, 1) << "written past the block at " << i;

    rock->SetReadable(false);
    // Emptied first, so the message found below can only come from the refused read.
    m_Log->Clear();
    EXPECT_FALSE(diffuse->GetPixels32(0, 0, 8, 4, whole.data()));
    EXPECT_TRUE(m_Log->Contains("The isReadable property of Substance Rock material should be set to true"));
}

TEST_F(ProceduralComputationTest, AnImageInputIsAnsweredInTheFormatTheKitAsks)
{
    // The output size is given as powers of two: [3, 2] means 8x4 pixels. Both outputs draw on the
    // one image input but ask for it in different formats, so a single computation has to answer
    // two requests for the same texture.
    nlohmann::json source = nlohmann::json::parse(R"({"graphs": [{"name": "Picture",
        "inputs": [{"uid": 1, "name": "$outputsize", "type": 8, "value": [3, 2]},
                   {"uid": 9, "name": "picture", "type": 5}],
        "outputs": [{"uid": 100, "name": "wide", "fill": "image", "imageInput": 9, "imageFormat": 24},
                    {"uid": 101, "name": "plain", "fill": "image", "imageInput": 9, "imageFormat": 0}]}]})");
    SubstanceArchive* package = MakePackage(source);
    ProceduralMaterial* material = MakeMaterial(package, source, "Picture", {"wide", "plain"});
    ASSERT_EQ(material->GetTextureInputs().size(), 1u);

    // Without a texture the input is opaque white.
    material->RebuildTextures();
    ComputeAndUpload();
    EXPECT_EQ(LastPixels(TextureOf(material, "plain")), std::vector<uint8_t>(8 * 4 * 4, 255));

    // An 8x4 texture, rows bottom to top: pixel (x, row) = (30x, 60 row, 7).
    Texture2D* picture = Make<Texture2D>();
    ASSERT_TRUE(picture->InitTexture(8, 4, TextureFormat::RGBA32, 0, 1));
    // Columns differ in red and rows in green, so a flipped, mirrored or transposed image cannot
    // pass. The largest values, 30 * 7 = 210 and 60 * 3 = 180, fit a byte. Alpha 128 separates a
    // format that carries alpha from one that reads back as 255.
    UInt8* texels = picture->GetRawImageData();
    for (int row = 0; row < 4; ++row)
        for (int x = 0; x < 8; ++x)
        {
            UInt8* p = texels + (row * 8 + x) * 4;
            p[0] = static_cast<UInt8>(30 * x);
            p[1] = static_cast<UInt8>(60 * row);
            p[2] = 7;
            p[3] = 128;
        }
    material->SetProceduralTexture("picture", picture);
    material->RebuildTextures();
    ComputeAndUpload();
    EXPECT_EQ(material->GetProceduralTexture("picture"), picture);
    // The kit reads images top row first: the engine hands the texture flipped.
    const std::vector<uint8_t> wide = LastPixels(TextureOf(material, "wide"));
    const std::vector<uint8_t> plain = LastPixels(TextureOf(material, "plain"));
    // Sizes are asserted, not merely expected, because the loops below index both arrays up to the
    // last pixel.
    ASSERT_EQ(wide.size(), 8u * 4u * 4u);
    ASSERT_EQ(plain.size(), wide.size());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
        {
            const uint8_t* w = &wide[(y * 8 + x) * 4];
            const uint8_t* p = &plain[(y * 8 + x) * 4];
            EXPECT_EQ(w[0], 30 * x);
            // Output row 0 shows the texture's top row, which is row 3 in memory: 60 * (3 - 0) =
            // 180.
            EXPECT_EQ(w[1], 60 * (3 - y));
            EXPECT_EQ(w[2], 7);
            EXPECT_EQ(w[3], 255) << "16-bit RGB has no alpha";
            EXPECT_EQ(p[3], 128);
        }
    // The plain output asked last: its 8-bit request replaced the 16-bit one.
    const SubstanceTextureInput& record = material->GetTextureInputs()[0];
    EXPECT_EQ(record.request.pixelFormat, 0);
    // The request stays in the record after the computation, but the buffer handed to the kit does
    // not.
    EXPECT_EQ(record.buffer, nullptr);
}

TEST_F(ProceduralComputationTest, EnumsAndPropertiesReadWhatTheLastComputationApplied)
{
    ProceduralMaterial* rock = Rock();
    // A copy: the edits below reach the material only through SetInputs.
    std::vector<SubstanceInput> inputs = rock->GetInputs();
    for (SubstanceInput& input : inputs)
        if (input.name == "pattern")
        {
            input.type = kSubstancePropertyEnum;
            input.enumValues = {{1, "plain"}, {2, "bricks"}, {5, "tiles"}};
            input.value.scalar[0] = 1;
        }
    rock->SetInputs(inputs);
    rock->RebuildTextures();
    ComputeAndUpload();
    // The enum calls speak in item positions, not item values: value 1 is position 0, and position
    // 2 stands for value 5.
    EXPECT_EQ(rock->GetProceduralEnum("pattern"), 0);
    rock->SetProceduralEnum("pattern", 2);
    EXPECT_EQ(rock->GetProceduralEnum("pattern"), 0) << "not before a rebuild applied it";
    rock->RebuildTextures();
    ComputeAndUpload();
    EXPECT_EQ(rock->GetProceduralEnum("pattern"), 2);
    rock->SetProceduralEnum("pattern", 3);
    // Position 3 is past the last item, and as a plain value 3 falls between the items 2 and 5.
    // The material holds 5 at this point, so reading 1 afterwards shows that the first item
    // replaced the value, not that the previous one was kept.
    const float notAnItem[4] = {3, 0, 0, 0};
    rock->SetProceduralVector("pattern", notAnItem);
    rock->RebuildTextures();
    ComputeAndUpload();
    EXPECT_FLOAT_EQ(rock->GetProceduralFloat("pattern"), 1.0f) << "a value no item has becomes the first item's";

    EXPECT_TRUE(rock->HasProceduralProperty("tint"));
    EXPECT_FALSE(rock->HasProceduralProperty("nothing"));
    // Setting an unknown name leaves nothing behind: the read that follows gives 0, not the 1 just
    // passed.
    rock->SetProceduralFloat("nothing", 1.0f);
    EXPECT_FLOAT_EQ(rock->GetProceduralFloat("nothing"), 0.0f);
    float tint[4];
    rock->GetProceduralVector("tint", tint);
    EXPECT_FLOAT_EQ(tint[1], 0.5f);
    rock->CacheProceduralProperty("tint", true);
    EXPECT_TRUE(rock->IsProceduralPropertyCached("tint"));
    rock->ClearCache();
    EXPECT_FALSE(rock->IsProceduralPropertyCached("tint"));
    // Both checks come before ComputeAndUpload, while the request is still queued; the flag has to
    // last until that computation has run.
    EXPECT_TRUE(rock->IsProcessing()) << "clearing the cache asks for a rebuild";
    EXPECT_TRUE(rock->HasFlag(kProceduralTrimCaches));
    ComputeAndUpload();
    EXPECT_FALSE(rock->HasFlag(kProceduralTrimCaches)) << "the trim follows the computation";
}
