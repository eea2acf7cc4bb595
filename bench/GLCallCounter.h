#pragma once
// Counts the GL calls a program makes, at the library boundary: the
// program's own definitions of the GL entry points the devices use on their
// draw paths, and of the queries a frame may make, count each call and pass
// it on to the driver's function. Linked into a benchmark, it sees every
// call the engine's libraries make.

#include <cstdint>
#include <map>
#include <string>

namespace GLCallCounter
{
/// Calls counted since start.
uint64_t GetCount();
/// While on, each call is also tallied by name.
void SetTallying(bool on);
/// The tally by name (since tallying was last switched on).
const std::map<std::string, uint64_t>& GetTally();
} // namespace GLCallCounter
