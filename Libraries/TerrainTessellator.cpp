/*
 * Puts the tessellator library behind one flat function: contours are checked and added, turned
 * into triangles, measured against the caller's capacities and only then copied out, so a negative
 * status leaves both output buffers untouched.
 */
#include "Libraries/TerrainTessellator.h"

#include "Runtime/core/geometry/PolygonTessellator.h"

#include <memory>

namespace
{
// Lets the unique_ptr free the tessellator on every early return.
struct TessDeleter
{
    void operator()(TessTesselator* tess) const { tessDeleteTess(tess); }
};
} // namespace

int32_t VeltoTessellateContours(const float* xy, const int32_t* contourSizes, int32_t contourCount, float* outXY,
                                int32_t outCapacity, int32_t* outTriangles, int32_t triangleCapacity)
{
    if (contourCount < 0 || outCapacity < 0 || triangleCapacity < 0 || (contourCount > 0 && contourSizes == nullptr))
        return kTerrainTessellatorBadArguments;
    std::unique_ptr<TessTesselator, TessDeleter> tess(tessNewTess(nullptr));
    if (!tess)
        return kTerrainTessellatorFailed;
    // Counts points, not floats: after contours of 4 and 3 points it is 7, and the second began at
    // float 8.
    int64_t read = 0;
    for (int32_t c = 0; c < contourCount; ++c)
    {
        if (contourSizes[c] < 0 || (contourSizes[c] > 0 && xy == nullptr))
            return kTerrainTessellatorBadArguments;
        if (contourSizes[c] > 0)
            tessAddContour(tess.get(), 2, xy + read * 2, 2 * sizeof(float), contourSizes[c]);
        read += contourSizes[c];
    }
    if (read == 0)
        return 0;
    // The 3 caps each polygon at a triangle, and the 2 asks for x, y pairs, matching the copy
    // loops below.
    if (tessTesselate(tess.get(), TESS_WINDING_ODD, TESS_POLYGONS, 3, 2, nullptr) == 0)
        return kTerrainTessellatorFailed;
    const int vertexCount = tessGetVertexCount(tess.get());
    const int triangleCount = tessGetElementCount(tess.get());
    if (vertexCount > outCapacity || triangleCount > triangleCapacity)
        return kTerrainTessellatorOutputTooSmall;
    if ((vertexCount > 0 && outXY == nullptr) || (triangleCount > 0 && outTriangles == nullptr))
        return kTerrainTessellatorBadArguments;
    const float* vertices = tessGetVertices(tess.get());
    // Copied because the library's arrays are freed with tess on return.
    for (int i = 0; i < vertexCount * 2; ++i)
        outXY[i] = vertices[i];
    const int* elements = tessGetElements(tess.get());
    for (int i = 0; i < triangleCount * 3; ++i)
        outTriangles[i] = elements[i];
    return triangleCount;
}
