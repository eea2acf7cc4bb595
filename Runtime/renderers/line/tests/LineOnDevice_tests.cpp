// A line renderer drawn by a camera on the OpenGL ES 2 and ES 3 devices over
// Mesa: the read-back covers exactly the strip line_strip_reference.py
// works out for the same points and widths, in world and in local space.

#include "Runtime/camera/rendertextures/RenderBufferManager.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/renderers/line/LineRenderer.h"
#include "Runtime/renderers/line/tests/RibbonCoverage.h"
#include "Runtime/renderers/meshrenderer/tests/DrawnComponentsFixture.h"
#include "Runtime/renderers/meshrenderer/tests/RendererComponentsTestSupport.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/properties/PropertyNames.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{
// Side of the square window in pixels. The camera, the reference script and the read-back must all
// use the same value.
constexpr int kSide = 64;

class LineOnDevice : public componenttest::DrawnComponents
{
protected:
    LineOnDevice() : DrawnComponents(kSide) {}
};

// Joins the coordinates with commas and no spaces, so that each point travels to the script as a
// single argument.
std::string PointWord(const Vector3f& p)
{
    std::ostringstream word;
    word << p.x << "," << p.y << "," << p.z;
    return word.str();
}

TEST_P(LineOnDevice, ALineStripCoversTheReferenceStrip)
{
    Material* white = MaterialOf(componenttest::FlatColorShaderText());
    white->SetColor(Tintora::GetPropertyID("_Color"), ColorRGBAf(1, 1, 1, 1));
    const Vector3f points[] = {Vector3f(6.3f, 9.2f, 0), Vector3f(20.6f, 50.1f, 0), Vector3f(41.2f, 14.7f, 0),
                               Vector3f(58.9f, 44.4f, 0)};
    // Both cases must give the same picture. In world space the object's shift of 100 has to be
    // ignored, or the strip would leave the 64-pixel view; in local space the object sits at the
    // origin, so the points land unchanged.
    struct Case
    {
        bool worldSpace;
        Vector3f objectPosition;
    } const cases[] = {{true, Vector3f(100, 0, 0)}, {false, Vector3f(0, 0, 0)}};
    for (const Case& c : cases)
    {
        componenttest::TestObject object({ClassID(LineRenderer)});
        LineRenderer& line = *object.Get<LineRenderer>();
        line.SetMaterial(PPtr<Material>(white), 0);
        line.SetUseWorldSpace(c.worldSpace);
        object.gameObject->GetTransformPtr()->SetPosition(c.objectPosition);
        line.SetVertexCount(4);
        for (int i = 0; i < 4; ++i)
            line.SetPosition(i, points[i]);
        line.GetParameters().startWidth = 7.0f;
        line.GetParameters().endWidth = 2.0f;
        // The widths were written straight into the parameters, past any setter, so the renderer
        // is marked dirty by hand. The update list is then processed before the camera renders, as
        // a line joins the scene only there.
        line.SetDirtyInScene();
        Renderer::ProcessUpdateList();

        Camera& camera = ribbontest::MakePixelCamera(kSide);
        GetRenderManager().RenderOnscreenCameras();
        // The two widths repeat the startWidth and endWidth set above and must change together
        // with them.
        std::vector<std::string> arguments = {std::to_string(kSide), "7", "2"};
        for (const Vector3f& p : points)
            arguments.push_back(PointWord(p));
        const std::string reference =
            GfxDeviceTests::RunPythonScript("../../renderers/line/tests/line_strip_reference.py", arguments);
        // Only the first 64 * 64 characters are marks; whatever the script prints after them is
        // cut off. A shorter output fails the size check in ExpectCoverage.
        const int covered = ribbontest::ExpectCoverage(ReadBack(kSide, kSide), reference.substr(0, kSide * kSide), kSide);
        // The count is of pixels the reference marks '1', so this rules out a nearly empty
        // reference that a blank picture would match.
        EXPECT_GT(covered, 300) << "world space " << c.worldSpace;
        cameratest::DestroyCamera(camera);
    }
    GetRenderManager().SetWindowRect(Rectf(0, 0, 128, 128));
    CleanupRenderBufferManager();
}

INSTANTIATE_TEST_SUITE_P(Levels, LineOnDevice, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });

} // namespace
