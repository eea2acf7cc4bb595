#pragma once
// The vertex of camera-facing geometry written straight into a dynamic
// buffer chunk (ribbons, flares, halos): position, colour and first texture
// coordinate, in the order and sizes the chunk layout gives that channel mask.

#include "Runtime/core/math/ColorRGBA32.h"
#include "Runtime/core/math/Vector3f.h"

struct ColoredTexturedVertex
{
    Vector3f position;
    ColorRGBA32 color;
    float u;
    float v;
};
static_assert(sizeof(ColoredTexturedVertex) == 24, "the chunk stride of position, colour and uv");

/// Channel mask of ColoredTexturedVertex: position, colour, first texture coordinate.
constexpr unsigned kColoredTexturedVertexChannels = 0xd;
