#pragma once
// The process-wide registry of shader tag texts ("QUEUE", "Transparent",
// "LightMode", ...): tag names and tag values share one numbering, in the order
// of first registration from 0, and compare without regard to ASCII case. An
// entry keeps the spelling it was first registered with. Every call takes the
// registry's lock: shaders parse on the main thread and on the loading thread.

#include <string>
#include <string_view>

namespace Tintora
{
/// The ID of a text, registering it when it is new. Never fails.
int GetShaderTagID(std::string_view text);
/// The text first registered for an ID, or "<unknown tag>".
std::string GetShaderTagName(int id);
/// Forgets every text; numbering starts again at 0. Whatever holds old IDs
/// must be gone.
void CleanupShaderTags();
} // namespace Tintora
