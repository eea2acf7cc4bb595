#pragma once
// Property IDs: the numbers programs and materials use for parameter names.
// Built-in vectors, matrices and texture environments get their built-in
// index tagged in the top two bits, so their values are read straight from
// the device's built-in values; every other name gets the next free ID from
// a process-wide name map (0 upward, never reused). Any thread.

#include <cstdint>

enum ShaderPropertyIDTag : uint32_t
{
    kPropertyTagVector = 0x40000000u,
    kPropertyTagMatrix = 0x80000000u,
    kPropertyTagTexEnv = 0xC0000000u,
    kPropertyTagMask = 0xC0000000u,
};

namespace Tintora
{
/// The name's property ID; null gives -1.
int GetPropertyID(const char* name);
} // namespace Tintora

/// The name of an ID: the built-in table name for a tagged ID, the mapped
/// name otherwise; "<noninit>" for -1 and unknown IDs.
const char* GetPropertyNameByID(int propertyID);

/// The tag of a built-in ID (0 for an ordinary one) and the index under it.
inline uint32_t GetPropertyIDTag(int propertyID)
{
    return static_cast<uint32_t>(propertyID) & kPropertyTagMask;
}
inline int GetPropertyIDIndex(int propertyID)
{
    return static_cast<int>(static_cast<uint32_t>(propertyID) & ~kPropertyTagMask);
}
inline bool IsBuiltinPropertyID(int propertyID)
{
    return propertyID != -1 && GetPropertyIDTag(propertyID) != 0;
}
