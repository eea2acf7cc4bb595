#pragma once
// The process-wide registry of shader keyword names: each name gets a small
// index for keyword sets, the built-in light, shadow and lightmap keywords
// always the same ones (0-18), other names the next free index in the order
// they are first asked for. There is room for 64 names. The registry takes its
// lock on every call: shaders parse on the main thread and on the loading
// thread.

#include <string>
#include <string_view>

namespace ShaderKeywords
{
/// What a refused name gets: no keyword set has a bit for it.
constexpr int kInvalidKeyword = -1;
/// Names the registry holds at most.
constexpr int kMaxKeywords = 64;

/// The index of a name (compared exactly), entering it when it is new. A new
/// name beyond the 64th is refused: it gets kInvalidKeyword and is reported
/// once.
int GetOrCreate(std::string_view name);
/// Creates the registry with the built-in keywords; GetOrCreate calls it when
/// there is none.
void Initialize();
/// Forgets every name; the next use creates the registry again, so the
/// built-ins keep their indexes and other names are numbered afresh.
void Cleanup();
/// The number of names held (0 before the registry exists).
int GetKeywordCount();
/// The name of an index, for messages and dumps; "" when no name has it.
std::string NameOf(int index);
} // namespace ShaderKeywords
