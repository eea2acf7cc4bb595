#pragma once
// From a level's name or build index to the files it is loaded from: a level
// of the build settings has its data file and "sharedassets<index>.assets"; a
// streamed level N has "BuildPlayer-N" and "BuildPlayer-N.sharedAssets".

#include <string>

/// Whether the persistent manager can open the streamed level's file.
bool IsStreamedLevelAvailable(const std::string& name);

/// index -1 looks the level up by name (a streamed level first). On success
/// the out values name the files and the build index (-1 for a streamed
/// level); on failure they are empty and -1, and the failure is reported.
bool ResolveLevelFiles(const std::string& name, int index, std::string& levelFile, std::string& sharedAssetsFile,
                       int& outIndex);
