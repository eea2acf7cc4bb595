#pragma once
// Offsets of the four edges of a rectangle (borders, margins, paddings of GUI
// styles), the native value behind the managed RectOffset.

#include "Runtime/objects/serialize/SerializeTypes.h"

struct RectOffset
{
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    static const char* GetTypeString() { return "RectOffset"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(left, "m_Left");
        transfer.Transfer(right, "m_Right");
        transfer.Transfer(top, "m_Top");
        transfer.Transfer(bottom, "m_Bottom");
    }
};
