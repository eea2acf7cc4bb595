#pragma once
// Property IDs: the numbers programs and materials use for parameter names.
// Built-in vectors, matrices and texture environments carry their built-in
// index under a tag in the top two bits, so their values are read straight
// from the device's built-in values; every other name is numbered by the
// shaders module's name map, which installs itself here when it registers
// (the device sits below it). Any thread.

#include <cstdint>

enum ShaderPropertyIDTag : uint32_t
{
    kPropertyTagVector = 0x40000000u,
    kPropertyTagMatrix = 0x80000000u,
    kPropertyTagTexEnv = 0xC0000000u,
    kPropertyTagMask = 0xC0000000u,
};

/// Where the IDs of names come from.
struct ShaderPropertyIDSource
{
    /// (name) -> the name's ID, entering it when new.
    int (*getID)(const char* name);
    /// (ID) -> its name, "<noninit>" for -1 and unknown IDs.
    const char* (*getName)(int id);
};
/// Installs the name map (not owned; null removes it).
void SetShaderPropertyIDSource(const ShaderPropertyIDSource* source);

/// The name's property ID; null gives -1. Without a name map only built-in
/// names have IDs: any other is reported once and gets -1.
int GetShaderPropertyID(const char* name);
/// The name of an ID; without a name map, only built-in names are known.
const char* GetShaderPropertyName(int propertyID);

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

/// The built-in ID of a name of the device's tables, or -1 for any other name.
int GetBuiltinShaderPropertyID(const char* name);
/// The table name of a built-in ID, or null.
const char* GetBuiltinShaderPropertyName(int propertyID);
