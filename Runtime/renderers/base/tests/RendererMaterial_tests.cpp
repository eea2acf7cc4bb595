// A renderer's own material copies and its per-renderer values applied to a
// material before a draw, over parsed shaders and a recording device; the
// renderer's file layout as its type tree describes it.

#include "Runtime/renderers/base/tests/ParsedShadersFixture.h"
#include "Runtime/objects/serialize/TypeTree.h"
#include "Runtime/objects/serialize/TypeTreeTransfer.h"
#include "Runtime/renderers/meshrenderer/MeshRenderer.h"
#include "Runtime/renderers/meshrenderer/tests/RendererComponentsTestSupport.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/asset/ShaderServices.h"
#include "Runtime/shaders/keywords/GlobalShaderKeywords.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/shaders/runtime/RuntimeShader.h"
#include "Runtime/shaders/runtime/TintoraRuntime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using componenttest::TestObject;

// One pass reads _Tint (a colour) and _Cutoff (a float); _Spare is declared
// but read by no pass.
const char* const kTintShaderText = R"(Shader "Velto/Tint" {
    Properties {
        _Tint ("Tint", Color) = (1, 1, 1, 1)
        _Cutoff ("Cutoff", Float) = 0.5
        _Spare ("Spare", Float) = 2
    }
    SubShader { Pass { Color [_Tint] AlphaTest Greater [_Cutoff] } } })";

class RendererMaterials : public renderertest::ParsedShadersTest
{
protected:
    // The shader and the material are both kept by the fixture. The name is set so that a test can
    // recognise the name given to a renderer's copy.
    Material* TintMaterial()
    {
        Material* material = MaterialOf(kTintShaderText);
        material->SetName("Tint");
        return material;
    }
};

TEST_F(RendererMaterials, GetMaterialHandsOutOneOwnCopyAndStoresItInTheSlot)
{
    TestObject object({ClassID(MeshRenderer)});
    MeshRenderer& renderer = *object.Get<MeshRenderer>();
    Material* shared = TintMaterial();
    // Makes slot 0 exist before a material is put into it.
    renderer.SetMaterialCount(1);
    renderer.SetMaterial(PPtr<Material>(shared), 0);

    Material* own = renderer.GetMaterial(0, true);
    ASSERT_NE(own, nullptr);
    // Kept objects are freed last first, so the copy goes before the shared material and the
    // shader. The fixture's later search for remaining materials then no longer meets it.
    Keep(own);
    EXPECT_NE(own, shared);
    EXPECT_STREQ(own->GetName(), "Tint (Instance)");
    // The owner is the renderer's instance ID, which ties the copy to this renderer; the second
    // request below gets the same object instead of a copy of the copy.
    EXPECT_EQ(own->GetOwner(), renderer.GetInstanceID());
    EXPECT_EQ(renderer.GetMaterialPPtr(0).GetInstanceID(), own->GetInstanceID());
    EXPECT_EQ(renderer.GetMaterial(0, true), own) << "the copy is the renderer's already";

    // A slot past the end grows the slots; the copy there is of the default material.
    Material* third = renderer.GetMaterial(2, true);
    ASSERT_NE(third, nullptr);
    Keep(third);
    // Asking for index 2 with one slot present gives three slots. Slot 1 was merely passed over,
    // so it stays null and gets no copy.
    EXPECT_EQ(renderer.GetMaterialCount(), 3);
    EXPECT_EQ(renderer.GetMaterialPPtr(2).GetInstanceID(), third->GetInstanceID());
    EXPECT_TRUE(renderer.GetMaterialPPtr(1).IsNull());
}

TEST_F(RendererMaterials, CustomValuesReachTheMaterialOnlyForPropertiesTheSubShaderReads)
{
    TestObject object({ClassID(MeshRenderer)});
    MeshRenderer& renderer = *object.Get<MeshRenderer>();
    Material* material = TintMaterial();
    const ShaderPropertyID tint = Tintora::GetPropertyID("_Tint");
    const ShaderPropertyID cutoff = Tintora::GetPropertyID("_Cutoff");
    const ShaderPropertyID spare = Tintora::GetPropertyID("_Spare");

    // The IDs that sub-shader 0 reads in its pass state. Checking them first shows that the parsed
    // shader really reads both properties, so a failure further down points at applying the
    // values.
    const std::vector<ShaderPropertyID>& read =
        material->GetShader()->GetRuntimeShader()->GetSubShader(0).stateProperties;
    for (ShaderPropertyID id : {tint, cutoff})
        EXPECT_NE(std::find(read.begin(), read.end(), id), read.end()) << id;

    // Without a block nothing changes.
    renderer.ApplyCustomPropertiesToMaterial(*material, material->GetShader(), 0);
    EXPECT_FLOAT_EQ(material->GetFloat(cutoff), 0.5f);

    // The block is edited through this reference, without going through SetPropertyBlock, so the
    // hash has to be refreshed by hand after the entries are added.
    RendererPropertyBlock& block = renderer.GetOrCreatePropertyBlock();
    const float red[4] = {1, 0, 0, 0.5f};
    const float cut = 0.25f;
    const float spareValue = 9;
    block.AddFloats(tint, 1, 4, red);
    block.AddFloats(cutoff, 1, 1, &cut);
    block.AddFloats(spare, 1, 1, &spareValue);
    renderer.UpdatePropertyBlockHash();

    renderer.ApplyCustomPropertiesToMaterial(*material, material->GetShader(), 0);
    const ColorRGBAf got = material->GetColor(tint);
    EXPECT_FLOAT_EQ(got.r, 1);
    EXPECT_FLOAT_EQ(got.g, 0);
    EXPECT_FLOAT_EQ(got.a, 0.5f);
    EXPECT_FLOAT_EQ(material->GetFloat(cutoff), 0.25f);
    EXPECT_FLOAT_EQ(material->GetFloat(spare), 2) << "no pass reads it";

    // A texture entry holds a texture ID, not a value for a read float.
    block.Clear();
    // The entry is 1 by 1 like a float and has the name of a float the pass reads; its non-zero
    // dimension is what marks it as a texture.
    block.SetTexture(cutoff, 2, TextureID(77));
    renderer.UpdatePropertyBlockHash();
    renderer.ApplyCustomPropertiesToMaterial(*material, material->GetShader(), 0);
    // The material keeps what an earlier apply wrote, so the expected value is 0.25 from the first
    // block and not the shader's default 0.5.
    EXPECT_FLOAT_EQ(material->GetFloat(cutoff), 0.25f);

    // A sub-shader the shader does not have changes nothing.
    block.Clear();
    const float blue[4] = {0, 0, 1, 1};
    block.SetVector(tint, blue);
    renderer.ApplyCustomPropertiesToMaterial(*material, material->GetShader(), 5);
    // Blue was 0 in the first colour applied and is 1 in the block now, so a 0 shows that nothing
    // was written for sub-shader 5.
    EXPECT_FLOAT_EQ(material->GetColor(tint).b, 0);
}

TEST_F(RendererMaterials, TheTypeTreeNamesMaterialReferencesAndTheRendererFlags)
{
    TestObject object({ClassID(MeshRenderer)});
    TypeTree tree;
    GenerateTypeTree(*object.Get<MeshRenderer>(), tree);
    struct Expected
    {
        const char* name;
        const char* type;
        UInt32 metaFlags;
    };
    // The rows stand in the order in which the fields are laid out. The loop below walks the table
    // and the tree side by side, so a field added, dropped or moved between these has to be
    // mirrored here.
    const Expected expected[] = {
        {"m_Enabled", "bool", 1},
        {"m_CastShadows", "bool", 0},
        {"m_ReceiveShadows", "bool", 0},
        {"m_LightmapIndex", "UInt8", 0x800001},
        {"m_LightmapTilingOffset", "Vector4f", 0xA00001},
        {"m_Materials", "vector", 0},
        {"m_SubsetIndices", "vector", 1},
        {"m_StaticBatchRoot", "PPtr<Transform>", 1},
        {"m_UseLightProbes", "bool", 0},
        {"m_LightProbeAnchor", "PPtr<Transform>", 0},
        {"m_SortingLayerID", "unsigned int", 1},
        {"m_SortingOrder", "SInt16", 1},
    };
    // Skips whatever fields come before the renderer's own first one.
    auto child = tree.m_Children.begin();
    while (child != tree.m_Children.end() && std::string(child->m_Name.c_str()) != "m_Enabled")
        ++child;
    for (const Expected& field : expected)
    {
        // Stops the test before the end iterator is dereferenced when the tree has fewer fields
        // than the table. Fields after the last row are not compared.
        ASSERT_NE(child, tree.m_Children.end()) << field.name;
        EXPECT_EQ(std::string(child->m_Name.c_str()), field.name);
        EXPECT_EQ(std::string(child->m_Type.c_str()), field.type) << field.name;
        // The alignment flag is masked out, so the table holds the other flags and says nothing
        // about alignment.
        EXPECT_EQ(child->m_MetaFlag & ~kAlignBytesFlag, field.metaFlags) << field.name;
        if (std::string(field.name) == "m_Materials")
        {
            // A vector's node wraps an array node, which has two children; the last one describes
            // the element, here a reference to a material.
            const TypeTree& array = child->m_Children.front();
            ASSERT_EQ(array.m_Children.size(), 2u);
            EXPECT_EQ(std::string(array.m_Children.back().m_Type.c_str()), "PPtr<Material>");
        }
        ++child;
    }
}
} // namespace
