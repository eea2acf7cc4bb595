#pragma once
// What a receiver learns with a state update or a call: when it was sent
// (seconds on the local clock, -1 for none), by whom, for which view.

#include "Runtime/network/viewids/NetworkViewID.h"

struct NetworkMessageInfo
{
    double timestamp = -1.0;
    int sender = -1;
    NetworkViewID viewID;
};
