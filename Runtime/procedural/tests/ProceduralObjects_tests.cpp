// The two classes as files hold them and as loading wakes them, and presets:
// the placeholder, uploads in place or anew, the reading rules of both
// classes, and preset texts written, read and refused.

#include "Runtime/objects/serialize/TransferUtility.h"
#include "Runtime/procedural/presets/ProceduralPresets.h"
#include "Runtime/procedural/tests/ProceduralTestSupport.h"

using namespace proceduraltest;

namespace
{
// Adds a byte-level round trip to RockTest, which supplies a system without a worker, the JSON
// source and its package. Tests work on live objects and on copies read from their bytes, so a
// reading rule can be told apart from what waking does.
class ProceduralObjectsTest : public RockTest
{
protected:
    /// obj's bytes read into a fresh object of its class, as a load would.
    template <class T>
    T* ReadBack(T& object)
    {
        dynamic_array<UInt8> bytes(kMemTempAlloc);
        WriteObjectToBuffer(object, bytes);
        T* copy = Make<T>();
        ReadObjectFromBuffer(*copy, bytes);
        // The copy is returned unwoken. A caller that wants the waking rules too must call
        // AwakeAfterLoad itself, and until then it sees what reading alone did.
        return copy;
    }
};

TEST_F(ProceduralObjectsTest, ATextureShowsAnOpaqueBluePlaceholderUntilItIsGenerated)
{
    ProceduralMaterial* rock = MakeMaterial(m_Package, m_Source, "Rock", {"mask"});
    ProceduralTexture* mask = TextureOf(rock, "mask");
    // Nothing has been rebuilt yet, so this upload can only come from MakeMaterial, which wakes
    // each texture and then resolves the material.
    const texturetest::Upload* placeholder = m_Device->LastUploadOf(mask->GetTextureID());
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->width, 1);
    EXPECT_EQ(placeholder->format, TextureFormat::ARGB32);
    // ARGB32 puts alpha first, so the four bytes are alpha 255, red 0, green 0, blue 255.
    EXPECT_EQ(placeholder->data, (std::vector<uint8_t>{0xFF, 0x00, 0x00, 0xFF}));
    EXPECT_EQ(mask->GetUploadState(), kProceduralPlaceholderUploaded);
    EXPECT_FALSE(mask->HasBeenGenerated());

    rock->RebuildTextures();
    ComputeAndUpload();
    const texturetest::Upload* first = m_Device->LastUploadOf(mask->GetTextureID());
    EXPECT_EQ(first->flags, 1u) << "a new size allocates anew";
    // The output is 8x4, which gives the levels 8x4, 4x2, 2x1 and 1x1.
    EXPECT_EQ(first->mipCount, 4);
    EXPECT_TRUE(mask->HasBeenGenerated());
    const float time[4] = {0.3f, 0, 0, 0};
    // Changing $time gives the rebuild a new input value while size, format and mip count stay as
    // they were, so the next upload differs only in its pixels.
    rock->SetProceduralVector("$time", time);
    rock->RebuildTextures();
    ComputeAndUpload();
    EXPECT_EQ(m_Device->LastUploadOf(mask->GetTextureID())->flags, 0u) << "the same description updates in place";
    // $outputsize holds powers of two: 4 and 2 ask for 16x4, where the source's 3 and 2 gave 8x4.
    // Only the width changes, and that is enough to need a new allocation.
    const float larger[4] = {4, 2, 0, 0};
    rock->SetProceduralVector("$outputsize", larger);
    rock->RebuildTextures();
    ComputeAndUpload();
    const texturetest::Upload* resized = m_Device->LastUploadOf(mask->GetTextureID());
    EXPECT_EQ(resized->flags, 1u);
    EXPECT_EQ(resized->width, 16);
    EXPECT_EQ(mask->GetDataWidth(), 16);
}

TEST_F(ProceduralObjectsTest, ReadingARawTextureKeepsItsFieldsAndMendsItsFormatAndUsage)
{
    ProceduralMaterial* rock = MakeMaterial(m_Package, m_Source, "Rock", {"diffuse", "mask"});
    ProceduralTexture* mask = TextureOf(rock, "mask");
    mask->SetAlphaSource(1, false);
    mask->SetMipmaps(2);
    mask->SetLightmapFormat(3);
    // The copy is a separate object read from bytes, so each value checked below has gone through
    // the transfer and was not set on it directly.
    ProceduralTexture* copy = ReadBack(*mask);
    copy->AwakeAfterLoad(kDidLoadFromDisk);
    // MakeMaterial packs the output's UID into both halves of the 64-bit texture UID, so the base
    // UID and the texture UID are both the mask's 101.
    EXPECT_EQ(copy->GetSubstanceBaseTextureUID(), 101u);
    EXPECT_EQ(copy->GetSubstanceTextureUID(), 101u);
    EXPECT_EQ(copy->GetAlphaSource(), 1);
    EXPECT_FALSE(copy->GetAlphaSourceIsGrayscale());
    EXPECT_EQ(copy->GetMipmaps(), 2);
    EXPECT_EQ(copy->GetFormat(), kProceduralFormatRaw);
    // The reference to the material is stored as an identity: the copy points at the same live
    // material and not at a copy of it.
    EXPECT_EQ(copy->GetSubstanceMaterialPPtr().GetInstanceID(), rock->GetInstanceID());
    EXPECT_EQ(copy->GetLightmapFormat(), 4) << "a DXT5nm normal map is made a plain one";

    // "Format" past 3 is compressed.
    mask->SetFormat(7);
    EXPECT_EQ(mask->GetFormat(), kProceduralFormatCompressed);
    EXPECT_EQ(mask->GetTextureFormatInUse(), TextureFormat::PVRTC_RGBA4);
    mask->SetFormat(kProceduralFormatCompressedNoAlpha);
    // The format in use follows from the procedural format and the platform's compression. The
    // variant without alpha picks the RGB block format, and HasAlpha turns false with it.
    EXPECT_EQ(mask->GetTextureFormatInUse(), TextureFormat::PVRTC_RGB4);
    EXPECT_FALSE(mask->HasAlpha());
}

// Checks the format and the byte count of a compressed upload, not the content of its blocks.
TEST_F(ProceduralObjectsTest, ACompressedOutputUploadsTheKitsBlocks)
{
    ProceduralMaterial* rock =
        MakeMaterial(m_Package, m_Source, "Rock", {"mask"}, kProceduralLoadingNothing, kProceduralFormatCompressed);
    rock->RebuildTextures();
    ComputeAndUpload();
    const texturetest::Upload* upload = m_Device->LastUploadOf(TextureOf(rock, "mask")->GetTextureID());
    ASSERT_NE(upload, nullptr);
    EXPECT_EQ(upload->format, TextureFormat::PVRTC_RGBA4);
    // The expected size covers all four levels of an 8x4 image. It is computed with the block
    // format because small levels still take whole blocks, so width times height would give too
    // little.
    EXPECT_EQ(upload->data.size(), static_cast<size_t>(MipChainByteSize(8, 4, TextureFormat::PVRTC_RGBA4, 4)));
}

TEST_F(ProceduralObjectsTest, ReadingAMaterialClearsOneLoadsBitsAndNamesItsPrototype)
{
    ProceduralMaterial* rock = MakeMaterial(m_Package, m_Source, "Rock", {"diffuse"});
    // MakeMaterial set the prototype to "Rock" and the name to "Rock material". Emptying the
    // prototype makes the fallback visible, since the two names differ.
    rock->SetPrototypeName("");
    // One flag that lasts for a single load and one that is kept are set together, so the checks
    // below show that the clearing is selective.
    rock->SetFlag(kProceduralChangedSinceLoad | kProceduralReadable, true);
    rock->CacheProceduralProperty("tint", true);
    rock->SetAnimationUpdateRate(99);
    Hash128 hash;
    hash.bytes[3] = 33;
    // Replaces the whole hash MakeMaterial gave, so byte 3 is the only one set and must come back
    // as 33.
    rock->SetHash(hash);
    ProceduralMaterial* copy = ReadBack(*rock);
    EXPECT_FALSE(rock->HasFlag(kProceduralChangedSinceLoad)) << "writing leaves it cleared too";
    EXPECT_FALSE(copy->HasFlag(kProceduralChangedSinceLoad));
    EXPECT_TRUE(copy->HasFlag(kProceduralReadable));
    EXPECT_EQ(copy->GetPrototypeName(), "Rock material") << "an empty prototype takes the material's name";
    EXPECT_EQ(copy->GetAnimationUpdateRate(), 99);
    EXPECT_EQ(copy->GetHash().bytes[3], 33);
    ASSERT_EQ(copy->GetInputs().size(), rock->GetInputs().size());
    const SubstanceInput* tint = copy->FindInput("tint");
    ASSERT_NE(tint, nullptr);
    // The comparison is for equality and not for a single bit, so any other flag left over from
    // before the write would fail it.
    EXPECT_EQ(tint->flags, static_cast<uint32_t>(kSubstanceInputPush)) << "cached cleared, push set";
    // In the source only diffuse, UID 100, names input 3 as its colour. The mask has a fixed
    // colour, so tint alters just the one texture.
    EXPECT_EQ(tint->alteredTexturesUID, (std::set<uint32_t>{100}));
    EXPECT_FLOAT_EQ(tint->value.scalar[2], 0.25f);
    EXPECT_EQ(copy->GetGeneratedTextures().size(), 1u);

    // Loaded on the main thread, it resolves and, behaviour 1, is queued.
    copy->SetLoadingBehavior(kProceduralLoadingGenerate);
    // The copy gets its package and textures only through references, which can be resolved here
    // because the originals are still alive in this test.
    copy->AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_FALSE(copy->HasFlag(kProceduralUnusable));
    EXPECT_EQ(copy->GetPackage(), m_Package);
    EXPECT_TRUE(copy->IsProcessing());
}

TEST_F(ProceduralObjectsTest, ADestroyedTextureLeavesEveryMaterialShowingItNotOnlyItsOwn)
{
    ProceduralMaterial* rock = Rock();
    // The clone is a second material over the same texture objects, so destroying one texture has
    // to be noticed in two lists.
    ProceduralMaterial* clone = rock->CloneForInstance();
    ASSERT_NE(clone, nullptr);
    ProceduralTexture* diffuse = TextureOf(rock, "diffuse");
    ASSERT_EQ(clone->GetTextures()[0], diffuse) << "the copy shares its source's textures";
    // The texture's own back reference names rock alone. Following it would not reach the clone,
    // which is why the clone's list is checked separately after the destruction.
    EXPECT_EQ(diffuse->GetCachedSubstanceMaterial(), rock);

    Destroy(diffuse);
    // The slot stays in the list and becomes null, so the later textures keep their index and code
    // that walks the list has to skip nulls, as TextureOf does.
    EXPECT_EQ(rock->GetTextures()[0], nullptr);
    EXPECT_EQ(clone->GetTextures()[0], nullptr) << "the copy keeps no address of a destroyed texture";
    // Its rebuild copies what is left instead of reading the freed one.
    clone->RebuildTextures();
    ComputeAndUpload();
    EXPECT_TRUE(clone->HasFlag(kProceduralUnusable)) << "a texture of its own is missing";
}

// Covers behaviours 0 to 5: those from 1 to 4 are queued on loading, 0 and 5 are not.
TEST_F(ProceduralObjectsTest, AThreadedLoadQueuesEveryBehaviourALoadGenerates)
{
    struct Case
    {
        int behavior;
        bool queued;
    };
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, true}, Case{3, true}, Case{4, true}, Case{5, false}})
    {
        // MakeMaterial gives each material a new hash, so a case that uses the output cache
        // doesn't find files written by an earlier case.
        ProceduralMaterial* material = MakeMaterial(m_Package, m_Source, "Rock", {"mask"}, c.behavior);
        // A threaded load has two steps, and the order matters: the threaded part comes first,
        // then the main thread finishes with the flag that says so.
        material->AwakeAfterLoadThreaded();
        material->AwakeAfterLoad(kDidLoadFromDiskThreaded);
        // Queuing is checked before the queue is drained, the result after it. Together they show
        // that a queued material was computed and one not queued was left alone.
        EXPECT_EQ(material->IsProcessing(), c.queued) << "behaviour " << c.behavior;
        ComputeAndUpload();
        EXPECT_EQ(TextureOf(material, "mask")->HasBeenGenerated(), c.queued) << "behaviour " << c.behavior;
    }
}

TEST_F(ProceduralObjectsTest, AMaterialWithoutTexturesOrPackageIsUnusable)
{
    ProceduralMaterial* bare = Make<ProceduralMaterial>();
    // A material with no textures cannot be resolved, whatever its package. The result is returned
    // and also kept as a flag on the material.
    EXPECT_FALSE(bare->ResolveTextures(false));
    EXPECT_TRUE(bare->HasFlag(kProceduralUnusable));

    ProceduralMaterial* orphan = MakeMaterial(m_Package, m_Source, "Rock", {"diffuse"});
    // MakeMaterial has already resolved this material with its package, so the second call shows
    // that resolving checks the package again and does not keep the earlier success.
    orphan->SetPackage(nullptr);
    EXPECT_FALSE(orphan->ResolveTextures(false));
    EXPECT_TRUE(orphan->HasFlag(kProceduralUnusable));

    ProceduralMaterial* baked = MakeMaterial(m_Package, m_Source, "Rock", {"diffuse"}, kProceduralLoadingBakeAndDiscard);
    baked->SetPackage(nullptr);
    EXPECT_TRUE(baked->ResolveTextures(false)) << "baked pixels need no package";
}

TEST_F(ProceduralObjectsTest, APresetRoundTripsThroughAnotherMaterial)
{
    ProceduralMaterial* rock = MakeMaterial(m_Package, m_Source, "Rock", {"diffuse", "mask"});
    // Each of these values is an exact binary fraction, so printing six decimals loses nothing and
    // the text can be compared literally.
    const float tint[4] = {0.5f, 0.125f, 1.0f, 0.75f};
    rock->SetProceduralVector("tint", tint);
    const float seed[4] = {3.7f, 0, 0, 0};
    rock->SetProceduralVector("$randomseed", seed);
    const std::string preset = rock->GetPreset();
    EXPECT_NE(preset.find(" <presetinput identifier=\"tint\" uid=\"3\" type=\"3\" "
                          "value=\"0.500000,0.125000,1.000000,0.750000\"/>\n"),
              std::string::npos)
        << preset;
    EXPECT_NE(preset.find("identifier=\"$randomseed\" uid=\"2\" type=\"4\" value=\"4\"/>"), std::string::npos)
        << "3.7 is rounded to 4 as it reaches the integer input, and printed as an integer\n"
        << preset;
    // The preset lists the inputs in the order of the source, so $outputsize comes straight after
    // the head. Its value is the pair of exponents 3,2 and not the size 8x4.
    const std::string head = "<sbspresets formatversion=\"1.0\" count=\"1\">\n <sbspreset pkgurl=\"\" description=\"\" "
                             "label=\"\">\n <presetinput identifier=\"$outputsize\" uid=\"1\" type=\"8\" value=\"3,2\"/>\n";
    const std::string tail = " </sbspreset>\n</sbspresets>\n";
    EXPECT_EQ(preset.substr(0, head.size()), head);
    EXPECT_EQ(preset.substr(preset.size() - tail.size()), tail);

    ProceduralMaterial* other = MakeMaterial(m_Package, m_Source, "Rock", {"diffuse", "mask"});
    ASSERT_TRUE(other->SetPreset(preset));
    ComputeAndUpload();
    // Both materials start from the source's $outputsize of 3,2, so equal texts say nothing about
    // that line being applied. They do show that tint and the rounded seed were carried over.
    EXPECT_EQ(other->GetPreset(), preset);
    // Equal texts would not prove that the values reached the computation, so the pixels are
    // compared too. The oracle is given seed 4, the rounded value, and not 3.7.
    EXPECT_EQ(LastPixels(TextureOf(other, "diffuse")),
              OraclePixels(m_Source, "Rock", "diffuse", {"tint=0.5,0.125,1,0.75", "$randomseed=4"}));
}

TEST(ProceduralPresetText, FloatsPrintWithSixDecimalsAndIntegersTruncated)
{
    SubstanceInput level;
    level.name = "level";
    level.internalType = kSubstanceInteger1;
    level.internalIdentifier = 9;
    // The value is written straight into the struct and so skips the rounding SetProceduralVector
    // does. The printer truncates: 3.7 becomes 3 here, but 4 in the round trip above.
    level.value.scalar[0] = 3.7f;
    SubstanceInput weight;
    weight.name = "weight";
    weight.internalType = kSubstanceFloat2;
    // Larger than a signed 32-bit number can hold: 4000000000 - 4294967296 = -294967296, which is
    // what the text must show.
    weight.internalIdentifier = 4000000000u;
    weight.value.scalar[0] = 0.5f;
    weight.value.scalar[1] = -2.0f;
    SubstanceInput picture;
    picture.name = "picture";
    picture.internalType = kSubstanceImage;
    const std::string text = BuildProceduralPreset({level, weight, picture});
    EXPECT_NE(text.find(" <presetinput identifier=\"level\" uid=\"9\" type=\"4\" value=\"3\"/>\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("identifier=\"weight\" uid=\"-294967296\" type=\"1\" value=\"0.500000,-2.000000\""),
              std::string::npos)
        << "the UID prints as a signed 32-bit number\n"
        << text;
    // The image input still gets a line, with an empty value. Its UID was never set and prints as
    // the default 0.
    EXPECT_NE(text.find("identifier=\"picture\" uid=\"0\" type=\"5\" value=\"\"/>"), std::string::npos) << text;
}

TEST(ProceduralPresetText, LinesThatFailACheckAreSkipped)
{
    std::vector<SubstanceInput> inputs = InputsOfGraph(RockSource(), "Rock");
    // An extra input whose name is also the name of an attribute. A plain search for "type" in its
    // line would stop at the identifier's value. Its UID is left at 0 while the line says 7, and
    // the line is still read, so the UID is not what matches them.
    SubstanceInput type;
    type.name = "type";
    type.internalType = kSubstanceFloat1;
    inputs.push_back(type);
    struct Case
    {
        const char* line;
        bool read;
    };
    // The refused lines are $outputsize, a type other than the input's, three numbers for a
    // four-part input, an unknown name, two names joined by a comma, a type with trailing
    // characters and a line that never closes. A trailing comma after the full count of numbers is
    // accepted.
    const Case cases[] = {
        {"<presetinput identifier=\"roughness\" uid=\"5\" type=\"0\" value=\"0.5\"/>", true},
        {"<presetinput identifier=\"$outputsize\" uid=\"1\" type=\"8\" value=\"4,4\"/>", false},
        {"<presetinput identifier=\"roughness\" uid=\"5\" type=\"3\" value=\"0.5\"/>", false},
        {"<presetinput identifier=\"tint\" uid=\"3\" type=\"3\" value=\"1,1,1\"/>", false},
        {"<presetinput identifier=\"tint\" uid=\"3\" type=\"3\" value=\"1,1,1,1,\"/>", true},
        {"<presetinput identifier=\"missing\" uid=\"9\" type=\"0\" value=\"1\"/>", false},
        {"<presetinput identifier=\"roughness,tint\" uid=\"5\" type=\"0\" value=\"1\"/>", false},
        {"<presetinput identifier=\"roughness\" uid=\"5\" type=\"0x\" value=\"1\"/>", false},
        {"<presetinput identifier=\"roughness\" uid=\"5\" type=\"0\" value=\"1", false},
        // An input named like an attribute is found by its whole attribute.
        {"<presetinput identifier=\"type\" uid=\"7\" type=\"0\" value=\"0.25\"/>", true},
    };
    for (const Case& c : cases)
    {
        // Every line is wrapped in the same valid head and end, so a difference in the result
        // comes from the line alone.
        const std::string text = std::string("<sbspresets formatversion=\"1.0\" count=\"1\">\n <sbspreset>\n ") +
                                 c.line + "\n </sbspreset>\n</sbspresets>\n";
        std::vector<ProceduralPresetValue> values;
        // A refused line does not fail the text: parsing still succeeds and gives no value for
        // that line.
        ASSERT_TRUE(ParseProceduralPreset(text, inputs, values)) << c.line;
        EXPECT_EQ(values.size(), c.read ? 1u : 0u) << c.line;
    }
    std::vector<ProceduralPresetValue> values;
    // The format version is a check on the whole text, so another version, or a text with none,
    // returns false.
    EXPECT_FALSE(ParseProceduralPreset("<sbspresets formatversion=\"2.0\">\n", inputs, values));
    EXPECT_FALSE(ParseProceduralPreset("", inputs, values));
    // Lines after the preset's end are not read.
    EXPECT_TRUE(ParseProceduralPreset("formatversion=\"1.0\"\n</sbspreset>\n<presetinput identifier=\"roughness\" "
                                      "type=\"0\" value=\"1\"/>",
                                      inputs, values));
    // The version attribute alone was enough for the text to be accepted, and the roughness line
    // after the preset's end added no value.
    EXPECT_TRUE(values.empty());
}

} // namespace
