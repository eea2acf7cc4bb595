#pragma once
// What a frame of the player does for text, for a harness that has none: a
// frame passes between two inputs, and laid-out texts no input used for a
// few frames go, as do a full dynamic font's characters of earlier frames at
// its next rebuild. Without it the text mesh cache only grew (each lookup
// walked all of it) and a font shared by the inputs held every character
// any earlier one asked for.

#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/text/font/FontFrame.h"
#include "Runtime/text/mesh/TextMeshGenerator.h"

inline void EndFuzzTextFrame()
{
    static int frame = 0;
    SetFontFrameCountWithoutTimeManager(++frame);
    TextMeshGenerator::GarbageCollect();
}

// A phone of the first kind's largest texture, 1024 texels a side: a font
// whose texture fills grows to that and reports, as it does at 4096 on
// others. At 4096 every such input cleared and sent 16 MB at each of its
// font's rebuilds, most of the inputs' time.
inline void LimitFuzzFontTextures()
{
    GetGraphicsCaps().maxTextureSize = 1024;
}
