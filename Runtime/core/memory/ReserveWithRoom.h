#pragma once
// Storage growth for the lists a frame fills again from empty.

#include <cstddef>

/// Grows an array's storage with room for half as many again: a list filled
/// each frame reaches a new most now and then as more comes into view, and
/// each growth to the exact count was a heap call in a steady frame.
template <class Array>
void ReserveWithRoom(Array& array, size_t count)
{
    if (count > array.capacity())
        array.reserve(count + count / 2);
}
