/*
 * Computes the vertices of a camera-facing ribbon and their colours. BuildLineStrip walks the
 * points once in camera space, where the eye is the origin, and writes a left and right vertex for
 * each into the caller's buffer. It takes each colour from one of the two colour functions,
 * depending on whether a table is set.
 */
#include "Runtime/renderers/line/LineBuilder.h"

#include <algorithm>
#include <cmath>

namespace
{
UInt8 UnitToByte(float value)
{
    // Adding 0.5 before the cut rounds to nearest: 0.5 becomes 127.5, then 128, while 1 becomes
    // 255.5 and stays 255.
    return static_cast<UInt8>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Two channels of each colour at once, 16 bits apart: a channel times 256
// stays below 65536, so nothing spills into its neighbour.
UInt32 LerpChannelPairs(UInt32 from, UInt32 to, UInt32 f)
{
    // The weights add up to 256, so the shift by 8 divides them out. Going from 200 to 100 with f
    // = 64 gives (200 * 192 + 100 * 64) >> 8 = 175.
    const UInt32 keep = 256 - f;
    const UInt32 low = (((from & 0x00FF00FFu) * keep + (to & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    // This pair is moved down first to make room for the product, whose upper byte then already
    // lies in place, so no shift follows.
    const UInt32 high = ((((from & 0xFF00FF00u) >> 8) * keep + ((to & 0xFF00FF00u) >> 8) * f)) & 0xFF00FF00u;
    return low | high;
}
} // namespace

ColorRGBA32 LineColorFromTable(const ColorRGBA32* keys, float t)
{
    // Four segments of 65536 steps: the top two bits pick the segment, the next eight the place in
    // it. t = 0.3 gives 78642, so key 1 and f = 51, about a fifth of the way. t must not be
    // negative.
    const UInt32 u = static_cast<UInt32>(t * 262143.0f);
    // The cap keeps key + 1 inside the five keys.
    const UInt32 key = std::min<UInt32>(u >> 16, kLineColorKeyCount - 2);
    const UInt32 f = (u >> 8) & 255;
    const UInt32 from = keys[key].AsUInt32();
    const UInt32 to = keys[key + 1].AsUInt32();
    return ColorRGBA32(LerpChannelPairs(from, to, f));
}

ColorRGBA32 LineColorBetween(const ColorRGBA32& start, const ColorRGBA32& end, float t)
{
    auto mix = [t](UInt8 a, UInt8 b) { return UnitToByte((1.0f - t) * (a / 255.0f) + t * (b / 255.0f)); };
    return ColorRGBA32(mix(start.r, end.r), mix(start.g, end.g), mix(start.b, end.b), mix(start.a, end.a));
}

void BuildLineStrip(const LineParameters& parameters, const Vector3f* points, int count)
{
    const Matrix4x4f& camera = parameters.cameraMatrix;
    LineVertex* out = parameters.outVertices;
    const float last = static_cast<float>(count - 1);
    Vector3f direction(0, 0, 0);
    Vector3f next = camera.MultiplyPoint3(points[0]);
    for (int i = 0; i < count; ++i)
    {
        // Each point is transformed once, one step ahead, and carried over.
        const Vector3f v = next;
        const float t = static_cast<float>(i) / last;
        // The last point starts no segment, so it keeps the direction of the one before.
        if (i < count - 1)
        {
            next = camera.MultiplyPoint3(points[i + 1]);
            direction = v - next;
        }
        // v is also the ray from the camera to the point, so the cross
        // product lies across the line as seen from the eye.
        const Vector3f across = Cross(v, direction);
        const float length = std::sqrt(across.x * across.x + across.y * across.y);
        float sideX = 0.0f, sideY = 0.0f;
        // Zero when two points coincide or the segment runs straight at the eye. Both vertices
        // then fall on the point itself, instead of dividing by zero.
        if (length != 0.0f)
        {
            sideX = across.x / length;
            sideY = across.y / length;
        }
        // Widths 1 and 3 give a full width of 2 halfway along, so 1 to either side.
        const float halfWidth = ((1.0f - t) * parameters.startWidth + t * parameters.endWidth) * 0.5f;
        const float offsetX = halfWidth * sideX;
        const float offsetY = halfWidth * sideY;
        const ColorRGBA32 color = parameters.colorTable != nullptr
                                      ? LineColorFromTable(parameters.colorTable, t)
                                      : LineColorBetween(parameters.m_StartColor, parameters.m_EndColor, t);
        out[2 * i] = LineVertex{Vector3f(v.x - offsetX, v.y - offsetY, v.z), color, t, 1.0f};
        out[2 * i + 1] = LineVertex{Vector3f(v.x + offsetX, v.y + offsetY, v.z), color, t, 0.0f};
        if (parameters.bounds != nullptr)
            parameters.bounds->Encapsulate(points[i]);
    }
    if (parameters.bounds != nullptr)
        parameters.bounds->Encapsulate(points[count - 1]);
}
