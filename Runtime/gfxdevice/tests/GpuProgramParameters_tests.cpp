// Program texts by their prefix on each device, and parameter lists: built-in
// instance parameters kept apart, the name index, and the parameter buffer
// written from a property sheet in name order with its value sources.

#include "Runtime/gfxdevice/programs/GpuProgram.h"
#include "Runtime/gfxdevice/programs/GpuProgramCreateInfo.h"
#include "Runtime/gfxdevice/programs/GpuProgramFactory.h"
#include "Runtime/gfxdevice/programs/GpuProgramParameters.h"
#include "Runtime/gfxdevice/programs/ShaderPropertyIDs.h"
#include "Runtime/gfxdevice/programs/ShaderPropertyLookup.h"
#include "Runtime/gfxdevice/tests/FakePropertySheet.h"
#include "Runtime/gfxdevice/tests/RecordingGfxDevice.h"

#include "Runtime/core/utilities/tests/UtilityTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{
// Creating a program and supporting a text are separate answers: an unrecognised text such as
// "something else" yields no program yet still counts as supported, so a row needs both flags.
struct TextCase
{
    const char* text;
    int renderer;
    bool program;
    bool supported;
};

TEST(GpuProgramTexts, EachDeviceTakesOnlyItsOwnKind)
{
    testsupport::LogCapture log;
    // "!!GLES" is also the start of "!!GLES3", so the rows cross both texts with both renderers. A
    // match on the shorter prefix alone would let "!!GLES3" through on the ES 2.0 renderer.
    const TextCase cases[] = {
        // An empty GLSL body makes a program without GL objects, so no context is needed.
        {"!!GLES", kGfxRendererOpenGLES20, true, true},
        {"!!GLES", kGfxRendererOpenGLES30, false, false},
        {"!!GLES3", kGfxRendererOpenGLES30, true, true},
        {"!!GLES3", kGfxRendererOpenGLES20, false, false},
        {"!!GLES", 10, true, true},
        {"!!ARBvp1.0 stuff", kGfxRendererOpenGLES20, false, false},
        {"3.0-!!ARBfp1.0", kGfxRendererOpenGLES30, false, false},
        {"!!GLSL", kGfxRendererOpenGLES20, false, false},
        {"vs_2_0 mov", kGfxRendererOpenGLES20, false, false},
        {"sce_gs", kGfxRendererOpenGLES30, false, false},
        {"something else", kGfxRendererOpenGLES20, false, true},
        {"something else", 4, false, true},
        {"!!GLSL", 4, false, true},
    };
    for (const TextCase& c : cases)
    {
        // A fresh create info per row keeps m_Kind and the errors of one text from leaking into
        // the checks of the next.
        GpuProgramCreateInfo info;
        std::unique_ptr<GpuProgram> program(CreateGpuProgramForRenderer(c.renderer, c.text, info));
        EXPECT_EQ(program != nullptr, c.program) << c.text << " on " << c.renderer;
        EXPECT_EQ(IsProgramTextSupported(c.renderer, c.text), c.supported) << c.text << " on " << c.renderer;
        if (program != nullptr)
        {
            EXPECT_EQ(program->GetKind(), kGpuProgramGLSL);
            EXPECT_TRUE(program->IsSupported());
            EXPECT_EQ(info.m_Kind, 1);
        }
    }
    // The "something else" rows count here too: their failure goes into the create info, as the
    // next test shows, and not to the log.
    EXPECT_EQ(log.Count(), 0u) << "refusals of known kinds say nothing";
}

TEST(GpuProgramTexts, UnknownTextsAreErrorsOfTheCreateInfo)
{
    // The message quotes at most ten characters of the text: "abc" appears whole, while the 16
    // characters of "0123456789ABCDEF" are cut after the 9. The dots follow in both cases. An
    // empty text has nothing to quote and gets a message of its own.
    const struct
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"abc", "Unrecognized program string: abc ..."},
        {"0123456789ABCDEF", "Unrecognized program string: 0123456789 ..."},
        {"", "Empty program string"},
    };
    for (const auto& c : cases)
    {
        GpuProgramCreateInfo info;
        EXPECT_EQ(CreateGpuProgramForRenderer(kGfxRendererOpenGLES20, c.text, info), nullptr);
        // An assertion rather than an expectation, because the next line reads element 0 and must
        // not run on an empty list.
        ASSERT_EQ(info.GetErrors().size(), 1u) << c.text;
        EXPECT_EQ(info.GetErrors()[0].message, c.error);
    }
}

// The print hook below is a lambda without captures, so it needs a list it can reach without one.
// The static outlives a test run, which is why the test clears it first.
std::vector<std::string>& Printed()
{
    static std::vector<std::string> lines;
    return lines;
}

TEST(GpuProgramTexts, ErrorAndATIProgramsPrintTheirLine)
{
    Printed().clear();
    // What gets stored is the format string, with its arguments left unread, so the expected lines
    // are compared with formats and not with finished output.
    SetPrintHook([](int, const char* format, va_list) {
        Printed().emplace_back(format);
        return 0;
    });
    GpuProgramCreateInfo info;
    EXPECT_EQ(CreateGpuProgramForRenderer(kGfxRendererOpenGLES20, "!!error", info), nullptr);
    EXPECT_EQ(CreateGpuProgramForRenderer(kGfxRendererOpenGLES20, "!!ATIfs1.0 x", info), nullptr);
    // Asking for support prints the ATI line as well, without any program being created. That is
    // where the second ATI entry in the expected list comes from.
    EXPECT_FALSE(IsProgramTextSupported(kGfxRendererOpenGLES30, "!!ATIfs1.0"));
    // The hook is removed before the checks, so nothing printed later ends up in the list.
    SetPrintHook(nullptr);
    const std::string ati = "@TODO: found ATIfs1.0 shader; those are not supported anymore\n";
    EXPECT_EQ(Printed(), (std::vector<std::string>{"Shader had programs with errors, disabling subshader\n", ati, ati}));
    // These two refusals are reported by printing alone. Unknown texts do the opposite and leave
    // an error in the create info.
    EXPECT_TRUE(info.GetErrors().empty());
}

TEST(GpuProgramTexts, TheDeviceCreatesForItsRenderer)
{
    GfxDeviceTests::RecordingGfxDevice device(kGfxRendererOpenGLES30);
    GpuProgramCreateInfo info;
    // The device hands out a raw pointer, and the program goes back through DestroyGpuProgram of
    // the same device, which must also accept null.
    GpuProgram* program = device.CreateGpuProgram("!!GLES3", info);
    EXPECT_NE(program, nullptr);
    device.DestroyGpuProgram(program);
    device.DestroyGpuProgram(nullptr);
    EXPECT_EQ(device.CreateGpuProgram("!!GLES", info), nullptr);
}

using FakeSheet = GfxDeviceTests::FakePropertySheet;

// Names of built-in instance parameters are diverted to GetBuiltinParams(), which keeps their
// index. They take no room in the value buffer, stay out of the name set and leave the status at
// New, whereas an ordinary parameter moves it to Changed.
TEST(GpuProgramParameters, BuiltinInstanceParametersStayOutOfTheLists)
{
    GpuProgramParameters params;
    ShaderPropertyNameSet names;
    params.AddMatrixParam(3, "glstate_matrix_mvp", 4, 4, -1, &names);
    params.AddVectorParam(4, kShaderParamFloat, 4, "velto_Scale", -1, &names);
    EXPECT_EQ(params.GetBuiltinParams().mat[kInstanceMatrixMVP].gpuIndex, 3);
    EXPECT_EQ(params.GetBuiltinParams().vec.gpuIndex, 4);
    EXPECT_TRUE(params.GetValueParams().empty());
    EXPECT_EQ(params.GetValuesSize(), 0);
    EXPECT_EQ(params.GetStatus(), GpuProgramParameters::kStatusNew);
    EXPECT_TRUE(names.ids.empty());
}

TEST(GpuProgramParameters, SizesAndTheNameSetGrowOnlyForOrdinaryNames)
{
    GpuProgramParameters params;
    ShaderPropertyNameSet names;
    params.AddVectorParam(0, kShaderParamFloat, 4, "_Tint", -1, &names);
    params.AddVectorParam(1, kShaderParamFloat, 4, "_Time", -1, &names);
    params.AddMatrixParam(2, "_Rotation", 4, 4, -1, &names);
    params.AddTextureParam(0, -1, "_MainTex", kTextureDimension2D, &names);
    params.AddBufferParam(0, "_Points", &names);
    // The terms follow the order of the calls: 16 bytes for a vector, 68 for a matrix (a 4-byte
    // word count and 16 floats), 80 for a texture and 4 for a buffer, 184 in total.
    EXPECT_EQ(params.GetValuesSize(), 16 + 16 + 68 + 80 + 4);
    EXPECT_EQ(names.ids.size(), 4u) << "_Time is built in";
    // _Time is missing here although it has its 16 bytes in the parameter buffer, so the set's
    // size is 168 against 184.
    EXPECT_EQ(names.valueSize, 16 + 68 + 80 + 4);
    EXPECT_EQ(params.GetStatus(), GpuProgramParameters::kStatusChanged);
}

TEST(GpuProgramParameters, TheBufferIsInNameOrderWithTexturesAfterTheValues)
{
    // B is named first, so it has the smaller ID; A is added first.
    const int idB = GetShaderPropertyID("_OrderTestB");
    // IDs grow in the order in which names are first looked up, so swapping these two lookups
    // would undo the setup. The assertion below stops the test if that order does not hold.
    const int idA = GetShaderPropertyID("_OrderTestA");
    ASSERT_LT(idB, idA);
    GpuProgramParameters params;
    params.AddVectorParam(5, kShaderParamFloat, 4, "_OrderTestA", -1, nullptr);
    params.AddMatrixParam(6, "_OrderTestM", 4, 4, -1, nullptr);
    params.AddVectorParam(7, kShaderParamInt, 1, "_OrderTestB", -1, nullptr);
    params.AddTextureParam(2, -1, "_OrderTestT", kTextureDimension2D, nullptr);

    FakeSheet sheet;
    sheet.vectors[idA] = Vector4f(1, 2, 3, 4);
    sheet.vectors[idB] = Vector4f(9.75f, 8, 7, 6);
    // The values need 180 bytes: 16 + 16 + 68 + 80. The fill of 0xEE makes the zero expected in
    // integers[1] proof of a write, since untouched bytes would not read as zero.
    std::vector<uint8_t> buffer(params.GetValuesSize() + 16, 0xEE);
    ShaderValueSourceRecords records;
    bool missing = false;
    // No MakeReady() call comes first: PrepareValues brings the changed list into name order
    // itself and leaves the status at Ready.
    uint8_t* end = params.PrepareValues(sheet, buffer.data(), buffer.data(), &records, &missing);
    EXPECT_EQ(end - buffer.data(), params.GetValuesSize());
    EXPECT_EQ(params.GetStatus(), GpuProgramParameters::kStatusReady);

    // Three and not four, because textures are kept in a list of their own, which FindTextureParam
    // searches.
    ASSERT_EQ(params.GetValueParams().size(), 3u);
    EXPECT_EQ(params.GetValueParams()[0].m_Name, idB);
    // 9.75 is cut to 9. The sheet's other components, 8, 7 and 6, are dropped because the uniform
    // has one component, yet the entry still fills 16 bytes, so A starts at offset 16.
    int32_t integers[4];
    std::memcpy(integers, buffer.data(), sizeof(integers));
    EXPECT_EQ(integers[0], 9) << "an integer uniform holds the integer";
    EXPECT_EQ(integers[1], 0);
    float floats[4];
    std::memcpy(floats, buffer.data() + 16, sizeof(floats));
    EXPECT_EQ(floats[3], 4.0f);
    int32_t words = 0;
    std::memcpy(&words, buffer.data() + 32, sizeof(words));
    EXPECT_EQ(words, 16);
    EXPECT_TRUE(missing) << "the texture is not in the sheet";
    // B, A, the matrix (from the global sheet); the missing texture is not recorded.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].propertyID, idB);
    EXPECT_EQ(records[1].bufferOffset, 16);
    EXPECT_EQ(records[2].bufferOffset, 32);

    // Starting from 5 shows that FindParam writes the output: -1 stands for the plain list, and a
    // constant buffer gives its index, as the next test shows.
    int list = 5;
    const GpuProgramParameters::ValueParameter* found = params.FindParam(idA, &list);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->m_Index, 5);
    EXPECT_EQ(list, -1);
    EXPECT_EQ(params.FindParam(GetShaderPropertyID("_OrderTestNone")), nullptr);
    EXPECT_NE(params.FindTextureParam(GetShaderPropertyID("_OrderTestT"), kTextureDimension2D), nullptr);
    // A texture is matched by dimension as well as by name, so the same ID asked for as a cube
    // finds nothing.
    EXPECT_EQ(params.FindTextureParam(GetShaderPropertyID("_OrderTestT"), kTextureDimensionCube), nullptr);
}

TEST(GpuProgramParameters, ConstantBufferValuesFollowThePlainOnesAndAreIndexed)
{
    GpuProgramParameters params;
    const int cb = params.AddConstantBuffer(GetShaderPropertyID("_Block"), 64, 0);
    // With a constant buffer given, the first argument is a byte offset in that block. For _Plain,
    // which has -1 instead, it is a location.
    params.AddVectorParam(16, kShaderParamFloat, 4, "_InBlock", cb, nullptr);
    params.AddVectorParam(3, kShaderParamFloat, 4, "_Plain", -1, nullptr);
    params.MakeReady();
    int list = -5;
    const GpuProgramParameters::ValueParameter* inBlock = params.FindParam(GetShaderPropertyID("_InBlock"), &list);
    ASSERT_NE(inBlock, nullptr);
    EXPECT_EQ(list, 0);
    EXPECT_EQ(inBlock->m_Index, 16);
    EXPECT_EQ(params.GetLargestLocation(), 3) << "byte offsets in blocks are no locations";
    // The largest location has already been asked for once, so the built-ins set from here on must
    // still be noticed. The answer stays at 3 for the block's offset 48, then rises to 7 and to 9.
    BuiltinShaderParamIndices& builtins = params.GetBuiltinParams();
    ASSERT_TRUE(builtins.SetMatrix("glstate_matrix_mvp", 48, 4, 4, cb));
    EXPECT_EQ(params.GetLargestLocation(), 3) << "nor are a block's instance matrices";
    ASSERT_TRUE(builtins.SetMatrix("_Object2World", 7, 4, 4, -1));
    EXPECT_EQ(params.GetLargestLocation(), 7) << "a plain instance matrix goes through the same cache";
    ASSERT_TRUE(builtins.SetVector("velto_Scale", 9, 4, -1));
    EXPECT_EQ(params.GetLargestLocation(), 9) << "and so does the instance scale";

    FakeSheet sheet;
    sheet.vectors[GetShaderPropertyID("_InBlock")] = Vector4f(5, 5, 5, 5);
    // Two vectors make 32 bytes; the built-ins set above add nothing. _InBlock was added first,
    // yet its value lands at offset 16, because plain values go ahead of those in blocks.
    std::vector<uint8_t> buffer(params.GetValuesSize());
    params.PrepareValues(sheet, buffer.data(), buffer.data(), nullptr, nullptr);
    float second[4];
    std::memcpy(second, buffer.data() + 16, sizeof(second));
    EXPECT_EQ(second[0], 5.0f) << "the block's value comes after the plain one";
}
TEST(GpuProgramParameters, ADrawsBlockOverlaysOnlyTheEntriesOfItsNamesAndShapes)
{
    GpuProgramParameters params;
    params.AddVectorParam(1, kShaderParamFloat, 4, "_OverlayColor", -1, nullptr);
    params.AddVectorParam(2, kShaderParamInt, 1, "_OverlayCount", -1, nullptr);
    params.AddVectorParam(3, kShaderParamFloat, 4, "_OverlayKept", -1, nullptr);
    params.AddMatrixParam(4, "_OverlayMatrix", 4, 4, -1, nullptr);
    params.AddTextureParam(0, -1, "_OverlayTex", kTextureDimension2D, nullptr);
    // The offsets used below rely on IDs rising in the order of the Add calls above, which is
    // where these names are first looked up.
    const int color = GetShaderPropertyID("_OverlayColor");
    const int count = GetShaderPropertyID("_OverlayCount");
    const int kept = GetShaderPropertyID("_OverlayKept");
    const int matrix = GetShaderPropertyID("_OverlayMatrix");
    const int tex = GetShaderPropertyID("_OverlayTex");

    FakeSheet sheet;
    sheet.vectors[color] = Vector4f(1, 1, 1, 1);
    sheet.vectors[count] = Vector4f(3, 0, 0, 0);
    sheet.vectors[kept] = Vector4f(7, 7, 7, 7);
    // The mip bias is set so that the overlay can be seen to replace the texture ID and leave the
    // rest of the record alone.
    TexEnvData material;
    material.textureID = TextureID(41);
    material.mipBias = 0.25f;
    sheet.textures[tex] = material;
    std::vector<uint8_t> prepared(params.GetValuesSize());
    params.PrepareValues(sheet, prepared.data(), prepared.data(), nullptr, nullptr);
    // Layout in name order: colour, count, kept, the matrix (word count and
    // 16 words), then the texture record.
    const size_t colorAt = 0, countAt = 16, keptAt = 32, matrixAt = 48, texAt = 48 + 4 + 64;

    // Records point into this array by their last number: 0 to 3 hold the colour, 4 the misfit, 5
    // the count, 6 to 21 the matrix and 22 the texture, 23 floats in all.
    std::vector<float> values = {0.5f, 0.25f, 0.125f, 1.0f, 9.0f, 2.0f};
    for (int i = 0; i < 16; ++i)
        values.push_back(100.0f + i);
    float texBits;
    const int32_t blockTexture = 77;
    // The ID travels as the raw bits of an integer in a float slot. Converting 77 to 77.0f would
    // give other bits, and the ID read back would be wrong.
    std::memcpy(&texBits, &blockTexture, sizeof(texBits));
    values.push_back(texBits);
    const MaterialPropertyRecord records[] = {
        {color, 1, 4, 0, 1, 0},
        {count, 1, 1, 0, 1, 5},
        // A second colour entry: the first of a name wins.
        {color, 1, 4, 0, 1, 2},
        // A float where a vector is wanted is not of a fitting shape.
        {kept, 1, 1, 0, 1, 4},
        {matrix, 4, 4, 0, 1, 6},
        {tex, 1, 1, kTextureDimension2D, 1, 22},
        // Values past the buffer's end are never read.
        {GetShaderPropertyID("_OverlayOutside"), 1, 4, 0, 1, 21},
    };
    // The data pointer is taken after the last push_back, since growing the vector may move its
    // storage. The 7 must match the number of records above.
    MaterialPropertyBlockData block{records, 7, values.data(), static_cast<int>(values.size())};
    std::vector<uint8_t> drawn = prepared;
    params.OverlayValues(block, drawn.data(), drawn.size());

    float floats[4];
    std::memcpy(floats, drawn.data() + colorAt, sizeof(floats));
    EXPECT_EQ(std::vector<float>(floats, floats + 4), (std::vector<float>{0.5f, 0.25f, 0.125f, 1.0f}));
    int32_t integers[4];
    std::memcpy(integers, drawn.data() + countAt, sizeof(integers));
    EXPECT_EQ(integers[0], 2) << "an integer uniform takes the block's float as an integer";
    // The record's value, 9.0 at index 4, lies inside the array, so it is the shape, one component
    // against four, that keeps the sheet's 7s in place.
    EXPECT_EQ(0, std::memcmp(drawn.data() + keptAt, prepared.data() + keptAt, 16)) << "the misfit stays";
    int32_t words = 0;
    std::memcpy(&words, drawn.data() + matrixAt, sizeof(words));
    EXPECT_EQ(words, 16);
    // The last element sits behind the 4-byte word count, at 48 + 4 + 60 = 112, and comes from
    // index 21 of the values, 100 + 15.
    std::memcpy(floats, drawn.data() + matrixAt + 4 + 15 * 4, sizeof(float));
    EXPECT_EQ(floats[0], 115.0f);
    TexEnvData record;
    std::memcpy(&record, drawn.data() + texAt, sizeof(record));
    EXPECT_EQ(record.textureID.m_ID, 77);
    EXPECT_EQ(record.mipBias, 0.25f) << "the material's sampling stays";

    // No block, or entries that all point outside: the buffer is untouched.
    const MaterialPropertyRecord outside[] = {{color, 1, 4, 0, 1, 1000}, {color, 1, 4, 0, -1, 0}};
    // The first block is default-constructed and has no records. The second offers four values,
    // far short of the offset 1000 in its first record.
    for (const MaterialPropertyBlockData& untouched :
         {MaterialPropertyBlockData{}, MaterialPropertyBlockData{outside, 2, values.data(), 4}})
    {
        drawn = prepared;
        params.OverlayValues(untouched, drawn.data(), drawn.size());
        EXPECT_EQ(drawn, prepared);
    }
    // A buffer cut short is walked only as far as it goes.
    drawn = prepared;
    // Twenty bytes hold the colour's 16 but not the whole entry of the count, which runs from 16
    // to 32. That entry is left out entirely, even though its first integer would still fit.
    params.OverlayValues(block, drawn.data(), 20);
    std::memcpy(floats, drawn.data(), sizeof(floats));
    EXPECT_EQ(floats[0], 0.5f);
    EXPECT_EQ(0, std::memcmp(drawn.data() + 16, prepared.data() + 16, drawn.size() - 16));
}
} // namespace
