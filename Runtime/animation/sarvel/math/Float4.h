#pragma once
// Four-lane float vectors and quaternions of the animation runtime, over
// SSE2 (the x86-64 baseline). Reciprocals and reciprocal square roots are
// the hardware estimates refined by two Newton-Raphson steps, every step
// clamped to the largest finite float, so a zero scale gives a huge finite
// value instead of an infinity. Results differ from other hardware in the
// last bits; nothing may compare them exactly.

#include <emmintrin.h>

#include <cfloat>
#include <cmath>

#if !defined(__SSE2__)
#error "the animation runtime needs SSE2"
#endif

#define SARVEL_INLINE inline __attribute__((always_inline))

namespace sarvel
{
struct alignas(16) float4
{
    __m128 v;

    float4() : v(_mm_setzero_ps()) {}
    explicit float4(__m128 value) : v(value) {}
    float4(float x, float y, float z, float w) : v(_mm_setr_ps(x, y, z, w)) {}
    explicit float4(float s) : v(_mm_set1_ps(s)) {}

    float x() const { return _mm_cvtss_f32(v); }
    float y() const { return _mm_cvtss_f32(_mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1))); }
    float z() const { return _mm_cvtss_f32(_mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 2, 2, 2))); }
    float w() const { return _mm_cvtss_f32(_mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 3, 3))); }
    float operator[](int i) const
    {
        alignas(16) float lanes[4];
        _mm_store_ps(lanes, v);
        return lanes[i];
    }
    void Set(int i, float value)
    {
        alignas(16) float lanes[4];
        _mm_store_ps(lanes, v);
        lanes[i] = value;
        v = _mm_load_ps(lanes);
    }
};

static_assert(sizeof(float4) == 16, "float4 is four floats");

SARVEL_INLINE float4 operator+(float4 a, float4 b) { return float4(_mm_add_ps(a.v, b.v)); }
SARVEL_INLINE float4 operator-(float4 a, float4 b) { return float4(_mm_sub_ps(a.v, b.v)); }
SARVEL_INLINE float4 operator*(float4 a, float4 b) { return float4(_mm_mul_ps(a.v, b.v)); }
SARVEL_INLINE float4 operator*(float4 a, float s) { return float4(_mm_mul_ps(a.v, _mm_set1_ps(s))); }
SARVEL_INLINE float4 operator-(float4 a) { return float4(_mm_xor_ps(a.v, _mm_set1_ps(-0.0f))); }

SARVEL_INLINE float4 ClampFinite(float4 a)
{
    return float4(_mm_min_ps(_mm_max_ps(a.v, _mm_set1_ps(-FLT_MAX)), _mm_set1_ps(FLT_MAX)));
}

/// 1/a per lane: estimate and two refinement steps, each clamped.
SARVEL_INLINE float4 rcp(float4 a)
{
    const __m128 two = _mm_set1_ps(2.0f);
    __m128 r = ClampFinite(float4(_mm_rcp_ps(a.v))).v;
    r = ClampFinite(float4(_mm_mul_ps(r, _mm_sub_ps(two, _mm_mul_ps(a.v, r))))).v;
    r = ClampFinite(float4(_mm_mul_ps(r, _mm_sub_ps(two, _mm_mul_ps(a.v, r))))).v;
    return float4(r);
}

/// 1/sqrt(a) per lane, the same way.
SARVEL_INLINE float4 rsqrt(float4 a)
{
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128 threeHalves = _mm_set1_ps(1.5f);
    __m128 r = ClampFinite(float4(_mm_rsqrt_ps(a.v))).v;
    for (int step = 0; step < 2; ++step)
    {
        const __m128 ar2 = _mm_mul_ps(_mm_mul_ps(a.v, r), r);
        r = ClampFinite(float4(_mm_mul_ps(r, _mm_sub_ps(threeHalves, _mm_mul_ps(half, ar2))))).v;
    }
    return float4(r);
}

SARVEL_INLINE float4 Splat(float s) { return float4(_mm_set1_ps(s)); }

/// The four-lane dot product in every lane.
SARVEL_INLINE float4 dot4(float4 a, float4 b)
{
    __m128 m = _mm_mul_ps(a.v, b.v);
    m = _mm_add_ps(m, _mm_shuffle_ps(m, m, _MM_SHUFFLE(2, 3, 0, 1)));
    m = _mm_add_ps(m, _mm_shuffle_ps(m, m, _MM_SHUFFLE(1, 0, 3, 2)));
    return float4(m);
}

/// The three-lane dot product in every lane.
SARVEL_INLINE float4 dot3(float4 a, float4 b)
{
    const __m128 mask = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
    return dot4(float4(_mm_and_ps(a.v, mask)), b);
}

/// The length of the xyz lanes.
SARVEL_INLINE float length3(float4 a) { return std::sqrt(dot3(a, a).x()); }

/// Cross product of the xyz lanes; the w lane is 0.
SARVEL_INLINE float4 cross3(float4 a, float4 b)
{
    const __m128 ayzx = _mm_shuffle_ps(a.v, a.v, _MM_SHUFFLE(3, 0, 2, 1));
    const __m128 byzx = _mm_shuffle_ps(b.v, b.v, _MM_SHUFFLE(3, 0, 2, 1));
    const __m128 c = _mm_sub_ps(_mm_mul_ps(a.v, byzx), _mm_mul_ps(ayzx, b.v));
    return float4(_mm_shuffle_ps(c, c, _MM_SHUFFLE(3, 0, 2, 1)));
}

/// Lane-select: mask lanes all ones take a, all zeros take b.
SARVEL_INLINE float4 Select(float4 mask, float4 a, float4 b)
{
    return float4(_mm_or_ps(_mm_and_ps(mask.v, a.v), _mm_andnot_ps(mask.v, b.v)));
}

SARVEL_INLINE float4 abs4(float4 a) { return float4(_mm_andnot_ps(_mm_set1_ps(-0.0f), a.v)); }

/// Each lane's sign applied to 1.
SARVEL_INLINE float4 sgn4(float4 a)
{
    return float4(_mm_or_ps(_mm_and_ps(a.v, _mm_set1_ps(-0.0f)), _mm_set1_ps(1.0f)));
}

// Quaternions (x, y, z, w), w the scalar part.

SARVEL_INLINE float4 qconj(float4 q)
{
    return float4(_mm_xor_ps(q.v, _mm_castsi128_ps(_mm_setr_epi32(int(0x80000000), int(0x80000000),
                                                                    int(0x80000000), 0))));
}

/// The Hamilton product a b.
SARVEL_INLINE float4 qmul(float4 a, float4 b)
{
    // w: aw bw - ax bx - ay by - az bz; xyz: aw b + bw a + a x b.
    const __m128 aw = _mm_shuffle_ps(a.v, a.v, _MM_SHUFFLE(3, 3, 3, 3));
    const __m128 bw = _mm_shuffle_ps(b.v, b.v, _MM_SHUFFLE(3, 3, 3, 3));
    const __m128 c = cross3(a, b).v;
    __m128 r = _mm_add_ps(_mm_add_ps(_mm_mul_ps(aw, b.v), _mm_mul_ps(bw, a.v)), c);
    // The w lane so far is 2 aw bw; make it aw bw - dot3(a, b).
    const float4 d = dot3(a, b);
    const __m128 wValue = _mm_sub_ps(_mm_mul_ps(aw, bw), d.v);
    const __m128 wMask = _mm_castsi128_ps(_mm_setr_epi32(0, 0, 0, -1));
    r = _mm_or_ps(_mm_andnot_ps(wMask, r), _mm_and_ps(wMask, wValue));
    return float4(r);
}

/// q / |q| with the refined reciprocal square root (no guard for zero).
SARVEL_INLINE float4 normalize4(float4 q) { return q * rsqrt(dot4(q, q)); }

/// Rotates the xyz lanes of v by the unit quaternion q; the w lane of v is kept.
SARVEL_INLINE float4 qrotate(float4 q, float4 v)
{
    const float4 t = cross3(q, v) * 2.0f;
    const __m128 w = _mm_shuffle_ps(q.v, q.v, _MM_SHUFFLE(3, 3, 3, 3));
    return v + float4(_mm_mul_ps(w, t.v)) + cross3(q, t);
}

/// (q.x w, q.y w, q.z w, q.w) renormalised: the rotation scaled by w.
SARVEL_INLINE float4 qscale(float4 q, float w)
{
    return normalize4(q * float4(w, w, w, 1.0f));
}

SARVEL_INLINE float4 IdentityQuaternion() { return float4(0.0f, 0.0f, 0.0f, 1.0f); }

SARVEL_INLINE float4 Load(const float* p) { return float4(_mm_loadu_ps(p)); }
} // namespace sarvel
