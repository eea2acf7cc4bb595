/*
 * Passes both questions on to functions installed through the setters; with none installed, the
 * bounds are a zero box with false, and the matrix call returns false and leaves its output
 * untouched.
 */
#include "Runtime/camera/lod/LocalBounds.h"

namespace
{
CalculateLocalAABBFunction g_Function = nullptr;
RenderingMatrixFunction g_MatrixFunction = nullptr;
} // namespace

void SetCalculateLocalAABBFunction(CalculateLocalAABBFunction function)
{
    g_Function = function;
}

bool CalculateLocalAABB(GameObject& gameObject, AABB& out)
{
    if (g_Function != nullptr)
        return g_Function(gameObject, out);
    out = AABB::zero;
    return false;
}

void SetRenderingMatrixFunction(RenderingMatrixFunction function)
{
    g_MatrixFunction = function;
}

bool GetRenderingMatrix(Object& renderer, Matrix4x4f& out)
{
    return g_MatrixFunction != nullptr && g_MatrixFunction(renderer, out);
}
