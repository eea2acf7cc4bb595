#pragma once
// What one script behaviour keeps of its GUI code between passes: the
// control IDs it asked for. Made on the behaviour's first GUI pass and
// freed with the behaviour.

#include "Runtime/imgui/state/GUIState.h"

class ObjectGUIState
{
public:
    IDList idList;
};
