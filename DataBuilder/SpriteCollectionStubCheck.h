#pragma once
// The sprite toolkit's collection stubs, checked across the run's sources: a
// stub ("usesPlatformAssets": true) keeps no sprites of its own and loads one
// variant per platform by identifier, through the toolkit system the
// resources list at "pix2d/system". The player could only find a missing
// link on first use and draw nothing, so the builder refuses:
//
// - a stub without an identifier ("platformAssetIds" empty, or an empty
//   string in it);
// - an identifier with no entry of the system's "allResourceEntries" whose
//   resource ("pix2d/res/<resourceName>" in the resources) references, by
//   its "objectReference", a collection of the stub's own script.

#include <vector>

struct DataSourceFile;

/// False when any stub of the files is refused; every fault is reported
/// with the stub's source, line and object.
bool CheckSpriteCollectionStubs(const std::vector<const DataSourceFile*>& files);
