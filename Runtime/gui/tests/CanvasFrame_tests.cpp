// Overlay canvases drawn into a real frame on the OpenGL ES devices over
// Mesa and read back: the quads land where their vertices say, a quad that
// overlaps an earlier one is painted over it whatever its material, runs of
// one material are one draw, a nested canvas is drawn in its parent's order,
// the canvas alpha scales what is blended in, and a mask (through a shader
// that takes its stencil state from the material) limits the renderers
// below it to its rect.

#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/camera/setup/tests/CameraDeviceFixture.h"
#include "Runtime/gui/canvas/Canvas.h"
#include "Runtime/gui/canvas/CanvasManager.h"
#include "Runtime/gui/canvas/RectTransform.h"
#include "Runtime/gui/canvas/UIRenderer.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr int kScreen = 64;

class CanvasFrameTest : public cameradevicetest::CameraDeviceTest
{
protected:
    void SetUp() override
    {
        CameraDeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        // A stencil buffer for the masks.
        RecreateDevice(Level(), kScreen, kScreen, false, true);
        SetPassThroughState(kScreen, kScreen);
        m_SavedScreenSize = GetPlayerSubsystemHooks().getScreenSize;
        GetPlayerSubsystemHooks().getScreenSize = [](int& width, int& height) { width = height = kScreen; };

        const std::string shader = cameradevicetest::ReadAsset("Shaders/Internal-GUITexture.shader");
        m_MaterialA = MaterialOf(shader);
        m_MaterialB = MaterialOf(shader);
        // A sorts before B at equal depth.
        if (m_MaterialB->GetInstanceID() < m_MaterialA->GetInstanceID())
            std::swap(m_MaterialA, m_MaterialB);
        ASSERT_TRUE(m_MaterialA->GetShader()->IsSupported()) << "the GUI texture shader runs on ES " << Level();
        m_White = Keep(ProduceObject<Texture2D>());
        m_White->Reset();
        m_White->InitTexture(2, 2, TextureFormat::RGBA32, 0, 1);
        const ColorRGBA32 white[4] = {{255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255},
                                      {255, 255, 255, 255}};
        m_White->SetPixels32(0, white, 4);
        m_White->Apply(false, false);
        m_Grey = Keep(ProduceObject<Texture2D>());
        m_Grey->Reset();
        m_Grey->InitTexture(2, 2, TextureFormat::RGBA32, 0, 1);
        const ColorRGBA32 grey[4] = {{128, 128, 128, 255}, {128, 128, 128, 255}, {128, 128, 128, 255}, {128, 128, 128, 255}};
        m_Grey->SetPixels32(0, grey, 4);
        m_Grey->Apply(false, false);
        m_MaterialA->SetTexture(Tintora::GetPropertyID("_MainTex"), m_White);
        m_MaterialB->SetTexture(Tintora::GetPropertyID("_MainTex"), m_White);
    }
    void TearDown() override
    {
        for (auto object = m_Scene.rbegin(); object != m_Scene.rend(); ++object)
            cameratest::DestroyWithComponents(**object);
        m_Scene.clear();
        GetPlayerSubsystemHooks().getScreenSize = m_SavedScreenSize;
        CameraDeviceTest::TearDown();
    }

    GameObject& Make(const char* name, GameObject* parent, const Vector3f& position)
    {
        GameObject* gameObject = CreateGameObjectWithTransform(name);
        if (parent != nullptr)
            gameObject->GetTransformPtr()->SetParent(parent->GetTransformPtr(), 0);
        gameObject->GetTransformPtr()->SetLocalPosition(position);
        m_Scene.push_back(gameObject);
        return *gameObject;
    }
    UI::Canvas& OverlayCanvas()
    {
        GameObject& root = Make("overlay", nullptr, Vector3f(0, 0, 0));
        auto* canvas =
            static_cast<UI::Canvas*>(GetComponentServices().AddComponent(root, ClassID(Canvas), nullptr, nullptr));
        canvas->SetRenderMode(UI::kCanvasRenderOverlay);
        // What a canvas requires; the overlay drives it to cover the screen.
        if (root.QueryComponent<UI::RectTransform>() == nullptr)
            GetComponentServices().AddComponent(root, ClassID(RectTransform), nullptr, nullptr);
        return *canvas;
    }
    UI::Canvas& NestedCanvas(GameObject& parent)
    {
        GameObject& object = Make("nested", &parent, Vector3f(0, 0, 0));
        return *static_cast<UI::Canvas*>(
            GetComponentServices().AddComponent(object, ClassID(Canvas), nullptr, nullptr));
    }
    /// A quad over the screen rect (x, y, size, size) under the canvas: the
    /// overlay canvas centres its origin on the screen, so the renderer sits
    /// back at the screen's corner.
    UI::UIRenderer& Quad(GameObject& parent, int x, int y, int size, ColorRGBA32 colour, Material* material)
    {
        GameObject& object = Make("quad", &parent, Vector3f(-kScreen / 2.0F, -kScreen / 2.0F, 0));
        auto* renderer = static_cast<UI::UIRenderer*>(
            GetComponentServices().AddComponent(object, ClassID(UIRenderer), nullptr, nullptr));
        SetQuad(*renderer, x, y, size, colour);
        renderer->SetMaterialAndTexture(material->GetInstanceID(), m_Grey->GetInstanceID());
        return *renderer;
    }
    static void SetQuad(UI::UIRenderer& renderer, int x, int y, int size, ColorRGBA32 colour)
    {
        const float x0 = static_cast<float>(x), y0 = static_cast<float>(y);
        const float x1 = x0 + static_cast<float>(size), y1 = y0 + static_cast<float>(size);
        const float xs[4] = {x0, x0, x1, x1}, ys[4] = {y0, y1, y1, y0};
        UIVertex quad[4];
        for (int i = 0; i < 4; ++i)
        {
            quad[i].position = Vector3f(xs[i], ys[i], 0);
            quad[i].color = colour;
            quad[i].u = quad[i].v = 0.5F;
        }
        renderer.SetVertices(quad, 4);
    }
    /// One frame's canvas steps; returns the frame's draws.
    int DrawFrame()
    {
        const float black[4] = {0, 0, 0, 1};
        m_Device->Clear(kGfxClearColor, black, 1.0F, 0);
        m_Device->GetFrameStats().ResetCounters();
        UI::UpdateCanvasLayouts();
        UI::DrawOverlayCanvases();
        m_Pixels = ReadBack(kScreen, kScreen);
        return m_Device->GetFrameStats().drawCalls;
    }
    std::vector<int> Pixel(int x, int y) const { return At(m_Pixels, x, y, kScreen); }

    void (*m_SavedScreenSize)(int&, int&) = nullptr;
    Material* m_MaterialA = nullptr;
    Material* m_MaterialB = nullptr;
    Texture2D* m_White = nullptr;
    Texture2D* m_Grey = nullptr;
    std::vector<GameObject*> m_Scene;
    GfxDeviceTests::Pixels m_Pixels;
};

const ColorRGBA32 kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kYellow(255, 255, 0, 255);
// Through the grey (128) texture.
const std::vector<int> kRedPixel{128, 0, 0, 255}, kGreenPixel{0, 128, 0, 255}, kBluePixel{0, 0, 128, 255},
    kYellowPixel{128, 128, 0, 255}, kBackground{0, 0, 0, 255};

TEST_P(CanvasFrameTest, QuadsLandAtTheirRectsAndOneMaterialsRunIsOneDraw)
{
    UI::Canvas& canvas = OverlayCanvas();
    GameObject& root = canvas.GetGameObject();
    Quad(root, 4, 4, 16, kRed, m_MaterialA);
    Quad(root, 24, 4, 16, kGreen, m_MaterialB);
    UI::UIRenderer& blue = Quad(root, 44, 4, 16, kBlue, m_MaterialA);

    // Apart: red and blue share material A, so two draws.
    EXPECT_EQ(DrawFrame(), 2);
    EXPECT_EQ(Pixel(12, 12), kRedPixel);
    EXPECT_EQ(Pixel(32, 12), kGreenPixel);
    EXPECT_EQ(Pixel(52, 12), kBluePixel);
    // The quads' edges: inside at the first pixel, the background just outside.
    EXPECT_EQ(Pixel(4, 4), kRedPixel);
    EXPECT_EQ(Pixel(19, 19), kRedPixel);
    EXPECT_EQ(Pixel(20, 12), kBackground);
    EXPECT_EQ(Pixel(12, 20), kBackground);
    EXPECT_EQ(Pixel(32, 40), kBackground);

    // Over the red one, blue is painted after it though green lies between in material order.
    SetQuad(blue, 12, 12, 16, kBlue);
    EXPECT_EQ(DrawFrame(), 3);
    EXPECT_EQ(Pixel(16, 16), kBluePixel);
    EXPECT_EQ(Pixel(8, 8), kRedPixel);
    EXPECT_EQ(Pixel(26, 26), kBluePixel);
    EXPECT_EQ(Pixel(32, 8), kGreenPixel);

    // No change: the batches are not rebuilt.
    // A rebuilt mesh is a new object: a new instance ID.
    const int built = canvas.GetBatches().GetMesh()->GetInstanceID();
    DrawFrame();
    EXPECT_EQ(canvas.GetBatches().GetMesh()->GetInstanceID(), built);
}

TEST_P(CanvasFrameTest, ANestedCanvasIsDrawnAndTheAlphaScalesTheBlend)
{
    UI::Canvas& canvas = OverlayCanvas();
    GameObject& root = canvas.GetGameObject();
    Quad(root, 4, 4, 16, kRed, m_MaterialA);
    UI::Canvas& nested = NestedCanvas(root);
    Quad(nested.GetGameObject(), 40, 40, 16, kYellow, m_MaterialB);
    EXPECT_EQ(DrawFrame(), 2);
    EXPECT_EQ(Pixel(12, 12), kRedPixel);
    EXPECT_EQ(Pixel(48, 48), kYellowPixel);

    // Half alpha on the nested canvas blends its quad half over the black.
    nested.SetAlpha(0.5F);
    DrawFrame();
    const std::vector<int> half = Pixel(48, 48);
    EXPECT_NEAR(half[0], 64, 2);
    EXPECT_NEAR(half[1], 64, 2);
    EXPECT_EQ(Pixel(12, 12), kRedPixel);

    // No alpha on the root: nothing below it is drawn.
    canvas.SetAlpha(0.0F);
    EXPECT_EQ(DrawFrame(), 0);
    EXPECT_EQ(Pixel(12, 12), kBackground);
    EXPECT_EQ(Pixel(48, 48), kBackground);

    // A render mode other than overlay and camera is never drawn.
    canvas.SetAlpha(1.0F);
    canvas.SetRenderMode(2);
    EXPECT_EQ(DrawFrame(), 0);
}

TEST_P(CanvasFrameTest, AMasksDrawsUseCopiesOfItsMaterialThatWorkTheStencil)
{
    UI::Canvas& canvas = OverlayCanvas();
    GameObject& root = canvas.GetGameObject();
    UI::UIRenderer& mask = Quad(root, 4, 4, 16, kRed, m_MaterialA);
    mask.SetMask(true);
    ASSERT_TRUE(canvas.UpdateBatches(1.0F));
    const ShaderPropertyID stencilOp = Tintora::GetPropertyID("_StencilOp");
    const ShaderPropertyID colorMask = Tintora::GetPropertyID("_ColorMask");
    auto* maskCopy = PPtr<Material>::FromInstanceID(mask.GetMaskMaterial()).Resolve();
    auto* closeCopy = PPtr<Material>::FromInstanceID(mask.GetCloseMaterial()).Resolve();
    ASSERT_NE(maskCopy, nullptr);
    ASSERT_NE(closeCopy, nullptr);
    EXPECT_EQ(maskCopy->GetHideFlags(), kHideAndDontSave);
    EXPECT_FLOAT_EQ(maskCopy->GetFloat(stencilOp), 3.0F);
    // The shader has no "_Stencil": the other two are set all the same.
    EXPECT_FLOAT_EQ(closeCopy->GetFloat(stencilOp), 4.0F);
    EXPECT_FLOAT_EQ(closeCopy->GetFloat(colorMask), 0.0F);
    // The mask's draw and its closing draw (the last open mask is closed) use the copies.
    std::vector<SInt32> materials;
    for (const CanvasItemData& record : canvas.GetItemLists().itemData)
        materials.push_back(record.entry.material);
    EXPECT_EQ(materials, (std::vector<SInt32>{mask.GetMaskMaterial(), mask.GetCloseMaterial()}));

    // Another material: the old copies go at once.
    const SInt32 oldMask = mask.GetMaskMaterial();
    mask.SetMaterialAndTexture(m_MaterialB->GetInstanceID(), m_White->GetInstanceID());
    EXPECT_EQ(PPtr<Material>::FromInstanceID(oldMask).Resolve(), nullptr);
    EXPECT_NE(mask.GetMaskMaterial(), 0);
    mask.SetMaterialAndTexture(0, 0);
    EXPECT_EQ(mask.GetMaskMaterial(), 0);
    EXPECT_EQ(mask.GetCloseMaterial(), 0);
}

// The GUI texture shader with the stencil and colour mask taken from the
// material, as a masked interface's materials have them: the mask's copies
// write the stencil, a child's material draws only where it is set.
std::string MaskedShader()
{
    std::string text = cameradevicetest::ReadAsset("Shaders/Internal-GUITexture.shader");
    const std::string properties = "_MainTex (\"Texture\", 2D) = \"white\" {}";
    text.replace(text.find(properties), properties.size(),
                 properties + "\n    _Stencil (\"Ref\", Float) = 0\n    _StencilComp (\"Comp\", Float) = 8\n"
                              "    _StencilOp (\"Op\", Float) = 0\n    _ColorMask (\"Colours\", Float) = 15");
    const std::string blend = "Blend SrcAlpha OneMinusSrcAlpha";
    text.replace(text.find(blend), blend.size(),
                 blend + "\n        Stencil { Ref [_Stencil] Comp [_StencilComp] Pass [_StencilOp] }\n"
                         "        ColorMask [_ColorMask]");
    return text;
}

TEST_P(CanvasFrameTest, AMaskLimitsTheRenderersBelowItToItsRect)
{
    Material* maskMaterial = MaterialOf(MaskedShader());
    Material* childMaterial = MaterialOf(MaskedShader());
    ASSERT_TRUE(maskMaterial->GetShader()->IsSupported());
    for (Material* material : {maskMaterial, childMaterial})
        material->SetTexture(Tintora::GetPropertyID("_MainTex"), m_White);
    // Stencil 1 (set under the mask) and equal (3): only inside the mask.
    childMaterial->SetFloat(Tintora::GetPropertyID("_Stencil"), 1.0F);
    childMaterial->SetFloat(Tintora::GetPropertyID("_StencilComp"), 3.0F);

    UI::Canvas& canvas = OverlayCanvas();
    UI::UIRenderer& mask = Quad(canvas.GetGameObject(), 4, 4, 16, kRed, maskMaterial);
    mask.SetMask(true);
    GameObject& childObject = Make("masked child", &mask.GetGameObject(), Vector3f(0, 0, 0));
    auto* child = static_cast<UI::UIRenderer*>(
        GetComponentServices().AddComponent(childObject, ClassID(UIRenderer), nullptr, nullptr));
    SetQuad(*child, 0, 0, 40, kGreen);
    child->SetMaterialAndTexture(childMaterial->GetInstanceID(), m_Grey->GetInstanceID());
    // Beside the mask, not below it: drawn wherever its quad is.
    UI::UIRenderer& outside = Quad(canvas.GetGameObject(), 44, 44, 16, kBlue, m_MaterialA);

    const float black[4] = {0, 0, 0, 1};
    m_Device->Clear(kGfxClearStencil, black, 1.0F, 0);
    DrawFrame();
    EXPECT_EQ(Pixel(10, 10), kGreenPixel) << "the child inside the mask";
    EXPECT_EQ(Pixel(19, 19), kGreenPixel) << "the mask's last pixel";
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{2, 2}, {21, 10}, {10, 21}, {30, 30}, {38, 2}})
        EXPECT_EQ(Pixel(x, y), kBackground) << "the child outside the mask at " << x << ", " << y;
    EXPECT_EQ(Pixel(50, 50), kBluePixel) << "a renderer outside the mask";
    (void)outside;
}

INSTANTIATE_TEST_SUITE_P(Levels, CanvasFrameTest, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
} // namespace
