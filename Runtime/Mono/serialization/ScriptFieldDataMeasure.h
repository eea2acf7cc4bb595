#pragma once
// Measures the bytes that a command list would read, from the stored bytes
// themselves (counts included), without reading anything through the
// transfer: stored data that the current layout cannot walk exactly is found
// before a single field receives a value.

#include "Runtime/Mono/serialization/SerializationCommandList.h"

#include <cstddef>

class CacheReaderBase;

struct ScriptFieldDataSpan
{
    CacheReaderBase* source = nullptr;
    /// The position reached; starts at the first byte to measure.
    size_t position = 0;
    /// The first byte past what may be read.
    size_t end = 0;
    /// Alignment counts from here (the reader's alignment base).
    size_t alignmentBase = 0;
    /// The stored counts are in the other byte order.
    bool swapEndian = false;
};

/// Moves span.position past the data of the commands [first, first + count).
/// False when a count or a field would reach past span.end.
bool MeasureScriptFieldData(const SerializationCommand* first, size_t count, ScriptFieldDataSpan& span);
