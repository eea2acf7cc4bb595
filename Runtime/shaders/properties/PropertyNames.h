#pragma once
// The process-wide map from shader property names to their IDs and back.
// Names are matched exactly (case counts). Ordinary names get the next number
// of a counter that lives as long as the process; names of the device's
// built-in parameters get their tagged IDs. Every call takes the map's lock,
// since shaders and materials load on the main thread and on the loading
// thread at once.

#include "Runtime/shaders/properties/ShaderPropertyID.h"

#include <string_view>

namespace Tintora
{
/// The ID of a name, entering it when it is new. Never fails.
ShaderPropertyID GetPropertyID(std::string_view name);
/// The name of an ID: a text valid until CleanupPropertyIDs, never to be freed;
/// "<noninit>" for -1 and for IDs never handed out.
const char* GetPropertyName(ShaderPropertyID id);
/// The low 28 bits of the standard CRC-32 of the name; animation bindings keep
/// these instead of names.
UInt32 PropertyNameHash(std::string_view name);
/// The ID of a known name with that hash (the last in name order when several
/// share it), or -1.
ShaderPropertyID FindPropertyIDByNameHash(UInt32 hash);
/// Forgets every name. The counter goes on, so names entered again get fresh IDs.
void CleanupPropertyIDs();
} // namespace Tintora
