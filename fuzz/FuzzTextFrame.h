#pragma once
// What a frame of the player does for text, for a harness that has none: a
// frame passes between two inputs, and laid-out texts no input used for a
// few frames go, as do a full dynamic font's characters of earlier frames at
// its next rebuild. Without it the text mesh cache only grew (each lookup
// walked all of it) and a font shared by the inputs held every character
// any earlier one asked for.

#include "Runtime/text/font/FontFrame.h"
#include "Runtime/text/mesh/TextMeshGenerator.h"

inline void EndFuzzTextFrame()
{
    static int frame = 0;
    SetFontFrameCountWithoutTimeManager(++frame);
    TextMeshGenerator::GarbageCollect();
}
