// The screen-space elements without a device: the element set and its
// queued changes, the layer's hit test (z order, layer 2, the viewport's and
// the rects' edges, ties), and the elements' screen rects.

#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/gui/elements/GUILayer.h"
#include "Runtime/gui/elements/GUIText.h"
#include "Runtime/gui/elements/GUITexture.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/text/mesh/TextMeshGenerator.h"
#include "Runtime/text/tests/TextTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Each test gets a 200 x 100 window, a camera and a GUI layer on the camera's game object. Objects
// and fonts made through the helpers are recorded in the two lists, and TearDown destroys them
// from there, so a test frees nothing itself.
class GUIElements : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // With this size the viewport point (0.5, 0.5) is pixel (100, 50), the point most tests
        // probe.
        GetRenderManager().SetWindowRect(Rectf(0, 0, 200, 100));
        m_Camera = &cameratest::MakeCamera();
        m_Layer = static_cast<GUILayer*>(
            GetComponentServices().AddComponent(m_Camera->GetGameObject(), ClassID(GUILayer), nullptr, nullptr));
    }
    void TearDown() override
    {
        // The elements go first; the extra layer render after them takes in the changes still
        // queued while the layer and its camera exist.
        for (GameObject* gameObject : m_Objects)
            cameratest::DestroyWithComponents(*gameObject);
        m_Layer->RenderGUILayer();
        cameratest::DestroyWithComponents(m_Camera->GetGameObject());
        // The text generators are flushed once the texts are gone but before the fonts are
        // destroyed.
        TextMeshGenerator::FlushAll();
        for (Font* font : m_Fonts)
            DestroyFont(font);
        // The render manager is shared beyond the fixture, so the 200 x 100 window must not stay
        // set for later tests.
        GetRenderManager().SetWindowRect(Rectf(0, 0, 128, 128));
    }
    /// A texture element without a texture: hit-testable, draws nothing.
    GUITexture& AddTexture(const Vector3f& position, const Vector3f& scale, const Rectf& inset, int layer = 0)
    {
        // The new element is only queued: the layer's HitTest does not find it before the next
        // RenderGUILayer, though its own HitTest and GetScreenRect work at once.
        GameObject* gameObject = CreateGameObjectWithTransform("texture");
        m_Objects.push_back(gameObject);
        gameObject->SetLayer(layer);
        gameObject->GetTransformPtr()->SetLocalPosition(position);
        gameObject->GetTransformPtr()->SetLocalScale(scale);
        auto* element = static_cast<GUITexture*>(
            GetComponentServices().AddComponent(*gameObject, ClassID(GUITexture), nullptr, nullptr));
        element->SetPixelInset(inset);
        return *element;
    }
    GUIText& AddText(const Vector3f& position, const std::string& text, Font* font)
    {
        GameObject* gameObject = CreateGameObjectWithTransform("text");
        m_Objects.push_back(gameObject);
        gameObject->GetTransformPtr()->SetLocalPosition(position);
        auto* element = static_cast<GUIText*>(
            GetComponentServices().AddComponent(*gameObject, ClassID(GUIText), nullptr, nullptr));
        element->SetText(text);
        element->SetFont(font);
        return *element;
    }
    // Hands the font to the fixture and returns the same pointer, so that the call can wrap the
    // one that makes the font.
    Font* KeepFont(Font* font)
    {
        m_Fonts.push_back(font);
        return font;
    }

    Camera* m_Camera = nullptr;
    GUILayer* m_Layer = nullptr;
    std::vector<GameObject*> m_Objects;
    std::vector<Font*> m_Fonts;
};

/// A 20 x 20 pixel element centred on the viewport point.
const Vector3f kNoScale(0, 0, 1);
// With no scale the inset alone gives the size: at the window's centre the box spans x 90..110 and
// y 40..60.
const Rectf kBox(-10, -10, 20, 20);

TEST_F(GUIElements, ChangesWaitForTheNextLayerRender)
{
    GUITexture& element = AddTexture(Vector3f(0.5f, 0.5f, 0), kNoScale, kBox);
    EXPECT_EQ(m_Layer->HitTest(Vector2f(100, 50)), nullptr);
    m_Layer->RenderGUILayer();
    EXPECT_EQ(m_Layer->HitTest(Vector2f(100, 50)), &element);
    // Disabled since the last render: still found until the next one.
    element.SetEnabled(false);
    EXPECT_EQ(m_Layer->HitTest(Vector2f(100, 50)), &element);
    m_Layer->RenderGUILayer();
    EXPECT_EQ(m_Layer->HitTest(Vector2f(100, 50)), nullptr);
    ASSERT_NE(GetGUIElementManagerPtr(), nullptr);
    // The render has worked off the disabling too, so nothing stays queued.
    EXPECT_EQ(GetGUIElementManagerPtr()->GetPendingCount(), 0u);
}

TEST_F(GUIElements, TheHighestLocalZIsHitAndLayerTwoNever)
{
    GUITexture& low = AddTexture(Vector3f(0.5f, 0.5f, 1), kNoScale, kBox);
    // Half the size of the others: x 95..105, y 45..55, which leaves a rim where only the lower
    // element can be hit.
    GUITexture& high = AddTexture(Vector3f(0.5f, 0.5f, 5), kNoScale, Rectf(-5, -5, 10, 10));
    // Has the highest z of the three, so it would win at the centre if its layer did not rule it
    // out.
    GUITexture& ignored = AddTexture(Vector3f(0.5f, 0.5f, 9), kNoScale, kBox, 2);
    m_Layer->RenderGUILayer();
    EXPECT_EQ(m_Layer->HitTest(Vector2f(100, 50)), &high);
    // x 92 is left of the high element's 95 but within the low one's 90..110.
    EXPECT_EQ(m_Layer->HitTest(Vector2f(92, 50)), &low);
    // The element's own test ignores layers.
    EXPECT_TRUE(ignored.HitTest(Vector2f(100, 50), Rectf(0, 0, 200, 100)));
    // A layer the camera does not see is not hit either.
    m_Camera->SetCullingMask(~(1u << 0));
    // Clearing bit 0 hides the default layer of AddTexture, and layer 2 stays out although its bit
    // is set. No render comes between, so the mask is read at the hit test itself.
    EXPECT_EQ(m_Layer->HitTest(Vector2f(100, 50)), nullptr);
}

TEST_F(GUIElements, EqualZGoesToTheLowestInstanceID)
{
    GUITexture& first = AddTexture(Vector3f(0.5f, 0.5f, 3), kNoScale, kBox);
    GUITexture& second = AddTexture(Vector3f(0.5f, 0.5f, 3), kNoScale, kBox);
    m_Layer->RenderGUILayer();
    // The expected winner is worked out from the IDs, so the test does not depend on IDs rising in
    // order of creation.
    GUITexture& lower = first.GetInstanceID() < second.GetInstanceID() ? first : second;
    EXPECT_EQ(m_Layer->HitTest(Vector2f(100, 50)), &lower);
}

TEST_F(GUIElements, LowerAndLeftEdgesAreInsideUpperAndRightOutside)
{
    // Fills the viewport: x 0..200, y 0..100.
    GUITexture& full = AddTexture(Vector3f(0.5f, 0.5f, 0), Vector3f(1, 1, 1), Rectf(0, 0, 0, 0));
    m_Layer->RenderGUILayer();
    // Scale 1 spans the whole viewport and the zero inset adds nothing: 0.5 * 200 - 200 / 2 = 0
    // for x, and likewise for y.
    EXPECT_EQ(full.GetScreenRect(Rectf(0, 0, 200, 100)), Rectf(0, 0, 200, 100));
    EXPECT_EQ(m_Layer->HitTest(Vector2f(0, 0)), &full);
    EXPECT_EQ(m_Layer->HitTest(Vector2f(199.9f, 99.9f)), &full);
    EXPECT_EQ(m_Layer->HitTest(Vector2f(200, 50)), nullptr);
    EXPECT_EQ(m_Layer->HitTest(Vector2f(100, 100)), nullptr);
    EXPECT_EQ(m_Layer->HitTest(Vector2f(-1, 50)), nullptr);
    const Rectf cell(0, 0, 200, 100);
    GUITexture& box = AddTexture(Vector3f(0.5f, 0.5f, 0), kNoScale, kBox);
    // (90, 40) is exactly the box's lower left corner; x 110 and y 60 below are the first values
    // past it. The box is asked directly, so no layer render is needed.
    EXPECT_TRUE(box.HitTest(Vector2f(90, 40), cell));
    EXPECT_FALSE(box.HitTest(Vector2f(110, 50), cell));
    EXPECT_FALSE(box.HitTest(Vector2f(100, 60), cell));
}

TEST_F(GUIElements, AViewportSmallerThanTheWindowScalesTheHitPointByTheWindow)
{
    // The right half of the window: x 100..200.
    m_Camera->SetNormalizedViewportRect(Rectf(0.5f, 0, 0.5f, 1));
    // 0.5 * 200 gives both the left edge and the width; the height stays the full 100.
    EXPECT_EQ(GUILayer::GetCameraPixelRect(*m_Camera), Rectf(100, 0, 100, 100));
    // Its rect comes from the camera rect: 100 wide at viewport x 0.5 -> 50.
    GUITexture& element = AddTexture(Vector3f(0.5f, 0.5f, 0), kNoScale, kBox);
    // 0.5 * 100 - 10 = 40 on both axes: the camera rect's size counts, its left edge at 100 is not
    // added.
    EXPECT_EQ(element.GetScreenRect(Rectf(100, 0, 100, 100)), Rectf(40, 40, 20, 20));
    m_Layer->RenderGUILayer();
    // Screen x 125 is viewport 0.25, scaled by the window's 200 -> 50: inside.
    EXPECT_EQ(m_Layer->HitTest(Vector2f(125, 50)), &element);
    // Screen x 150 is viewport 0.5, scaled to 100 and so right of the element's 40..60. Screen x
    // 50 is left of the viewport altogether.
    EXPECT_EQ(m_Layer->HitTest(Vector2f(150, 50)), nullptr);
    EXPECT_EQ(m_Layer->HitTest(Vector2f(50, 50)), nullptr);
}

TEST_F(GUIElements, TextureRectsFromPositionScaleAndInset)
{
    const Rectf camera(0, 0, 200, 100);
    // x is 0.5 * 200 - 32 = 68 and y is 0.5 * 100 - 32 = 18; the zero scale leaves the inset's 64
    // x 64 as the size.
    EXPECT_EQ(AddTexture(Vector3f(0.5f, 0.5f, 0), Vector3f(0, 0, 1), Rectf(-32, -32, 64, 64)).GetScreenRect(camera),
              Rectf(68, 18, 64, 64));
    // The width is 0.5 * 200 + 10 = 110. The left edge is 0.25 * 200 + 5 - 100 / 2 = 5: only the
    // scaled part is centred, the inset's width extends to the right.
    EXPECT_EQ(AddTexture(Vector3f(0.25f, 0.5f, 0), Vector3f(0.5f, 0.5f, 1), Rectf(5, 0, 10, 0)).GetScreenRect(camera),
              Rectf(5, 25, 110, 50));
}

TEST_F(GUIElements, TextRectsFollowTheAnchorInWindowPixels)
{
    Font* font = KeepFont(MakeDynamicFont("truetype/dejavu/DejaVuSans.ttf", 16));
    GUIText& empty = AddText(Vector3f(0.5f, 0.5f, 0), "", font);
    // Without text the rect is all zero, not an empty rect at the anchor point. The camera rect
    // passed here is empty as well, since text is placed by the window.
    EXPECT_EQ(empty.GetScreenRect(Rectf()), Rectf(0, 0, 0, 0));

    GUIText& upperLeft = AddText(Vector3f(0.5f, 0.5f, 0), "Ag", font);
    const Rectf a = upperLeft.GetScreenRect(Rectf());
    EXPECT_GT(a.width, 10.0f);
    EXPECT_EQ(a.x, 100.0f);
    // The new text hangs from its upper left corner, and y grows upwards, so y plus the height is
    // the top edge.
    EXPECT_EQ(a.y + a.height, 50.0f);

    // Lower right at (1, 0) with a pixel offset: the block's lower right
    // corner at the window's plus the offset.
    GUIText& lowerRight = AddText(Vector3f(1, 0, 0), "Ag", font);
    lowerRight.SetAnchor(8);
    lowerRight.SetPixelOffset(Vector2f(-3, 4));
    const Rectf b = lowerRight.GetScreenRect(Rectf());
    // 1 * 200 - 3 = 197 for the right edge, and 0 * 100 + 4 = 4 for the bottom one.
    EXPECT_EQ(b.x + b.width, 197.0f);
    EXPECT_EQ(b.y, 4.0f);
    EXPECT_EQ(b.width, a.width);

    // Not pixel-correct: the offset is ignored, the font's pixel scale used.
    lowerRight.SetPixelCorrect(false);
    const Rectf c = lowerRight.GetScreenRect(Rectf());
    EXPECT_GE(c.height, 0.0f);
    // The right edge is back at the window's 200 without the offset's -3; the tolerance leaves
    // room for float rounding.
    EXPECT_NEAR(c.x + c.width, 200.0f, 1e-3f);
}

} // namespace
