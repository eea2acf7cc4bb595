#pragma once
// The application's data folders, from the platform's bundle and sandbox.

#include <string>

/// The bundle's "Data" folder, where the player's main data lives.
std::string GetDataFolder();
/// "Raw" inside the data folder.
std::string GetStreamingAssetsFolder();
/// The Documents folder, created when missing; empty when it cannot be.
std::string GetPersistentDataFolder();
/// The Caches folder, created when missing; empty when it cannot be.
std::string GetTemporaryCacheFolder();
