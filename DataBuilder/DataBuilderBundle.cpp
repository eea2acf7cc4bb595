/*
 * Packs a folder's built files into one uncompressed bundle. BuildAssetBundle has the data builder
 * write into a staging folder beside the target, reads the listed files back into memory and
 * passes them to EncodeStoredAssetBundle, which lays out header, directory and file bytes. The
 * result goes to a partial file that is renamed over the target. After a failure the later steps
 * are skipped through one flag, so control still reaches the removal of the staging folder.
 */
#include "DataBuilder/DataBuilderBundle.h"

#include "DataBuilder/BuilderFileRead.h"
#include "DataBuilder/DataBuilder.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/core/utilities/WordUtility.h"
#include "Runtime/objects/streaming/AssetBundleLoading.h"

#include <algorithm>
#include <cstdint>

namespace
{
constexpr const char* kStoredSignature = "VeltoRaw";
constexpr UInt32 kFormatVersion = 3;
constexpr const char* kPlayerVersion = "velto-databuild";
constexpr const char* kEngineVersion = "1.0";

// Writes the highest byte first whatever the host's byte order: 0x01020304 is appended as 01 02 03
// 04.
void AppendU32(std::vector<UInt8>& out, UInt32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<UInt8>(value >> shift));
}

// The text's end is marked by a zero byte and no length is stored, so a zero inside the text would
// cut it short for a reader.
void AppendText(std::vector<UInt8>& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

// With the constants above the header takes 65 bytes: 33 for the three texts and the format
// version, then 32 for eight numbers. The caller must have checked that headerSize + dataSize fits
// 32 bits.
std::vector<UInt8> EncodeHeader(UInt32 headerSize, UInt32 dataSize, UInt32 directorySize)
{
    std::vector<UInt8> header;
    AppendText(header, kStoredSignature);
    AppendU32(header, kFormatVersion);
    AppendText(header, kPlayerVersion);
    AppendText(header, kEngineVersion);
    AppendU32(header, 0);
    AppendU32(header, headerSize);
    // One level, required, that ends with the data: stored bytes are their own decoded bytes.
    AppendU32(header, 1);
    AppendU32(header, 1);
    AppendU32(header, dataSize);
    AppendU32(header, dataSize);
    AppendU32(header, headerSize + dataSize);
    AppendU32(header, directorySize);
    return header;
}
} // namespace

bool EncodeStoredAssetBundle(const std::vector<StoredBundleFile>& files, std::vector<UInt8>& container,
                             std::string& error)
{
    container.clear();
    // The directory opens with the file count, which takes these 4 bytes.
    UInt64 directorySize = 4;
    UInt64 filesSize = 0;
    for (const StoredBundleFile& file : files)
    {
        if (file.name.empty() || file.name.find('\0') != std::string::npos)
        {
            error = "a bundle file needs a name without zero bytes";
            return false;
        }
        // One entry is the name, its ending zero, and 4 bytes each for offset and size. A single
        // file "CAB-a" of 10 bytes gives a directory of 4 + 5 + 1 + 8 = 18 bytes and data of 28.
        directorySize += file.name.size() + 1 + 8;
        filesSize += file.bytes.size();
    }
    // The header's size does not depend on the values in it: measured with zeros.
    const UInt64 headerSize = EncodeHeader(0, 0, 0).size();
    // The sums are kept in 64 bits so that this test sees the true total. Once it passes, the
    // narrowing casts below lose nothing.
    if (headerSize + directorySize + filesSize > UINT32_MAX)
    {
        error = "the files do not fit the 4 GiB a bundle container can describe";
        return false;
    }
    const UInt32 dataSize = static_cast<UInt32>(directorySize + filesSize);
    container = EncodeHeader(static_cast<UInt32>(headerSize), dataSize, static_cast<UInt32>(directorySize));

    // Offsets count from the start of the data, which the directory opens.
    AppendU32(container, static_cast<UInt32>(files.size()));
    // The first file starts right behind the directory, at 18 in the example above. The bytes must
    // be appended below in this same order, or the offsets point at the wrong file.
    UInt32 offset = static_cast<UInt32>(directorySize);
    for (const StoredBundleFile& file : files)
    {
        AppendText(container, file.name);
        AppendU32(container, offset);
        AppendU32(container, static_cast<UInt32>(file.bytes.size()));
        offset += static_cast<UInt32>(file.bytes.size());
    }
    for (const StoredBundleFile& file : files)
        container.insert(container.end(), file.bytes.begin(), file.bytes.end());
    return true;
}

bool BuildAssetBundle(const std::string& sourceFolder, const std::string& bundlePath)
{
    const std::string stagingFolder = bundlePath + ".files";
    // The builder keeps files it finds in its output folder, so whatever an earlier run left here
    // goes first.
    RemovePathRecursive(stagingFolder);
    std::vector<DataBuilder::WrittenFile> written;
    bool ok = DataBuilder::BuildDataFolder(sourceFolder, stagingFolder, &written);

    // The bundle's own file first; the others keep the builder's order.
    std::stable_partition(written.begin(), written.end(),
                          [](const DataBuilder::WrittenFile& file) { return IsAssetBundleFileName(file.fileName); });
    // After the partition, looking at the front is enough: if that name does not fit, none does. A
    // failed build skips this, having reported its own faults.
    if (ok && (written.empty() || !IsAssetBundleFileName(written.front().fileName)))
    {
        ErrorString(FormatString("%s: no source makes a bundle file (a name beginning \"CAB\", \"CustomAssetBundle\" "
                                 "or \"BuildPlayer-\")",
                                 sourceFolder.c_str()));
        ok = false;
    }

    std::vector<StoredBundleFile> files;
    // The builder's list decides what is packed, not a scan of the staging folder.
    for (size_t i = 0; ok && i < written.size(); ++i)
    {
        std::string bytes;
        const std::string path = JoinPath(stagingFolder, written[i].fileName);
        if (std::string error; !ReadBuilderFile(path, path, bytes, error))
        {
            ErrorString(FormatString("%s: cannot be read back: %s", path.c_str(), error.c_str()));
            ok = false;
            break;
        }
        files.push_back(StoredBundleFile{written[i].fileName, std::vector<UInt8>(bytes.begin(), bytes.end())});
    }

    std::vector<UInt8> container;
    std::string error;
    if (ok && !EncodeStoredAssetBundle(files, container, error))
    {
        ErrorString(FormatString("%s: %s", bundlePath.c_str(), error.c_str()));
        ok = false;
    }
    // Written beside the target and moved over it, so a failed write leaves no half bundle.
    const std::string partial = bundlePath + ".partial";
    const std::string folder = GetDirectoryPart(bundlePath);
    // The steps run left to right and stop at the first failure: make the folder, write the
    // partial file, rename it. An empty folder part means a bare file name, with nothing to make.
    if (ok && ((!folder.empty() && !DirectoryExists(folder) && !CreateDirectoryRecursive(folder)) ||
               !WriteBytesToFile(container.data(), container.size(), partial) || !RenamePath(partial, bundlePath)))
    {
        ErrorString(FormatString("%s: the bundle cannot be written", bundlePath.c_str()));
        RemovePath(partial);
        ok = false;
    }
    RemovePathRecursive(stagingFolder);
    return ok;
}
