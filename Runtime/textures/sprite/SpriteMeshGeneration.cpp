#include "Runtime/textures/sprite/SpriteMeshGeneration.h"

#include "Runtime/core/geometry/SpriteOutlineGeneration.h"
#include "Runtime/core/math/ColorRGBA32.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/textures/sprite/SpriteRenderData.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr unsigned kMaxExtrude = 32;

struct PivotTransform
{
    float px, py, pixelsToUnits;
    Vector2f ToUnits(float x, float y) const { return Vector2f((x - px) / pixelsToUnits, (y - py) / pixelsToUnits); }
};
} // namespace

void GenerateSpriteMesh(Texture2D* texture, float pixelsToUnits, const Rectf& rect, const Vector2f& offset,
                        float detail, int alphaTolerance, bool holeDetection, unsigned extrude, const SpriteMeshOutputs& out)
{
    if (texture == nullptr)
        return;
    const int width = texture->GetDataWidth();
    const int height = texture->GetDataHeight();
    // Only the far edges are clamped; a region starting outside the texture
    // would read before its pixels, so it makes no mesh. The bounds are taken
    // in double so that no value of a loaded rectangle overflows an int.
    const double left = std::floor(static_cast<double>(rect.x));
    const double bottom = std::floor(static_cast<double>(rect.y));
    const double right = std::ceil(static_cast<double>(rect.x) + rect.width);
    const double top = std::ceil(static_cast<double>(rect.y) + rect.height);
    if (!(left >= 0.0 && bottom >= 0.0 && left < width && bottom < height && right > left && top > bottom))
        return;
    const int x0 = static_cast<int>(left);
    const int y0 = static_cast<int>(bottom);
    const int x1 = static_cast<int>(std::min(right, static_cast<double>(width)));
    const int y1 = static_cast<int>(std::min(top, static_cast<double>(height)));
    const int regionWidth = x1 - x0;
    const int regionHeight = y1 - y0;

    dynamic_array<ColorRGBA32> all(kMemTempAlloc);
    all.resize_uninitialized(static_cast<size_t>(width) * static_cast<size_t>(height));
    if (!texture->GetPixels32(0, all.data()))
    {
        ErrorString("Sprite outline generation failed - could not read texture pixel data. Did you forget to make "
                    "the texture readable?");
        return;
    }
    dynamic_array<ColorRGBA32> region(kMemTempAlloc);
    region.resize_uninitialized(static_cast<size_t>(regionWidth) * static_cast<size_t>(regionHeight));
    for (int row = 0; row < regionHeight; ++row)
        std::memcpy(&region[static_cast<size_t>(row) * regionWidth],
                    &all[static_cast<size_t>(y0 + row) * width + static_cast<size_t>(x0)],
                    static_cast<size_t>(regionWidth) * sizeof(ColorRGBA32));
    all.clear_dealloc();

    const float reduction = detail < 0.0f ? detail : 1.0f - std::min(detail, 1.0f);
    const unsigned grow = extrude == 0 ? 1u : std::min(extrude, kMaxExtrude);
    // The outline grows by the extrude alone: the traced mask is widened by
    // it, and the outline is not pushed out any further.
    OutlineSet set;
    GenerateOutlines(set, reinterpret_cast<const UInt8*>(region.data()), regionWidth, regionHeight, reduction,
                     alphaTolerance, holeDetection, static_cast<int>(grow), 0.0f);

    const PivotTransform pivot{offset.x + regionWidth / 2.0f - (rect.x - x0),
                               offset.y + regionHeight / 2.0f - (rect.y - y0), pixelsToUnits};
    if (out.uvTransform != nullptr)
        *out.uvTransform = Vector4f(pixelsToUnits, pivot.px + rect.x, pixelsToUnits, pivot.py + rect.y);

    if (out.paths != nullptr)
    {
        out.paths->clear();
        for (size_t i = 0; i < set.outlines.size(); ++i)
        {
            Outline outline;
            if (!CopyOutline(set, i, outline))
                continue;
            std::vector<Vector2f>& path = out.paths->emplace_back();
            for (const OutlinePoint& point : outline.points)
                path.push_back(pivot.ToUnits(point.x, point.y));
        }
    }

    if (out.vertices != nullptr || out.indices != nullptr)
    {
        dynamic_array<Vector2f> points(kMemTempAlloc);
        dynamic_array<int> triangles(kMemTempAlloc);
        TessellateOutlines(set, points, triangles);
        if (points.size() > kMaxSpriteVertices)
            ErrorString(FormatString("Sprite tight mesh of %zu vertices is more than 16-bit indices reach; the "
                                     "mesh is left as it was",
                                     points.size()));
        else if (!triangles.empty())
        {
            if (out.indices != nullptr)
            {
                // Reversed, which turns the winding to the one sprites draw with.
                out.indices->clear();
                out.indices->reserve(triangles.size());
                for (size_t i = triangles.size(); i-- > 0;)
                    out.indices->push_back(static_cast<UInt16>(triangles[i]));
            }
            if (out.vertices != nullptr)
            {
                out.vertices->clear();
                out.vertices->reserve(points.size());
                for (const Vector2f& point : points)
                {
                    const Vector2f position = pivot.ToUnits(point.x, point.y);
                    out.vertices->push_back(SpriteVertex{{position.x, position.y, 0.0f}, {0.0f, 0.0f}});
                }
            }
        }
    }

    if (out.rect != nullptr && !OutlineSetBoundsRect(set, *out.rect))
        *out.rect = Rectf(0.0f, 0.0f, static_cast<float>(regionWidth), static_cast<float>(regionHeight));
}
