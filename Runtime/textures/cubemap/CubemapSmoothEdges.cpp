// Cubemap::SmoothEdges: the texels of the twelve cube edges and eight corners
// become the average of the faces that meet there, and with a wider region
// the texels further inward blend towards the edge value by a smoothstep.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/image/pixels/ImagePixels.h"
#include "Runtime/textures/cubemap/Cubemap.h"

#include <algorithm>

namespace
{
// In a face's memory layout (row 0 first): side 0 is column 0, side 1 the
// last column, side 2 row 0, side 3 the last row. Neighbour (face, side) of
// each face side.
constexpr int kNeighbours[6][4][2] = {
    {{4, 1}, {5, 0}, {2, 1}, {3, 1}}, {{5, 1}, {4, 0}, {2, 0}, {3, 0}}, {{1, 2}, {0, 2}, {5, 2}, {4, 2}},
    {{1, 3}, {0, 3}, {4, 3}, {5, 3}}, {{1, 1}, {0, 0}, {2, 3}, {3, 2}}, {{0, 1}, {1, 0}, {2, 2}, {3, 3}},
};
// One (face, side) pair per cube edge; the other face comes from kNeighbours. Each edge must
// appear once, or its inward texels would be blended twice.
constexpr int kEdges[12][2] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1},
                               {1, 2}, {1, 3}, {4, 2}, {4, 3}, {5, 2}, {5, 3}};
// The cube corner of each face's corner texels: (row 0, column 0), (row 0,
// last column), (last row, column 0), (last row, last column).
constexpr int kCorners[6][4] = {{7, 6, 5, 4}, {2, 3, 0, 1}, {2, 6, 3, 7}, {1, 5, 0, 4}, {3, 7, 1, 5}, {6, 2, 4, 0}};

struct FaceTexels
{
    dynamic_array<ColorRGBAf> texels{kMemDefault};
    int size = 0;
    ColorRGBAf& At(int x, int y) { return texels[static_cast<size_t>(y * size + x)]; }
};

// The texel `along` steps down a side and `inward` steps in from it.
ColorRGBAf& SideTexel(FaceTexels& face, int side, int along, int inward)
{
    // `along` grows with the row on sides 0 and 1 and with the column on sides 2 and 3.
    const int last = face.size - 1;
    switch (side)
    {
    case 0: return face.At(inward, along);
    case 1: return face.At(last - inward, along);
    case 2: return face.At(along, inward);
    default: return face.At(along, last - inward);
    }
}

ColorRGBAf Average(const ColorRGBAf& a, const ColorRGBAf& b)
{
    return ColorRGBAf((a.r + b.r) * 0.5f, (a.g + b.g) * 0.5f, (a.b + b.b) * 0.5f, (a.a + b.a) * 0.5f);
}

// Weight 0 leaves the texel as it is and weight 1 makes it the target.
void MoveTowards(ColorRGBAf& texel, const ColorRGBAf& target, float weight)
{
    texel.r -= weight * (texel.r - target.r);
    texel.g -= weight * (texel.g - target.g);
    texel.b -= weight * (texel.b - target.b);
    texel.a -= weight * (texel.a - target.a);
}

// Works on one mip level of all six faces. Corners are done first, and the edge loop then leaves
// them out, so their three-way average survives.
void SmoothLevel(FaceTexels (&faces)[6], int width)
{
    const int s = faces[0].size;
    // A single texel is every corner and edge of its face at once, so all six faces simply take
    // their common mean.
    if (s == 1)
    {
        ColorRGBAf sum(0, 0, 0, 0);
        for (FaceTexels& face : faces)
        {
            sum.r += face.At(0, 0).r;
            sum.g += face.At(0, 0).g;
            sum.b += face.At(0, 0).b;
            sum.a += face.At(0, 0).a;
        }
        const ColorRGBAf mean(sum.r / 6, sum.g / 6, sum.b / 6, sum.a / 6);
        for (FaceTexels& face : faces)
            face.At(0, 0) = mean;
        return;
    }

    const int last = s - 1;
    const int cornerX[4] = {0, last, 0, last};
    const int cornerY[4] = {0, 0, last, last};
    for (int corner = 0; corner < 8; ++corner)
    {
        // Each corner number occurs on exactly three faces in kCorners. Corner 7, for example, is
        // (0, 0) on face 0, (last, last) on face 2 and (last, 0) on face 4.
        ColorRGBAf* members[3];
        int count = 0;
        for (int face = 0; face < 6; ++face)
            for (int k = 0; k < 4; ++k)
                if (kCorners[face][k] == corner && count < 3)
                    members[count++] = &faces[face].At(cornerX[k], cornerY[k]);
        ColorRGBAf sum(0, 0, 0, 0);
        for (int i = 0; i < count; ++i)
        {
            sum.r += members[i]->r;
            sum.g += members[i]->g;
            sum.b += members[i]->b;
            sum.a += members[i]->a;
        }
        const float third = 1.0f / 3.0f;
        // Written only after the sum is complete, since the pointers lead to the same texels that
        // were read.
        for (int i = 0; i < count; ++i)
            *members[i] = ColorRGBAf(sum.r * third, sum.g * third, sum.b * third, sum.a * third);
    }

    // Capped at half the face so that bands from opposite sides do not overlap: a width of 10 on
    // an 8-texel face becomes 4.
    const int region = std::min(width, s / 2);
    for (const auto& edge : kEdges)
    {
        const int faceA = edge[0], sideA = edge[1];
        const int faceB = kNeighbours[faceA][sideA][0], sideB = kNeighbours[faceA][sideA][1];
        // The two faces may count along the shared edge in opposite directions. Face 0 side 2 runs
        // from corner 7 to 6 while face 2 side 1 runs from 6 to 7; the sides add up to 3, so with
        // 8 texels i = 1 pairs with j = 6.
        const bool reversed = sideA == sideB || sideA + sideB == 3;
        for (int i = 1; i <= s - 2; ++i)
        {
            const int j = reversed ? last - i : i;
            ColorRGBAf& a = SideTexel(faces[faceA], sideA, i, 0);
            ColorRGBAf& b = SideTexel(faces[faceB], sideB, j, 0);
            const ColorRGBAf joined = Average(a, b);
            // Both are references, so this writes the shared colour into both faces.
            a = b = joined;
            if (region <= 1)
                continue;
            for (int d = 1; d < region; ++d)
            {
                const float t = static_cast<float>(region - d) / static_cast<float>(region);
                // A smoothstep that fades with depth: for a region of 4 the weights at d = 1, 2
                // and 3 are 0.84375, 0.5 and 0.15625.
                const float weight = t * t * (3.0f - 2.0f * t);
                MoveTowards(SideTexel(faces[faceA], sideA, i, d), joined, weight);
                MoveTowards(SideTexel(faces[faceB], sideB, j, d), joined, weight);
            }
        }
    }
}
} // namespace

void Cubemap::SmoothEdges(int smoothRegionWidthInPixels)
{
    if (m_TexData == nullptr || !m_MipMap)
        return;
    FaceTexels faces[6];
    for (int mip = 0; mip < GetMipmapCount(); ++mip)
    {
        // Each level is smoothed on its own with the same width in texels, so the band covers a
        // larger share of the smaller levels until the cap applies.
        const int s = std::max(1, m_Width >> mip);
        ImageReference views[6];
        for (int face = 0; face < 6; ++face)
        {
            if (!GetWriteImageReference(views[face], face, mip))
            {
                ErrorStringObject("Can't draw into cubemap", GetInstanceID());
                // Levels already finished keep their smoothed texels; this one has not been
                // written yet.
                return;
            }
            faces[face].size = s;
            // The contents need no initialising, as the loops below set every texel.
            faces[face].texels.resize_uninitialized(static_cast<size_t>(s) * s);
            const ImageReference& view = views[face];
            const size_t bytes = static_cast<size_t>(view.GetRowBytes()) * static_cast<size_t>(s);
            for (int y = 0; y < s; ++y)
                for (int x = 0; x < s; ++x)
                {
                    ColorRGBA32 texel;
                    GetImagePixel32(texel, view.GetImageData(), bytes, s, s, m_TextureFormat, kImageWrapClamp, x, y);
                    faces[face].At(x, y) = ColorRGBAf(texel.r / 255.0f, texel.g / 255.0f, texel.b / 255.0f,
                                                      texel.a / 255.0f);
                }
        }
        // Needs all six faces loaded, because each edge and corner mixes texels of different
        // faces. For the same reason nothing is written back before it returns.
        SmoothLevel(faces, smoothRegionWidthInPixels);
        for (int face = 0; face < 6; ++face)
            for (int y = 0; y < s; ++y)
                for (int x = 0; x < s; ++x)
                    SetImagePixel(views[face], x, y, kImageWrapClamp, faces[face].At(x, y));
    }
}
