#pragma once
// IEEE 754 binary16 values as vertex channels store them.

#include "Runtime/core/utilities/BaseTypes.h"

/// The exact float of a half: zeros keep their sign, subnormals, infinities
/// and NaNs come through.
float HalfToFloat(UInt16 half);
