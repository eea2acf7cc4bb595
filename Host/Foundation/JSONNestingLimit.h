#pragma once
// The one depth limit of every JSON reader (preferences, the Game Center
// store, Info.json, notification payloads, the data builder's sources). The
// text is scanned without recursion before it is parsed, so no parser, copy
// or walk over the parsed tree ever recurses deeper than the limit.

#include <cstddef>
#include <string>
#include <string_view>

namespace HostFoundation
{
/// Deeper than any file the engine writes or a person would; shallow enough
/// that a recursive walk over it costs a few pages of stack.
constexpr int kJSONNestingLimit = 512;

/// True when no array or object in text opens deeper than limit levels
/// (strings and their escapes are skipped; the text need not be valid JSON).
/// False, with "JSON nested deeper than N levels (at byte B)" in error.
bool CheckJSONNesting(std::string_view text, std::string& error, int limit = kJSONNestingLimit);
} // namespace HostFoundation
