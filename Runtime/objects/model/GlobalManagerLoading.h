#pragma once
// Engine start's two loads of the global managers from the main data file:
// first the five settings managers, needed before graphics exist, then every
// global manager once graphics are up. Both read through the persistent
// manager (ManagerFileLoaderInterface.h).

#include <string>

/// Engine start without graphics: player, input, build, graphics and quality
/// settings. Empty on success; otherwise the text the caller prints before
/// it stops the start.
std::string PreloadGlobalManagerSettings(const std::string& mainDataPath);

/// Engine start with graphics: every global slot, with managers missing from
/// the file made from code. Empty on success; otherwise the text the caller
/// prints before it stops the start.
std::string PlayerLoadGlobalManagers(const std::string& mainDataPath);
