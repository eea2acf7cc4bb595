/*
 * Reads a render-state value as its constant or from the property it names, then converts it to
 * the form a state needs.
 */
#include "Runtime/shaders/renderstate/StateValue.h"

#include <climits>
#include <cmath>

namespace Tintora
{
// Casting NaN or an out-of-range float to int is undefined in C++, so those cases are settled
// first: NaN gives 0, 3e9 gives INT_MAX.
int TruncateToInt(float value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483648.0f)
        return INT_MAX;
    if (value <= -2147483648.0f)
        return INT_MIN;
    return static_cast<int>(value);
}

float Resolve(const StateValue& state, const PropertyValueSource& source)
{
    return state.IsConstant() ? state.value : source.GetValueProp(state.propertyID);
}

// Truncates before clamping: with max 10, 12.7 gives 10 and -0.5 gives 0.
int ResolveClamped(const StateValue& state, const PropertyValueSource& source, int max)
{
    const int value = TruncateToInt(Resolve(state, source));
    return value < 0 ? 0 : (value > max ? max : value);
}

// Compares the float itself, so 0.5 is true although it would truncate to 0.
bool ResolveBool(const StateValue& state, const PropertyValueSource& source)
{
    return Resolve(state, source) != 0.0f;
}

int ResolveTruncated(const StateValue& state, const PropertyValueSource& source)
{
    return TruncateToInt(Resolve(state, source));
}

// Wraps instead of clamping: 256 gives 0 and -1 gives 255.
int ResolveMask8(const StateValue& state, const PropertyValueSource& source)
{
    return TruncateToInt(Resolve(state, source)) & 0xFF;
}

Vector4f Resolve(const VectorValue& state, const PropertyValueSource& source)
{
    // A vector property takes precedence over all four components.
    if (state.vectorPropertyID != kNoProperty)
        return source.GetVectorProp(state.vectorPropertyID);
    return Vector4f(Resolve(state.x, source), Resolve(state.y, source), Resolve(state.z, source),
                    Resolve(state.w, source));
}
} // namespace Tintora
