// Sprite outlines and atlases through image files: alpha PNGs made here are
// read back, traced, simplified and triangulated, and the meshes are written
// as SVG and PNG; an atlas of 50 rectangles is packed and painted into a PNG.

#include "Runtime/core/geometry/AtlasPacking.h"
#include "Runtime/core/geometry/SpriteOutlineGeneration.h"
#include "Runtime/core/geometry/tests/OutlineTestImage.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"

#include "Host/OpenGLES/PNGWriter.h"
#include "Host/OpenGLES/tests/GLTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

using namespace outlinetest;

namespace
{
// A triangle mesh as the outline code fills it: three entries of indices make a triangle, each
// entry a position in vertices.
struct OutlineMesh
{
    dynamic_array<Vector2f> vertices = dynamic_array<Vector2f>(kMemNewDelete);
    dynamic_array<int> indices = dynamic_array<int>(kMemNewDelete);
};

// PNG rows go from the top; the outline code reads row 0 as y = 0.
TestImage WriteAndReadBack(const TestImage& image, const std::string& path)
{
    // Failures are reported with EXPECT because gtest's ASSERT macros work only in functions that
    // return void, and this one returns an image.
    std::string error;
    EXPECT_TRUE(HostOpenGLES::WriteRGBAPNG(path, image.width, image.height, image.rgba, error)) << error;
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> pixels;
    EXPECT_TRUE(HostOpenGLESTests::ReadPNG(path, width, height, pixels)) << path;
    TestImage read(static_cast<int>(width), static_cast<int>(height));
    read.rgba = pixels;
    return read;
}

// SVG paints in document order, so the pixels come first, the triangles over them and the outlines
// last, where nothing hides them.
void WriteSVG(const std::string& path, const TestImage& image, const OutlineSet& set, const OutlineMesh& mesh)
{
    std::ostringstream svg;
    // The viewBox stays in image pixels while the drawn size is four times larger, so coordinates
    // go in unscaled: a 64x48 image is shown as 256x192.
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << image.width * 4 << "\" height=\""
        << image.height * 4 << "\" viewBox=\"0 0 " << image.width << " " << image.height << "\">\n";
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.Alpha(x, y))
                svg << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"1\" height=\"1\" fill=\"#ccc\"/>\n";
    // Written as i + 2 < size and not i < size - 2, which would wrap for an empty index list since
    // the size is unsigned.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
    {
        svg << "<polygon fill=\"none\" stroke=\"#36c\" stroke-width=\"0.1\" points=\"";
        for (size_t k = 0; k < 3; ++k)
            svg << mesh.vertices[mesh.indices[i + k]].x << "," << mesh.vertices[mesh.indices[i + k]].y << " ";
        svg << "\"/>\n";
    }
    for (const Outline& outline : set.outlines)
    {
        // Holes are drawn in red and other outlines in green, so a wrongly classed outline shows
        // at once.
        svg << "<polygon fill=\"none\" stroke=\"" << (outline.type == kOutlineHole ? "#c33" : "#093")
            << "\" stroke-width=\"0.2\" points=\"";
        for (const OutlinePoint& p : outline.points)
            svg << p.x << "," << p.y << " ";
        svg << "\"/>\n";
    }
    svg << "</svg>\n";
    // The temporary stream is closed at the end of this statement, so the file is complete when
    // the caller looks at its size.
    std::ofstream(path) << svg.str();
}

// The source pixels in grey, mesh-covered pixel centres in blue on top.
void WriteMeshPNG(const std::string& path, const TestImage& image, const OutlineMesh& mesh)
{
    std::vector<uint8_t> rgba(static_cast<size_t>(image.width) * image.height * 4, 0);
    for (int y = 0; y < image.height; ++y)
    {
        for (int x = 0; x < image.width; ++x)
        {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * image.width + x) * 4];
            // Pixel centres lie half a pixel off the whole-numbered coordinates, which keeps the
            // sample off upright and level mesh edges that run along pixel borders.
            const bool covered = MeshContains(mesh.vertices, mesh.indices, Vector2f(x + 0.5f, y + 0.5f));
            // Red and green come from the image and blue from the mesh. A covered opaque pixel is
            // 160,160,255, a covered transparent one 0,0,255, and an opaque pixel the mesh misses
            // is 160,160,0 and stands out.
            p[0] = image.Alpha(x, y) ? 160 : 0;
            p[1] = image.Alpha(x, y) ? 160 : 0;
            p[2] = covered ? 255 : 0;
            p[3] = 255;
        }
    }
    std::string error;
    EXPECT_TRUE(HostOpenGLES::WriteRGBAPNG(path, image.width, image.height, rgba, error)) << error;
}

bool FileHasContent(const std::string& path)
{
    // Opened at its end, the stream's position is the file's size. A missing file leaves the
    // stream failed, which is tested before the position is asked for.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    return file && file.tellg() > 0;
}
} // namespace

TEST(SpriteOutlineImages, FramedHoleFromAPNGGivesTheExpectedMesh)
{
    testsupport::TempFolder folder;
    TestImage drawn(64, 48);
    drawn.FillRect(10, 10, 50, 40);
    // Filling with alpha 0 cuts a 20x10 hole into the 40x30 block drawn before it, so the order of
    // the two fills matters.
    drawn.FillRect(20, 20, 40, 30, 0);
    const TestImage image = WriteAndReadBack(drawn, folder / "framed.png");
    // The mesh figures below are worked out from the drawn pixels, so the file must first give
    // back exactly those.
    ASSERT_EQ(image.rgba, drawn.rgba);

    OutlineSet set;
    GenerateOutlines(set, image.Pixels(), image.width, image.height, 0.0f, 0, true, 0, 1.0f);
    OutlineMesh mesh;
    TessellateOutlines(set, mesh.vertices, mesh.indices);
    WriteSVG(folder / "framed.svg", image, set, mesh);
    WriteMeshPNG(folder / "framed-mesh.png", image, mesh);
    EXPECT_TRUE(FileHasContent(folder / "framed.svg"));
    EXPECT_TRUE(FileHasContent(folder / "framed-mesh.png"));

    // Outer 42x32, hole 16x6: eight corners, eight triangles.
    EXPECT_NEAR(MeshArea(mesh.vertices, mesh.indices), 42.0 * 32.0 - 16.0 * 6.0, 1e-6);
    EXPECT_EQ(mesh.vertices.size(), 8u);
    // A polygon with n corners and h holes splits into n + 2h - 2 triangles, here 8 + 2 - 2 = 8.
    // The area to reach is 1344 - 96 = 1248.
    EXPECT_EQ(mesh.indices.size(), 8u * 3);
    // The point (30,25) is the middle of the hole, so a mesh that filled it would be caught here.
    EXPECT_FALSE(MeshContains(mesh.vertices, mesh.indices, Vector2f(30, 25)));
}

TEST(SpriteOutlineImages, DiscWithHoleFromAPNGIsCoveredBySimplifiedMesh)
{
    testsupport::TempFolder folder;
    TestImage drawn(96, 96);
    drawn.FillDisc(48, 48, 40, 255);
    drawn.FillDisc(48, 48, 16, 0);
    // A soft rim below the threshold is left out.
    for (int x = 0; x < 96; ++x)
        drawn.SetAlpha(x, 0, 10);
    // The disc begins at about y = 8, so the faint row at y = 0 stands apart from it. Its alpha of
    // 10 is under the threshold of 20 used below, and tracing it would add an outline and break
    // the counts.
    const TestImage image = WriteAndReadBack(drawn, folder / "disc.png");

    struct Case
    {
        float reduction;
        size_t maxVertices;
        /// How wide a band along the borders the coarser polygons may add, in pixels.
        double band;
        bool keepsHole;
        const char* name;
    };
    // The reduction in the first column is passed on as it is; a negative one asks for automatic
    // mode. The hole is about 804 of 9216 pixels, some 9 percent.
    const Case cases[] = {
        {0.5f, 70, 3.0, true, "disc-half"},
        {0.9f, 24, 5.0, true, "disc-tenth"},
        // The hole covers less than a quarter of the image: automatic mode fills it.
        {-1.0f, 24, 6.0, false, "disc-automatic"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OutlineSet set;
        GenerateOutlines(set, image.Pixels(), image.width, image.height, c.reduction, 20, true, 0, 1.0f);
        ASSERT_EQ(set.outlines.size(), c.keepsHole ? 2u : 1u);
        OutlineMesh mesh;
        TessellateOutlines(set, mesh.vertices, mesh.indices);
        WriteSVG(folder / (std::string(c.name) + ".svg"), image, set, mesh);
        WriteMeshPNG(folder / (std::string(c.name) + ".png"), image, mesh);

        // Every pixel above the threshold is covered, the hole's middle is not.
        size_t opaque = 0;
        for (int y = 0; y < image.height; ++y)
        {
            for (int x = 0; x < image.width; ++x)
            {
                // The same limit as the threshold given to GenerateOutlines; the two must be
                // changed together.
                if (image.Alpha(x, y) <= 20)
                    continue;
                ++opaque;
                ASSERT_TRUE(MeshContains(mesh.vertices, mesh.indices, Vector2f(x + 0.5f, y + 0.5f))) << x << "," << y;
            }
        }
        EXPECT_EQ(MeshContains(mesh.vertices, mesh.indices, Vector2f(48, 48)), !c.keepsHole);
        // Conservative, but not by much: a band a few pixels wide along the borders.
        const double area = MeshArea(mesh.vertices, mesh.indices);
        // Both borders count while the hole is kept, 2 * pi * 56 or about 352 pixels, and just the
        // outer one, about 251, when it is filled.
        const double perimeter = 2.0 * M_PI * (40.0 + (c.keepsHole ? 16.0 : 0.0));
        EXPECT_GE(area, static_cast<double>(opaque));
        // A filled hole adds its own area, about 804, to the opaque pixels. The band comes on top:
        // 3 pixels along a border of 352 allow about 1056 more.
        EXPECT_LE(area, (c.keepsHole ? opaque : opaque + M_PI * 16 * 16) + c.band * perimeter);
        EXPECT_LE(mesh.vertices.size(), c.maxVertices);
        EXPECT_GE(mesh.vertices.size(), 8u);
        for (const Vector2f& v : mesh.vertices)
            EXPECT_TRUE(v.x == std::floor(v.x) && v.y == std::floor(v.y));
    }
}

TEST(AtlasImages, FiftyRectanglesPackWithoutOverlap)
{
    testsupport::TempFolder folder;
    std::vector<AtlasInput> inputs;
    unsigned seed = 12345;
    auto next = [&seed](int lo, int hi) {
        // A fixed seed and unsigned arithmetic, which wraps by definition, give the same sizes on
        // every platform with 32-bit unsigned.
        seed = seed * 1103515245u + 12345u;
        // Taken from the upper bits, since the low bits of such a generator repeat after a short
        // period. For 4 to 90 the remainder by 87 is 0 to 86, so both ends can occur.
        return lo + static_cast<int>((seed >> 16) % static_cast<unsigned>(hi - lo + 1));
    };
    // Values in a braced list are evaluated from left to right, so the first draw is the width and
    // the second the height whichever compiler is used.
    for (int i = 0; i < 50; ++i)
        inputs.push_back(AtlasInput{next(4, 90), next(4, 90), kAtlasFormatUncompressed, false});

    AtlasLayout layout;
    const int padding = 1;
    ASSERT_TRUE(PackAtlasLayout(1024, inputs.data(), inputs.size(), padding, 0, layout));
    // Starts with alpha 0 everywhere. Painting a rectangle sets alpha to 255, so the buffer
    // doubles as a record of which pixels are taken.
    std::vector<uint8_t> rgba(static_cast<size_t>(layout.width) * layout.height * 4, 0);
    long long used = 0;
    for (size_t i = 0; i < inputs.size(); ++i)
    {
        const AtlasPlacement& p = layout.placements[i];
        EXPECT_EQ(p.width, inputs[i].width);
        EXPECT_EQ(p.height, inputs[i].height);
        // Has to stop the test on failure: the painting below indexes the buffer with these
        // coordinates and would run past its end.
        ASSERT_TRUE(p.x >= 0 && p.y >= 0 && p.x + p.width <= layout.width && p.y + p.height <= layout.height) << i;
        // The rect holds the same placement as a fraction of the atlas size, so multiplying by
        // width and height must lead back to whole pixels.
        const Rectf& r = layout.rects[i];
        EXPECT_NEAR(r.x * layout.width, p.x, 1e-3);
        EXPECT_NEAR(r.width * layout.width, p.width, 1e-3);
        EXPECT_NEAR(r.y * layout.height, p.y, 1e-3);
        EXPECT_NEAR(r.height * layout.height, p.height, 1e-3);
        for (int y = p.y; y < p.y + p.height; ++y)
        {
            for (int x = p.x; x < p.x + p.width; ++x)
            {
                uint8_t* px = &rgba[(static_cast<size_t>(y) * layout.width + x) * 4];
                ASSERT_EQ(px[3], 0) << "rectangles " << i << " and another overlap at " << x << "," << y;
                // With i up to 49, red ends at 236 and green at 10, so neither leaves the byte
                // range; blue is kept in it by the remainder.
                px[0] = static_cast<uint8_t>(40 + i * 4);
                px[1] = static_cast<uint8_t>(255 - i * 5);
                px[2] = static_cast<uint8_t>((i * 97) % 256);
                px[3] = 255;
            }
        }
        used += static_cast<long long>(p.width) * p.height;
    }
    // The atlas is no larger than needed by more than the packer's power-of-two steps.
    EXPECT_LE(static_cast<long long>(layout.width) * layout.height, used * 4);

    const std::string path = folder / "atlas.png";
    std::string error;
    ASSERT_TRUE(HostOpenGLES::WriteRGBAPNG(path, layout.width, layout.height, rgba, error)) << error;
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> read;
    ASSERT_TRUE(HostOpenGLESTests::ReadPNG(path, width, height, read));
    EXPECT_EQ(width, static_cast<uint32_t>(layout.width));
    EXPECT_EQ(height, static_cast<uint32_t>(layout.height));
    EXPECT_EQ(read, rgba);
}
