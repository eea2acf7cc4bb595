#pragma once
// IEEE 754 binary16 values as vertex channels store them.

#include "Runtime/core/utilities/BaseTypes.h"

/// The exact float of a half: zeros keep their sign, subnormals, infinities
/// and NaNs come through.
float HalfToFloat(UInt16 half);
/// The nearest half, ties to even: values beyond the largest half become
/// infinities, NaNs stay NaNs, tiny values become subnormals or zeros.
UInt16 FloatToHalf(float value);
