#pragma once
// The 32-bit number a shader property is looked up by at draw time. Ordinary
// properties are numbered 0, 1, 2, ... in the order their names are first seen
// in the process and are never saved; the device's built-in parameters carry
// their table index under a kind in the top two bits.

#include "Runtime/core/utilities/BaseTypes.h"

using ShaderPropertyID = SInt32;

namespace Tintora
{
/// No property; in render states: the constant applies.
constexpr ShaderPropertyID kNoProperty = -1;
/// Ordinary IDs run up to this value.
constexpr ShaderPropertyID kLastOrdinaryPropertyID = 0x3FFFFFFF;

/// The kinds of built-in IDs, as their top two bits.
enum BuiltinPropertyKind : UInt32
{
    kBuiltinVector = 0x40000000u,
    kBuiltinMatrix = 0x80000000u,
    kBuiltinTexEnv = 0xC0000000u,
};
constexpr UInt32 kBuiltinKindMask = 0xC0000000u;
constexpr UInt32 kBuiltinIndexMask = 0x3FFFFFFFu;

/// True for the IDs of the device's built-in parameters (-1 is not one).
constexpr bool IsBuiltinPropertyID(ShaderPropertyID id)
{
    return static_cast<UInt32>(id) > static_cast<UInt32>(kLastOrdinaryPropertyID) && id != kNoProperty;
}
constexpr BuiltinPropertyKind BuiltinKindOf(ShaderPropertyID id)
{
    return static_cast<BuiltinPropertyKind>(static_cast<UInt32>(id) & kBuiltinKindMask);
}
constexpr int BuiltinIndexOf(ShaderPropertyID id)
{
    return static_cast<int>(static_cast<UInt32>(id) & kBuiltinIndexMask);
}
constexpr ShaderPropertyID MakeBuiltinPropertyID(BuiltinPropertyKind kind, int index)
{
    return static_cast<ShaderPropertyID>(static_cast<UInt32>(kind) | (static_cast<UInt32>(index) & kBuiltinIndexMask));
}
} // namespace Tintora
