// The renderer's two animation bindings driven through their binding
// operations as the animation system calls them: which attribute names
// bind and how they encode, material slots set by reference curves, and
// material properties written into the renderer's own block and read back
// from it or from the first material that has them.

#include "Runtime/core/animationbinding/AnimationBindingCache.h"
#include "Runtime/objects/streaming/Crc32.h"
#include "Runtime/renderers/animation/RendererAnimationBinding.h"
#include "Runtime/renderers/base/tests/ParsedShadersFixture.h"
#include "Runtime/renderers/meshrenderer/MeshRenderer.h"
#include "Runtime/renderers/meshrenderer/tests/RendererComponentsTestSupport.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/properties/PropertyNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using componenttest::TestObject;

// Computes the expected hash without Tintora::PropertyNameHash, so the table below also pins that
// function to the CRC-32 of the name's characters, without a terminator, cut to 28 bits.
UInt32 LowCrc(const std::string& text)
{
    return Crc32End(Crc32Update(Crc32Begin(), text.data(), text.size())) & 0x0FFFFFFF;
}

// Both helpers dereference what the cache returns, so the bindings must be registered before a
// test uses them; the first test checks for null.
IAnimationBinding& SlotBinding()
{
    return *GetAnimationBindingCache().GetCustomBinding(kRendererMaterialSlotBindingType);
}

IAnimationBinding& PropertyBinding()
{
    return *GetAnimationBindingCache().GetCustomBinding(kRendererMaterialPropertyBindingType);
}

class RendererBindings : public renderertest::ParsedShadersTest
{
protected:
    // For property curves only: it parses as a float curve and expects kBindFloat, so slot curves
    // are bound by hand in their test. The result points at the renderer and must not outlive it.
    // The checks are EXPECT because gtest's ASSERT macros need a function returning void.
    GenericBoundCurve Bind(IAnimationBinding& binding, Renderer& renderer, const std::string& attribute)
    {
        GenericBinding generic;
        EXPECT_TRUE(binding.ParseAttribute(attribute, false, generic)) << attribute;
        GenericBoundCurve bound;
        bound.targetObject = &renderer;
        EXPECT_EQ(binding.BindCurve(renderer, generic, bound), kBindFloat);
        return bound;
    }
};

TEST(RendererAnimationBinding, BothBindingsAreRegisteredForRenderer)
{
    const AnimationBindingCache& cache = GetAnimationBindingCache();
    EXPECT_NE(cache.GetCustomBinding(kRendererMaterialSlotBindingType), nullptr);
    EXPECT_NE(cache.GetCustomBinding(kRendererMaterialPropertyBindingType), nullptr);
    // Counting the entries also catches a binding registered twice, which the two null checks
    // above would miss.
    int rendererEntries = 0;
    for (const AnimationBindingCache::CustomBindingEntry& entry : cache.GetCustomBindings())
        rendererEntries += entry.classID == ClassID(Renderer) ? 1 : 0;
    EXPECT_EQ(rendererEntries, 2);
}

TEST(RendererAnimationBinding, AttributeNamesAndTheirEncoding)
{
    // Each row goes through both bindings, and no name is accepted by both. The encoded word is
    // compared only where a binding accepts the name, so 0u in a refused row is just filler. The
    // last argument is the kind: 0 vector, 1 colour, 2 float. For "_Color.a", component 3 and kind
    // 1 make the top four bits 0x7; for "_Glossiness", component 0 and kind 2 make them 0x8.
    const struct
    {
        const char* attribute;
        bool reference;
        bool slotBinds;
        bool propertyBinds;
        UInt32 encoded;
    } cases[] = {
        {"m_Materials.Array.data[2]", true, true, false, 2u},
        {"m_Materials.Array.data[2]", false, false, false, 0u},
        {"m_Materials.Array.data[-1]", true, false, false, 0u},
        {"m_Materials.Array.data2", true, false, false, 0u},
        {"material._Color.a", false, false, true, MakeMaterialPropertyAttribute(LowCrc("_Color"), 3, 1)},
        {"material._Color.r", false, false, true, MakeMaterialPropertyAttribute(LowCrc("_Color"), 0, 1)},
        {"material._MainTex_ST.z", false, false, true, MakeMaterialPropertyAttribute(LowCrc("_MainTex_ST"), 2, 0)},
        {"material._Glossiness", false, false, true, MakeMaterialPropertyAttribute(LowCrc("_Glossiness"), 0, 2)},
        {"material._Glossiness", true, false, false, 0u},
        {"material._Color.rg", false, false, false, 0u},
        {"material._Color.q", false, false, false, 0u},
        {"material.a.b.c", false, false, false, 0u},
        {"materials._Color.r", false, false, false, 0u},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.attribute);
        // Fresh for each row, so an attribute parsed earlier cannot make a later row pass.
        GenericBinding slot, property;
        EXPECT_EQ(SlotBinding().ParseAttribute(c.attribute, c.reference, slot), c.slotBinds);
        EXPECT_EQ(PropertyBinding().ParseAttribute(c.attribute, c.reference, property), c.propertyBinds);
        if (c.slotBinds)
        {
            EXPECT_EQ(slot.attribute, c.encoded);
        }
        if (c.propertyBinds)
        {
            EXPECT_EQ(property.attribute, c.encoded);
        }
    }
}

TEST_F(RendererBindings, AReferenceCurveSetsItsSlotAndNeverGrowsTheSlots)
{
    TestObject object({ClassID(MeshRenderer)});
    MeshRenderer& renderer = *object.Get<MeshRenderer>();
    // Slots 0 to 2 exist, so index 2 below is the last valid one and index 5 lies outside.
    renderer.SetMaterialCount(3);
    Material* material = MaterialOf(R"(Shader "Velto/Plain" { SubShader { Pass { Color (1,1,1,1) } } })");
    GenericBinding generic;
    ASSERT_TRUE(SlotBinding().ParseAttribute("m_Materials.Array.data[2]", true, generic));
    GenericBoundCurve bound;
    bound.targetObject = &renderer;
    ASSERT_EQ(SlotBinding().BindCurve(renderer, generic, bound), kBindMaterialReference);
    SlotBinding().SetPPtrValue(bound, material->GetInstanceID());
    EXPECT_EQ(renderer.GetMaterialPPtr(2).GetInstanceID(), material->GetInstanceID());
    EXPECT_EQ(SlotBinding().GetPPtrValue(bound), material->GetInstanceID());

    // Parsing accepts index 5 because it knows nothing of the renderer. Binding again overwrites
    // the word in the same bound curve, from 2 to 5, and the range check in SetPPtrValue then
    // ignores the write.
    ASSERT_TRUE(SlotBinding().ParseAttribute("m_Materials.Array.data[5]", true, generic));
    SlotBinding().BindCurve(renderer, generic, bound);
    SlotBinding().SetPPtrValue(bound, material->GetInstanceID());
    EXPECT_EQ(renderer.GetMaterialCount(), 3);
    // 0 rather than the material's ID shows that the write did not land in another slot that this
    // curve reads.
    EXPECT_EQ(SlotBinding().GetPPtrValue(bound), 0);
}

TEST_F(RendererBindings, WritingAColourComponentMakesTheBlockWithZerosElsewhere)
{
    TestObject object({ClassID(MeshRenderer)});
    MeshRenderer& renderer = *object.Get<MeshRenderer>();
    ASSERT_EQ(renderer.GetCustomProperties(), nullptr);
    // Taken before any block exists, to show further down that writing a property changes the
    // hash.
    const UInt32 hashBefore = renderer.GetCustomPropertiesHash();
    const ShaderPropertyID color = Tintora::GetPropertyID("_Color");
    const GenericBoundCurve red = Bind(PropertyBinding(), renderer, "material._Color.r");
    // After binding, the low 28 bits hold the property's ID and no longer the hash of its name.
    EXPECT_EQ(static_cast<int>(MaterialPropertyHash(red.GetValueWord())), color);
    PropertyBinding().SetFloatValue(red, 0.25f);
    ASSERT_NE(renderer.GetCustomProperties(), nullptr);
    const float* stored = renderer.GetCustomProperties()->Find(color, 1, 4);
    ASSERT_NE(stored, nullptr);
    // Exact equality holds only while the colour space is not linear; in linear space the red
    // component would be converted before it is stored and 0.25 would not be found here.
    EXPECT_EQ(stored[0], 0.25f);
    EXPECT_EQ(stored[1], 0.0f);
    EXPECT_EQ(stored[3], 0.0f);
    EXPECT_NE(renderer.GetCustomPropertiesHash(), hashBefore);
    EXPECT_EQ(PropertyBinding().GetFloatValue(red), 0.25f);

    // The second write must keep the first. The stored vector (0.25, 0, 0, 0) is read, component 3
    // is replaced, and (0.25, 0, 0, 0.5) goes back.
    const GenericBoundCurve alpha = Bind(PropertyBinding(), renderer, "material._Color.a");
    PropertyBinding().SetFloatValue(alpha, 0.5f);
    EXPECT_EQ(renderer.GetCustomProperties()->Find(color, 1, 4)[0], 0.25f);
    EXPECT_EQ(PropertyBinding().GetFloatValue(alpha), 0.5f);

    // A float property in a block that already holds a vector: nothing is stored under this ID, so
    // it is added as a single float.
    const GenericBoundCurve gloss = Bind(PropertyBinding(), renderer, "material._Glossiness");
    PropertyBinding().SetFloatValue(gloss, 0.75f);
    EXPECT_EQ(PropertyBinding().GetFloatValue(gloss), 0.75f);
}

TEST_F(RendererBindings, WithoutABlockTheFirstMaterialWithThePropertyAnswers)
{
    TestObject object({ClassID(MeshRenderer)});
    MeshRenderer& renderer = *object.Get<MeshRenderer>();
    Material* plain = MaterialOf(R"(Shader "Velto/Plain" { SubShader { Pass { Color (1,1,1,1) } } })");
    Material* cut = MaterialOf(R"(Shader "Velto/Cut" {
        Properties { _Cutoff ("Cutoff", Float) = 0.5 _Tint ("Tint", Color) = (0.1, 0.2, 0.3, 0.4) }
        SubShader { Pass { Color [_Tint] AlphaTest Greater [_Cutoff] } } })");
    // Differs from the shader's default of 0.5, so the 0.35 read below can only be the material's
    // own value.
    cut->SetFloat(Tintora::GetPropertyID("_Cutoff"), 0.35f);
    renderer.SetMaterialCount(3);
    // The material without the properties sits in slots 0 and 2, so the search has to pass over
    // slot 0 and find its answer in slot 1.
    renderer.SetMaterial(PPtr<Material>(plain), 0);
    renderer.SetMaterial(PPtr<Material>(cut), 1);
    renderer.SetMaterial(PPtr<Material>(plain), 2);
    EXPECT_FLOAT_EQ(PropertyBinding().GetFloatValue(Bind(PropertyBinding(), renderer, "material._Cutoff")), 0.35f);
    // Component 2 of the default tint (0.1, 0.2, 0.3, 0.4).
    EXPECT_FLOAT_EQ(PropertyBinding().GetFloatValue(Bind(PropertyBinding(), renderer, "material._Tint.b")), 0.3f);
    // No material here has this property, so the search runs through all three slots and ends at
    // 0.
    EXPECT_EQ(PropertyBinding().GetFloatValue(Bind(PropertyBinding(), renderer, "material._Missing")), 0.0f);
    // Checked last, after three reads, since each of them could have created the block.
    EXPECT_EQ(renderer.GetCustomProperties(), nullptr) << "reading made a block";
}

} // namespace
