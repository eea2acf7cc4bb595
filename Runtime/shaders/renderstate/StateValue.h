#pragma once
// A render-state value of a pass: a constant from the shader text, or a
// reference to a shader property whose current value replaces it, so that
// materials change render state through ordinary property values. Plain
// records: the parser passes them by value.

#include "Runtime/shaders/properties/ShaderPropertyID.h"
#include "Runtime/shaders/renderstate/PropertyValueSource.h"

namespace Tintora
{
struct StateValue
{
    float value;
    /// -1: the constant applies; otherwise the property's value does (value is then 0).
    ShaderPropertyID propertyID;

    static constexpr StateValue Constant(float value) { return {value, kNoProperty}; }
    static constexpr StateValue Property(ShaderPropertyID id) { return {0.0f, id}; }
    constexpr bool IsConstant() const { return propertyID == kNoProperty; }
    constexpr bool operator==(const StateValue& other) const
    {
        return value == other.value && propertyID == other.propertyID;
    }
    constexpr bool operator!=(const StateValue& other) const { return !(*this == other); }
};

struct VectorValue
{
    StateValue x, y, z, w;
    /// -1: per component; otherwise the whole vector is that property's value
    /// and the components are constants 0.
    ShaderPropertyID vectorPropertyID;

    static constexpr VectorValue Constant(float x, float y, float z, float w)
    {
        return {StateValue::Constant(x), StateValue::Constant(y), StateValue::Constant(z), StateValue::Constant(w),
                kNoProperty};
    }
    static constexpr VectorValue Property(ShaderPropertyID id)
    {
        return {StateValue::Constant(0), StateValue::Constant(0), StateValue::Constant(0), StateValue::Constant(0), id};
    }
    constexpr bool operator==(const VectorValue& other) const
    {
        return x == other.x && y == other.y && z == other.z && w == other.w &&
               vectorPropertyID == other.vectorPropertyID;
    }
    constexpr bool operator!=(const VectorValue& other) const { return !(*this == other); }
};

/// One face's stencil operations, in the device's order.
struct StencilOpValues
{
    StateValue comparison, passOperation, failOperation, depthFailOperation;

    /// Always, keep, keep, keep: what leaves the stencil test off.
    static constexpr StencilOpValues Default()
    {
        return {StateValue::Constant(8), StateValue::Constant(0), StateValue::Constant(0), StateValue::Constant(0)};
    }
    /// True when every value is the constant of Default().
    constexpr bool IsUnset() const
    {
        const StencilOpValues unset = Default();
        return comparison == unset.comparison && passOperation == unset.passOperation &&
               failOperation == unset.failOperation && depthFailOperation == unset.depthFailOperation;
    }
};

/// The constant, or the property's value from the source.
float Resolve(const StateValue& state, const PropertyValueSource& source);
/// Truncated toward zero, then clamped to [0, max] (the enumerations' ranges).
int ResolveClamped(const StateValue& state, const PropertyValueSource& source, int max);
/// Non-zero is true (depth write, alpha to mask).
bool ResolveBool(const StateValue& state, const PropertyValueSource& source);
/// Truncated toward zero, not clamped (depth offset units, stencil reference).
int ResolveTruncated(const StateValue& state, const PropertyValueSource& source);
/// Truncated, the low 8 bits kept (stencil masks).
int ResolveMask8(const StateValue& state, const PropertyValueSource& source);
/// The vector property's value, else component by component.
Vector4f Resolve(const VectorValue& state, const PropertyValueSource& source);

/// A float truncated toward zero to a 32-bit integer; values beyond the range
/// saturate and NaN gives 0 (a property may hold anything).
int TruncateToInt(float value);
} // namespace Tintora
