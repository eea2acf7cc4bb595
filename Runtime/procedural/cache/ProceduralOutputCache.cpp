/*
 * Stores the computed pixels of procedural materials as files and reads them back. Loading turns
 * each texture's valid file into an output record, deletes the files that fail and notes the
 * package UIDs it read; saving takes that set, skips those outputs and writes the others. Both
 * readers and the validity test share one header check. The folder's name list is written after
 * the pixel files have been dealt with, so that it reflects what was removed or added.
 */
#include "Runtime/procedural/cache/ProceduralOutputCache.h"

#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/core/utilities/File.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/objects/streaming/CachePaths.h"
#include "Runtime/objects/streaming/CachingManager.h"
#include "Runtime/procedural/material/ProceduralMaterial.h"
#include "Runtime/procedural/texture/ProceduralTexture.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
// Building the value from single bytes makes the machine's byte order and the alignment of p
// irrelevant: the bytes 00 02 give 512.
uint16_t Read16(const UInt8* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t Read32(const UInt8* p)
{
    // Each byte is widened before its shift, because it would otherwise promote to a signed int,
    // where 0x80 shifted by 24 does not fit.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// Only the low 16 bits are stored, which lets Put32 pass its whole value for the lower half.
void Put16(UInt8* p, uint32_t v)
{
    p[0] = static_cast<UInt8>(v);
    p[1] = static_cast<UInt8>(v >> 8);
}

void Put32(UInt8* p, uint32_t v)
{
    Put16(p, v);
    Put16(p + 2, v >> 16);
}

/// The chain bytes the header describes in the format; 0 when it describes nothing valid.
uint64_t ChainBytes(int width, int height, int mipCount, TextureFormat format)
{
    if (width <= 0 || height <= 0 || !TextureFormatIsValid(format))
        return 0;
    // Where the full chain has 9 levels, the counts 0 and 9 give the same size and 10 gives 0.
    const int full = MipLevelCountForSize(width, height, 1);
    const int levels = mipCount == 0 ? full : mipCount;
    return levels > full ? 0 : MipChainByteSize64(width, height, format, levels);
}

/// The data size of a header when the header, the format and the file length agree, else 0.
uint32_t CheckedDataSize(const UInt8* header, uint64_t fileLength, TextureFormat format)
{
    const uint32_t size = Read32(header + 12);
    // The sum is made in 64 bits, so a stored size near the 32-bit limit cannot wrap round and
    // match a short file. A file of 1040 bytes must store 1024, as 1024 + 16 = 1040.
    if (size == 0 || static_cast<uint64_t>(size) + kProceduralCacheHeaderSize != fileLength)
        return 0;
    if (ChainBytes(Read16(header + 4), Read16(header + 6), header[10], format) != size)
        return 0;
    return size;
}

// The buffer stays null here; both readers set it once the pixels are in memory.
void RecordFromHeader(const UInt8* header, SubstanceOutputRecord& record)
{
    record.buffer = nullptr;
    record.level0Width = Read16(header + 4);
    record.level0Height = Read16(header + 6);
    record.pixelFormat = header[8];
    record.channelOrder = header[9];
    record.mipmapCount = header[10];
    record.pad = 0;
}

/// The folder's list, empty when it has none or it cannot be read.
std::vector<std::string> ReadList(const std::string& folder)
{
    std::vector<std::string> names;
    // Clearing makes the result empty whatever a failed read left in the vector.
    if (!CachingManager::ReadInfoFile(folder, nullptr, &names))
        names.clear();
    return names;
}

// Every copy of the name goes, and a name that is not listed changes nothing.
void RemoveName(std::vector<std::string>& names, const std::string& name)
{
    names.erase(std::remove(names.begin(), names.end(), name), names.end());
}
} // namespace

std::string ProceduralCacheFolderName(const Hash128& hash)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string name;
    name.reserve(32);
    for (uint8_t byte : hash.bytes)
    {
        // The high half comes first, so the byte 0x3f becomes "3f".
        name += kDigits[byte >> 4];
        name += kDigits[byte & 15];
    }
    return name;
}

std::string ProceduralCacheFolder(const ProceduralMaterial& material, bool create)
{
    return GetCachingManager().GetCurrentCache().GetPath(ProceduralCacheFolderName(material.GetHash()), create);
}

std::string ProceduralCacheFileName(uint32_t packageUID)
{
    return FormatString("%u.cache", packageUID);
}

bool ParseProceduralCacheFile(const UInt8* bytes, size_t size, TextureFormat format, SubstanceOutputRecord& record)
{
    record = SubstanceOutputRecord();
    if (bytes == nullptr || size < kProceduralCacheHeaderSize)
        return false;
    const uint32_t dataSize = CheckedDataSize(bytes, size, format);
    if (dataSize == 0)
        return false;
    // Allocation waits until the stored size has been matched with the real length, so a damaged
    // header can neither ask for a huge buffer nor make the copy below run past the input.
    void* buffer = SubstanceSystem::OnMalloc(dataSize, 16);
    if (buffer == nullptr)
        return false;
    std::memcpy(buffer, bytes + kProceduralCacheHeaderSize, dataSize);
    RecordFromHeader(bytes, record);
    record.buffer = buffer;
    return true;
}

bool IsValidProceduralCacheFile(const std::string& path, TextureFormat format)
{
    UInt8 header[kProceduralCacheHeaderSize];
    const int64_t length = FileSizeOf(path);
    // The header size is cast to signed so that a negative length counts as too short; unsigned,
    // it would compare as a huge number.
    if (length < static_cast<int64_t>(kProceduralCacheHeaderSize) || !ReadFileIntoBuffer(path, header, sizeof(header)))
        return false;
    return CheckedDataSize(header, static_cast<uint64_t>(length), format) != 0;
}

bool ReadProceduralCacheFile(const std::string& path, TextureFormat format, SubstanceOutputRecord& record)
{
    record = SubstanceOutputRecord();
    const int64_t length = FileSizeOf(path);
    if (length < static_cast<int64_t>(kProceduralCacheHeaderSize))
        return false;
    File file;
    if (!file.Open(path, kFileModeRead, kFileOpenSilent))
        return false;
    UInt8 header[kProceduralCacheHeaderSize];
    bool ok = file.Read(header, sizeof(header)) == sizeof(header);
    // From here each step depends on the one before: a failed header read gives size 0, size 0
    // gives no buffer, and no buffer means no pixel read. The file is thus closed in one place for
    // every outcome.
    const uint32_t dataSize = ok ? CheckedDataSize(header, static_cast<uint64_t>(length), format) : 0;
    void* buffer = dataSize != 0 ? SubstanceSystem::OnMalloc(dataSize, 16) : nullptr;
    ok = buffer != nullptr && file.Read(buffer, dataSize) == dataSize;
    file.Close();
    if (!ok)
    {
        // The record has been left alone since its reset, so it is still empty, and nothing else
        // knows of this buffer.
        SubstanceSystem::OnFree(buffer);
        return false;
    }
    RecordFromHeader(header, record);
    record.buffer = buffer;
    return true;
}

bool WriteProceduralCacheFile(const std::string& path, TextureFormat format, const SubstanceOutputRecord& record)
{
    // The header keeps the size in 32 bits, so a longer chain is refused, not cut short. The
    // record's buffer must hold at least this many bytes.
    const uint64_t size = ChainBytes(record.level0Width, record.level0Height, record.mipmapCount, format);
    if (record.buffer == nullptr || size == 0 || size > 0xFFFFFFFFull)
        return false;
    // The zero fill also settles byte 11, the pad, which nothing below sets.
    UInt8 header[kProceduralCacheHeaderSize] = {};
    // The kit's pixel pointer is meaningless in a file: it is written 0.
    Put32(header, 0);
    Put16(header + 4, record.level0Width);
    Put16(header + 6, record.level0Height);
    header[8] = record.pixelFormat;
    header[9] = record.channelOrder;
    header[10] = record.mipmapCount;
    Put32(header + 12, static_cast<uint32_t>(size));
    File file;
    if (!file.Open(path, kFileModeWrite, kFileOpenSilent))
        return false;
    const bool ok = file.Write(header, sizeof(header)) && file.Write(record.buffer, static_cast<size_t>(size));
    file.Close();
    if (!ok)
    {
        RemovePath(path);
        return false;
    }
    SetFileNoBackupAttribute(path);
    return true;
}

// A partial result is kept. With three textures and one damaged file, two records go to the system
// and two UIDs into `read`, the bad file and its name are removed, and the answer is false,
// leaving one output to compute.
bool LoadFromCache(ProceduralMaterial& material, std::set<uint32_t>& read)
{
    if (!material.UsesOutputCache() || material.HasFlag(kProceduralChangedSinceLoad))
        return false;
    const std::string folder = ProceduralCacheFolder(material, false);
    if (folder.empty() || !DirectoryExists(folder))
        return false;
    std::vector<std::string> names = ReadList(folder);
    if (names.empty())
        return false;
    SubstanceOutputs outputs;
    bool everything = true;
    for (ProceduralTexture* texture : material.GetTextures())
    {
        if (texture == nullptr)
            continue;
        const std::string name = ProceduralCacheFileName(texture->GetSubstanceBaseTextureUID());
        const std::string path = JoinPath(folder, name);
        SubstanceOutputRecord record;
        if (ReadProceduralCacheFile(path, texture->GetTextureFormatInUse(), record))
        {
            outputs[texture] = record;
            read.insert(texture->GetSubstanceBaseTextureUID());
            continue;
        }
        RemovePath(path);
        RemoveName(names, name);
        everything = false;
    }
    // The set may be partial or even empty; a texture without a valid file is simply missing from
    // it.
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->SetCurrentOutputs(outputs);
    DownloadCache& cache = GetCachingManager().GetCurrentCache();
    // The list was not empty at the start, so it can only run out through failed reads, and false
    // agrees with `everything` here.
    if (names.empty())
    {
        RemovePath(folder);
        cache.RemoveFolderRecord(folder);
        return false;
    }
    // One time value serves both the info file and the cache's record, so the two agree.
    const int32_t now = GetCurrentTimeSeconds();
    CachingManager::WriteInfoFile(folder, names, now);
    cache.MarkFolderUsed(folder, now);
    return everything;
}

void SaveToCache(ProceduralMaterial& material, const SubstanceOutputs& outputs, const std::set<uint32_t>& read)
{
    // The written flag is set only at the very end, so a save that ends with no files leaves it
    // unset and a later call tries again.
    if (!material.UsesOutputCache() || material.HasFlag(kProceduralWrittenToCache) ||
        material.HasFlag(kProceduralChangedSinceLoad))
        return;
    const std::string folder = ProceduralCacheFolder(material, true);
    if (folder.empty())
        return;
    DownloadCache& cache = GetCachingManager().GetCurrentCache();
    // Room is made by evicting older folders, never this one.
    cache.RemoveFolderRecord(folder);
    // Starting from the existing list keeps the names of the outputs that were read from the
    // cache, which the loop skips.
    std::vector<std::string> names = ReadList(folder);
    for (const auto& output : outputs)
    {
        ProceduralTexture* texture = output.first;
        const uint32_t uid = texture->GetSubstanceBaseTextureUID();
        if (read.count(uid) != 0)
            continue;
        const std::string name = ProceduralCacheFileName(uid);
        const std::string path = JoinPath(folder, name);
        const int state = texture->GetUploadState();
        // An existing file is kept when the texture is in one of the two uploaded states; the
        // record's pixels are then not looked at.
        bool written = FileExists(path) && (state == kProceduralBakedUploaded || state == kProceduralGeneratedUploaded);
        if (!written)
        {
            const TextureFormat format = texture->GetTextureFormatInUse();
            const SubstanceOutputRecord& record = output.second;
            const uint64_t bytes = ChainBytes(record.level0Width, record.level0Height, record.mipmapCount, format);
            // The order matters: room is asked for only when the chain can be described, and the
            // file is written only when the room was granted. The header counts too, so a chain of
            // 1024 bytes asks for 1040.
            written = bytes != 0 && cache.FreeSpaceFor(bytes + kProceduralCacheHeaderSize) &&
                      WriteProceduralCacheFile(path, format, record);
        }
        // An older file of the same name goes as well, so the list and the folder stay in step.
        if (!written)
        {
            RemovePath(path);
            RemoveName(names, name);
        }
        else if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    // The cache's record was already dropped above, so only the folder itself is left to remove.
    if (names.empty())
    {
        RemovePath(folder);
        return;
    }
    CachingManager::WriteInfoFile(folder, names, GetCurrentTimeSeconds());
    // The record comes back last because its size has to include the pixel files and the list just
    // written.
    cache.AddFolderRecord(folder, static_cast<uint32_t>(GetFolderSize(folder)));
    material.SetFlag(kProceduralWrittenToCache, true);
}

// Unlike LoadFromCache this changes nothing on disk: an invalid file only makes the answer false.
// The list just has to be non-empty, after which each texture's file is judged by its header and
// length. Null textures are passed over.
bool IsProceduralCachedDataAvailable(ProceduralMaterial& material)
{
    const std::string folder = ProceduralCacheFolder(material, false);
    if (folder.empty() || ReadList(folder).empty())
        return false;
    for (ProceduralTexture* texture : material.GetTextures())
    {
        if (texture == nullptr)
            continue;
        const std::string path = JoinPath(folder, ProceduralCacheFileName(texture->GetSubstanceBaseTextureUID()));
        if (!IsValidProceduralCacheFile(path, texture->GetTextureFormatInUse()))
            return false;
    }
    return true;
}
