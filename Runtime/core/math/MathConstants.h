#pragma once
// Constants shared by the math and geometry code. The literals are the single
// precision roundings the callers compare against, so keep them as written.

constexpr float kPI = 3.1415927f;
constexpr float kHalfPI = 1.5707964f;
constexpr float kTwoPI = 6.2831855f;
constexpr float kDeg2Rad = kPI / 180.0f;
constexpr float kRad2Deg = 180.0f / kPI;
