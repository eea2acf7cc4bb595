#pragma once
// A call the server keeps to replay to players that join later.

#include "Runtime/network/viewids/NetworkViewID.h"

#include "Host/TransportKit/include/TransportKit/BitStream.h"

#include <string>

struct BufferedRPC
{
    std::string name;
    /// The player that made the call (the server's own calls: 0).
    int player = -1;
    NetworkViewID viewID;
    int group = 0;
    TransportKit::BitStream payload;
};
