#pragma once
// Piecewise cubic curves over time, given by keyframes (time, value, in and out
// slope). One template serves float curves (particle parameters, audio
// roll-off, scripts) and the Vector3f and Quaternionf channels of legacy clips.
//
// Evaluation keeps the cubic coefficients of the last segment it used, with the
// time interval they are valid for, so steadily advancing or repeated times
// cost a comparison pair and a cubic. Every edit of the keys or wrap modes
// throws that cache away.
//
// Keys are meant to rise strictly in time; keys read from a file or assigned
// wholesale are taken as they come. Out-of-order keys give meaningless values,
// never a read outside the key array.

#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/core/memory/dynamic_array.h"

#include <limits>
#include <type_traits>
#include <utility>

/// Component access shared by the curve code: every value type is a run of floats.
template <class T>
struct CurveValueTraits;

template <>
struct CurveValueTraits<float>
{
    static constexpr int kComponents = 1;
    static float* Components(float& v) { return &v; }
    static const float* Components(const float& v) { return &v; }
    static constexpr float Zero() { return 0.0f; }
};

template <>
struct CurveValueTraits<Vector3f>
{
    static constexpr int kComponents = 3;
    static float* Components(Vector3f& v) { return v.GetPtr(); }
    static const float* Components(const Vector3f& v) { return v.GetPtr(); }
    static constexpr Vector3f Zero() { return Vector3f(0.0f, 0.0f, 0.0f); }
};

template <>
struct CurveValueTraits<Quaternionf>
{
    static constexpr int kComponents = 4;
    static float* Components(Quaternionf& v) { return v.GetPtr(); }
    static const float* Components(const Quaternionf& v) { return v.GetPtr(); }
    static constexpr Quaternionf Zero() { return Quaternionf(0.0f, 0.0f, 0.0f, 0.0f); }
};

/// One key of a curve. A slope component of +infinity makes the segment on that
/// side a step: the left key's value holds until the next key.
template <class T>
struct TypedKeyframe
{
    float time;
    T value;
    T inSlope;
    T outSlope;

    TypedKeyframe() = default;
    /// Flat slopes.
    TypedKeyframe(float inTime, const T& inValue)
        : time(inTime), value(inValue), inSlope(CurveValueTraits<T>::Zero()), outSlope(CurveValueTraits<T>::Zero())
    {
    }
    TypedKeyframe(float inTime, const T& inValue, const T& inInSlope, const T& inOutSlope)
        : time(inTime), value(inValue), inSlope(inInSlope), outSlope(inOutSlope)
    {
    }

    static const char* GetTypeString() { return "Keyframe"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(value, "value");
        transfer.Transfer(inSlope, "inSlope");
        transfer.Transfer(outSlope, "outSlope");
    }
};

typedef TypedKeyframe<float> Keyframe;

static_assert(sizeof(TypedKeyframe<float>) == 16);
static_assert(sizeof(TypedKeyframe<Vector3f>) == 40);
static_assert(sizeof(TypedKeyframe<Quaternionf>) == 52);

/// The cubic of one segment and the times [time, timeEnd) it answers for.
template <class T>
struct AnimationCurveCache
{
    /// Left key of the cached segment.
    int index;
    float time;
    float timeEnd;
    /// Cubic, quadratic, linear and constant coefficients in t = time - this->time.
    T coeff[4];

    AnimationCurveCache() : index(0), time(0.0f), timeEnd(0.0f)
    {
        for (T& c : coeff)
            c = CurveValueTraits<T>::Zero();
        Invalidate();
    }
    /// No finite time hits an invalid cache.
    void Invalidate()
    {
        index = 0;
        time = std::numeric_limits<float>::infinity();
        timeEnd = std::numeric_limits<float>::infinity();
    }
    bool Contains(float x) const { return x >= time && x < timeEnd; }
    T Evaluate(float x) const
    {
        const float t = x - time;
        return coeff[3] + (coeff[2] + (coeff[1] + coeff[0] * t) * t) * t;
    }
};

template <class T>
class TypedAnimationCurve
{
public:
    typedef TypedKeyframe<T> KeyframeType;
    typedef dynamic_array<KeyframeType> KeyframeContainer;
    typedef AnimationCurveCache<T> Cache;

    /// The wrap codes kept in the curve and in files.
    enum InternalWrapMode
    {
        kInternalPingPong = 0,
        kInternalRepeat = 1,
        kInternalClamp = 2,
    };
    /// The wrap numbers scripts use.
    enum ScriptWrapMode
    {
        kWrapLoop = 2,
        kWrapPingPong = 4,
        kWrapClampForever = 8,
    };

    /// No keys, clamp on both sides, both caches invalid.
    TypedAnimationCurve();

    /// Value at time under the wrap modes, through the evaluation cache. Not
    /// thread-safe: it writes the cache even though the curve is const.
    /// Float curves only: it is defined for TypedAnimationCurve<float> alone.
    float Evaluate(float time) const;
    /// Value at time held at the end keys outside the key range, through the
    /// clamp cache (not thread-safe either). A curve without keys gives zero.
    T EvaluateClamped(float time) const;

    /// The position to wrap time to under the wrap modes, in [first, last] key time.
    float WrapTime(float time) const;

    /// (first key time, last key time); (+infinity, -infinity) without keys.
    std::pair<float, float> GetRange() const;

    /// Inserts the key in time order; the index it got, or -1 when a key with
    /// exactly that time exists (nothing inserted).
    int AddKey(const KeyframeType& key);
    /// Erases the keys in [first, last); the new key count. A range outside the
    /// keys is cut to them and reported.
    int RemoveKeys(int first, int last);
    /// Replaces all keys, as given (no sorting).
    void Assign(const KeyframeType* begin, const KeyframeType* end);

    /// Index i of the segment [i, i + 1] holding time; -1 with fewer than two
    /// keys or when time is at or before the first key or at or after the last.
    int FindIndex(float time) const;
    /// The same with a short search from hint, the index found last time.
    int FindIndex(int hint, float time) const;
    /// The cubic of the segment from key lhs to key rhs as the evaluation uses
    /// it: coeff[0..3] = a, b, c, d of a·x³ + b·x² + c·x + d, x measured from
    /// key lhs's time (a stepped segment is the constant lhs value).
    void GetSegmentCoefficients(int lhs, int rhs, T coeff[4]) const;

    /// Times multiplied by factor, slopes divided by it.
    void ScaleTime(float factor);

    /// Script-facing wrap numbers: 2 loop, 4 ping-pong, anything else clamp.
    void SetPreInfinity(int wrapMode);
    void SetPostInfinity(int wrapMode);
    /// 2 loop, 4 ping-pong, 8 clamp forever.
    int GetPreInfinity() const { return ToScriptWrapMode(m_PreInfinity); }
    int GetPostInfinity() const { return ToScriptWrapMode(m_PostInfinity); }
    int GetPreInfinityInternal() const { return m_PreInfinity; }
    int GetPostInfinityInternal() const { return m_PostInfinity; }

    int GetKeyCount() const { return static_cast<int>(m_Curve.size()); }
    const KeyframeType& GetKey(int index) const { return m_Curve[static_cast<size_t>(index)]; }
    /// Direct access for callers that edit keys in place; they must call
    /// InvalidateCache afterwards.
    KeyframeType& GetKey(int index) { return m_Curve[static_cast<size_t>(index)]; }
    KeyframeContainer& GetKeys() { return m_Curve; }
    const KeyframeContainer& GetKeys() const { return m_Curve; }

    void InvalidateCache() const
    {
        m_Cache.Invalidate();
        m_ClampCache.Invalidate();
    }
    const Cache& GetEvaluationCache() const { return m_Cache; }
    const Cache& GetClampCache() const { return m_ClampCache; }

    static const char* GetTypeString() { return "AnimationCurve"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(m_Curve, "m_Curve");
        transfer.Transfer(m_PreInfinity, "m_PreInfinity");
        transfer.Transfer(m_PostInfinity, "m_PostInfinity");
        if (transfer.IsReading())
            InvalidateCache();
    }

private:
    static int ToInternalWrapMode(int wrapMode);
    static int ToScriptWrapMode(int internalMode);

    /// The segment (lhs, rhs) to evaluate time with, searched first near the
    /// cache's index. Both always name existing keys.
    void FindIndexForSampling(const Cache& cache, float time, int& lhs, int& rhs) const;
    /// Fills cache with the cubic of segment (lhs, rhs), shifted by timeOffset.
    void CalculateCacheData(Cache& cache, int lhs, int rhs, float timeOffset) const;
    /// The constant cubic of value over [time, timeEnd).
    static void SetConstantCache(Cache& cache, float time, float timeEnd, const T& value);

    mutable Cache m_Cache;
    mutable Cache m_ClampCache;
    KeyframeContainer m_Curve;
    int m_PreInfinity;
    int m_PostInfinity;
};

typedef TypedAnimationCurve<float> AnimationCurve;
typedef TypedAnimationCurve<Vector3f> AnimationCurveVec3;
typedef TypedAnimationCurve<Quaternionf> AnimationCurveQuat;

template <>
float TypedAnimationCurve<float>::Evaluate(float time) const;

extern template class TypedAnimationCurve<float>;
extern template class TypedAnimationCurve<Vector3f>;
extern template class TypedAnimationCurve<Quaternionf>;

/// Recomputes the slopes of key index from its neighbours, bias -1..1 leaning
/// towards the left or right neighbour; both slopes get the same value.
template <class T>
void SmoothTangents(TypedAnimationCurve<T>& curve, int index, float bias);

/// For callers that interpolate two keys themselves: on a stepped segment (an
/// infinite lhs.outSlope or rhs.inSlope) value becomes lhs.value. Vector values
/// step per component; a quaternion steps whole when any component is infinite.
void HandleSteppedCurve(const TypedKeyframe<float>& lhs, const TypedKeyframe<float>& rhs, float& value);
void HandleSteppedCurve(const TypedKeyframe<Vector3f>& lhs, const TypedKeyframe<Vector3f>& rhs, Vector3f& value);
void HandleSteppedCurve(const TypedKeyframe<Quaternionf>& lhs, const TypedKeyframe<Quaternionf>& rhs,
                        Quaternionf& value);
/// The same for a derivative: it becomes +infinity per stepped component.
void HandleSteppedTangent(const TypedKeyframe<float>& lhs, const TypedKeyframe<float>& rhs, float& tangent);
void HandleSteppedTangent(const TypedKeyframe<Vector3f>& lhs, const TypedKeyframe<Vector3f>& rhs, Vector3f& tangent);
void HandleSteppedTangent(const TypedKeyframe<Quaternionf>& lhs, const TypedKeyframe<Quaternionf>& rhs,
                          Quaternionf& tangent);
