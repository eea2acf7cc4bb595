#pragma once
// An integer rectangle; its right and bottom edges are x + width - 1 and y + height - 1.

struct RectInt
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    RectInt() = default;
    RectInt(int inX, int inY, int inWidth, int inHeight) : x(inX), y(inY), width(inWidth), height(inHeight) {}
};

/// The overlap of a and b in out; false (out unchanged or partly set) when they do not overlap.
bool IntersectRectInt(RectInt& out, const RectInt& a, const RectInt& b);
