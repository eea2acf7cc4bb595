// The built-in parameter names with their aliases, the property IDs they
// tag, the per-program indices of the instance matrices, and the channel
// assignments with their directly-wired flag.

#include "Runtime/gfxdevice/builtins/BuiltinShaderParamIndices.h"
#include "Runtime/gfxdevice/builtins/BuiltinShaderParamNames.h"
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"
#include "Runtime/gfxdevice/programs/ShaderPropertyIDs.h"
#include "Runtime/shaders/properties/DevicePropertyNames.h"

#include "Runtime/core/utilities/tests/UtilityTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
using FindFunction = bool (*)(const char*, int*);

// One row of the lookup table below. The function pointer lets a single loop run all five kinds of
// lookup, and the group only labels failures.
struct NameCase
{
    const char* group;
    FindFunction find;
    const char* name;
    int index;
};

// Aliases must give the index of the name they stand for: velto_World2Shadow0 and _World2Shadow
// both give 5.
TEST(BuiltinShaderParamNames, NamesAndAliasesFindTheirIndex)
{
    const NameCase cases[] = {
        {"vector", &BuiltinShaderParamNames::FindVector, "velto_LightColor0", 0},
        {"vector", &BuiltinShaderParamNames::FindVector, "glstate_light2_position", 10},
        {"vector", &BuiltinShaderParamNames::FindVector, "glstate_light3_spotDirection", 19},
        {"vector", &BuiltinShaderParamNames::FindVector, "glstate_light1_attenuation", 25},
        {"vector", &BuiltinShaderParamNames::FindVector, "_Time", 63},
        {"vector", &BuiltinShaderParamNames::FindVector, "velto_RandomRotation16_TexelSize", 100},
        {"vector", &BuiltinShaderParamNames::FindVector, "_glesFrontMaterial.shininess", 114},
        {"vector", &BuiltinShaderParamNames::FindVector, "_glesFogParams", 117},
        {"matrix", &BuiltinShaderParamNames::FindMatrix, "velto_World2Shadow0", 5},
        {"matrix", &BuiltinShaderParamNames::FindMatrix, "_World2Shadow", 5},
        {"matrix", &BuiltinShaderParamNames::FindMatrix, "velto_World2Shadow3", 8},
        {"matrix", &BuiltinShaderParamNames::FindMatrix, "_LightMatrix0", 14},
        {"texenv", &BuiltinShaderParamNames::FindTexEnv, "grey", 4},
        {"texenv", &BuiltinShaderParamNames::FindTexEnv, "velto_RandomRotation16", 13},
        {"instance matrix", &BuiltinShaderParamNames::FindInstanceMatrix, "glstate_matrix_texture7", 13},
        {"instance matrix", &BuiltinShaderParamNames::FindInstanceMatrix, "_glesNormalMatrix", 14},
        {"instance vector", &BuiltinShaderParamNames::FindInstanceVector, "velto_Scale", 0},
    };
    for (const NameCase& c : cases)
    {
        // No row expects -1, so a lookup that returned true without writing the index would fail
        // the second check.
        int index = -1;
        EXPECT_TRUE(c.find(c.name, &index)) << c.group << " " << c.name;
        EXPECT_EQ(index, c.index) << c.group << " " << c.name;
    }
}

// The rows are near misses: a wrong case, a name cut before its digit, and glstate_matrix_mvp,
// which belongs to the instance matrices and so is unknown to FindMatrix. Empty and null names
// must be refused as well.
TEST(BuiltinShaderParamNames, OtherNamesAreNotFoundAndLeaveTheIndexAlone)
{
    const struct
    {
        FindFunction find;
        const char* name;
    } cases[] = {
        {&BuiltinShaderParamNames::FindTexEnv, "_MainTex"},
        {&BuiltinShaderParamNames::FindVector, "velto_lightcolor0"},
        {&BuiltinShaderParamNames::FindVector, "velto_LightColor"},
        {&BuiltinShaderParamNames::FindMatrix, "glstate_matrix_mvp"},
        {&BuiltinShaderParamNames::FindVector, ""},
        {&BuiltinShaderParamNames::FindVector, nullptr},
    };
    for (const auto& c : cases)
    {
        // An arbitrary start value that shows whether a failed lookup wrote to the caller's
        // variable.
        int index = 77;
        // A null char pointer must not be streamed into the message, so a word takes its place.
        EXPECT_FALSE(c.find(c.name, &index)) << (c.name ? c.name : "null");
        EXPECT_EQ(index, 77);
    }
}

TEST(BuiltinShaderParamNames, IndicesGiveTheTableNamesNeverAliases)
{
    // Index 10 is also what the alias glstate_light2_position finds, yet the way back gives the
    // table's own name.
    EXPECT_STREQ(GetVectorName(10), "velto_LightPosition2");
    EXPECT_STREQ(GetMatrixName(5), "_World2Shadow");
    EXPECT_STREQ(GetTexEnvName(3), "gray");
    EXPECT_STREQ(GetInstanceMatrixName(0), "glstate_matrix_mvp");
    // 117 is still found in the first test, so 118 checks the upper end of the vector table and -1
    // on the next line checks the lower end.
    EXPECT_EQ(GetVectorName(118), nullptr);
    EXPECT_EQ(GetMatrixName(-1), nullptr);
}

TEST(BuiltinShaderParamNames, EveryTableNameRoundTripsAfterACleanup)
{
    // Lookups have to work again after a cleanup without any explicit setup call.
    BuiltinShaderParamNames::Cleanup();
    for (int i = 0; i < kBuiltinVectorCount; ++i)
    {
        int index = -1;
        // Going from index to name and back also proves the names distinct: if two entries shared
        // a name, one of them would come back with the other's index.
        ASSERT_TRUE(BuiltinShaderParamNames::FindVector(GetVectorName(i), &index)) << i;
        EXPECT_EQ(index, i) << GetVectorName(i);
    }
    for (int i = 0; i < kBuiltinMatrixCount; ++i)
    {
        int index = -1;
        ASSERT_TRUE(BuiltinShaderParamNames::FindMatrix(GetMatrixName(i), &index));
        EXPECT_EQ(index, i);
    }
}

TEST(ShaderPropertyIDs, BuiltinNamesAreTaggedAndOthersMapped)
{
    // The expected values are tag plus table index: 0x40000000 with 10 gives 0x4000000A. The casts
    // are there because matrix and texture environment IDs have the top bit set and are negative
    // as int.
    EXPECT_EQ(static_cast<uint32_t>(GetShaderPropertyID("glstate_light2_position")), 0x4000000Au);
    EXPECT_EQ(static_cast<uint32_t>(GetShaderPropertyID("velto_World2Shadow1")), 0x80000006u);
    EXPECT_EQ(static_cast<uint32_t>(GetShaderPropertyID("bump")), 0xC0000007u);
    const int color = GetShaderPropertyID("_Color");
    EXPECT_FALSE(IsBuiltinPropertyID(color));
    EXPECT_EQ(GetShaderPropertyID("_Color"), color);
    EXPECT_NE(GetShaderPropertyID("_OtherColor"), color);

    // An alias is not remembered by its ID, so the table name comes back.
    EXPECT_STREQ(GetShaderPropertyName(GetShaderPropertyID("glstate_light2_position")), "velto_LightPosition2");
    EXPECT_STREQ(GetShaderPropertyName(color), "_Color");
    EXPECT_STREQ(GetShaderPropertyName(-1), "<noninit>");
    // The largest number without a tag, an ordinary ID that no name has been given here. The next
    // line has a vector tag, but its index 500 lies past the table.
    EXPECT_STREQ(GetShaderPropertyName(0x3FFFFFFF), "<noninit>");
    EXPECT_STREQ(GetShaderPropertyName(static_cast<int>(0x40000000u + 500)), "<noninit>");
}

// The test programs install the shaders module's map (as the engine does);
// this one takes it away for a while.
TEST(ShaderPropertyIDs, WithoutANameMapOnlyBuiltinNamesHaveIDsAndTheGapIsReportedOnce)
{
    // Numbered while the map is still installed, so that the end of the test can tell whether the
    // same number comes back. The ASSERT may leave the test early only because the map has not
    // been removed yet.
    const int mapped = GetShaderPropertyID("_MappedBeforehand");
    ASSERT_NE(mapped, -1);
    SetShaderPropertyIDSource(nullptr);
    {
        testsupport::LogCapture log;
        EXPECT_EQ(static_cast<uint32_t>(GetShaderPropertyID("velto_LightColor3")), 0x40000003u);
        EXPECT_EQ(GetShaderPropertyID("_Unmapped"), -1);
        EXPECT_EQ(GetShaderPropertyID("_AlsoUnmapped"), -1);
        EXPECT_EQ(GetShaderPropertyID(nullptr), -1);
        // Two ordinary names fail but only the first is reported; null returns before the report
        // is reached. The flag behind it lasts for the whole process and is never reset, so the
        // count relies on no earlier lookup having failed without a map.
        EXPECT_EQ(log.Count(), 1u);
        EXPECT_TRUE(log.Contains("'_Unmapped'"));
        // An ordinary ID carries no tag, so without the map nothing can name it, while the tagged
        // matrix ID on the next line is still answered from the device's table.
        EXPECT_STREQ(GetShaderPropertyName(mapped), "<noninit>");
        EXPECT_STREQ(GetShaderPropertyName(static_cast<int>(0x80000000u)), "velto_MatrixV");
    }
    // Puts the map back for the tests that follow in this process. The checks above are EXPECTs,
    // so a failing one still lets the test get here.
    Tintora::ConnectDevicePropertyNames();
    EXPECT_EQ(GetShaderPropertyID("_MappedBeforehand"), mapped) << "the map kept its numbering";
}

TEST(BuiltinShaderParamIndices, OnlyInstanceParametersAreRecorded)
{
    BuiltinShaderParamIndices indices;
    EXPECT_TRUE(indices.SetMatrix("_glesNormalMatrix", 7, 3, 3, -1));
    EXPECT_EQ(indices.mat[kInstanceMatrixNormalMatrix].gpuIndex, 7);
    EXPECT_EQ(indices.mat[kInstanceMatrixNormalMatrix].rows, 3);
    // A built-in matrix that is not per instance is refused, and the untouched MVP entry keeps its
    // unset index of -1.
    EXPECT_FALSE(indices.SetMatrix("glstate_matrix_projection", 1, 4, 4, -1));
    EXPECT_EQ(indices.mat[kInstanceMatrixMVP].gpuIndex, -1);
    EXPECT_TRUE(indices.SetVector("velto_Scale", 3, 4, 12));
    EXPECT_EQ(indices.vec.cbID, 12);
    EXPECT_FALSE(indices.SetVector("_Time", 2, 4, -1));
}

TEST(ChannelAssigns, RemappingClearsTheDirectFlagAndUnbindingRestoresIt)
{
    ChannelAssigns channels;
    EXPECT_TRUE(channels.IsDirectlyWired());
    EXPECT_TRUE(channels.IsEmpty());
    // Color to color is a direct pair, so the flag survives. The first coordinate sent to the
    // second target below is not, and clears it.
    channels.Bind(kShaderChannelColor, kVertexCompColor);
    EXPECT_TRUE(channels.IsDirectlyWired());
    channels.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord1);
    EXPECT_FALSE(channels.IsDirectlyWired());
    // With the crossed pair gone only the direct color binding is left, so the flag has to be
    // worked out again from the remaining targets.
    channels.Unbind(kVertexCompTexCoord1);
    EXPECT_TRUE(channels.IsDirectlyWired());
    EXPECT_EQ(channels.GetSourceForTarget(kVertexCompTexCoord1), -1);
    EXPECT_EQ(channels.GetTargetMap(), 1u << kVertexCompColor);
    // The source stays recorded as used.
    EXPECT_EQ(channels.GetSourceMap(), (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0));
}

// kVertexCompNone has the value zero, which must not be taken for a real target: bit 0 of the
// target map stays clear and no source is stored for it.
TEST(ChannelAssigns, TargetZeroRecordsOnlyTheSource)
{
    ChannelAssigns channels;
    channels.Bind(kShaderChannelNormal, kVertexCompNone);
    EXPECT_EQ(channels.GetSourceMap(), 1u << kShaderChannelNormal);
    EXPECT_EQ(channels.GetTargetMap(), 0u);
    EXPECT_EQ(channels.GetSourceForTarget(kVertexCompNone), -1);
    EXPECT_TRUE(channels.IsDirectlyWired());
}

// The tangent has no target of its own name here; the third coordinate counts as its direct one,
// and the target right after it does not.
TEST(ChannelAssigns, TheTangentFeedsTheThirdCoordinateDirectly)
{
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    channels.Bind(kShaderChannelNormal, kVertexCompNormal);
    channels.Bind(kShaderChannelTangent, kVertexCompTexCoord2);
    EXPECT_TRUE(channels.IsDirectlyWired());
    channels.Bind(kShaderChannelTangent, kVertexCompTexCoord2 + 1);
    EXPECT_FALSE(channels.IsDirectlyWired());
}

TEST(ChannelAssigns, EqualityComparesMasksAndTargets)
{
    ChannelAssigns a;
    ChannelAssigns b;
    a.Bind(kShaderChannelVertex, kVertexCompVertex);
    EXPECT_NE(a, b);
    b.Bind(kShaderChannelVertex, kVertexCompVertex);
    EXPECT_EQ(a, b);
    b.Bind(kShaderChannelTexCoord1, kVertexCompTexCoord0);
    // Both objects now have the same targets again, so only the source mask can make them differ.
    b.Unbind(kVertexCompTexCoord0);
    EXPECT_NE(a, b) << "the source mask still names the second coordinate";
}

TEST(ShaderChannelFromName, NamesInAnyCase)
{
    // Case is ignored but the rest must match exactly: a trailing space is not trimmed. TexCoord
    // without a digit is the first coordinate, channel 3, and TEXCOORD2 names no channel.
    const struct
    {
        const char* name;
        int channel;
    } cases[] = {{"VERTEX", 0}, {"normal", 1}, {"Color", 2}, {"TexCoord", 3}, {"texcoord1", 4}, {"TEXCOORD1", 4},
                 {"tangent", 5}, {"TEXCOORD2", -1}, {"", -1}, {"VERTEX ", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(ShaderChannelFromName(c.name), c.channel) << c.name;
}
} // namespace
