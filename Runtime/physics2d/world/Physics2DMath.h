#pragma once
// The numeric rules every part of the 2D physics shares: the degree and
// radian factors scripts and data see, the clamp of the setters, and the
// finiteness tests that keep values Box2D cannot take out of the world
// (Box2D's assertions would end the game).

#include "Runtime/core/math/Vector2f.h"

#include <cmath>

constexpr float kPhysics2DDegreesToRadians = 0.017453292f;
constexpr float kPhysics2DRadiansToDegrees = 57.29578f;
/// The largest magnitude a setter lets through for positions, speeds and angles.
constexpr float kPhysics2DLargeValue = 1000000.0f;

/// Below lo gives lo, otherwise at most hi; NaN gives lo, so no setter
/// ever stores a value that is not a number.
inline float ClampPhysics2D(float value, float lo, float hi)
{
    if (!(value >= lo))
        return lo;
    return value > hi ? hi : value;
}

inline Vector2f ClampPhysics2D(const Vector2f& value, float lo, float hi)
{
    return Vector2f(ClampPhysics2D(value.x, lo, hi), ClampPhysics2D(value.y, lo, hi));
}

/// The skin Box2D keeps around the polygons and edges our colliders make.
constexpr float kColliderSkinRadius2D = 0.01f;

inline bool IsFinitePhysics2D(float value)
{
    return std::isfinite(value);
}

inline bool IsFinitePhysics2D(const Vector2f& value)
{
    return std::isfinite(value.x) && std::isfinite(value.y);
}

/// Forces, torques, velocities and gravity as Box2D may take them: a
/// non-finite value means nothing (zero), and a finite one is kept within
/// +-1e6, since Box2D squares the step's motion and a larger value overflows
/// inside the step, where its assertions stop the program.
inline float FiniteOrZero(float value)
{
    if (!std::isfinite(value))
        return 0.0f;
    return value < -kPhysics2DLargeValue ? -kPhysics2DLargeValue : (value > kPhysics2DLargeValue ? kPhysics2DLargeValue : value);
}

inline Vector2f FiniteOrZero(const Vector2f& value)
{
    return Vector2f(FiniteOrZero(value.x), FiniteOrZero(value.y));
}
