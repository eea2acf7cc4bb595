// Mesh renderers drawn on the OpenGL ES 2 and ES 3 devices and read back:
// each submesh with the material of its slot, small meshes merged into one
// dynamic batch, renderers of one combined mesh as one static batch, and a
// non-uniformly scaled renderer drawing its scaled copy.
// The expected pixels are the rectangles worked out by hand in the comments.

#include "Runtime/gfxdevice/channels/ChannelAssigns.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/camera/batching/BatchRenderer.h"
#include "Runtime/renderers/mesh/CombineMeshes.h"
#include "Runtime/renderers/meshrenderer/MeshFilter.h"
#include "Runtime/renderers/meshrenderer/MeshRenderer.h"
#include "Runtime/renderers/meshrenderer/tests/DrawnComponentsFixture.h"
#include "Runtime/renderers/meshrenderer/tests/RendererComponentsTestSupport.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/properties/PropertyNames.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

using componenttest::TestObject;

namespace
{
// Used for the back buffer, the camera and the read-back alike, which keeps one world unit equal
// to one pixel.
constexpr int kSide = 32;

using Colour = std::array<int, 4>;

// The lower bounds are inside and the upper ones outside: {8, 8, 16, 24} covers x 8 to 15 and y 8
// to 23, so rectangles that share an edge do not overlap.
struct PixelRect
{
    int x0, y0, x1, y1;
    Colour colour;
};

class MeshRendererOnDevice : public componenttest::DrawnComponents
{
protected:
    MeshRendererOnDevice() : DrawnComponents(kSide) {}
    Material* FlatMaterial(const ColorRGBAf& colour)
    {
        // Each call makes a shader and a material of its own, so setting a colour here leaves the
        // other materials of the test alone.
        Material* material = MaterialOf(componenttest::FlatColorShaderText());
        material->SetColor(Tintora::GetPropertyID("_Color"), colour);
        return material;
    }
    /// A game object with a filter of the mesh and a renderer, at position with scale.
    std::unique_ptr<TestObject> MeshObject(Mesh* mesh, const Vector3f& position,
                                           const Vector3f& scale = Vector3f(1, 1, 1))
    {
        // The list type is spelled out because make_unique cannot deduce its argument from bare
        // braces.
        auto object =
            std::make_unique<TestObject>(std::initializer_list<int>{ClassID(MeshFilter), ClassID(MeshRenderer)});
        // The filter passes the mesh on to the renderer beside it, so the renderer needs no mesh
        // of its own set here.
        object->Get<MeshFilter>()->SetSharedMesh(PPtr<Mesh>(mesh));
        Transform& transform = *object->gameObject->GetTransformPtr();
        transform.SetPosition(position);
        transform.SetLocalScale(scale);
        return object;
    }
    /// Every pixel holds the colour of the last rectangle covering it, else transparent black.
    void ExpectPixels(const std::vector<PixelRect>& rects)
    {
        const GfxDeviceTests::Pixels pixels = ReadBack(kSide, kSide);
        // Counts all mismatches but describes only the first, so a misplaced quad gives one
        // readable failure instead of hundreds.
        int wrong = 0;
        std::string first;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
            {
                Colour expected = {0, 0, 0, 0};
                for (const PixelRect& rect : rects)
                    if (x >= rect.x0 && x < rect.x1 && y >= rect.y0 && y < rect.y1)
                        expected = rect.colour;
                // Four bytes a pixel, row after row: pixel (1, 2) starts at (2 * 32 + 1) * 4 =
                // 260.
                const size_t at = (static_cast<size_t>(y) * kSide + x) * 4;
                const Colour got = {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
                // The count goes up only on a mismatch, because the right side of the && is
                // skipped when the colours agree; the text is built when the count was still 0.
                if (got != expected && wrong++ == 0)
                    first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " + std::to_string(got[0]) +
                            " " + std::to_string(got[1]) + " " + std::to_string(got[2]) + " " + std::to_string(got[3]);
            }
        EXPECT_EQ(wrong, 0) << "first wrong pixel " << first;
    }
};

/// Two quads side by side, one submesh each: x -8..0 and 0..8, y -8..8.
Mesh* TwoSubMeshQuads()
{
    Mesh* mesh = ProduceObject<Mesh>();
    mesh->ResizeVertices(8, 1u);
    // The middle edge is stored twice, as vertices 1 and 2 and again as 4 and 7, so that each
    // submesh has four vertices to itself.
    const Vector3f corners[8] = {{-8, -8, 0}, {0, -8, 0}, {0, 8, 0}, {-8, 8, 0},
                                 {0, -8, 0},  {8, -8, 0}, {8, 8, 0}, {0, 8, 0}};
    mesh->SetVertices(corners, 8);
    // Has to come before the indices, which are then set for submeshes 0 and 1.
    mesh->SetSubMeshCount(2);
    const UInt16 left[6] = {0, 1, 2, 0, 2, 3};
    // Indices count from the start of the whole vertex array, so the right quad uses 4 to 7 and
    // not 0 to 3.
    const UInt16 right[6] = {4, 5, 6, 4, 6, 7};
    mesh->SetIndices(left, 6, 0, kPrimitiveTopologyTriangles, kSetIndices16Bit);
    mesh->SetIndices(right, 6, 1, kPrimitiveTopologyTriangles, kSetIndices16Bit);
    // The bounds do not come from the corners by themselves here; the test's world bounds rest on
    // the x and y range of -8 to 8 found by this call.
    mesh->RecalculateBounds();
    return mesh;
}

TEST_P(MeshRendererOnDevice, EachSubmeshIsDrawnWithTheMaterialOfItsSlot)
{
    Mesh* mesh = Keep(TwoSubMeshQuads());
    std::unique_ptr<TestObject> object = MeshObject(mesh, Vector3f(16, 16, 0));
    MeshRenderer& renderer = *object->Get<MeshRenderer>();
    Material* materials[2] = {FlatMaterial(ColorRGBAf(1, 0, 0, 1)), FlatMaterial(ColorRGBAf(0, 1, 0, 1))};
    BeginPixelCamera(kSide, kSide);
    AABB bounds;
    renderer.GetWorldAABB(bounds);
    // The mesh reaches from -8 to 8 and stands at 16, which gives 8 to 24 on both axes.
    EXPECT_FLOAT_EQ(bounds.GetMin().x, 8.0f);
    EXPECT_FLOAT_EQ(bounds.GetMax().y, 24.0f);
    for (int slot = 0; slot < 2; ++slot)
    {
        // The pass must be set before the draw: it puts the slot's material on the device and
        // returns the bindings that Render needs.
        const ChannelAssigns* channels = materials[slot]->SetPass(0);
        ASSERT_NE(channels, nullptr);
        // Render takes no matrix, so the caller has to set the world matrix first or the quads
        // would be drawn wherever the last matrix put them.
        m_Device->SetWorldMatrixAndType(renderer.GetTransformInfo().worldMatrix,
                                        renderer.GetTransformInfo().transformType);
        renderer.Render(renderer.GetSubsetIndex(slot), *channels);
    }
    // The object at (16, 16): the left quad covers pixels x 8-15, the right 16-23, both y 8-23.
    ExpectPixels({{8, 8, 16, 24, {255, 0, 0, 255}}, {16, 8, 24, 24, {0, 255, 0, 255}}});
    object.reset();
}

TEST_P(MeshRendererOnDevice, SmallMeshesShareOneDrawAndAScaledRendererDrawsItsCopy)
{
    Mesh* quad = Keep(componenttest::MakeQuadMesh(-4, -4, 4, 4));
    // The third scale turns the quad's -4 to 4 into -8 to 8 along x and -1 to 1 along y. At (16,
    // 28) that covers x 8 to 24 and y 27 to 29.
    std::unique_ptr<TestObject> objects[3] = {MeshObject(quad, Vector3f(8, 8, 0)),
                                              MeshObject(quad, Vector3f(24, 20, 0)),
                                              MeshObject(quad, Vector3f(16, 28, 0), Vector3f(2, 0.25f, 1))};
    Material* blue = FlatMaterial(ColorRGBAf(0, 0, 1, 1));
    BeginPixelCamera(kSide, kSide);
    const ChannelAssigns* channels = blue->SetPass(0);
    ASSERT_NE(channels, nullptr);
    // Reset after the clear and the pass setup, so the counts below belong to the collected draws
    // alone.
    m_Device->ResetFrameStats();
    {
        BatchRenderer batch;
        for (const auto& object : objects)
        {
            MeshRenderer& renderer = *object->Get<MeshRenderer>();
            AABB bounds;
            renderer.GetWorldAABB(bounds);
            batch.Add(renderer, 0, channels, renderer.GetTransformInfo().worldMatrix,
                      renderer.GetTransformInfo().transformType);
        }
        batch.Flush();
    }
    const GfxDeviceStats& stats = m_Device->GetFrameStats();
    EXPECT_EQ(stats.batches, 1) << "the two unscaled quads";
    EXPECT_EQ(stats.drawCalls, 2) << "one batch, and the scaled renderer alone (another transform type)";
    // The pixels would look the same if the scale had come from the matrix; only the record shows
    // that a scaled copy was made.
    EXPECT_NE(objects[2]->Get<MeshRenderer>()->GetScaledMeshRecord(), nullptr);
    // Quads of 8 x 8 at (8, 8) and (24, 20); the scaled one 16 x 2 at (16, 28).
    const Colour kBlue = {0, 0, 255, 255};
    ExpectPixels({{4, 4, 12, 12, kBlue}, {20, 16, 28, 24, kBlue}, {8, 27, 24, 29, kBlue}});
}

TEST_P(MeshRendererOnDevice, RenderersOfOneCombinedMeshDrawAsOneStaticBatch)
{
    Mesh* quad = Keep(componenttest::MakeQuadMesh(-4, -4, 4, 4));
    std::vector<CombineInstance> instances(2);
    const Vector3f places[2] = {Vector3f(8, 8, 0), Vector3f(24, 20, 0)};
    for (int i = 0; i < 2; ++i)
    {
        instances[i].mesh = quad;
        instances[i].transform.SetPosition(places[i]);
        // A quad has 4 vertices, so the second instance's vertices start at 4 in the combined
        // mesh.
        instances[i].vertexOffset = 4 * i;
    }
    // The vertices come first, because this call makes the mesh that the index step then fills
    // with one submesh for each instance.
    Mesh* combined = InternalCombineVertices(instances, "static batch");
    ASSERT_NE(combined, nullptr);
    Keep(combined);
    InternalCombineIndices(instances, *combined);
    ASSERT_EQ(combined->GetSubMeshCount(), 2);

    // The objects stand at the same places that are already baked into the combined vertices. If
    // their own matrices were applied as well, the second quad would be centred on (48, 40),
    // outside the 32-pixel target.
    std::unique_ptr<TestObject> objects[2] = {MeshObject(combined, places[0]), MeshObject(combined, places[1])};
    Material* blue = FlatMaterial(ColorRGBAf(0, 0, 1, 1));
    BeginPixelCamera(kSide, kSide);
    const ChannelAssigns* channels = blue->SetPass(0);
    ASSERT_NE(channels, nullptr);
    m_Device->ResetFrameStats();
    {
        BatchRenderer batch;
        for (int i = 0; i < 2; ++i)
        {
            MeshRenderer& renderer = *objects[i]->Get<MeshRenderer>();
            // Pointing slot 0 at submesh i also makes the renderer statically batched, which is
            // what lets the two share a draw.
            renderer.SetSubsetIndex(0, i);
            AABB bounds;
            renderer.GetWorldAABB(bounds);
            batch.Add(renderer, renderer.GetSubsetIndex(0), channels, renderer.GetTransformInfo().worldMatrix,
                      renderer.GetTransformInfo().transformType);
        }
        batch.Flush();
    }
    // Two renderers go out in a single device draw, so the draw count is 1 while the batched count
    // still tells of both.
    EXPECT_EQ(m_Device->GetFrameStats().drawCalls, 1);
    EXPECT_EQ(m_Device->GetFrameStats().batchedDrawCalls, 2);
    // Each quad where its instance put it, drawn under the batch's identity root.
    const Colour kBlue = {0, 0, 255, 255};
    ExpectPixels({{4, 4, 12, 12, kBlue}, {20, 16, 28, 24, kBlue}});
}

// The parameter is the ES level the fixture creates its device with, so each test runs once as ES2
// and once as ES3.
INSTANTIATE_TEST_SUITE_P(Levels, MeshRendererOnDevice, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });

} // namespace
