#pragma once
// The directory of an uncompressed container file: which serialized file of
// a bundle lies where in the container. Names come from the file itself, so
// only plain file names are accepted.

#include "Runtime/core/utilities/BaseTypes.h"

#include <string>
#include <vector>

struct AssetBundleFileEntry
{
    std::string name;
    /// Position of the file's first byte in the container file.
    UInt64 offset = 0;
    UInt64 size = 0;
};

using AssetBundleFileDirectory = std::vector<AssetBundleFileEntry>;

/// Reads the web-stream directory in [begin, end) (see ReadWebStreamDirectory)
/// of data that starts at baseOffset in the container and holds dataSize
/// bytes; the entries' offsets become positions in the container. False, with
/// list emptied, when anything is cut off, a file lies outside the data, or a
/// name is not a plain file name or is repeated.
bool ReadFileDirectory(AssetBundleFileDirectory& list, const UInt8* begin, const UInt8* end, UInt64 baseOffset,
                       UInt32 dataSize);

/// A name a directory may list as a file: not empty, no "/", "\\" or "..".
bool IsPlainBundleFileName(const std::string& name);
