// Opening a bundle from an uncompressed container file: the header and the
// directory are read from the file, and each listed serialized file is
// registered at its offset inside the container, read from there in place.
//
// Every size and count in the header and the directory comes from the file:
// each is checked against the header and the file's length before anything
// is allocated for it or registered.

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/CurrentDirectory.h"
#include "Runtime/core/utilities/File.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/serialize/PersistentManager.h"
#include "Runtime/objects/streaming/AssetBundle.h"
#include "Runtime/objects/streaming/AssetBundleLoading.h"
#include "Runtime/objects/streaming/BigEndianCursor.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
/// A file whose start is shorter than this cannot hold a bundle's header.
constexpr size_t kMinimumHeaderSize = 43;
/// The fixed fields are looked for in this much of the file's start; the
/// version texts make their place vary.
constexpr size_t kHeaderProbeSize = 1024;
constexpr const char* kUncompressedSignature = "VeltoRaw";
constexpr const char* kHeaderParseError = "Failed to parsed asset bundle header";

struct ContainerLayout
{
    UInt64 headerSize = 0;
    UInt64 directorySize = 0;
};

/// The header fields that locate the directory, each checked against the
/// header it lies in and against the file's length. Reports its failures.
bool ReadContainerLayout(File& file, UInt64 fileLength, ContainerLayout& layout)
{
    UInt8 probe[kHeaderProbeSize];
    const size_t wanted = static_cast<size_t>(std::min<UInt64>(kHeaderProbeSize, fileLength));
    const size_t got = wanted < kMinimumHeaderSize ? 0 : file.ReadAt(0, probe, wanted);
    if (got < kMinimumHeaderSize)
    {
        ErrorString("Error while reading asset bundle header!");
        return false;
    }

    const std::string signature(reinterpret_cast<const char*>(probe),
                                strnlen(reinterpret_cast<const char*>(probe), kMinimumHeaderSize));
    if (signature != kUncompressedSignature)
    {
        ErrorString(FormatString("This asset bundle was not created with UncompressedAssetBundle flag, expected id "
                                 "'%s', got '%s'",
                                 kUncompressedSignature, signature.c_str()));
        return false;
    }

    BigEndianCursor fields(probe, probe + got);
    std::string text;
    UInt32 value = 0;
    UInt32 headerSize = 0;
    UInt32 levelCount = 0;
    const bool fixedFieldsRead = fields.ReadText(text) && fields.ReadU32(value) && fields.ReadText(text) &&
                                 fields.ReadText(text) && fields.ReadU32(value) && fields.ReadU32(headerSize) &&
                                 fields.ReadU32(value) && fields.ReadU32(levelCount);
    // After the level count: its rows, the complete file size and the directory size.
    const UInt64 levelTableAt = fields.Offset();
    if (!fixedFieldsRead || headerSize > fileLength || headerSize < levelTableAt + 8 ||
        levelCount > (headerSize - levelTableAt - 8) / 8)
    {
        ErrorString(kHeaderParseError);
        return false;
    }

    std::vector<UInt8> header(headerSize);
    if (file.ReadAt(0, header.data(), header.size()) != header.size())
    {
        ErrorString("Error while reading asset bundle header!");
        return false;
    }
    BigEndianCursor rest(header.data() + levelTableAt, header.data() + header.size());
    UInt32 directorySize = 0;
    if (!rest.Skip(static_cast<size_t>(levelCount) * 8) || !rest.ReadU32(value) || !rest.ReadU32(directorySize) ||
        directorySize > fileLength - headerSize)
    {
        ErrorString(kHeaderParseError);
        return false;
    }
    layout.headerSize = headerSize;
    layout.directorySize = directorySize;
    return true;
}

/// The directory, each entry inside the file.
bool ReadContainerDirectory(File& file, UInt64 fileLength, const ContainerLayout& layout,
                            AssetBundleFileDirectory& directory)
{
    std::vector<UInt8> bytes(static_cast<size_t>(layout.directorySize));
    const UInt32 dataSize = static_cast<UInt32>(std::min<UInt64>(fileLength - layout.headerSize, UINT32_MAX));
    const bool read = file.ReadAt(static_cast<int64_t>(layout.headerSize), bytes.data(), bytes.size()) == bytes.size();
    if (!read || !ReadFileDirectory(directory, bytes.data(), bytes.data() + bytes.size(), layout.headerSize, dataSize))
    {
        ErrorString(kHeaderParseError);
        return false;
    }
    return true;
}

/// Registers every entry, or none: a refusal takes back the ones registered
/// before it, so no half of a bundle stays open. Reports its failures.
bool RegisterContainerFiles(PersistentManager& manager, const std::string& path,
                            const AssetBundleFileDirectory& directory)
{
    manager.Lock();
    for (const AssetBundleFileEntry& entry : directory)
    {
        if (manager.IsStreamLoaded(entry.name))
        {
            manager.Unlock();
            ErrorString(FormatString("The asset bundle '%s' can't be loaded because another asset bundle with the "
                                     "same files are already loaded.",
                                     path.c_str()));
            return false;
        }
    }
    for (size_t i = 0; i < directory.size(); ++i)
    {
        if (manager.LoadCachedFileStream(directory[i].name, path, kLoadFromSerializedFile,
                                         static_cast<size_t>(directory[i].offset)))
            continue;
        for (size_t registered = 0; registered < i; ++registered)
            manager.UnloadStream(directory[registered].name);
        manager.Unlock();
        ErrorString(FormatString("The asset bundle '%s' can't be loaded because it was not built with the right "
                                 "version or build target.",
                                 path.c_str()));
        return false;
    }
    manager.Unlock();
    return true;
}
} // namespace

AssetBundle* CreateAssetBundleFromFile(const std::string& path)
{
    PersistentManager* manager = GetPersistentManager();
    if (manager == nullptr)
        return nullptr;

    // Opened as is, a pipe would wait for a writer and a device never end.
    struct stat info;
    if (stat(MakeAbsolutePath(path).c_str(), &info) == 0 && !S_ISREG(info.st_mode))
    {
        ErrorString(FormatString("The asset bundle '%s' is a folder, a pipe or a device, not a file.", path.c_str()));
        return nullptr;
    }
    File file;
    if (!file.Open(path, kFileModeRead, kFileOpenSilent))
        return nullptr;
    const int64_t length = FileSizeOf(path);
    const UInt64 fileLength = length > 0 ? static_cast<UInt64>(length) : 0;

    ContainerLayout layout;
    AssetBundleFileDirectory directory;
    const bool read = ReadContainerLayout(file, fileLength, layout) &&
                      ReadContainerDirectory(file, fileLength, layout, directory);
    file.Close();
    if (!read)
        return nullptr;

    if (directory.empty() || !IsAssetBundleFileName(directory.front().name))
    {
        ErrorString("The velto3d file is not a valid asset bundle.");
        return nullptr;
    }
    if (!RegisterContainerFiles(*manager, path, directory))
        return nullptr;

    const std::string firstFileName = directory.front().name;
    AssetBundleFileDirectory* owned = VELTO_NEW(AssetBundleFileDirectory, kMemFile)(directory);
    if (owned == nullptr)
    {
        // Without its directory the bundle could never release its files.
        for (const AssetBundleFileEntry& entry : directory)
            manager->UnloadStream(entry.name);
        return nullptr;
    }
    return CreateAssetBundleObject(path, firstFileName, owned, nullptr, true);
}
