#pragma once
// Asset bundles from the data builder: the sources of a folder are built as
// for the Data folder, and the serialized files they make are packed into one
// uncompressed ("VeltoRaw") container, the form a player opens in place from
// a file or builds from bytes in memory. The file holding the bundle's
// AssetBundle object must carry a bundle file name ("CAB...",
// "CustomAssetBundle..." or "BuildPlayer-..."); it goes first.

#include "Runtime/core/utilities/BaseTypes.h"

#include <string>
#include <vector>

struct StoredBundleFile
{
    std::string name;
    std::vector<UInt8> bytes;
};

/// The container of the files, in the order given: header (format 3, one
/// level holding everything), then the directory and the files' bytes.
/// False, with the reason, when the files do not fit the format's 32-bit
/// sizes or a name is empty.
bool EncodeStoredAssetBundle(const std::vector<StoredBundleFile>& files, std::vector<UInt8>& container,
                             std::string& error);

/// Builds every source of sourceFolder and writes the bundle to bundlePath
/// (its folder is made when missing). Every fault is reported; then no bundle
/// is written and the result is false.
bool BuildAssetBundle(const std::string& sourceFolder, const std::string& bundlePath);
