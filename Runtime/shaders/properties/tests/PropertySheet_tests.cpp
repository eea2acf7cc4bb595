/*
 * Exercises property sheets: what a write stores, and where a lookup ends up when the sheet has no
 * usable value. Get lookups go from the sheet to the global sheet and then to a default, and
 * report the source; built-in IDs read the device's values instead. Textures sit in environments
 * that belong to a sheet, and these keep the companion vectors "_ST" and "_TexelSize" up to date
 * and sign themselves into the texture's user list. The fixture starts the runtime first because
 * the global sheet comes with it. Textures and sheets made in a test body are gone before the
 * runtime is taken down.
 */
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/shaders/properties/BuiltinPropertyValues.h"
#include "Runtime/shaders/properties/GlobalProperties.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/shaders/properties/PropertySheet.h"
#include "Runtime/shaders/properties/PropertySheetOwner.h"
#include "Runtime/shaders/properties/tests/FakeTexture.h"
#include "Runtime/shaders/runtime/TintoraRuntime.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Tintora;
using ShaderTests::FakeTexture;

namespace
{
// A test's locals are destroyed before TearDown runs. A FakeTexture bound in the global sheet
// therefore tells its environments to forget it while that sheet still exists.
class PropertySheetTest : public ::testing::Test
{
protected:
    void SetUp() override { InitializeRuntime(); }
    void TearDown() override { CleanupRuntime(); }

    PropertySheet& Global() { return *GetGlobalProperties(); }
    // A missing vector comes back as four times -9, a value no test here stores, so the comparison
    // fails with a readable message instead of reading through null.
    static Vector4f VectorOf(const PropertySheet& sheet, const char* name)
    {
        const Vector4f* found = sheet.FindVector(GetPropertyID(name));
        return found != nullptr ? *found : Vector4f(-9, -9, -9, -9);
    }
};

// Consecutive values from first on. The arrays in these tests start at 1, 100 and 500, so their
// ranges do not overlap and a float shows which write it came from.
std::vector<float> Counting(int count, float first)
{
    std::vector<float> values;
    for (int i = 0; i < count; ++i)
        values.push_back(first + static_cast<float>(i));
    return values;
}

TEST_F(PropertySheetTest, ScalarAndVectorLookupsSearchTheSheetThenTheGlobalSheet)
{
    const ShaderPropertyID own = GetPropertyID("_Own"), both = GetPropertyID("_Both"),
                           globalOnly = GetPropertyID("_GlobalOnly"), nowhere = GetPropertyID("_Nowhere");
    PropertySheet sheet;
    sheet.SetFloat(own, 1.0f);
    sheet.SetFloat(both, 2.0f);
    Global().SetFloat(both, 20.0f);
    Global().SetFloat(globalOnly, 30.0f);
    sheet.SetVector(own, Vector4f(1, 2, 3, 4));
    Global().SetVector(globalOnly, Vector4f(5, 6, 7, 8));
    const int builtinIndex = 3;
    GetBuiltinPropertyValues().SetVectorParam(builtinIndex, Vector4f(0.5f, 0.25f, 0, 1));
    const ShaderPropertyID builtin = MakeBuiltinPropertyID(kBuiltinVector, builtinIndex);

    struct Case
    {
        ShaderPropertyID id;
        float value;
        PropertySource source;
    };
    // For the built-in vector (0.5, 0.25, 0, 1) a scalar lookup gives the first component, 0.5. An
    // unknown name and kNoProperty both read as 0, and the source is what tells them apart. The
    // result can be dereferenced in each case, even when nothing was found.
    const Case floats[] = {
        {own, 1.0f, kFoundInSheet},     {both, 2.0f, kFoundInSheet},     {globalOnly, 30.0f, kFoundInGlobal},
        {nowhere, 0.0f, kFoundNowhere}, {kNoProperty, 0.0f, kFoundNoProperty}, {builtin, 0.5f, kFoundBuiltin},
    };
    for (const Case& c : floats)
    {
        PropertySource source;
        EXPECT_EQ(*sheet.GetValueProp(c.id, &source), c.value) << GetPropertyName(c.id);
        EXPECT_EQ(source, c.source) << GetPropertyName(c.id);
    }

    PropertySource source;
    EXPECT_EQ(*sheet.GetVectorProp(own, &source), Vector4f(1, 2, 3, 4));
    EXPECT_EQ(source, kFoundInSheet);
    EXPECT_EQ(*sheet.GetVectorProp(globalOnly, &source), Vector4f(5, 6, 7, 8));
    EXPECT_EQ(source, kFoundInGlobal);
    EXPECT_EQ(*sheet.GetVectorProp(builtin, &source), Vector4f(0.5f, 0.25f, 0, 1));
    EXPECT_EQ(source, kFoundBuiltin);
    EXPECT_EQ(*sheet.GetVectorProp(nowhere, &source), Vector4f(0, 0, 0, 0));
    EXPECT_EQ(source, kFoundNowhere);

    // A built-in ID whose index lies past the device's table is not read.
    EXPECT_EQ(*sheet.GetValueProp(MakeBuiltinPropertyID(kBuiltinVector, 100000), &source), 0.0f);
    EXPECT_EQ(source, kFoundNowhere);
}

TEST_F(PropertySheetTest, SettingOneComponentOfAnAbsentVectorStartsFromZeros)
{
    PropertySheet sheet;
    const ShaderPropertyID id = GetPropertyID("_Tint");
    sheet.SetVectorComponent(id, 2, 0.75f);
    EXPECT_EQ(*sheet.FindVector(id), Vector4f(0, 0, 0.75f, 0));
    // The second write changes x and leaves the 0.75 from the first one in z.
    sheet.SetVectorComponent(id, 0, 1.0f);
    EXPECT_EQ(*sheet.FindVector(id), Vector4f(1, 0, 0.75f, 0));
}

TEST_F(PropertySheetTest, ArraysShareOnePoolGrowingOnlyForLongerValues)
{
    PropertySheet sheet;
    const ShaderPropertyID id = GetPropertyID("_Bones");
    const std::vector<float> nine = Counting(9, 1), sixteen = Counting(16, 100), four = Counting(4, 500);

    sheet.SetArray(id, 9, nine.data());
    // Sixteen floats do not fit the nine-float slot, so the array moves to the end of the pool and
    // the old slot is left behind: 9 + 16 = 25.
    sheet.SetArray(id, 16, sixteen.data());
    int count = 0;
    const float* values = sheet.FindArray(id, &count);
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(count, 16);
    EXPECT_EQ(std::vector<float>(values, values + 16), sixteen);
    ASSERT_EQ(sheet.GetArrayPool().size(), 25u) << "the 9 old floats stay in the pool";
    EXPECT_EQ(std::vector<float>(sheet.GetArrayPool().begin(), sheet.GetArrayPool().begin() + 9), nine);

    // Four floats fit the 16-float slot. The recorded count drops to 4 while the pool keeps its
    // size.
    sheet.SetArray(id, 4, four.data());
    values = sheet.FindArray(id, &count);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(std::vector<float>(values, values + 4), four);
    EXPECT_EQ(sheet.GetArrayPool().size(), 25u) << "a shorter value is written in place";
}

// GetArrayProp takes the wanted length and hands back how many floats may be read. A caller must
// go by that second number, since it can be smaller than what was asked for.
TEST_F(PropertySheetTest, ArrayLookupsSkipArraysShorterThanWanted)
{
    PropertySheet sheet;
    const ShaderPropertyID id = GetPropertyID("_Matrix");
    const std::vector<float> nine = Counting(9, 1), sixteen = Counting(16, 100);
    sheet.SetArray(id, 9, nine.data());

    int usable = 0;
    PropertySource source;
    // With nothing long enough in either sheet the lookup falls back to 16 floats holding the
    // identity matrix.
    const float* values = sheet.GetArrayProp(id, 16, &usable, &source);
    EXPECT_EQ(source, kFoundNowhere) << "9 floats are no matrix";
    EXPECT_EQ(usable, 16);
    EXPECT_EQ(std::vector<float>(values, values + 16), std::vector<float>(Matrix4x4f::identity.GetPtr(),
                                                                          Matrix4x4f::identity.GetPtr() + 16));

    Global().SetArray(id, 16, sixteen.data());
    // The sheet's own nine floats are still too few, so the search passes over them to the global
    // array, which starts at 100.
    values = sheet.GetArrayProp(id, 16, &usable, &source);
    EXPECT_EQ(source, kFoundInGlobal);
    EXPECT_EQ(values[0], 100.0f);

    // Nine floats cover a wish for four, and the usable count is cut down to those four.
    values = sheet.GetArrayProp(id, 4, &usable, &source);
    EXPECT_EQ(source, kFoundInSheet);
    EXPECT_EQ(usable, 4);
    // A wish above 16 is not held against the array's length: the nine floats are accepted and the
    // usable count says 9, not 40.
    values = sheet.GetArrayProp(id, 40, &usable, &source);
    EXPECT_EQ(source, kFoundInSheet) << "above 16 any array is taken";
    EXPECT_EQ(usable, 9);
    // The default array has 16 floats, so that is the count even though 40 were wanted.
    sheet.GetArrayProp(kNoProperty, 40, &usable, &source);
    EXPECT_EQ(source, kFoundNoProperty);
    EXPECT_EQ(usable, 16);
}

TEST_F(PropertySheetTest, TextureCompanionsAreMadeOnceAndFollowTheTexture)
{
    PropertySheet sheet;
    const ShaderPropertyID main = GetPropertyID("_MainTex");
    sheet.SetVector(GetPropertyID("_MainTex_ST"), Vector4f(2, 2, 5, 5));
    // Creating the environment keeps an "_ST" vector that is already there, and fills the missing
    // "_TexelSize" with ones because no texture is bound.
    sheet.GetOrCreateTexEnv(main);
    EXPECT_EQ(VectorOf(sheet, "_MainTex_ST"), Vector4f(2, 2, 5, 5)) << "a script's value stays until a texture write";
    EXPECT_EQ(VectorOf(sheet, "_MainTex_TexelSize"), Vector4f(1, 1, 1, 1));

    FakeTexture texture(11, kTextureDimension2D, 64, 32);
    texture.uvScale[0] = 0.5f;
    sheet.SetTextureWithScaleOffset(main, &texture, 3, 1, 0.25f, 0);
    // x is 3 * 0.5 = 1.5 and y is 1 * 1 = 1; the offset is stored as given, without the UV scale.
    EXPECT_EQ(VectorOf(sheet, "_MainTex_ST"), Vector4f(1.5f, 1, 0.25f, 0)) << "scale times UV scale, offset";
    // The layout is 1/width, 1/height, width, height.
    EXPECT_EQ(VectorOf(sheet, "_MainTex_TexelSize"), Vector4f(1.0f / 64, 1.0f / 32, 64, 32));

    sheet.SetTextureScale(main, 4, 2);
    // 4 * 0.5 and 2 * 1 both come to 2, and the offset from the earlier call stays.
    EXPECT_EQ(VectorOf(sheet, "_MainTex_ST"), Vector4f(2, 2, 0.25f, 0));
    sheet.SetTextureOffset(main, 0.5f, 0.75f);
    EXPECT_EQ(VectorOf(sheet, "_MainTex_ST"), Vector4f(2, 2, 0.5f, 0.75f));
    // Component 0 is the x scale. The value passed in is the unscaled one, so "_ST" receives 6 *
    // 0.5 = 3.
    sheet.SetTextureScaleOffsetComponent(main, 0, 6);
    EXPECT_EQ(VectorOf(sheet, "_MainTex_ST").x, 3.0f);

    // The texture's UV scale changes under the sheet (the device padded it).
    texture.users.front()->SetUVScale(1, 1);
    // x becomes 6 * 1 = 6, not 3 * 1: the environment remembers the scale it was given apart from
    // the UV scale, and works the product out anew when either changes.
    EXPECT_EQ(VectorOf(sheet, "_MainTex_ST"), Vector4f(6, 2, 0.5f, 0.75f));

    // Clearing the texture keeps the environment in the sheet but resets its texel size to the
    // ones used for no texture.
    sheet.SetTexture(main, nullptr);
    EXPECT_EQ(VectorOf(sheet, "_MainTex_TexelSize"), Vector4f(1, 1, 1, 1));
    EXPECT_FALSE(sheet.FindTexEnv(main)->GetTextureID().IsValid());
    EXPECT_EQ(VectorOf(sheet, "_MainTex_ST"), Vector4f(6, 2, 0.5f, 0.75f)) << "scale and offset stay";
}

TEST_F(PropertySheetTest, ATextureOfTheWrongDimensionIsReportedTwiceAndStaysBound)
{
    PropertySheet sheet;
    const ShaderPropertyID flat = GetPropertyID("_Flat"), any = GetPropertyID("_Any");
    // The mismatch check needs a declared dimension, which has to be set before the texture is
    // assigned.
    sheet.GetOrCreateTexEnv(flat).env->SetDeclaredDimension(kTextureDimension2D);
    FakeTexture volume(12, kTextureDimension3D);

    testsupport::LogCapture log;
    sheet.SetTexture(flat, &volume);
    // One assignment logs two messages, the first without the property's name and the second with
    // it.
    ASSERT_EQ(log.Count(), 2u);
    EXPECT_EQ(log.Entries()[0].message, "Error assigning 3D texture to 2D texture property: Dimensions must match");
    EXPECT_EQ(log.Entries()[1].message,
              "Error assigning 3D texture to 2D texture property '_Flat': Dimensions must match");
    // The report does not stop the assignment; the environment now holds the 3D texture and its
    // bound dimension says so.
    EXPECT_EQ(sheet.FindTexEnv(flat)->GetTextureID(), TextureID(12));
    EXPECT_EQ(sheet.FindTexEnv(flat)->GetBoundDimension(), kTextureDimension3D);

    log.Clear();
    sheet.SetTexture(any, &volume);
    EXPECT_EQ(log.Count(), 0u) << "a property of any dimension takes every texture";
}

TEST_F(PropertySheetTest, TextureLookupsFallBackThroughTheDefaultTextureToTheDefaultEnvironment)
{
    const ShaderPropertyID main = GetPropertyID("_MainTex"), white = GetPropertyID("_StandIn"),
                           globalTex = GetPropertyID("_GlobalTex");
    FakeTexture flat(20, kTextureDimension2D), cube(21, kTextureDimensionCube), stand(22, kTextureDimension2D);
    Global().SetTexture(white, &stand);
    Global().SetTexture(globalTex, &cube);

    PropertySheet sheet;
    TexEnv& env = *sheet.GetOrCreateTexEnv(main).env;
    env.SetDefaultTextureProperty(white);

    struct Case
    {
        ShaderPropertyID id;
        int dimension;
        int textureID;
        PropertySource source;
    };
    // Empty own environment: the stand-in from the global sheet.
    const Case empty[] = {
        {main, kTextureDimension2D, 22, kFoundInGlobal},
        {main, kTextureDimensionAny, 22, kFoundInGlobal},
        {main, kTextureDimensionCube, 0, kFoundNowhere},
        {globalTex, kTextureDimensionCube, 21, kFoundInGlobal},
        {globalTex, kTextureDimension2D, 0, kFoundNowhere},
        {GetPropertyID("_Nowhere"), kTextureDimension3D, 0, kFoundNowhere},
    };
    for (const Case& c : empty)
    {
        PropertySource source;
        const TexEnv* found = sheet.GetTexEnvProp(c.id, c.dimension, &source);
        EXPECT_EQ(found->GetTextureID(), TextureID(c.textureID)) << GetPropertyName(c.id) << " " << c.dimension;
        EXPECT_EQ(source, c.source) << GetPropertyName(c.id) << " " << c.dimension;
        if (c.source == kFoundNowhere)
        {
            // The fallback is the shared environment for the wanted dimension itself, so it is
            // compared by address.
            EXPECT_EQ(found, &GetDefaultTexEnv(c.dimension));
        }
    }

    sheet.SetTexture(main, &flat);
    PropertySource source;
    EXPECT_EQ(sheet.GetTexEnvProp(main, kTextureDimension2D, &source)->GetTextureID(), TextureID(20));
    EXPECT_EQ(source, kFoundInSheet);

    int dimension = 0, texGen = 0;
    sheet.GetTexEnvDimensionAndTexGen(globalTex, &dimension, &texGen);
    EXPECT_EQ(dimension, kTextureDimensionCube);
    // Both outputs are overwritten with -1 when no environment is found; the cube dimension from
    // the call before does not linger.
    sheet.GetTexEnvDimensionAndTexGen(GetPropertyID("_Nowhere"), &dimension, &texGen);
    EXPECT_EQ(dimension, -1);
    EXPECT_EQ(texGen, -1);
}

TEST_F(PropertySheetTest, BuffersAreFoundOnlyWhenNonZero)
{
    PropertySheet sheet;
    const ShaderPropertyID id = GetPropertyID("_Particles");
    // A stored 0 counts as no buffer, so it does not hide the global sheet's 7.
    sheet.SetBuffer(id, 0);
    Global().SetBuffer(id, 7);
    PropertySource source;
    EXPECT_EQ(sheet.GetBufferProp(id, &source), 7);
    EXPECT_EQ(source, kFoundInGlobal);
    sheet.SetBuffer(id, 3);
    EXPECT_EQ(sheet.GetBufferProp(id, &source), 3);
    EXPECT_EQ(source, kFoundInSheet);
    EXPECT_EQ(sheet.GetBufferProp(kNoProperty, &source), 0);
    EXPECT_EQ(source, kFoundNoProperty);
}

// A copied sheet must not share environments with its source: each environment writes into the
// companion vectors of its own sheet.
TEST_F(PropertySheetTest, ACopyHasItsOwnEnvironmentsAndCompanions)
{
    PropertySheet source;
    const ShaderPropertyID main = GetPropertyID("_MainTex"), color = GetPropertyID("_Color");
    FakeTexture texture(30, kTextureDimension2D);
    source.SetFloat(GetPropertyID("_Glossiness"), 0.5f);
    source.MarkColorProperty(color);
    source.SetTextureWithScaleOffset(main, &texture, 2, 2, 0, 0);
    const std::vector<float> six = Counting(6, 1);
    source.SetArray(GetPropertyID("_Six"), 6, six.data());

    PropertySheet copy(source);
    EXPECT_EQ(copy.GetOwner(), nullptr);
    EXPECT_TRUE(copy.IsColorProperty(color));
    EXPECT_EQ(*copy.FindFloat(GetPropertyID("_Glossiness")), 0.5f);
    int count = 0;
    EXPECT_EQ(copy.FindArray(GetPropertyID("_Six"), &count)[5], 6.0f);
    // One texture bound in two sheets has two entries in its list, so a UV scale change reaches
    // both.
    EXPECT_EQ(texture.users.size(), 2u) << "the copied environment joins the texture's list";
    EXPECT_EQ(VectorOf(copy, "_MainTex_ST"), Vector4f(2, 2, 0, 0));

    // Each sheet's "_ST" slot is its own.
    copy.SetTextureOffset(main, 0.5f, 0);
    EXPECT_EQ(VectorOf(copy, "_MainTex_ST"), Vector4f(2, 2, 0.5f, 0));
    EXPECT_EQ(VectorOf(source, "_MainTex_ST"), Vector4f(2, 2, 0, 0));
    // The copied environment must point at the copy. If it still named the source, later changes
    // would land in the source's "_ST".
    EXPECT_EQ(copy.FindTexEnv(main)->GetOwner(), &copy);
}

TEST_F(PropertySheetTest, ATextureChangeMarksTheOwningMaterialChanged)
{
    struct Owner : PropertySheetOwner
    {
        int changes = 0;
        void OnPropertySheetChanged() override { ++changes; }
    } owner;
    PropertySheet sheet;
    // The owner is set before the texture, so the final count of 2 covers SetTexture as well as
    // the two calls in the loop.
    sheet.SetOwner(&owner);
    FakeTexture texture(31, kTextureDimension2D);
    sheet.SetTexture(GetPropertyID("_MainTex"), &texture);
    for (TexEnv* env : texture.users)
    {
        env->SetUVScale(0.5f, 0.5f);
        env->SetMipBias(-1.0f);
    }
    EXPECT_EQ(owner.changes, 2);
}

TEST_F(PropertySheetTest, DestroyingASheetTakesItsEnvironmentsOffTheTextures)
{
    FakeTexture texture(32, kTextureDimension2D);
    {
        // The inner block ends the sheet while the texture lives on. Environments left in the list
        // would be called by the texture's destructor after they are gone.
        PropertySheet sheet;
        sheet.SetTexture(GetPropertyID("_MainTex"), &texture);
        sheet.SetTexture(GetPropertyID("_BumpMap"), &texture);
        EXPECT_EQ(texture.users.size(), 2u);
    }
    EXPECT_TRUE(texture.users.empty());
}

// Lerp walks the entries of the from-sheet, and a value the to-sheet lacks counts as 0: 8 blended
// halfway gives 4. The factor is not clamped, so at 2 the shared float runs past its target to 2 +
// (4 - 2) * 2 = 6, and the lone 8 goes to -8.
TEST_F(PropertySheetTest, LerpBlendsTheFromSheetsFloatsAndVectors)
{
    const ShaderPropertyID shared = GetPropertyID("_Shared"), fromOnly = GetPropertyID("_FromOnly"),
                           toOnly = GetPropertyID("_ToOnly");
    PropertySheet from, to;
    from.SetFloat(shared, 2.0f);
    to.SetFloat(shared, 4.0f);
    from.SetFloat(fromOnly, 8.0f);
    to.SetFloat(toOnly, 1.0f);
    // The same ID also holds a float in both sheets. Floats and vectors are stored apart, so
    // neither replaces the other.
    from.SetVector(shared, Vector4f(0, 0, 0, 0));
    to.SetVector(shared, Vector4f(4, 8, 12, 16));

    struct Case
    {
        float t, shared, fromOnly;
        Vector4f vector;
    };
    const Case cases[] = {
        {0.0f, 2.0f, 8.0f, Vector4f(0, 0, 0, 0)},
        {0.5f, 3.0f, 4.0f, Vector4f(2, 4, 6, 8)},
        {1.0f, 4.0f, 0.0f, Vector4f(4, 8, 12, 16)},
        {2.0f, 6.0f, -8.0f, Vector4f(8, 16, 24, 32)},
    };
    for (const Case& c : cases)
    {
        // Each factor gets a fresh destination, so a value left over from the last round cannot
        // pass for a result.
        PropertySheet destination;
        PropertySheet::Lerp(destination, from, to, c.t);
        EXPECT_EQ(*destination.FindFloat(shared), c.shared) << c.t;
        EXPECT_EQ(*destination.FindFloat(fromOnly), c.fromOnly) << c.t;
        EXPECT_EQ(*destination.FindVector(shared), c.vector) << c.t;
        EXPECT_EQ(destination.FindFloat(toOnly), nullptr) << "entries only in the to-sheet are not touched";
    }
}

TEST_F(PropertySheetTest, TheDevicesLookupReadsSheetsAsPassSetUpDoes)
{
    PropertySheet sheet;
    const ShaderPropertyID main = GetPropertyID("_MainTex"), tint = GetPropertyID("_Tint");
    FakeTexture texture(40, kTextureDimension2D);
    sheet.SetTextureWithScaleOffset(main, &texture, 2, 3, 0.5f, 0.25f);
    Global().SetVector(tint, Vector4f(1, 0, 0, 1));

    // Goes through the base interface, whose lookups also report the address of the value they
    // found and use their own set of source values.
    const ShaderPropertyLookup& lookup = sheet;
    ShaderPropertySource source;
    const void* address = nullptr;
    EXPECT_EQ(lookup.GetVectorProp(tint, source, address), Vector4f(1, 0, 0, 1));
    EXPECT_EQ(source, kPropertyFromGlobal);
    // The address is that of the vector stored in the global sheet, not of a copy.
    EXPECT_EQ(address, Global().FindVector(tint));
    lookup.GetValueProp(GetPropertyID("_Nowhere"), source, address);
    EXPECT_EQ(source, kPropertyMissing);
    // A missing property has no stored value to point at, so the address is cleared, replacing the
    // one left by the lookup before.
    EXPECT_EQ(address, nullptr);

    const TexEnvData record = lookup.GetTexEnvProp(main, kTextureDimension2D, source, address);
    EXPECT_EQ(source, kPropertyFromMaterial);
    EXPECT_EQ(record.textureID, TextureID(40));
    EXPECT_EQ(record.GetDimension(), kTextureDimension2D);
    EXPECT_FALSE(record.IsIdentityMatrix());
    // The texture matrix holds the x and y scale at 0 and 5 and the offset at 12 and 13. The fake
    // texture's UV scale is 1 here, so the scale arrives as it was set.
    EXPECT_EQ(record.matrix[0], 2.0f);
    EXPECT_EQ(record.matrix[5], 3.0f);
    EXPECT_EQ(record.matrix[12], 0.5f);
    EXPECT_EQ(record.matrix[13], 0.25f);
}

} // namespace
