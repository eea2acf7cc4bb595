/*
 * Applies one matrix to a run of vectors, element by element. The packed array forms forward to
 * the strided ones with a stride of sizeof(Vector3f), so the strided loops do all the work.
 * Strides are in bytes and the two sides may differ, which lets a field inside a larger vertex be
 * read or written in place.
 */
#include "Runtime/core/math/TransformPoints.h"

#include <cstring>

namespace
{
// Elements are copied in and out by memcpy: strided data need not be float aligned.
Vector3f LoadVector(const unsigned char* p)
{
    Vector3f v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

void StoreVector(unsigned char* p, const Vector3f& v)
{
    std::memcpy(p, &v, sizeof(v));
}
}

void TransformPoints3x4Array(const Matrix4x4f& matrix, const Vector3f* in, Vector3f* out, int count)
{
    TransformPoints3x4(matrix, in, sizeof(Vector3f), out, sizeof(Vector3f), count);
}

void TransformDirections3x3Array(const Matrix4x4f& matrix, const Vector3f* in, Vector3f* out, int count)
{
    TransformDirections3x3(matrix, in, sizeof(Vector3f), out, sizeof(Vector3f), count);
}

void TransformPoints3x4(const Matrix4x4f& matrix, const void* in, std::size_t inStride, void* out,
                        std::size_t outStride, int count)
{
    const unsigned char* src = static_cast<const unsigned char*>(in);
    unsigned char* dst = static_cast<unsigned char*>(out);
    // Each element is loaded whole before its result is stored, so input and output may be the
    // same buffer when the strides match.
    for (int i = 0; i < count; ++i, src += inStride, dst += outStride)
        StoreVector(dst, matrix.MultiplyPoint3(LoadVector(src)));
}

void TransformDirections3x3(const Matrix4x4f& matrix, const void* in, std::size_t inStride, void* out,
                            std::size_t outStride, int count)
{
    // Built once before the loop; taking only the 3x3 block is what keeps translation out of
    // directions.
    Matrix3x3f block(matrix);
    const unsigned char* src = static_cast<const unsigned char*>(in);
    unsigned char* dst = static_cast<unsigned char*>(out);
    for (int i = 0; i < count; ++i, src += inStride, dst += outStride)
        StoreVector(dst, block.MultiplyVector3(LoadVector(src)));
}
