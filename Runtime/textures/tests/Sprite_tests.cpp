// The sprite asset: quads and tight meshes made from a texture rectangle,
// their UVs, bounds and paddings, the packing getters, the serialized layout
// and what a loaded sprite's mesh must satisfy.

#include "Runtime/objects/serialize/TransferUtility.h"
#include "Runtime/objects/serialize/TypeTree.h"
#include "Runtime/objects/serialize/TypeTreeTransfer.h"
#include "Runtime/textures/sprite/Sprite.h"
#include "Runtime/textures/tests/TextureTestSupport.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace texturetest;

namespace
{
class SpriteTest : public TextureTest
{
protected:
    /// A width x height RGBA32 texture, transparent but for the opaque
    /// rectangle [x0, x1) x [y0, y1).
    Texture2D* MakeSpriteTexture(int width, int height, int x0 = 0, int y0 = 0, int x1 = 0, int y1 = 0)
    {
        Texture2D* texture = Make<Texture2D>();
        EXPECT_TRUE(texture->InitTexture(width, height, TextureFormat::RGBA32, 0, 1));
        // The default rectangle is empty, so the fill loops do not run and the texture stays fully
        // transparent. Row 0 is the bottom row, matching the upward y of the sprite's rectangle.
        std::vector<ColorRGBA32> pixels(static_cast<size_t>(width) * height, ColorRGBA32(0, 0, 0, 0));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                pixels[static_cast<size_t>(y) * width + x] = ColorRGBA32(255, 255, 255, 255);
        // The count has to be exactly that of the mip, because SetPixels32 ignores a call with
        // another count and the texture would keep its old contents.
        texture->SetPixels32(0, pixels.data(), static_cast<int>(pixels.size()));
        return texture;
    }

    Sprite* MakeSprite(Texture2D* texture, const Rectf& rect, const Vector2f& pivot, int meshType,
                       unsigned extrude = 0, float pixelsToUnits = 100.0f)
    {
        Sprite* sprite = Make<Sprite>();
        // Initialize comes first and AwakeAfterLoad second, as for an object created from code;
        // the tests read the render data only after both. The border is zero for all sprites made
        // here.
        sprite->Initialize(texture, rect, pivot, pixelsToUnits, extrude, meshType, Vector4f(0, 0, 0, 0));
        sprite->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        return sprite;
    }
};

/// Little-endian bytes as the serialized stream holds them.
struct StreamBytes
{
    std::vector<UInt8> bytes;
    template <class T>
    StreamBytes& Put(T value)
    {
        // The old size is kept as the write position before the resize, and data() is taken after
        // it, since growing may move the buffer. memcpy allows any offset, so a value may follow a
        // single byte. The bytes come out in the host's order, which has to be little-endian for
        // the stream to match.
        const size_t at = bytes.size();
        bytes.resize(at + sizeof(T));
        std::memcpy(bytes.data() + at, &value, sizeof(T));
        return *this;
    }
    StreamBytes& Floats(std::initializer_list<float> values)
    {
        for (float value : values)
            Put(value);
        return *this;
    }
    // Pads with zeros to a multiple of 4 counted from the start of the stream. A name of one
    // letter takes 4 + 1 = 5 bytes and is padded to 8.
    StreamBytes& Align()
    {
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
        return *this;
    }
};

// Counts the calls instead of setting a flag, so that a second notification would show as 2.
class RecordingSpriteUser : public SpriteUser
{
public:
    void OnSpriteDeleted() override { ++deleted; }
    int deleted = 0;
};

TEST_F(SpriteTest, QuadsFollowTheRectanglePivotAndScale)
{
    Texture2D* texture = MakeSpriteTexture(256, 256, 0, 0, 256, 256);
    struct Case
    {
        const char* what;
        Rectf rect;
        Vector2f pivot;
        int meshType;
        // The pivot's distance from the rectangle's centre in pixels, (pivot - 0.5) * size. A
        // pivot of (0, 0) on 100 x 50 gives (-50, -25), and a centred pivot gives zero.
        Vector2f offset;
        // Vertex 0 is the top left corner and vertex 3 the bottom right, in units measured from
        // the pivot. With 31 x 64 pixels, a centred pivot and 100 pixels a unit, the first is
        // (-0.155, 0.32).
        Vector3f firstVertex, lastVertex;
        // The extent is half the size on each axis. In z it is 0.1 even though the quad itself is
        // flat.
        Vector3f boundsCenter, boundsExtent;
    } cases[] = {
        {"a side under 32 pixels asks in vain for a tight mesh", Rectf(0, 0, 31, 64), Vector2f(0.5f, 0.5f), 1,
         Vector2f(0, 0), Vector3f(-0.155f, 0.32f, 0), Vector3f(0.155f, -0.32f, 0), Vector3f(0, 0, 0),
         Vector3f(0.155f, 0.32f, 0.1f)},
        {"a pivot at the corner puts the quad right of and above it", Rectf(0, 0, 100, 50), Vector2f(0, 0), 0,
         Vector2f(-50, -25), Vector3f(0, 0.5f, 0), Vector3f(1, 0, 0), Vector3f(0.5f, 0.25f, 0),
         Vector3f(0.5f, 0.25f, 0.1f)},
    };
    for (const Case& c : cases)
    {
        Sprite* sprite = MakeSprite(texture, c.rect, c.pivot, c.meshType);
        const SpriteRenderData& rd = sprite->GetRenderData();
        // This has to stop the test on failure, since vertices[3] is read below.
        ASSERT_EQ(rd.vertices.size(), 4u) << c.what;
        // The two triangles share the edge between vertices 1 and 2, and this exact order is part
        // of what is checked.
        EXPECT_EQ(std::vector<UInt16>(rd.indices.begin(), rd.indices.end()), (std::vector<UInt16>{0, 1, 2, 2, 1, 3}))
            << c.what;
        EXPECT_EQ(rd.settingsRaw & kSpriteTightMesh, 0u) << c.what;
        EXPECT_NE(rd.settingsRaw & kSpriteUVsFromTransform, 0u) << c.what;
        EXPECT_EQ(sprite->GetOffset(), c.offset) << c.what;
        const SpriteVertex& first = rd.vertices[0];
        const SpriteVertex& last = rd.vertices[3];
        EXPECT_NEAR(first.position[0], c.firstVertex.x, 1e-6f) << c.what;
        EXPECT_NEAR(first.position[1], c.firstVertex.y, 1e-6f) << c.what;
        EXPECT_NEAR(last.position[0], c.lastVertex.x, 1e-6f) << c.what;
        EXPECT_NEAR(last.position[1], c.lastVertex.y, 1e-6f) << c.what;
        const AABB bounds = sprite->GetBounds();
        for (int axis = 0; axis < 3; ++axis)
        {
            EXPECT_NEAR(bounds.GetCenter()[axis], c.boundsCenter[axis], 1e-6f) << c.what << " axis " << axis;
            EXPECT_NEAR(bounds.GetExtent()[axis], c.boundsExtent[axis], 1e-6f) << c.what << " axis " << axis;
        }
        // A quad trims nothing, so its texture rectangle is the whole sprite rectangle and all
        // four paddings are zero.
        EXPECT_EQ(rd.textureRect, c.rect) << c.what;
        EXPECT_EQ(sprite->GetPadding(), Vector4f(0, 0, 0, 0)) << c.what;
    }
}

TEST_F(SpriteTest, UVsComeFromTheUVTransformOverTheTextureSize)
{
    Texture2D* texture = MakeSpriteTexture(256, 256, 0, 0, 256, 256);
    Sprite* sprite = MakeSprite(texture, Rectf(64, 64, 100, 50), Vector2f(0.5f, 0.5f), 0);
    const SpriteRenderData& rd = sprite->GetRenderData();
    EXPECT_FALSE(rd.uvsDirty);
    // The rectangle spans x 64..164 and y 64..114. Vertex 0, at the top left, therefore takes the
    // smaller u with the larger v, and vertex 3 the reverse.
    EXPECT_FLOAT_EQ(rd.vertices[0].uv[0], 64.0f / 256);
    EXPECT_FLOAT_EQ(rd.vertices[0].uv[1], 114.0f / 256);
    EXPECT_FLOAT_EQ(rd.vertices[3].uv[0], 164.0f / 256);
    EXPECT_FLOAT_EQ(rd.vertices[3].uv[1], 64.0f / 256);
    // The outer UV is packed as left, bottom, right, top.
    EXPECT_EQ(sprite->GetOuterUV(), Vector4f(64.0f / 256, 64.0f / 256, 164.0f / 256, 114.0f / 256));

    // Without a texture the UVs wait for one.
    Sprite* alone = Make<Sprite>();
    // A null texture is a valid input. With no size to divide by, the UVs stay marked dirty and
    // both UV getters answer with the full 0..1 range.
    alone->Initialize(nullptr, Rectf(0, 0, 10, 10), Vector2f(0.5f, 0.5f), 100, 0, 0, Vector4f(0, 0, 0, 0));
    alone->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    EXPECT_TRUE(alone->GetRenderData().uvsDirty);
    EXPECT_EQ(alone->GetOuterUV(), Vector4f(0, 0, 1, 1));
    EXPECT_EQ(alone->GetInnerUV(), Vector4f(0, 0, 1, 1));
}

TEST_F(SpriteTest, TightMeshesCoverTheOpaquePixelsAndTheirBoundsGiveTheTextureRect)
{
    // An opaque 20 x 10 block at (30, 20) of a 64 x 64 texture.
    Texture2D* texture = MakeSpriteTexture(64, 64, 30, 20, 50, 30);
    Sprite* sprite = MakeSprite(texture, Rectf(0, 0, 64, 64), Vector2f(0.5f, 0.5f), 1);
    const SpriteRenderData& rd = sprite->GetRenderData();
    EXPECT_NE(rd.settingsRaw & kSpriteTightMesh, 0u);
    ASSERT_GE(rd.vertices.size(), 4u);
    ASSERT_EQ(rd.indices.size() % 3, 0u);
    double area = 0;
    for (size_t i = 0; i < rd.indices.size(); i += 3)
    {
        ASSERT_LT(rd.indices[i + 2], rd.vertices.size());
        const float* a = rd.vertices[rd.indices[i]].position;
        const float* b = rd.vertices[rd.indices[i + 1]].position;
        const float* c = rd.vertices[rd.indices[i + 2]].position;
        // With y pointing up, a negative cross product means clockwise. A triangle without area
        // gives 0 and fails the check too.
        const double cross = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
        EXPECT_LT(cross, 0.0) << "the reversed indices wind clockwise, triangle " << i / 3;
        // Half the cross product is the triangle's area, subtracted because clockwise triangles
        // are negative. Triangles that overlap would be counted twice and push the sum towards the
        // upper limit.
        area -= cross / 2;
    }
    // The block, grown outward by the extrude's pixel, in units of 1/100.
    EXPECT_GE(area, 20.0 * 10.0 / 10000.0);
    // The block has 20 * 10 = 200 square pixels, or 0.02 square units. One more pixel on each side
    // gives 22 * 12 = 264, or 0.0264. The sum has to lie between the two.
    EXPECT_LE(area, 22.0 * 12.0 / 10000.0 + 1e-6);
    // The outlines' bounds hold the block; the mesh's UVs map it back to its pixels.
    const Rectf& tr = rd.textureRect;
    EXPECT_LE(tr.x, 30.0f);
    EXPECT_LE(tr.y, 20.0f);
    EXPECT_GE(tr.x + tr.width, 50.0f);
    EXPECT_GE(tr.y + tr.height, 30.0f);
    // The sprite's rectangle starts at the texture's origin, so here the offset equals the corner
    // of the texture rectangle.
    EXPECT_EQ(rd.textureRectOffset, Vector2f(tr.x, tr.y));
    for (const SpriteVertex& vertex : rd.vertices)
    {
        const float u = vertex.uv[0] * 64, v = vertex.uv[1] * 64;
        // The pivot sits at pixel 32 and a unit is 100 pixels. The block's left edge at x = 30 has
        // position -0.02, which gives back -0.02 * 100 + 32 = 30.
        EXPECT_NEAR(u, vertex.position[0] * 100 + 32, 1e-3f);
        EXPECT_NEAR(v, vertex.position[1] * 100 + 32, 1e-3f);
    }
}

TEST_F(SpriteTest, TightMeshCornerCases)
{
    struct Case
    {
        const char* what;
        // The opaque rectangle as x0, y0, x1, y1 in pixels of the whole texture. Only part of
        // 20..40 lies in the sprite's region, which starts at 32, so the mesh is built around an 8
        // x 8 corner.
        int opaque[4];
        // The extrude is held to 1..32. A second sprite made with sameAsExtrude serves as the
        // reference, so no vertex count has to be written down here.
        unsigned extrude, sameAsExtrude;
        bool expectMesh;
    } cases[] = {
        {"a transparent region leaves the arrays empty", {0, 0, 0, 0}, 0, 0, false},
        {"extrude 0 grows as extrude 1", {20, 20, 40, 40}, 0, 1, true},
        {"extrude 100 grows as extrude 32", {20, 20, 40, 40}, 100, 32, true},
    };
    for (const Case& c : cases)
    {
        Texture2D* texture = MakeSpriteTexture(128, 128, c.opaque[0], c.opaque[1], c.opaque[2], c.opaque[3]);
        Sprite* sprite = MakeSprite(texture, Rectf(32, 32, 64, 64), Vector2f(0.5f, 0.5f), 1, c.extrude);
        const SpriteRenderData& rd = sprite->GetRenderData();
        // The tight flag is set for the transparent region too, so the flag alone does not promise
        // any vertices.
        EXPECT_NE(rd.settingsRaw & kSpriteTightMesh, 0u) << c.what;
        if (!c.expectMesh)
        {
            EXPECT_TRUE(rd.vertices.empty()) << c.what;
            EXPECT_TRUE(rd.indices.empty()) << c.what;
            EXPECT_EQ(rd.textureRect, Rectf(32, 32, 64, 64)) << c.what << ": the whole region";
            continue;
        }
        Sprite* same = MakeSprite(texture, Rectf(32, 32, 64, 64), Vector2f(0.5f, 0.5f), 1, c.sameAsExtrude);
        EXPECT_EQ(rd.textureRect, same->GetRenderData().textureRect) << c.what;
        EXPECT_EQ(rd.vertices.size(), same->GetRenderData().vertices.size()) << c.what;
    }

    // Without its pixels in memory, or outside the texture, the sprite is a quad.
    Texture2D* texture = MakeSpriteTexture(64, 64, 0, 0, 64, 64);
    // This sprite is made while the texture still has its pixels, so the fallback can only come
    // from the rectangle, which starts 8 pixels left of the texture.
    Sprite* outside = MakeSprite(texture, Rectf(-8, 0, 64, 64), Vector2f(0.5f, 0.5f), 1);
    EXPECT_EQ(outside->GetRenderData().settingsRaw & kSpriteTightMesh, 0u);
    EXPECT_EQ(outside->GetRenderData().vertices.size(), 4u);
    // Giving up readability takes effect with the apply, which drops the pixels. The assertion
    // confirms that before the next sprite relies on it.
    texture->SetIsReadable(false);
    texture->ApplyWithoutMips();
    ASSERT_EQ(texture->GetRawImageData(), nullptr);
    Sprite* unreadable = MakeSprite(texture, Rectf(0, 0, 64, 64), Vector2f(0.5f, 0.5f), 1);
    EXPECT_EQ(unreadable->GetRenderData().settingsRaw & kSpriteTightMesh, 0u);
    EXPECT_EQ(unreadable->GetRenderData().vertices.size(), 4u);
}

TEST_F(SpriteTest, PackingGettersNeedAPackedSprite)
{
    Sprite* sprite = Make<Sprite>();
    // The -1 shows that a refused getter leaves its output argument alone.
    int value = -1;
    EXPECT_FALSE(sprite->GetPackingMode(value));
    EXPECT_FALSE(sprite->GetPackingRotation(value));
    EXPECT_EQ(m_Log->Count("Sprite is not packed."), 2);
    EXPECT_EQ(value, -1);
    // The packed bit is what lets the getters answer. The rotation sits in the same word above the
    // flags, so reading back 5 shows that it is shifted down and separated from them.
    sprite->GetRenderData().settingsRaw = kSpritePacked | kSpritePackingMode | (5u << kSpritePackingRotationShift);
    ASSERT_TRUE(sprite->GetPackingMode(value));
    EXPECT_EQ(value, 1);
    ASSERT_TRUE(sprite->GetPackingRotation(value));
    EXPECT_EQ(value, 5);
}

TEST_F(SpriteTest, TheStreamHoldsTheFieldsInFileOrderWithVerticesAsPositions)
{
    Sprite* probe = Make<Sprite>();
    TypeTree tree;
    GenerateTypeTree(*probe, tree);
    const TypeTree* texture = tree.FindByPath("m_RD.texture");
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(tree.FindByPath("m_RD.vertices"), nullptr);
    // The size of a serialized reference is taken from the type tree, so the expected bytes do not
    // fix it here.
    const int referenceBytes = texture->m_ByteSize;
    ASSERT_GT(referenceBytes, 0);

    StreamBytes expected;
    // A string is its length, its characters and then padding. 's' is a char and adds one byte.
    expected.Put<SInt32>(1).Put('s').Align();                          // m_Name
    expected.Floats({1, 2, 3, 4}).Floats({5, 6}).Floats({7, 8, 9, 10}); // m_Rect, m_Offset, m_Border
    expected.Floats({50}).Put<UInt32>(3);                              // m_PixelsToUnits, m_Extrude
    // A reference made of zeros stands for no texture.
    for (int i = 0; i < referenceBytes; ++i)                           // texture: none
        expected.Put<UInt8>(0);
    // An array is its element count followed by the elements. The vertices store positions only,
    // here (0,0,0), (1,0,0) and (0,1,0), without any UVs.
    expected.Put<SInt32>(3).Floats({0, 0, 0, 1, 0, 0, 0, 1, 0});       // three positions
    // Three 16-bit indices take 6 bytes, so 2 bytes of padding follow before the next float.
    expected.Put<SInt32>(3).Put<UInt16>(0).Put<UInt16>(1).Put<UInt16>(2).Align();
    expected.Floats({11, 12, 13, 14}).Floats({15, 16}).Put<UInt32>(0x80).Floats({2, 3, 4, 5});

    dynamic_array<UInt8> bytes(kMemTempAlloc);
    bytes.assign(expected.bytes.data(), expected.bytes.data() + expected.bytes.size());
    Sprite* sprite = Make<Sprite>();
    ReadObjectFromBuffer(*sprite, bytes);
    EXPECT_STREQ(sprite->GetName(), "s");
    EXPECT_EQ(sprite->GetRect(), Rectf(1, 2, 3, 4));
    EXPECT_EQ(sprite->GetOffset(), Vector2f(5, 6));
    EXPECT_EQ(sprite->GetBorder(), Vector4f(7, 8, 9, 10));
    EXPECT_EQ(sprite->GetPixelsToUnits(), 50.0f);
    EXPECT_EQ(sprite->GetExtrude(), 3u);
    const SpriteRenderData& rd = sprite->GetRenderData();
    ASSERT_EQ(rd.vertices.size(), 3u);
    EXPECT_EQ(rd.vertices[1].position[0], 1.0f);
    EXPECT_EQ(rd.vertices[2].position[1], 1.0f);
    EXPECT_EQ(rd.indices.size(), 3u);
    EXPECT_EQ(rd.textureRect, Rectf(11, 12, 13, 14));
    EXPECT_EQ(rd.textureRectOffset, Vector2f(15, 16));
    EXPECT_EQ(rd.settingsRaw, 0x80u);
    EXPECT_EQ(rd.uvTransform, Vector4f(2, 3, 4, 5));
    // The stream carries no UVs and the sprite has no texture, so they are still to be computed
    // after loading.
    EXPECT_TRUE(rd.uvsDirty);

    dynamic_array<UInt8> written(kMemTempAlloc);
    WriteObjectToBuffer(*sprite, written);
    // Comparing the whole stream also catches a missing field, a changed order or padding that is
    // not zero, which the getters above could miss.
    EXPECT_EQ(std::vector<UInt8>(written.begin(), written.end()), expected.bytes);
}

TEST_F(SpriteTest, ALoadedMeshThatWouldDrawOutsideItsVerticesIsDropped)
{
    struct Case
    {
        const char* what;
        int vertices;
        std::vector<UInt16> indices;
        // Null marks the mesh that has to survive loading without a message.
        const char* message;
    } cases[] = {
        {"an index past the vertices", 3, {0, 1, 3}, "names a vertex it does not have"},
        {"indices that are not whole triangles", 3, {0, 1}, "not whole triangles"},
        {"a sound mesh", 3, {0, 1, 2}, nullptr},
    };
    for (const Case& c : cases)
    {
        // Contains searches everything logged so far, so a message from an earlier case could
        // satisfy a later one.
        m_Log->Clear();
        Sprite* source = Make<Sprite>();
        SpriteRenderData& rd = source->GetRenderData();
        // The render data is filled directly, without Initialize, so that indices it would not
        // produce can reach the stream. Three vertices allow the indices 0 to 2, and the first
        // case uses 3.
        for (int i = 0; i < c.vertices; ++i)
            rd.vertices.push_back(SpriteVertex{{static_cast<float>(i), 0, 0}, {0, 0}});
        for (UInt16 index : c.indices)
            rd.indices.push_back(index);
        dynamic_array<UInt8> bytes(kMemTempAlloc);
        WriteObjectToBuffer(*source, bytes);
        Sprite* loaded = Make<Sprite>();
        ReadObjectFromBuffer(*loaded, bytes);
        if (c.message == nullptr)
        {
            EXPECT_EQ(loaded->GetRenderData().indices.size(), c.indices.size()) << c.what;
            EXPECT_TRUE(m_Log->All().empty()) << c.what;
            continue;
        }
        // A bad mesh loses both arrays entirely; the loader does not keep the triangles that would
        // still be valid.
        EXPECT_TRUE(loaded->GetRenderData().vertices.empty()) << c.what;
        EXPECT_TRUE(loaded->GetRenderData().indices.empty()) << c.what;
        EXPECT_TRUE(m_Log->Contains(c.message)) << c.what;
    }
}

TEST_F(SpriteTest, UsersHearWhenTheSpriteGoesAndChannelsFollowTheAssignment)
{
    Sprite* sprite = Make<Sprite>();
    RecordingSpriteUser kept, removed;
    sprite->AddUser(kept);
    // Adding the same user twice still brings one notification, as the count of 1 below shows.
    sprite->AddUser(kept);
    sprite->AddUser(removed);
    sprite->RemoveUser(removed);
    Destroy(sprite);
    EXPECT_EQ(kept.deleted, 1);
    EXPECT_EQ(removed.deleted, 0);

    EXPECT_EQ(GetSpriteVertexChannels(0), 0x0Du);
    // 0x0D has bits 0, 2 and 3 set. Asking for everything adds bits 1 and 5, which gives 0x2F; bit
    // 4, the second UV, stays clear.
    EXPECT_EQ(GetSpriteVertexChannels(0xFFu), 0x2Fu) << "normal and tangent when asked, never the second UV";
}

TEST_F(SpriteTest, ColliderOutlinesAreClosedPathsInSpriteUnitsAroundTheOpaquePixels)
{
    // An opaque 20 x 10 block at (30, 20) of a 64 x 64 texture, pivot at the centre, 100 pixels a unit.
    Texture2D* texture = MakeSpriteTexture(64, 64, 30, 20, 50, 30);
    // The mesh type is a plain quad, which shows that the outline comes from the pixels and does
    // not need a tight mesh. The 3 is the sprite's own extrude.
    Sprite* sprite = MakeSprite(texture, Rectf(0, 0, 64, 64), Vector2f(0.5f, 0.5f), 0, 3);
    struct Case
    {
        const char* what;
        // -1 selects the extrude stored in the sprite, and another value replaces it for this call
        // only.
        int extrude;
        float grownBy;
    } cases[] = {{"the sprite's own extrude", -1, 3}, {"an extrude of the call", 1, 1}};
    for (const Case& c : cases)
    {
        std::vector<std::vector<Vector2f>> paths;
        sprite->GenerateOutline(1.0f, 0, true, paths, c.extrude);
        ASSERT_EQ(paths.size(), 1u) << c.what;
        ASSERT_GE(paths[0].size(), 4u) << c.what;
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (const Vector2f& point : paths[0])
        {
            minX = std::min(minX, point.x);
            maxX = std::max(maxX, point.x);
            minY = std::min(minY, point.y);
            maxY = std::max(maxY, point.y);
        }
        // The block spans x 30..50, y 20..30 of pixels around the centre 32, 32.
        EXPECT_NEAR(minX, (30 - c.grownBy - 32) / 100.0f, 1e-5f) << c.what;
        // With the sprite's extrude of 3, x runs from (30 - 3 - 32) / 100 = -0.05 to (50 + 3 - 32)
        // / 100 = 0.21. With 1 it runs from -0.03 to 0.19.
        EXPECT_NEAR(maxX, (50 + c.grownBy - 32) / 100.0f, 1e-5f) << c.what;
        EXPECT_NEAR(minY, (20 - c.grownBy - 32) / 100.0f, 1e-5f) << c.what;
        EXPECT_NEAR(maxY, (30 + c.grownBy - 32) / 100.0f, 1e-5f) << c.what;
    }
}

} // namespace
