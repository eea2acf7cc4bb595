#pragma once
// The entries of the player's two hook tables by name, for tests that ask
// which of them the running player leaves empty.

#include <string>
#include <vector>

/// The names of the empty entries of PlayerLoopHooks and PlayerSubsystemHooks,
/// in declaration order.
std::vector<std::string> EmptyPlayerLoopHooks();

/// Whether the census names every entry the two tables have: false when an
/// entry was added to a table and not to the census.
bool LoopHookCensusCoversBothTables();
