// Sprites whose meshes the builder traces over a texture of the same build,
// and a compute shader from its fields: built, loaded back by the persistent
// manager and held against what the player itself makes of the loaded
// texture; the faults of "sprite" entries; and the camera size a sprite
// atlas entry turns into its scale.

#include "DataBuilder/DataBuilder.h"
#include "DataBuilder/DataSource.h"
#include "DataBuilder/SpriteAtlasSource.h"
#include "DataBuilder/tests/DataBuilderTestSupport.h"

#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/shaders/compute/ComputeShader.h"
#include "Runtime/textures/sprite/Sprite.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <filesystem>
#include <string>
#include <vector>

namespace
{
// The sprite tests build a folder holding a PNG and a JSON source, then look at the loaded objects
// or at the log. The atlas test stops earlier: it parses a source from memory and looks at the
// fields its expansion gives.
class SpriteSources : public DataBuilderTest
{
protected:
    /// A source folder holding sprite_alpha.png (64 x 64) and one source of the objects.
    std::string WriteSpriteSources(const std::string& name, const std::string& objects)
    {
        // The name becomes part of the path, so a test case with a name of its own gets a folder
        // of its own.
        const std::string folder = PathOf("sources/" + name);
        WriteText(JoinPath(folder, "sprites.json"), "{\"objects\": [" + objects + "]}");
        // copy_file makes no folders, so it comes after the JSON has been written into this one.
        // Overwriting lets a folder be used again under the same name.
        std::filesystem::copy_file(std::string(VELTO_TEXTURE_FIXTURES) + "/sprite_alpha.png",
                                   JoinPath(folder, "sprite_alpha.png"),
                                   std::filesystem::copy_options::overwrite_existing);
        return folder;
    }
};

// The texture has id 2, which the sprite, material and atlas entries refer to. It ends without a
// comma, so the tests set the separators themselves when they join it with other objects.
const char kTexture[] = R"({"id": 2, "class": "Texture2D", "fields": {"m_Name": "alpha"},
                            "image": {"png": "sprite_alpha.png", "format": "RGBA32", "mipmaps": false}})";

TEST_F(SpriteSources, ATightMeshIsTracedAtBuildTimeAndAComputeShaderComesFromItsFields)
{
    // The sprite comes before its texture: the meshes are made once every texture is filled.
    const std::string sources = WriteSpriteSources("good", std::string(R"(
        {"id": 1, "class": "Sprite", "fields": {"m_Name": "disc"},
         "sprite": {"texture": {"id": 2}, "pivot": {"x": 0.25, "y": 0.5}, "pixelsToUnits": 32, "extrude": 2}},
        )") + kTexture + R"(,
        {"id": 3, "class": "Sprite", "sprite": {"texture": {"id": 2}, "rect": {"x": 8, "y": 8, "width": 16,
                                                                       "height": 16}, "mesh": "rect"}},
        {"id": 4, "class": "ComputeShader", "fields": {"m_Name": "Blur",
         "kernels": [{"name": {"name": "CSMain"}, "cbs": [{"name": {"name": "Globals"}, "bindPoint": 0}],
                      "textures": [{"name": {"name": "_Source"}, "bindPoint": 1}], "builtinSamplers": [],
                      "inBuffers": [], "outBuffers": [{"name": {"name": "_Result"}, "bindPoint": 0}],
                      "code": [1, 2, 3, 4, 5]}],
         "constantBuffers": [{"name": {"name": "Globals"}, "byteSize": 32,
                              "params": [{"name": {"name": "_Scale"}, "type": 0, "offset": 4, "arraySize": 0,
                                          "rowCount": 1, "colCount": 1}]}]}})");
    // The sources give the disc neither a "rect" nor a "mesh", so it also tests the defaults: the
    // whole texture and a tight mesh. The third object sets both.
    const std::string data = PathOf("data/good");
    {
        BuildLogCapture log;
        ASSERT_TRUE(DataBuilder::BuildDataFolder(sources, data)) << log.Dump();
        EXPECT_TRUE(log.Errors().empty()) << log.Dump();
    }
    OpenDataFolder(data);
    // The ids come in the order of the local ids: disc, texture, quad, compute shader.
    const std::vector<int> ids = LoadFile("sprites");
    ASSERT_EQ(ids.size(), 4u);
    auto* disc = dynamic_cast<Sprite*>(Object::FindObjectByInstanceID(ids[0]));
    auto* texture = dynamic_cast<Texture2D*>(Object::FindObjectByInstanceID(ids[1]));
    auto* quad = dynamic_cast<Sprite*>(Object::FindObjectByInstanceID(ids[2]));
    auto* compute = dynamic_cast<ComputeShader*>(Object::FindObjectByInstanceID(ids[3]));
    ASSERT_TRUE(disc != nullptr && texture != nullptr && quad != nullptr && compute != nullptr);

    // What the player makes over the loaded texture is what the builder wrote.
    Sprite* made = ProduceObject<Sprite>();
    // The arguments repeat the disc's entry, with the defaults filled in: the full 64 x 64 rect,
    // pivot (0.25, 0.5), 32 pixels to a unit, extrude 2, a tight mesh and no border. Change one
    // side and the other has to follow.
    made->Initialize(texture, Rectf(0, 0, 64, 64), Vector2f(0.25f, 0.5f), 32, 2, kSpriteMeshTypeTight,
                     Vector4f(0, 0, 0, 0));
    const SpriteRenderData& built = disc->GetRenderData();
    const SpriteRenderData& expected = made->GetRenderData();
    EXPECT_STREQ(disc->GetName(), "disc");
    EXPECT_EQ(built.texture.GetInstanceID(), texture->GetInstanceID());
    EXPECT_NE(built.settingsRaw & kSpriteTightMesh, 0u);
    // Without this, two empty meshes would pass as equal in the comparisons below.
    ASSERT_FALSE(built.indices.empty());
    // Fatal, since the loop indexes both arrays by the length of the built one.
    ASSERT_EQ(built.vertices.size(), expected.vertices.size());
    // Compared exactly, without a tolerance: builder and player have to arrive at the very same
    // floats.
    for (size_t i = 0; i < built.vertices.size(); ++i)
        for (int axis = 0; axis < 3; ++axis)
            ASSERT_EQ(built.vertices[i].position[axis], expected.vertices[i].position[axis]) << i;
    // Copied into plain vectors, which the test library can compare and print.
    EXPECT_EQ(std::vector<UInt16>(built.indices.begin(), built.indices.end()),
              std::vector<UInt16>(expected.indices.begin(), expected.indices.end()));
    EXPECT_EQ(built.textureRect, expected.textureRect);
    EXPECT_EQ(built.uvTransform, expected.uvTransform);
    // The offset is the pivot measured from the rect's centre, in pixels: 0.25 * 64 - 32 = -16
    // across and 0.5 * 64 - 32 = 0 up.
    EXPECT_EQ(disc->GetOffset(), Vector2f(-16, 0));
    EXPECT_EQ(disc->GetExtrude(), 2u);
    EXPECT_FALSE(built.uvsDirty) << "the loaded texture gave the UVs";
    // Made here and not loaded from the file, so it is freed by hand; DestroyLoaded below is for
    // the loaded objects.
    DestroyObjectAndFree(made);

    // A "rect" mesh is a quad with four corners. Its 16 x 16 rect would be refused for a tight
    // mesh, which needs 32 pixels a side.
    EXPECT_EQ(quad->GetRenderData().vertices.size(), 4u);
    EXPECT_EQ(quad->GetRenderData().textureRect, Rectf(8, 8, 16, 16));

    EXPECT_STREQ(compute->GetName(), "Blur");
    ASSERT_EQ(compute->GetKernelCount(), 1);
    // Kernels are looked up by the property ID of their name; CSMain is the first and only kernel,
    // so its index is 0.
    EXPECT_EQ(compute->FindKernel(Tintora::GetPropertyID("CSMain")), 0);
    // The sum over the constant buffers, of which there is one with a byteSize of 32.
    EXPECT_EQ(compute->GetTotalConstantBufferSize(), 32);
    // The bind point given for _Source. The constant buffer and the out buffer are bound at 0, so
    // a mix-up with either would show.
    EXPECT_EQ(compute->GetKernelBindings(0).textureBindPoints[0], 1);
    // The code is a list of five numbers in the source and has to arrive as five bytes.
    EXPECT_EQ(compute->GetKernels()[0].code.size(), 5u);
    DestroyLoaded();
}

TEST_F(SpriteSources, BadSpriteEntriesAreReportedAndWriteNothing)
{
    // The sprite object is put in front of kTexture, so a case can refer to a good texture as id 2
    // and the fault lies in the sprite entry alone.
    struct Case
    {
        const char* name;
        std::string sprite;
        const char* expected;
    };
    // Some of the numbers sit on one side of a limit: a rect 16 wide and 64 high fails on its
    // width alone, x 40 plus a width of 32 ends at 72 in a texture 64 wide, and an extrude of 40
    // is above 32. In "texture of another class" the sprite names itself, id 1, as its texture.
    const Case cases[] = {
        {"not a sprite", R"({"id": 1, "class": "GameObject", "sprite": {"texture": {"id": 2}}})",
         "\"sprite\" is only for a Sprite"},
        {"no texture", R"({"id": 1, "class": "Sprite", "sprite": {"rect": {"x": 0}}})", "\"sprite\" needs its \"texture\""},
        {"texture of another class", R"({"id": 1, "class": "Sprite", "sprite": {"texture": {"id": 1}}})",
         "\"sprite\": texture:"},
        {"too small for a tight mesh",
         R"({"id": 1, "class": "Sprite", "sprite": {"texture": {"id": 2}, "rect": {"x": 0, "y": 0, "width": 16,
                                                                                   "height": 64}}})",
         "a tight mesh needs a rect of at least 32 pixels a side"},
        {"rect outside the texture",
         R"({"id": 1, "class": "Sprite", "sprite": {"texture": {"id": 2}, "rect": {"x": 40, "y": 0, "width": 32,
                                                                                   "height": 32}}})",
         "is not inside the 64 x 64 texture"},
        {"unknown mesh", R"({"id": 1, "class": "Sprite", "sprite": {"texture": {"id": 2}, "mesh": "round"}})",
         "\"mesh\" must be \"tight\" or \"rect\""},
        {"extrude out of range", R"({"id": 1, "class": "Sprite", "sprite": {"texture": {"id": 2}, "extrude": 40}})",
         "\"extrude\" must be a whole number from 0 to 32"},
        {"unknown key", R"({"id": 1, "class": "Sprite", "sprite": {"texture": {"id": 2}, "pivots": {}}})",
         "unknown key \"pivots\""},
        {"rect member unknown",
         R"({"id": 1, "class": "Sprite", "sprite": {"texture": {"id": 2}, "rect": {"left": 1}}})",
         "\"rect\" has no member \"left\""},
        {"sprite not an object", R"({"id": 1, "class": "Sprite", "sprite": [1]})",
         "\"sprite\": expected a JSON object, found array"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string sources = WriteSpriteSources(c.name, c.sprite + "," + kTexture);
        const std::string data = PathOf(std::string("data/") + c.name);
        BuildLogCapture log;
        EXPECT_FALSE(DataBuilder::BuildDataFolder(sources, data));
        // Exactly one entry, so a fault that is reported twice fails the case too.
        EXPECT_EQ(log.Count(c.expected), 1) << log.Dump();
        EXPECT_FALSE(DirectoryExists(data));
    }
}

TEST_F(SpriteSources, AnAtlasTakesItsOrthographicSizeAndTargetHeightApart)
{
    // Two different numbers, so that one read in place of the other shows;
    // worldTexelSize is 2 * orthoSize / targetHeight, in float32.
    struct Case
    {
        // Raw JSON, put into the atlas entry as its "size".
        const char* size;
        bool ok;
        // What the expansion should give: 1 / orthoSize, targetHeight / 2 and the size of a texel
        // in world units. Refused sizes leave them at 0, and they are not read.
        float reciprocal, halfHeight, texel;
    };
    // For 4 and 500 this makes 1 / 4 = 0.25, 500 / 2 = 250 and 2 * 4 / 500 = 0.016; for 3.2 and
    // 640 it makes 0.3125, 320 and 6.4 / 640 = 0.01. The last two rows show that a negative height
    // and a size of zero are both refused.
    const Case cases[] = {
        {R"({"orthoSize": 4, "targetHeight": 500})", true, 0.25f, 250.0f, 0.016f},
        {R"({"orthoSize": 3.2, "targetHeight": 640})", true, 0.3125f, 320.0f, 0.01f},
        {R"({"orthoSize": 4, "targetHeight": -500})", false, 0, 0, 0},
        {R"({"orthoSize": 0, "targetHeight": 500})", false, 0, 0, 0},
    };
    const std::string folder = WriteSpriteSources("atlas size", kTexture);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.size);
        // The MonoBehaviour with the atlas is the last object of the text, because the checks
        // below take their fields from the end of the list.
        const std::string text = std::string(R"({"objects": [)") + kTexture + R"(,
            {"id": 3, "class": "Material", "fields": {"m_SavedProperties": {"m_TexEnvs": [
                {"first": {"name": "_MainTex"}, "second": {"m_Texture": {"id": 2}}}]}}},
            {"id": 4, "class": "MonoBehaviour", "spriteAtlas": {"texture": {"id": 2}, "material": {"id": 3},
             "size": )" + c.size + R"(, "sprites": [{"name": "a", "rect": [0, 0, 32, 16]}]}}]})";
        DataSourceFile file;
        // The parser gets the text directly and atlas.json is not written; its path places the
        // source in the folder that holds the PNG.
        ASSERT_TRUE(ParseDataSourceText(JoinPath(folder, "atlas.json"), text, file));
        BuildLogCapture log;
        // Fatal when the outcome is not the expected one, so the fields below are read only after
        // an expansion that succeeded.
        ASSERT_EQ(ExpandSpriteAtlases(file), c.ok) << log.Dump();
        if (!c.ok)
        {
            EXPECT_EQ(log.Count("\"size\" must be positive"), 1) << log.Dump();
            // A refused size has no expanded fields to compare.
            continue;
        }
        const nlohmann::json& fields = file.objects.back().fields;
        // Values such as 3.2 and 0.016 have no exact binary form, so these comparisons allow for
        // float rounding.
        EXPECT_FLOAT_EQ(fields["orthoSizeReciprocal"].get<float>(), c.reciprocal);
        EXPECT_FLOAT_EQ(fields["targetHalfHeight"].get<float>(), c.halfHeight);
        const nlohmann::json& sprite = fields["spriteDefinitions"][0];
        EXPECT_FLOAT_EQ(sprite["worldTexelSize"]["x"].get<float>(), c.texel);
        // The 32 x 16 rectangle, centred on its anchor, in world units.
        EXPECT_FLOAT_EQ(sprite["meshBounds"][1]["x"].get<float>(), 32 * c.texel);
        EXPECT_FLOAT_EQ(sprite["meshBounds"][1]["y"].get<float>(), 16 * c.texel);
    }
}

} // namespace
