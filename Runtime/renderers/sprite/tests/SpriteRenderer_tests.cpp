// The sprite renderer over the object model and a recording device: the
// colour its vertices carry, how runs are cut into batches of as many
// vertices as 16-bit indices reach, its bounds, the texture it hands the
// shader and its default material.

#include "Runtime/gfxdevice/channels/ChannelAssigns.h"
#include "Runtime/camera/batching/BatchEntry.h"
#include "Runtime/renderers/meshrenderer/tests/RendererComponentsTestSupport.h"
#include "Runtime/renderers/sprite/SpriteRenderer.h"
#include "Runtime/shaders/asset/ShaderServices.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

using componenttest::CountingDevice;
using componenttest::TestObject;

namespace
{
// Lets a unique_ptr release engine objects through DestroyObjectAndFree rather than a plain
// delete.
struct DestroyObject
{
    void operator()(Object* object) const { DestroyObjectAndFree(object); }
};
template <class T>
using Owned = std::unique_ptr<T, DestroyObject>;

/// A sprite of count vertices in a strip of triangles, each vertex used.
Owned<Sprite> SpriteWithVertices(size_t count)
{
    Owned<Sprite> sprite(ProduceObject<Sprite>());
    SpriteRenderData& rd = sprite->GetRenderData();
    // Positions repeat and texture coordinates stay zero, because the batching test depends on the
    // number of vertices and not on their shape.
    for (size_t i = 0; i < count; ++i)
        rd.vertices.push_back(SpriteVertex{{static_cast<float>(i % 7), static_cast<float>(i % 5), 0}, {0, 0}});
    // Writing the bound as i + 2 < count avoids the unsigned wrap that count - 2 would have below
    // two vertices. Four vertices give the triangles 0, 1, 2 and 1, 2, 3. The narrowing to 16 bits
    // loses nothing up to 65,536 vertices; the largest sprite made here has 65,535, so its last
    // index is 65,534.
    for (size_t i = 0; i + 2 < count; ++i)
        for (size_t k = 0; k < 3; ++k)
            rd.indices.push_back(static_cast<UInt16>(i + k));
    // The coordinates were written by hand above, so they are marked as needing no update.
    rd.uvsDirty = false;
    return sprite;
}

// Hands the draw calls their channels directly, so the tests need no material pass to obtain them.
ChannelAssigns SpriteBindings()
{
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    channels.Bind(kShaderChannelColor, kVertexCompColor);
    channels.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
    return channels;
}

// The entry borrows the renderer, which must outlive it; the other fields keep their defaults.
BatchEntry EntryOf(SpriteRenderer& renderer)
{
    BatchEntry entry;
    entry.renderer = &renderer;
    return entry;
}
} // namespace

TEST(SpriteRenderer, TheVertexColourIsLinearOnlyInLinearSpaceAndRoundedToBytes)
{
    struct Case
    {
        ColorRGBAf colour;
        bool linear;
        // Halves round up: 0.5 * 255 = 127.5 becomes 128. Alpha is not converted, so 0.5 gives 128
        // in both spaces, while 0.998 * 255 = 254.49 stays at 254. Values out of range clamp, and
        // NaN becomes 0. The case at 0.04045 sits on the straight part of the sRGB curve: 0.04045
        // / 12.92 * 255 is about 0.8, hence 1.
        ColorRGBA32 expected;
    };
    // 0.5 in sRGB is 0.21404 linear (Python: ((0.5 + 0.055) / 1.055) ** 2.4), 54.58 of 255.
    const Case cases[] = {
        {ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f), true, ColorRGBA32(55, 55, 55, 128)},
        {ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f), false, ColorRGBA32(128, 128, 128, 128)},
        {ColorRGBAf(-1.0f, 2.0f, 0.0f, 1.0f), false, ColorRGBA32(0, 255, 0, 255)},
        {ColorRGBAf(0.04045f, 1.0f, 0.0f, 0.0f), true, ColorRGBA32(1, 255, 0, 0)},
        // Each channel its own byte, in order (worked out in Python, the products in numpy float32).
        {ColorRGBAf(0.1f, 0.2f, 0.7f, 0.9f), false, ColorRGBA32(26, 51, 179, 230)},
        {ColorRGBAf(0.1f, 0.2f, 0.7f, 0.998f), true, ColorRGBA32(3, 8, 114, 254)},
        {ColorRGBAf(std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                    std::numeric_limits<float>::quiet_NaN(), 0.998f),
         false, ColorRGBA32(255, 0, 0, 254)},
    };
    for (const Case& c : cases)
    {
        const ColorRGBA32 got = SpriteColorForColorSpace(c.colour, c.linear);
        // Comparing the packed value checks four channels at once; the casts make a failure print
        // numbers instead of characters.
        EXPECT_EQ(got.AsUInt32(), c.expected.AsUInt32())
            << int(got.r) << " " << int(got.g) << " " << int(got.b) << " " << int(got.a);
    }
}

TEST(SpriteRenderer, RunsAreCutWhereTheirVerticesWouldOutgrowSixteenBitIndices)
{
    struct Case
    {
        const char* what;
        // One element for each sprite drawn, in order, against one element for each batch expected
        // below.
        std::vector<size_t> vertexCounts;
        std::vector<UInt32> batchVertices;
    };
    // A batch holds at most 65,535 vertices. 16,383 quads need 65,532, and one more would make
    // 65,536, so it starts a second batch of 4. Sprites are not split or reordered: 300 and 65,535
    // cannot share a batch, so the large sprite stands alone between two small ones.
    const Case cases[] = {
        {"1,000 quads in one batch", std::vector<size_t>(1000, 4), {4000}},
        {"16,383 quads in one batch", std::vector<size_t>(16383, 4), {65532}},
        {"16,384 quads in two", std::vector<size_t>(16384, 4), {65532, 4}},
        {"three sprites of 30,000: two, then one", {30000, 30000, 30000}, {60000, 30000}},
        {"exactly 65,535 fit one batch", {32768, 32767}, {65535}},
        {"a small one before and after one of 65,535", {300, 65535, 300}, {300, 65535, 300}},
    };
    for (const Case& c : cases)
    {
        // A new device for each case starts its counters afresh. Being declared first, it is also
        // destroyed last, after the renderers and then the sprites they refer to.
        CountingDevice device;
        std::vector<Owned<Sprite>> sprites;
        std::vector<std::unique_ptr<TestObject>> objects;
        std::vector<BatchEntry> entries;
        // Sprites of one vertex count share their sprite: only the counts matter.
        for (size_t count : c.vertexCounts)
        {
            // Only the latest sprite is compared, so 16,384 equal counts make one sprite, while
            // 300, 65,535, 300 makes three.
            if (sprites.empty() || sprites.back()->GetRenderData().vertices.size() != count)
                sprites.push_back(SpriteWithVertices(count));
            objects.push_back(std::make_unique<TestObject>(std::initializer_list<int>{ClassID(SpriteRenderer)}));
            SpriteRenderer& renderer = *objects.back()->Get<SpriteRenderer>();
            renderer.SetSprite(PPtr<Sprite>(sprites.back().get()));
            entries.push_back(EntryOf(renderer));
        }
        // An entry without a sprite stays inside its group and draws nothing.
        objects.push_back(std::make_unique<TestObject>(std::initializer_list<int>{ClassID(SpriteRenderer)}));
        // Placed second, the empty entry falls between the sprites of 32,768 and 32,767 that must
        // still share a batch. The entries' renderer pointers survive the growth of objects, which
        // moves the owning pointers and not the objects themselves.
        entries.insert(entries.begin() + 1, EntryOf(*objects.back()->Get<SpriteRenderer>()));

        const ChannelAssigns channels = SpriteBindings();
        SpriteRenderer::DrawBatchRun(entries.data(), entries.size(), channels);
        EXPECT_EQ(device.GetFrameStats().batches, static_cast<int>(c.batchVertices.size())) << c.what;
        EXPECT_EQ(device.dynamicVBO.drawCount, static_cast<int>(c.batchVertices.size())) << c.what;
        // Sizes are compared for the final batch alone; the earlier elements count towards the
        // number of batches.
        EXPECT_EQ(device.dynamicVBO.releasedVertices, c.batchVertices.back()) << c.what << ": the last batch";
        // The expected count comes from vertexCounts and not from entries, so the entry without a
        // sprite must not be counted.
        EXPECT_EQ(device.GetFrameStats().batchedDrawCalls, static_cast<int>(c.vertexCounts.size())) << c.what;
    }
}

TEST(SpriteRenderer, WithoutASpriteNothingIsDrawnAndTheBoundsAreEmpty)
{
    CountingDevice device;
    TestObject object({ClassID(SpriteRenderer)});
    SpriteRenderer& renderer = *object.Get<SpriteRenderer>();
    renderer.Render(0, SpriteBindings());
    EXPECT_EQ(device.dynamicVBO.drawCount, 0);
    AABB bounds;
    renderer.GetWorldAABB(bounds);
    EXPECT_EQ(bounds.GetExtent(), Vector3f(0, 0, 0));
    EXPECT_FALSE(renderer.GetCastShadows());
    EXPECT_FALSE(renderer.GetReceiveShadows());
}

TEST(SpriteRenderer, ASpriteBringsItsTextureBoundsAndAFlatDepth)
{
    CountingDevice device;
    Owned<Texture2D> texture(ProduceObject<Texture2D>());
    ASSERT_TRUE(texture->InitTexture(32, 16, TextureFormat::RGBA32, 0, 1));
    Owned<Sprite> sprite(ProduceObject<Sprite>());
    sprite->Initialize(texture.get(), Rectf(0, 0, 32, 16), Vector2f(0.5f, 0.5f), 16.0f, 0, kSpriteMeshTypeFullRect,
                       Vector4f(0, 0, 0, 0));
    TestObject object({ClassID(SpriteRenderer)});
    SpriteRenderer& renderer = *object.Get<SpriteRenderer>();
    AABB bounds;
    // Reading the bounds first settles them, so the dirty flag checked next comes from SetSprite.
    renderer.GetWorldAABB(bounds);
    renderer.SetSprite(PPtr<Sprite>(sprite.get()));
    EXPECT_TRUE(renderer.IsBoundsDirty()) << "a new sprite marks the bounds";
    renderer.GetWorldAABB(bounds);
    EXPECT_FLOAT_EQ(bounds.GetExtent().x, 1.0f) << "32 pixels at 16 a unit, centred";
    EXPECT_FLOAT_EQ(bounds.GetExtent().y, 0.5f);
    // The depth does not follow from the sprite's size: a flat quad still gets a half-extent of
    // 0.1 along z.
    EXPECT_FLOAT_EQ(bounds.GetExtent().z, 0.1f);
    renderer.SetSprite(PPtr<Sprite>(sprite.get()));
    EXPECT_FALSE(renderer.IsBoundsDirty()) << "the same sprite again changes nothing";

    const RendererPropertyBlock* block = renderer.GetCustomProperties();
    ASSERT_NE(block, nullptr);
    TextureID bound;
    ASSERT_TRUE(block->GetTexture(Tintora::GetPropertyID("_MainTex"), bound));
    EXPECT_EQ(bound.m_ID, texture->GetTextureID().m_ID);
    const float* texel = block->Find(Tintora::GetPropertyID("_MainTex_TexelSize"), 1, 4);
    ASSERT_NE(texel, nullptr);
    // The four values are 1 / width, 1 / height, width and height of the 32 by 16 texture.
    EXPECT_FLOAT_EQ(texel[0], 1.0f / 32);
    EXPECT_FLOAT_EQ(texel[1], 1.0f / 16);
    EXPECT_FLOAT_EQ(texel[2], 32.0f);
    EXPECT_FLOAT_EQ(texel[3], 16.0f);
    const UInt32 hash = renderer.GetCustomPropertiesHash();
    EXPECT_NE(hash, 0u);

    // A renderer of another texture differs in its hash, so the loops keep them apart.
    Owned<Texture2D> other(ProduceObject<Texture2D>());
    // The same size as the first texture gives equal texel-size values, so only the texture's
    // identity can change the hash.
    ASSERT_TRUE(other->InitTexture(32, 16, TextureFormat::RGBA32, 0, 1));
    Owned<Sprite> otherSprite(ProduceObject<Sprite>());
    otherSprite->Initialize(other.get(), Rectf(0, 0, 32, 16), Vector2f(0.5f, 0.5f), 16.0f, 0,
                            kSpriteMeshTypeFullRect, Vector4f(0, 0, 0, 0));
    renderer.SetSprite(PPtr<Sprite>(otherSprite.get()));
    EXPECT_NE(renderer.GetCustomPropertiesHash(), hash);
    ASSERT_TRUE(renderer.GetCustomProperties()->GetTexture(Tintora::GetPropertyID("_MainTex"), bound));
    EXPECT_EQ(bound.m_ID, other->GetTextureID().m_ID) << "replaced, not appended";
    // The two records are the texture and its texel size, the same pair as before the swap.
    EXPECT_EQ(renderer.GetCustomProperties()->GetRecords().size(), 2u);

    renderer.Render(0, SpriteBindings());
    EXPECT_EQ(device.dynamicVBO.drawCount, 1);
    // A full-rectangle sprite is one quad: four corners, and two triangles of three indices.
    EXPECT_EQ(device.dynamicVBO.releasedVertices, 4u);
    EXPECT_EQ(device.dynamicVBO.releasedIndices, 6u);
}

namespace
{
// The lookup lambda below captures nothing, so it reaches the material through this non-owning
// pointer.
Object* g_BuiltinSpriteMaterial = nullptr;
}

TEST(SpriteRenderer, ANewRendererHoldsTheBuiltinSpriteMaterialWhenThereIsOne)
{
    CountingDevice device;
    {
        TestObject object({ClassID(SpriteRenderer)});
        // The material slot exists even when no builtin material is found; it then holds a null
        // reference.
        ASSERT_EQ(object.Get<SpriteRenderer>()->GetMaterialCount(), 1);
        EXPECT_TRUE(object.Get<SpriteRenderer>()->GetMaterial(0).IsNull()) << "none in the resources";
    }
    Owned<Material> material(Material::CreateMaterial(nullptr, 0));
    g_BuiltinSpriteMaterial = material.get();
    ShaderServices services;
    services.findBuiltinResource = [](int classID, const char* name) -> Object* {
        return classID == ClassID(Material) && std::string(name) == "Sprites-Default.mat" ? g_BuiltinSpriteMaterial
                                                                                            : nullptr;
    };
    // The services are installed before the next renderer is made, as its material is expected to
    // be there from creation.
    SetShaderServices(&services);
    {
        TestObject object({ClassID(SpriteRenderer)});
        EXPECT_EQ(object.Get<SpriteRenderer>()->GetMaterial(0).GetInstanceID(), material->GetInstanceID());
    }
    // Services is a local whose address was handed over, so it is withdrawn before the test
    // returns and later tests find none installed.
    SetShaderServices(nullptr);
}
