#pragma once
// Friends and other players of the Game Center social platform, with their
// photos. One answer clears the script's list with the count, sets each
// player (and later each photo) by index, then queues the trigger.

#include "Runtime/platform/ios/gamecenter/GameCenterContext.h"

#include <string>
#include <vector>

void GameCenterLoadFriends(GameCenterContext& context);
/// The players of those IDs, in the order given.
void GameCenterLoadUsers(const std::vector<std::string>& userIDs);
