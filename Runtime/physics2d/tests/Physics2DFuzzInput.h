#pragma once
// One input of the 2D world fuzzer: the bytes are read as a sequence of
// operations (game objects with bodies, colliders and joints whose every
// field comes from the input, settings changes, moves, forces, queries and
// steps), run against the world, then everything made is destroyed. Raw
// float bits reach every setter, so NaN, infinities, huge values, degenerate
// and self-crossing paths and unsorted limits all arrive, and a few bytes
// make polygon outlines of thousands of points. Nothing may stop the
// program.
//
// The engine must be up with the 2D classes, the message dispatch and a
// Physics2DSettings in its slot.

#include <cstddef>
#include <cstdint>

void RunPhysics2DFuzzInput(const std::uint8_t* data, std::size_t size);
