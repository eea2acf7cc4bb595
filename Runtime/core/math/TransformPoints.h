#pragma once
// Scalar transforms of Vector3f arrays by a matrix: points through the affine
// part, directions through the 3x3 block. The vertex-format kernels live in
// VertexKernels.h. A count of zero or less does nothing.

#include "Runtime/core/math/Matrix4x4f.h"

#include <cstddef>

/// out[i] = M's 3x3 * in[i] + M's translation, packed arrays.
void TransformPoints3x4Array(const Matrix4x4f& matrix, const Vector3f* in, Vector3f* out, int count);
/// out[i] = M's 3x3 * in[i], packed arrays.
void TransformDirections3x3Array(const Matrix4x4f& matrix, const Vector3f* in, Vector3f* out, int count);
/// As TransformPoints3x4Array with byte strides between the elements.
void TransformPoints3x4(const Matrix4x4f& matrix, const void* in, std::size_t inStride, void* out,
                        std::size_t outStride, int count);
/// As TransformDirections3x3Array with byte strides between the elements.
void TransformDirections3x3(const Matrix4x4f& matrix, const void* in, std::size_t inStride, void* out,
                            std::size_t outStride, int count);
