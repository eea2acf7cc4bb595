#pragma once
// 4x4 matrix kernels for the hot paths (device matrices, bone palettes).
// Matrices are 16 column-major floats; no alignment beyond 4 bytes is needed.
// The NEON suffix is the name the callers know; here the bodies are SSE2.

#include "Runtime/core/math/Matrix4x4f.h"

/// Copies 16 floats.
void CopyMatrix4x4NEON(const float* source, float* destination);
/// destination = transpose(source); they may be the same matrix.
void TransposeMatrix4x4NEON(const float* source, float* destination);
/// out = a * b; out may coincide with a or b.
void MultiplyMatrix4x4NEON(const float* a, const float* b, float* out);
/// out[i] = a[i] * b[i] for i < count (arrays of 16-float matrices). Nothing
/// happens for a count of zero or less.
void MultiplyMatrixArrayNEON(const float* a, const float* b, float* out, int count);
/// out[i] = base * (a[i] * b[i]) for i < count; out may be a.
void MultiplyMatrixArrayWithBaseNEON(const float* base, const float* a, const float* b, float* out, int count);

inline void CopyMatrix4x4NEON(const Matrix4x4f& source, Matrix4x4f& destination)
{
    CopyMatrix4x4NEON(source.m_Data, destination.m_Data);
}
inline void TransposeMatrix4x4NEON(const Matrix4x4f& source, Matrix4x4f& destination)
{
    TransposeMatrix4x4NEON(source.m_Data, destination.m_Data);
}
inline void MultiplyMatrix4x4NEON(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out)
{
    MultiplyMatrix4x4NEON(a.m_Data, b.m_Data, out.m_Data);
}
