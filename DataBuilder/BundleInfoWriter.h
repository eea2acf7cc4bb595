#pragma once
// The bundle's information dictionary ("Info.json" beside the Data folder):
// supported orientations, status bar, the loading indicator's style. Its
// source is "Bundle/Info.json" in the source folder; the shell reads it
// where the platform would read the application's property list.

#include <string>

/// The source's place in a source folder.
std::string BundleInfoSourcePath(const std::string& sourceFolder);
/// Checks the source (a JSON object; each known key of the right type) and
/// writes it into bundleFolder as "Info.json". A missing source writes
/// nothing and succeeds; any fault is reported and leaves the old file.
bool WriteBundleInfo(const std::string& sourceFolder, const std::string& bundleFolder);
