// The immediate shapes of the base device, drawn with the immediate-mode
// operations: an axis-aligned cube, and a sphere stood in for by a regular
// dodecahedron whose faces touch it.

#include "Runtime/gfxdevice/GfxDevice.h"

#include "Runtime/core/utilities/LogReport.h"

namespace
{
// Corner signs of the cube's six faces, four corners each.
constexpr signed char kCubeCorners[24][3] = {
    {1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1},   {-1, -1, 1}, {1, -1, 1},  {1, 1, 1},   {-1, 1, 1},
    {-1, 1, -1}, {-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1},   {1, -1, -1}, {1, 1, -1},  {1, 1, 1},   {1, -1, 1},
    {-1, -1, -1}, {1, -1, -1}, {1, -1, 1},  {-1, -1, 1},  {1, 1, -1},  {-1, 1, -1}, {-1, 1, 1},  {1, 1, 1},
};

// The dodecahedron's corners as unit directions; at 1.258408 times the
// radius its faces touch the sphere.
constexpr float kDodecahedronRadius = 1.258408f;
constexpr float kDodecahedronCorners[20][3] = {
    {0.607f, 0.0f, 0.795f},    {0.188f, 0.577f, 0.795f},   {0.188f, -0.577f, 0.795f},  {-0.491f, 0.357f, 0.795f},
    {-0.491f, -0.357f, 0.795f}, {0.982f, 0.0f, 0.188f},    {0.795f, 0.577f, -0.188f},  {0.795f, -0.577f, -0.188f},
    {0.304f, 0.934f, 0.188f},  {0.304f, -0.934f, 0.188f},  {-0.304f, 0.934f, -0.188f}, {-0.304f, -0.934f, -0.188f},
    {-0.795f, 0.577f, 0.188f}, {-0.795f, -0.577f, 0.188f}, {-0.982f, 0.0f, -0.188f},   {0.491f, 0.357f, -0.795f},
    {0.491f, -0.357f, -0.795f}, {-0.188f, 0.577f, -0.795f}, {-0.188f, -0.577f, -0.795f}, {-0.607f, 0.0f, -0.795f},
};

// Its twelve pentagons, corners counter-clockwise seen from outside.
constexpr unsigned char kDodecahedronFaces[12][5] = {
    {0, 1, 3, 4, 2},     {0, 2, 9, 7, 5},     {0, 5, 6, 8, 1},     {1, 8, 10, 12, 3},
    {2, 4, 13, 11, 9},   {3, 12, 14, 13, 4},  {5, 7, 16, 15, 6},   {6, 15, 17, 10, 8},
    {7, 9, 11, 18, 16},  {10, 17, 19, 14, 12}, {11, 13, 14, 19, 18}, {15, 16, 18, 19, 17},
};

enum
{
    kImmediateTriangles = 0,
    kImmediateQuads = 2,
};
} // namespace

void GfxDevice::ImmediateShape(float x, float y, float z, float size, int shape)
{
    if (shape == 0)
    {
        ImmediateBegin(kImmediateQuads);
        ImmediateNormal(0.0f, 0.0f, 0.0f);
        for (const signed char* corner : kCubeCorners)
            ImmediateVertex(x + corner[0] * size, y + corner[1] * size, z + corner[2] * size);
        ImmediateEnd();
        return;
    }
    if (shape == 1)
    {
        const float scale = kDodecahedronRadius * size;
        ImmediateBegin(kImmediateTriangles);
        ImmediateNormal(0.0f, 0.0f, 0.0f);
        for (const unsigned char* face : kDodecahedronFaces)
        {
            // A fan of three triangles from the face's first corner.
            for (int t = 1; t <= 3; ++t)
            {
                for (int corner : {face[0], face[t], face[t + 1]})
                {
                    const float* d = kDodecahedronCorners[corner];
                    ImmediateVertex(x + d[0] * scale, y + d[1] * scale, z + d[2] * scale);
                }
            }
        }
        ImmediateEnd();
        return;
    }
    // An internal error: the shapes are the engine's own, never data.
    VELTO_REPORT("Unknown ImmediateShape", kLogModeInternalError, 0);
}
