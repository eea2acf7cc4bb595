/*
 * Loads each matrix into four SSE2 column registers, works there, and stores the result. The array
 * kernels repeat the single product over consecutive 16-float matrices.
 */
#include "Runtime/core/math/MatrixKernels.h"

#include "Runtime/core/math/SimdMatrix.h"

void CopyMatrix4x4NEON(const float* source, float* destination)
{
    simd::StoreColumns(simd::LoadColumns(source), destination);
}

void TransposeMatrix4x4NEON(const float* source, float* destination)
{
    simd::Columns m = simd::LoadColumns(source);
    _MM_TRANSPOSE4_PS(m.c0, m.c1, m.c2, m.c3);
    simd::StoreColumns(m, destination);
}

void MultiplyMatrix4x4NEON(const float* a, const float* b, float* out)
{
    // The whole product is formed before the first store, so out may alias a or b.
    simd::StoreColumns(simd::Multiply(simd::LoadColumns(a), b), out);
}

void MultiplyMatrixArrayNEON(const float* a, const float* b, float* out, int count)
{
    // Each product is stored before the next pair is loaded, so an out that starts one matrix
    // after a would overwrite a[1] before it is read.
    for (int i = 0; i < count; ++i, a += 16, b += 16, out += 16)
        MultiplyMatrix4x4NEON(a, b, out);
}

void MultiplyMatrixArrayWithBaseNEON(const float* base, const float* a, const float* b, float* out, int count)
{
    // Loaded once, so stores to out cannot change the base used by later products.
    simd::Columns baseColumns = simd::LoadColumns(base);
    for (int i = 0; i < count; ++i, a += 16, b += 16, out += 16)
    {
        simd::Columns product = simd::Multiply(simd::LoadColumns(a), b);
        simd::StoreColumns(simd::Multiply(baseColumns, product), out);
    }
}
