#pragma once
// Private to the vector kernels: a column-major 4x4 matrix held as four SSE2
// registers and the point and direction maps the kernels share. SSE2 is part of
// the x86-64 baseline, so no run-time dispatch is needed.

#include <emmintrin.h>

#if !defined(__SSE2__)
#error "the vector kernels need SSE2"
#endif

// The kernels' per-vertex work must stay in registers; a call that returns a
// matrix goes through the stack and costs more than the arithmetic.
#define VELTO_SIMD_INLINE inline __attribute__((always_inline))

namespace simd
{
struct Columns
{
    __m128 c0, c1, c2, c3;
};

VELTO_SIMD_INLINE Columns LoadColumns(const float* m)
{
    return Columns{_mm_loadu_ps(m), _mm_loadu_ps(m + 4), _mm_loadu_ps(m + 8), _mm_loadu_ps(m + 12)};
}

VELTO_SIMD_INLINE void StoreColumns(const Columns& m, float* out)
{
    _mm_storeu_ps(out, m.c0);
    _mm_storeu_ps(out + 4, m.c1);
    _mm_storeu_ps(out + 8, m.c2);
    _mm_storeu_ps(out + 12, m.c3);
}

/// c0 * v[0] + c1 * v[1] + c2 * v[2] + c3, all four lanes. Added in pairs to
/// keep the dependency chain short.
VELTO_SIMD_INLINE __m128 TransformPoint(const Columns& m, const float* v)
{
    __m128 xy = _mm_add_ps(_mm_mul_ps(m.c0, _mm_load1_ps(v)), _mm_mul_ps(m.c1, _mm_load1_ps(v + 1)));
    __m128 zw = _mm_add_ps(_mm_mul_ps(m.c2, _mm_load1_ps(v + 2)), m.c3);
    return _mm_add_ps(xy, zw);
}

/// c0 * v[0] + c1 * v[1] + c2 * v[2], all four lanes.
VELTO_SIMD_INLINE __m128 TransformDirection(const Columns& m, const float* v)
{
    __m128 xy = _mm_add_ps(_mm_mul_ps(m.c0, _mm_load1_ps(v)), _mm_mul_ps(m.c1, _mm_load1_ps(v + 1)));
    return _mm_add_ps(xy, _mm_mul_ps(m.c2, _mm_load1_ps(v + 2)));
}

/// a * column: one column of a product.
VELTO_SIMD_INLINE __m128 MultiplyColumn(const Columns& a, const float* column)
{
    __m128 xy = _mm_add_ps(_mm_mul_ps(a.c0, _mm_load1_ps(column)), _mm_mul_ps(a.c1, _mm_load1_ps(column + 1)));
    __m128 zw = _mm_add_ps(_mm_mul_ps(a.c2, _mm_load1_ps(column + 2)), _mm_mul_ps(a.c3, _mm_load1_ps(column + 3)));
    return _mm_add_ps(xy, zw);
}

/// a * column, the column already in a register.
VELTO_SIMD_INLINE __m128 MultiplyColumn(const Columns& a, __m128 column)
{
    __m128 xy = _mm_add_ps(_mm_mul_ps(a.c0, _mm_shuffle_ps(column, column, _MM_SHUFFLE(0, 0, 0, 0))),
                           _mm_mul_ps(a.c1, _mm_shuffle_ps(column, column, _MM_SHUFFLE(1, 1, 1, 1))));
    __m128 zw = _mm_add_ps(_mm_mul_ps(a.c2, _mm_shuffle_ps(column, column, _MM_SHUFFLE(2, 2, 2, 2))),
                           _mm_mul_ps(a.c3, _mm_shuffle_ps(column, column, _MM_SHUFFLE(3, 3, 3, 3))));
    return _mm_add_ps(xy, zw);
}

/// a * b. The result is complete before the caller stores it anywhere, so it
/// may go over either operand.
VELTO_SIMD_INLINE Columns Multiply(const Columns& a, const float* b)
{
    return Columns{MultiplyColumn(a, b), MultiplyColumn(a, b + 4), MultiplyColumn(a, b + 8), MultiplyColumn(a, b + 12)};
}

VELTO_SIMD_INLINE Columns Multiply(const Columns& a, const Columns& b)
{
    return Columns{MultiplyColumn(a, b.c0), MultiplyColumn(a, b.c1), MultiplyColumn(a, b.c2), MultiplyColumn(a, b.c3)};
}

/// Lanes x, y, z exactly; nothing past them is touched.
VELTO_SIMD_INLINE void Store3(float* dst, __m128 v)
{
    _mm_storel_pi(reinterpret_cast<__m64*>(dst), v);
    _mm_store_ss(dst + 2, _mm_movehl_ps(v, v));
}

/// x, y, z of xyz and w of wSource.
VELTO_SIMD_INLINE __m128 BlendW(__m128 xyz, __m128 wSource)
{
    const __m128 mask = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    return _mm_or_ps(_mm_and_ps(mask, xyz), _mm_andnot_ps(mask, wSource));
}
}
