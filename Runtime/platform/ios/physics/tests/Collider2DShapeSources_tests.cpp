// The colliders' context defaults over real sprite renderers: a polygon
// collider added beside a sprite takes the sprite's outline (corners worked
// out by hand for a small alpha image: holes kept, faint pixels left out),
// and a box takes the sprite's bounds.

#include "Runtime/physics2d/colliders/BoxCollider2D.h"
#include "Runtime/physics2d/colliders/PolygonCollider2D.h"
#include "Runtime/physics2d/tests/Physics2DTestSupport.h"
#include "Runtime/platform/ios/physics/PlatformCollider2DHooks.h"
#include "Runtime/renderers/sprite/SpriteRenderer.h"
#include "Runtime/textures/sprite/Sprite.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr int kImageSize = 32;
constexpr float kPixelsToUnits = 16.0f;

struct PixelBlock
{
    int x0, y0, x1, y1;
    UInt8 alpha;
};

// Later blocks paint over earlier ones.
Texture2D* MakeAlphaTexture(std::initializer_list<PixelBlock> blocks)
{
    Texture2D* texture = ProduceObject<Texture2D>();
    EXPECT_TRUE(texture->InitTexture(kImageSize, kImageSize, TextureFormat::RGBA32, 0, 1));
    std::vector<ColorRGBA32> pixels(kImageSize * kImageSize, ColorRGBA32(0, 0, 0, 0));
    for (const PixelBlock& block : blocks)
        for (int y = block.y0; y < block.y1; ++y)
            for (int x = block.x0; x < block.x1; ++x)
                pixels[static_cast<size_t>(y) * kImageSize + x] = ColorRGBA32(255, 255, 255, block.alpha);
    texture->SetPixels32(0, pixels.data(), static_cast<int>(pixels.size()));
    return texture;
}

class Collider2DShapeSourcesTest : public Physics2DScene
{
protected:
    void SetUp() override
    {
        Physics2DScene::SetUp();
        InstallCollider2DHooks();
    }
    void TearDown() override
    {
        RemoveCollider2DHooks();
        Physics2DScene::TearDown();
        for (auto object = m_Assets.rbegin(); object != m_Assets.rend(); ++object)
            DestroyObjectAndFree(*object);
    }
    Sprite* MakeSprite(Texture2D* texture, const Vector2f& pivot)
    {
        m_Assets.push_back(texture);
        Sprite* sprite = ProduceObject<Sprite>();
        m_Assets.push_back(sprite);
        sprite->Initialize(texture, Rectf(0, 0, kImageSize, kImageSize), pivot, kPixelsToUnits, 0, 0,
                           Vector4f(0, 0, 0, 0));
        sprite->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        return sprite;
    }
    GameObject& ObjectShowing(Sprite* sprite)
    {
        GameObject& object = MakeObject("sprite");
        Add<SpriteRenderer>(object).SetSprite(PPtr<Sprite>(sprite));
        return object;
    }
    std::vector<Object*> m_Assets;
};

TEST_F(Collider2DShapeSourcesTest, APolygonColliderTakesTheSpriteOutlineWithHolesAndWithoutFaintPixels)
{
    // An opaque square ring (pixels 4..20 less 8..16), a block of alpha 230
    // at 24..28 x 4..8 that counts, and one of alpha 150 at 24..30 x 24..30
    // that lies under the tolerance of 200.
    Texture2D* texture = MakeAlphaTexture(
        {{4, 4, 20, 20, 255}, {8, 8, 16, 16, 0}, {24, 4, 28, 8, 230}, {24, 24, 30, 30, 150}});
    Sprite* sprite = MakeSprite(texture, Vector2f(0.5f, 0.5f));
    GameObject& object = ObjectShowing(sprite);
    const Polygon2D& polygon = Add<PolygonCollider2D>(object).GetPolygon();

    // Pixel edges about the centre (16, 16), 16 pixels a unit. The outline
    // always grows by one pixel, across edges only, so a block's corners are
    // cut to an octagon. The hole (8..16 painted) shrinks by that pixel and
    // runs through the pixel corners no opaque pixel touches, 10..14, with
    // square corners.
    auto unit = [](int pixel) { return (pixel - 16) / kPixelsToUnits; };
    auto octagon = [&](int x0, int y0, int x1, int y1) {
        return std::vector<Vector2f>{
            {unit(x0 - 1), unit(y0)}, {unit(x0), unit(y0 - 1)}, {unit(x1), unit(y0 - 1)}, {unit(x1 + 1), unit(y0)},
            {unit(x1 + 1), unit(y1)}, {unit(x1), unit(y1 + 1)}, {unit(x0), unit(y1 + 1)}, {unit(x0 - 1), unit(y1)}};
    };
    const std::vector<std::vector<Vector2f>> expected = {
        octagon(4, 4, 20, 20),
        {{unit(10), unit(10)}, {unit(14), unit(10)}, {unit(14), unit(14)}, {unit(10), unit(14)}},
        octagon(24, 4, 28, 8),
    };
    auto sameCorners = [](const std::vector<Vector2f>& got, const std::vector<Vector2f>& want) {
        if (got.size() != want.size())
            return false;
        for (const Vector2f& w : want)
            if (std::none_of(got.begin(), got.end(), [&](const Vector2f& g) {
                    return std::abs(g.x - w.x) < 1e-5f && std::abs(g.y - w.y) < 1e-5f;
                }))
                return false;
        return true;
    };
    ASSERT_EQ(polygon.GetPathCount(), expected.size());
    for (size_t e = 0; e < expected.size(); ++e)
    {
        bool found = false;
        for (size_t i = 0; i < polygon.GetPathCount(); ++i)
            found = found || sameCorners(std::vector<Vector2f>(polygon.GetPath(i).begin(), polygon.GetPath(i).end()),
                                         expected[e]);
        EXPECT_TRUE(found) << "outline " << e << " missing";
    }

    // And exactly what the sprite asset gives the collider's way.
    std::vector<std::vector<Vector2f>> fromSprite;
    sprite->GenerateOutline(0.25f, 200, true, fromSprite, 0);
    ASSERT_EQ(fromSprite.size(), polygon.GetPathCount());
    for (size_t i = 0; i < fromSprite.size(); ++i)
    {
        const auto& path = polygon.GetPath(i);
        ASSERT_EQ(fromSprite[i].size(), path.size()) << i;
        for (size_t p = 0; p < path.size(); ++p)
        {
            EXPECT_EQ(fromSprite[i][p].x, path[p].x) << i << "/" << p;
            EXPECT_EQ(fromSprite[i][p].y, path[p].y) << i << "/" << p;
        }
    }
}

TEST_F(Collider2DShapeSourcesTest, WithoutAnOutlineTheShapesFollowTheRendererBoundsOrTheirDefaults)
{
    // A pivot a quarter of the way across: the 2 x 2 unit sprite's centre
    // lies half a unit right of the object.
    Texture2D* texture = MakeAlphaTexture({{0, 0, 32, 32, 255}});
    GameObject& shown = ObjectShowing(MakeSprite(texture, Vector2f(0.25f, 0.5f)));
    const BoxCollider2D& box = Add<BoxCollider2D>(shown);
    EXPECT_NEAR(box.GetSize().x, 2.0f, 1e-6f);
    EXPECT_NEAR(box.GetSize().y, 2.0f, 1e-6f);
    EXPECT_NEAR(box.GetCenter().x, 0.5f, 1e-6f);
    EXPECT_NEAR(box.GetCenter().y, 0.0f, 1e-6f);

    // A wholly transparent sprite has no outline: the pentagon about the
    // bounds, radius max(extent) = 1, first point straight above the centre.
    Texture2D* clear = MakeAlphaTexture({});
    GameObject& empty = ObjectShowing(MakeSprite(clear, Vector2f(0.25f, 0.5f)));
    const Polygon2D& pentagon = Add<PolygonCollider2D>(empty).GetPolygon();
    ASSERT_EQ(pentagon.GetPathCount(), 1u);
    ASSERT_EQ(pentagon.GetPath(0).size(), 5u);
    EXPECT_NEAR(pentagon.GetPath(0)[0].x, 0.5f, 1e-6f);
    EXPECT_NEAR(pentagon.GetPath(0)[0].y, 1.0f, 1e-6f);

    // Nothing shown at all: the fixed box.
    GameObject& bare = MakeObject("bare");
    const BoxCollider2D& fixed = Add<BoxCollider2D>(bare);
    EXPECT_EQ(fixed.GetSize().x, 1.0f);
    EXPECT_EQ(fixed.GetSize().y, 1.0f);
}
} // namespace
