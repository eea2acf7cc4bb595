#pragma once
// The order of a device's map from a render-state descriptor to its one state
// object: the descriptors compared as raw bytes (every field of theirs is a
// whole 32-bit word, so no padding byte takes part).

#include <cstring>

template <class Desc>
struct BytewiseLess
{
    bool operator()(const Desc& a, const Desc& b) const { return std::memcmp(&a, &b, sizeof(Desc)) < 0; }
};
