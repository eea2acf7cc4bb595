// A renderer's own shader values go to the material before a draw, but only
// those the drawn subshader reads, each by its shape.

#include "Runtime/renderers/base/tests/RendererTestSupport.h"
#include "Runtime/renderers/base/RendererPropertyBlock.h"
#include "Runtime/shaders/asset/tests/ShaderAssetFixture.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/properties/PropertyNames.h"

namespace
{
using ShaderAssetTests::ShaderAssetTest;

// The pass state reads _Color and _Cutoff. _Unread is declared with the default 0.25 but is read
// nowhere, so that default must survive the draw values.
const char* const kCustomText = R"(Shader "Custom/Values" {
    Properties {
        _Color ("Color", Color) = (1,1,1,1)
        _Cutoff ("Cutoff", Float) = 0.5
        _Unread ("Unread", Float) = 0.25
    }
    SubShader { Pass { Color [_Color] AlphaTest Greater [_Cutoff] } } })";

class RendererCustomProperties : public ShaderAssetTest
{
};

TEST_F(RendererCustomProperties, OnlyTheValuesTheSubshaderReadsReachTheMaterial)
{
    Shader* shader = MakeShader(kCustomText);
    ASSERT_TRUE(shader->IsSupported());
    Material* material = Keep(Material::CreateMaterial(shader, 0));
    const int color = Tintora::GetPropertyID("_Color");
    const int cutoff = Tintora::GetPropertyID("_Cutoff");
    const int unread = Tintora::GetPropertyID("_Unread");

    renderertest::RendererObject object;
    // Without a block nothing changes.
    object.renderer->ApplyRenderCustomProperties(*material, shader, 0);
    EXPECT_FLOAT_EQ(material->GetFloat(cutoff), 0.5f);

    RendererPropertyBlock block;
    // Red, green and blue all differ from the default white, so a match later can only come from
    // the block.
    const float tint[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    const float threshold = 0.125f;
    const float ignored = 0.9f;
    const float wrongShape[3] = {7, 7, 7};
    block.AddFloats(color, 1, 4, tint);
    block.AddFloats(cutoff, 1, 1, &threshold);
    block.AddFloats(unread, 1, 1, &ignored);
    // AddFloats does not look for the name, so the block now holds _Cutoff twice, first as one
    // float and then as three. Applying the block has to judge both records by shape; taking the
    // second would put a 7 where 0.125 is expected.
    block.AddFloats(cutoff, 1, 3, wrongShape);
    object.renderer->SetPropertyBlock(block);

    // A subshader the shader does not have takes nothing.
    object.renderer->ApplyRenderCustomProperties(*material, shader, 3);
    // The block is already set here, and the shader has one subshader, index 0. Index 3 must
    // therefore leave the default 0.5 alone.
    EXPECT_FLOAT_EQ(material->GetFloat(cutoff), 0.5f);

    object.renderer->ApplyRenderCustomProperties(*material, shader, 0);
    const ColorRGBAf got = material->GetColor(color);
    EXPECT_FLOAT_EQ(got.r, 0.25f);
    EXPECT_FLOAT_EQ(got.g, 0.5f);
    EXPECT_FLOAT_EQ(got.b, 0.75f);
    EXPECT_FLOAT_EQ(material->GetFloat(cutoff), 0.125f) << "the three-float value is skipped";
    // The block carried 0.9 for this name in the right shape, so the shape test alone would have
    // let it through.
    EXPECT_FLOAT_EQ(material->GetFloat(unread), 0.25f) << "the pass does not read it";
}
} // namespace
