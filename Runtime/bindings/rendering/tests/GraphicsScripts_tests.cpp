// The immediate-mode, Graphics, compute and screen read-back script API over
// the recording device: the device codes of GL.Begin, the matrix stacks, the
// reported refusals of the mesh, texture and blit draws (a refused blit
// leaves the target; a texture draw leaves the caller's material as it was
// given), render-target buffers, the finalizer's compute buffer release
// (compute without compute support is a row of the periphery table), and ReadPixels behind the screen-read
// permission.
#include "Runtime/Mono/behaviours/MainThreadReleaseQueue.h"
#include "Runtime/bindings/rendering/shaders/ScriptComputeBuffer.h"
#include "Runtime/bindings/rendering/tests/RenderingScriptsTest.h"
#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/gui/GUIDrawBatch.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/renderers/intermediate/MeshIntermediateRenderer.h"
#include "Runtime/image/formats/ImageReference.h"
#include "Runtime/objects/streaming/ScreenReadPermission.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/textures/render/RenderTexture.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <cstring>
#include <functional>

namespace
{
// The _MainTex property gives a material made from this text a texture slot of its own, so a test
// can see whether a texture draw left that slot alone.
const char* const kTexturedShaderText = R"(Shader "Velto/Textured" {
    Properties { _MainTex ("Base", 2D) = "white" {} }
    SubShader { Pass { SetTexture [_MainTex] { combine texture } } } })";

// Objects from Make are kept in a list that TearDown does not free. A test that makes some also
// declares a MadeObjectsGuard, which calls DestroyMade when the test body ends, before TearDown
// runs.
class GraphicsScripts : public RenderingScriptsTest
{
protected:
    void TearDown() override
    {
        // The active target and the screen-read permission are global state that outlives a test.
        // Without these resets a later test could start with a withdrawn permission or a target
        // left active.
        RenderTexture::SetActive(nullptr);
        ResetScreenReadPermissionForTests();
        RenderingScriptsTest::TearDown();
    }

    template <class T>
    T* Make()
    {
        T* object = ProduceObject<T>();
        object->Reset();
        object->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        // Recording the object here is what lets DestroyMade find it; an object made some other
        // way has to be cleaned up separately.
        m_Made.push_back(object);
        return object;
    }

    Texture2D* MakeTexture(int width, int height, TextureFormat format = TextureFormat::ARGB32)
    {
        Texture2D* texture = Make<Texture2D>();
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so does
        // not compile in a function that returns a pointer.
        EXPECT_TRUE(texture->InitTexture(width, height, format, 0, 1));
        return texture;
    }

    void DestroyMade()
    {
        // Newest first, so an object goes before the ones made earlier. The list is cleared
        // afterwards, and a second call then finds nothing to free twice.
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            DestroyObjectAndFree(*it);
        m_Made.clear();
    }

    std::vector<Object*> m_Made;
};

// Reads back a pattern that names where it was read: the pixel read from
// (x, y) of the target is (x, y, 77).
class ReadbackDevice : public ShaderTests::ProgramTestDevice
{
public:
    bool ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX,
                       int destY) override
    {
        // The arguments are stored in the order they arrive: source left and bottom, width,
        // height, then destination x and y. Tests compare whole entries against that order.
        reads.push_back({left, bottom, width, height, destX, destY});
        for (int row = 0; row < height; ++row)
        {
            // The factor 3 assumes an image of three bytes per pixel, such as RGB24. With destX 4
            // the first pixel written starts at byte 12 of its row.
            UInt8* pixel = image.GetRowPtr(destY + row) + destX * 3;
            for (int column = 0; column < width; ++column, pixel += 3)
            {
                // The cast wraps at 256, so a test must read below that in both directions for a
                // pixel to name its source clearly.
                pixel[0] = static_cast<UInt8>(left + column);
                pixel[1] = static_cast<UInt8>(bottom + row);
                pixel[2] = 77;
            }
        }
        return true;
    }
    std::vector<std::vector<int>> reads;
};

class ReadPixelsScripts : public GraphicsScripts
{
protected:
    std::unique_ptr<ShaderTests::ProgramTestDevice> MakeDevice() override
    {
        auto device = std::make_unique<ReadbackDevice>();
        // The typed pointer has to be taken before the device is handed over as its base type,
        // which has no list of reads. It is borrowed: the returned unique_ptr owns the device, so
        // the pointer is good only as long as the device lives.
        m_Readback = device.get();
        return device;
    }
    ReadbackDevice* m_Readback = nullptr;
};

// Runs the callback when the scope is left, including the early return of a failed ASSERT, which
// would skip a cleanup call written at the end of the test. The callback looks at the list only
// then, so objects made after the guard are covered too.
struct MadeObjectsGuard
{
    explicit MadeObjectsGuard(std::function<void()> done) : m_Done(std::move(done)) {}
    ~MadeObjectsGuard() { m_Done(); }
    std::function<void()> m_Done;
};

TEST_F(GraphicsScripts, BeginTakesTheFourModesAsDeviceCodesAndRaisesForTheRest)
{
    EXPECT_EQ(CallText("GraphicsProbes", "BeginModes"),
              "1:none 4:none 5:none 7:none 2:VeltoException 'Invalid mode for GL.Begin' "
              "3:VeltoException 'Invalid mode for GL.Begin' 6:VeltoException 'Invalid mode for GL.Begin'");
    // The last accepted mode, quads, is the device's code 2.
    EXPECT_EQ(Device().immediateMode, 2);
    // Seven modes were tried and four arrived: the refused ones raise before the device is called.
    // They also came after quads in the run, so they did not overwrite the mode checked above.
    EXPECT_EQ(Device().CountCalls("ImmediateBegin"), 4);
}

TEST_F(GraphicsScripts, MultMatrixReplacesTheWorldPartAndPopBringsBackAllThree)
{
    // View x(1) with world z(3): the second MultMatrix replaced y(2). Inside
    // the push, the ortho and identity view leave the world to the device.
    EXPECT_EQ(CallText("GraphicsProbes", "Matrices"),
              "[1 1 1 1 0 3] [1 1 1 0 0 3] [1 1 1 1 0 3] True True");
    // The shorter text matches both the "full depth" and the "empty" report, so one count rules
    // out either.
    EXPECT_EQ(m_Log.Count("Matrix stack"), 0) << m_Log.Printed();
}

TEST_F(GraphicsScripts, TheSixteenthPushIsRefusedAndAnEmptyPopReportsEachStack)
{
    EXPECT_EQ(CallText("GraphicsProbes", "DeepPush"), "[1 1 1 15 0 0] [1 1 1 1 0 0]");
    // One refused push gives three reports, one for each stack, and so does one pop too many. The
    // 15 in the first bracket shows how many pushes fitted before the refusal.
    EXPECT_EQ(m_Log.Count("Matrix stack full depth reached"), 3) << m_Log.Printed();
    EXPECT_EQ(m_Log.Count("Matrix stack empty"), 3) << m_Log.Printed();
}

TEST_F(GraphicsScripts, ThePixelMatrixNeedsACameraRendering)
{
    EXPECT_EQ(CallText("GraphicsProbes", "PixelMatrixWithoutCamera"), "True");
    Matrix4x4f expected;
    expected.SetOrtho(0, 200, 0, 100, -1, 100);
    // memcmp asks for identical bits, with no tolerance, so the expected matrix has to come from
    // SetOrtho as well and not from numbers typed in by hand.
    EXPECT_EQ(std::memcmp(Device().GetProjectionMatrix().GetPtr(), expected.GetPtr(), sizeof(float) * 16), 0);
}

TEST_F(GraphicsScripts, MeshDrawsNeedAPassFirstAndANullMeshRaisesAfterThat)
{
    Mesh* mesh = Make<Mesh>();
    MadeObjectsGuard guard([this] { DestroyMade(); });
    // A missing pass is only reported in the log and raises nothing, hence "none" here beside
    // three reports below.
    EXPECT_EQ(CallText("GraphicsProbes", "DrawMeshWithoutPass", {Wrapper(mesh)}), "none");
    EXPECT_EQ(m_Log.Count("DrawMesh requires material.SetPass before!"), 3) << m_Log.Printed();
}

TEST_F(GraphicsScripts, QueuedMeshesReachTheCameraWithTheOverloadsDefaults)
{
    Mesh* mesh = Make<Mesh>();
    Material* material = Material::CreateMaterialWithText(kTintShaderText, 0);
    GameObject* eye = MakeObject("eye", nullptr, {"Camera"});
    Camera* camera = eye->QueryComponent<Camera>();
    MadeObjectsGuard guard([this] { DestroyMade(); });
    Call("GraphicsProbes", "QueueMeshes", {Wrapper(mesh), Wrapper(material), Wrapper(camera)});
    const IntermediateRenderers& queued = camera->GetIntermediateRenderers();
    // The loop below indexes the queue up to 1, so a wrong count has to end the test here.
    ASSERT_EQ(queued.GetCount(), 2) << m_Log.Printed();
    struct Expected
    {
        int layer;
        bool castShadows;
        bool receiveShadows;
    };
    // In queue order. The second row turns casting off while receiving stays on, which would show
    // the two flags being swapped.
    const Expected expected[2] = {{7, true, true}, {9, false, true}};
    for (int i = 0; i < 2; ++i)
    {
        // A queue node holds its renderer by a more general type; the cast both checks that a mesh
        // renderer was queued and gives access to its shadow flags.
        const auto* renderer = dynamic_cast<const MeshIntermediateRenderer*>(queued.GetNodes()[i].renderer);
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(queued.GetNodes()[i].layer, expected[i].layer);
        EXPECT_EQ(renderer->GetCastShadows(), expected[i].castShadows) << i;
        EXPECT_EQ(renderer->GetReceiveShadows(), expected[i].receiveShadows) << i;
        EXPECT_EQ(renderer->GetSubMeshIndex(), 0);
        EXPECT_EQ(renderer->GetMesh(), mesh);
        EXPECT_EQ(renderer->GetMaterial(0).GetInstanceID(), material->GetInstanceID());
    }
    // The queued renderers still refer to the mesh. They are cleared here, while it exists,
    // because the guard destroys it as soon as the body ends.
    camera->GetIntermediateRenderers().Clear(0);
}

TEST_F(GraphicsScripts, ATextureDrawLeavesTheCallersMaterialAndSlicesItsBorders)
{
    Texture2D* texture = MakeTexture(64, 64);
    Texture2D* other = MakeTexture(4, 4);
    MadeObjectsGuard guard([this] { DestroyMade(); });
    EXPECT_EQ(CallText("GraphicsProbes", "DrawTextureKeepsMaterial", {Wrapper(texture), Wrapper(other),
                                                                      Text(kTexturedShaderText)}),
              "True True");
    EXPECT_EQ(m_Log.Count("DrawGUITexture: texture is null"), 1) << m_Log.Printed();

    // The nine-slice grid of the last draw: 16 vertices of position, colour,
    // uv and the GUI's clip coordinates, the corners 10 pixels in and 10/64
    // of the texture.
    const auto& vbo = Device().dynamicVBO;
    // A grid of 4 by 4 corners gives 16 vertices, and its 9 cells of two triangles each give 9 * 6
    // = 54 indices.
    ASSERT_EQ(vbo.releasedVertices, 16u);
    ASSERT_EQ(vbo.releasedIndices, 54u);
    ASSERT_GE(vbo.vertices.size(), 16u * sizeof(GUIBatchVertex));
    struct Vertex
    {
        float x, y, z;
        uint8_t rgba[4];
        float u, v;
        float clipU, clipV;
    };
    static_assert(sizeof(Vertex) == sizeof(GUIBatchVertex));
    Vertex vertices[16];
    // The buffer is raw bytes, so the vertices are copied out instead of being read through a cast
    // pointer. The size checks above keep the copy inside the buffer and the strides equal.
    std::memcpy(vertices, vbo.vertices.data(), sizeof(vertices));
    const float xs[4] = {0, 10, 190, 200};
    // Rows run from y 100 down to 0 while v rises from 0 to 1. The us table serves for v as well,
    // because the texture is square and all borders are 10 pixels: 10/64 = 0.15625 and 1 - 10/64 =
    // 0.84375.
    const float ys[4] = {100, 90, 10, 0};
    const float us[4] = {0, 10 / 64.0f, 1 - 10 / 64.0f, 1};
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            const Vertex& vertex = vertices[4 * row + column];
            EXPECT_FLOAT_EQ(vertex.x, xs[column]) << row << "," << column;
            EXPECT_FLOAT_EQ(vertex.y, ys[row]) << row << "," << column;
            EXPECT_FLOAT_EQ(vertex.u, us[column]) << row << "," << column;
            EXPECT_FLOAT_EQ(vertex.v, us[row]) << row << "," << column;
            EXPECT_EQ(vertex.rgba[0], 128);
        }
    }
    // The cell of row 1, column 1 as its two triangles.
    const std::vector<uint16_t> cell(vbo.indices.begin() + 24, vbo.indices.begin() + 30);
    EXPECT_EQ(cell, (std::vector<uint16_t>{5, 9, 6, 6, 9, 10}));
}

TEST_F(GraphicsScripts, TheColourOverloadClampsAndTruncates)
{
    Texture2D* texture = MakeTexture(8, 8);
    MadeObjectsGuard guard([this] { DestroyMade(); });
    EXPECT_EQ(CallText("GraphicsProbes", "TextureColour", {Wrapper(texture), Text(kTintShaderText)}), "drawn");
    const auto& vbo = Device().dynamicVBO;
    ASSERT_EQ(vbo.releasedVertices, 4u);
    // The colour follows three position floats, which take 12 bytes.
    const uint8_t* rgba = vbo.vertices.data() + 12;
    // 255 and 0 are the two ends of the clamp. 127 is 0.5 * 255 = 127.5 cut off; rounding would
    // have given 128.
    EXPECT_EQ(std::vector<int>(rgba, rgba + 4), (std::vector<int>{255, 0, 127, 255}));
}

TEST_F(GraphicsScripts, ABlitWithAnInvalidPassOrNoMaterialIsReportedAndSwitchesNoTarget)
{
    RenderTexture* dest = Make<RenderTexture>();
    Texture2D* source = MakeTexture(4, 4);
    MadeObjectsGuard guard([this] { DestroyMade(); });
    Call("GraphicsProbes", "BlitWithInvalidPass", {Wrapper(source), Wrapper(dest), Text(kTintShaderText)});
    EXPECT_EQ(m_Log.Count("Invalid pass number for Graphics.Blit"), 1) << m_Log.Printed();
    EXPECT_EQ(m_Log.Count("Graphics.Blit: material is null"), 1) << m_Log.Printed();
    // Both refusals come before the target is switched, so the device must have seen no switch at
    // all, not even one that was undone.
    EXPECT_EQ(Device().CountCalls("SetRenderTargets"), 0);
}

TEST_F(GraphicsScripts, RenderBuffersOfATextureAndTheScreenDoNotMix)
{
    RenderTexture* texture = Make<RenderTexture>();
    MadeObjectsGuard guard([this] { DestroyMade(); });
    Call("GraphicsProbes", "MixedRenderBuffers", {Wrapper(texture)});
    EXPECT_EQ(m_Log.Count("You're trying to set depth buffer from the screen."), 1) << m_Log.Printed();
    EXPECT_EQ(m_Log.Count("You're trying to set color buffer from the screen."), 1) << m_Log.Printed();
    EXPECT_EQ(m_Log.Count("Invalid color buffer count for SetRenderTarget"), 1) << m_Log.Printed();
    // Three refused calls, each with its own message, and none got as far as the device.
    EXPECT_EQ(Device().CountCalls("SetRenderTargets"), 0);
}

TEST_F(GraphicsScripts, AnUnreleasedBufferIsFreedOnTheMainThreadAfterItsFinalizer)
{
    // Buffers from earlier tests may still be alive, so later counts are compared with this one
    // and not with zero.
    const int live = GetLiveScriptComputeBufferCount();
    int count = 5;
    Call("GraphicsProbes", "DropBuffers", {&count});
    EXPECT_EQ(GetLiveScriptComputeBufferCount(), live + 5);
    Call("GraphicsProbes", "Collect");
    // The finalizer thread only queued the releases.
    EXPECT_EQ(GetLiveScriptComputeBufferCount(), live + 5);
    // Only one is asked for, because a buffer still named by a stale stack word is not finalized
    // in this collection.
    EXPECT_GE(GetQueuedMainThreadReleaseCount(), 1);
    RunQueuedMainThreadReleases();
    // The collector scans the stack conservatively: most, not always all, are gone.
    EXPECT_LT(GetLiveScriptComputeBufferCount(), live + 5);
}

TEST_F(GraphicsScripts, ReadPixelsNeedsAReadableTextureAndTheScreenReadPermission)
{
    Texture2D* readable = MakeTexture(4, 4, TextureFormat::RGB24);
    Texture2D* unreadable = MakeTexture(4, 4, TextureFormat::RGB24);
    unreadable->SetIsReadable(false);
    unreadable->SetName("locked");
    MadeObjectsGuard guard([this] { DestroyMade(); });
    EXPECT_EQ(CallText("GraphicsProbes", "ReadPixelsRules", {Wrapper(readable), Wrapper(unreadable)}),
              "none VeltoException 'Texture 'locked' is not readable, the texture memory can not be accessed from "
              "scripts. You can make the texture readable in the Texture Import Settings.'");
    // From here on the permission stays withdrawn until TearDown resets it.
    WithdrawScreenReadPermission();
    // The readable texture now fails on the permission, while the locked one still gives its own
    // message. Readability is therefore checked before the permission.
    EXPECT_EQ(CallText("GraphicsProbes", "ReadPixelsRules", {Wrapper(readable), Wrapper(unreadable)}),
              "SecurityException 'Reading from the screen is not allowed when you have used a downloaded texture "
              "without proper crossdomain.xml authorization' VeltoException 'Texture 'locked' is not readable, the "
              "texture memory can not be accessed from scripts. You can make the texture readable in the Texture "
              "Import Settings.'");
}

TEST_F(ReadPixelsScripts, TheSourceRectIsReadIntoTheTextureAtTheDestination)
{
    Texture2D* texture = MakeTexture(8, 6, TextureFormat::RGB24);
    MadeObjectsGuard guard([this] { DestroyMade(); });
    // A known background: any pixel written outside the destination rectangle then shows up as a
    // value other than 0.
    std::vector<ColorRGBA32> black(8 * 6, ColorRGBA32(0, 0, 0, 255));
    texture->SetPixels32(0, black.data(), static_cast<int>(black.size()));
    Device().BeginFrame();
    // The fraction is there to show the conversion: 10.7 must arrive at the device as 10, so it is
    // cut off, not rounded to 11.
    float x = 10.7f, y = 20, width = 3, height = 2;
    int destX = 4, destY = 1;
    Call("GraphicsProbes", "ReadRect", {Wrapper(texture), &x, &y, &width, &height, &destX, &destY});
    Device().EndFrame();
    ASSERT_EQ(m_Readback->reads.size(), 1u) << m_Log.Printed();
    EXPECT_EQ(m_Readback->reads[0], (std::vector<int>{10, 20, 3, 2, 4, 1}));
    std::vector<ColorRGBA32> pixels(8 * 6);
    ASSERT_TRUE(texture->GetPixels32(0, pixels.data()));
    for (int row = 0; row < 6; ++row)
    {
        for (int column = 0; column < 8; ++column)
        {
            const ColorRGBA32& pixel = pixels[static_cast<size_t>(row * 8 + column)];
            // Three columns from 4 and two rows from 1, so columns 4 to 6 and rows 1 to 2.
            const bool inside = column >= 4 && column < 7 && row >= 1 && row < 3;
            // Going back from destination to source: the pixel at column 5, row 2 came from (11,
            // 21), so it must hold red 11, green 21 and blue 77.
            EXPECT_EQ(pixel.r, inside ? 10 + column - 4 : 0) << column << "," << row;
            EXPECT_EQ(pixel.g, inside ? 20 + row - 1 : 0) << column << "," << row;
            EXPECT_EQ(pixel.b, inside ? 77 : 0) << column << "," << row;
        }
    }
    EXPECT_EQ(m_Log.Entries().size(), 0u) << m_Log.Printed();
}

} // namespace
