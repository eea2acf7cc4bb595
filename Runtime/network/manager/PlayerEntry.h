#pragma once
// One connected peer as the manager sees it: on a server each client, on a
// client its server.

#include "Host/TransportKit/include/TransportKit/KitTypes.h"

#include <cstdint>
#include <string>

struct PlayerEntry
{
    int playerIndex = -1;
    /// This player's bit in every view's scope and initial-state sets.
    int scopeIndex = 0;
    TransportKit::SystemAddress address;
    /// Groups whose messages from this player are accepted.
    uint32_t receivingGroups = 0xFFFFFFFFu;
    /// Groups sent to this player.
    uint32_t sendingGroups = 0xFFFFFFFFu;
    /// Set while the player is being removed: sends skip it.
    bool disconnecting = false;
    bool relayedThroughProxy = false;
    std::string guid;
};
