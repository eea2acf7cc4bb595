#include "Runtime/objects/streaming/DiskCacheFileWriter.h"

#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/objects/streaming/CachingManager.h"

#include <algorithm>
#include <limits>
#include <set>

namespace
{
const char* const kWriteFailed = "Couldn't write to cache file!";

// A name that joins the temporary folder as one plain file, lists in the
// info file and leaves the cache's own files alone.
bool IsPlainFileName(const std::string& name)
{
    return name.find_first_of(std::string("/\n\r\0", 4)) == std::string::npos && name != kCacheInfoFileName &&
           name != kCacheLockFileName;
}
} // namespace

DiskCacheFileWriter::DiskCacheFileWriter(const std::string& url, int version) : m_Url(url), m_Version(version)
{
    m_TemporaryFolder = GetTempCacheFolder();
    if (m_TemporaryFolder.empty())
    {
        m_Error = "Couldn't create a temporary cache folder.";
        return;
    }
    // Held locked while the download is written, so the start-up clean-up of
    // Temp and the eviction leave this folder alone.
    if (!m_LockFile.Open(JoinPath(m_TemporaryFolder, kCacheLockFileName), kFileModeWrite, kFileOpenSilent) ||
        !m_LockFile.Lock(true, false))
        Fail(kWriteFailed);
}

DiskCacheFileWriter::~DiskCacheFileWriter()
{
    Discard();
}

bool DiskCacheFileWriter::Fail(const std::string& text)
{
    if (m_Error.empty())
        m_Error = text;
    CloseOpenFile();
    return false;
}

bool DiskCacheFileWriter::RefuseName(const std::string& name)
{
    m_NameRefused = true;
    return Fail(FormatString("Invalid Velto Web File (file name '%s' in the directory is not a plain file name).",
                             name.c_str()));
}

bool DiskCacheFileWriter::Prepare(const std::vector<FileStreamEntry>& entries, UInt64 totalSize)
{
    if (!m_Error.empty())
        return false;
    std::set<std::string> names;
    m_Targets.clear();
    for (const FileStreamEntry& entry : entries)
    {
        std::string path;
        if (!IsPlainFileName(entry.name) || !names.insert(entry.name).second ||
            !JoinPathSafe(m_TemporaryFolder, entry.name, path))
            return RefuseName(entry.name);
        m_Targets.push_back(Target{entry.name, path, entry.start, entry.end, 0, false});
    }
    if (!GetCachingManager().GetCurrentCache().FreeSpaceFor(totalSize))
        return Fail("Not enough space in cache to write file.");
    m_Prepared = true;
    return true;
}

bool DiskCacheFileWriter::OpenTarget(size_t index)
{
    CloseOpenFile();
    Target& target = m_Targets[index];
    // A file met again after another one was opened (a directory out of
    // offset order) is reopened and written on where it was.
    const int mode = target.created ? kFileModeReadWrite : kFileModeWrite;
    if (!m_OpenFile.Open(target.path, mode, kFileOpenSilent))
        return Fail(kWriteFailed);
    target.created = true;
    m_OpenIndex = index;
    return true;
}

void DiskCacheFileWriter::CloseOpenFile()
{
    if (m_OpenFile.IsOpen())
        m_OpenFile.Close();
    m_OpenIndex = SIZE_MAX;
}

bool DiskCacheFileWriter::Write(UInt64 position, const UInt8* bytes, size_t length)
{
    if (!m_Error.empty() || !m_Prepared)
        return false;
    const UInt64 pieceEnd = position + length;
    // One pass: each file takes its part of the piece, whatever the order.
    for (size_t index = 0; index < m_Targets.size(); ++index)
    {
        Target& target = m_Targets[index];
        const UInt64 from = std::max<UInt64>(target.start, position);
        const UInt64 to = std::min<UInt64>(target.end, pieceEnd);
        if (from >= to)
            continue;
        if (m_OpenIndex != index && !OpenTarget(index))
            return false;
        const size_t count = static_cast<size_t>(to - from);
        if (!m_OpenFile.WriteAt(static_cast<int64_t>(from - target.start), bytes + (from - position), count))
            return Fail(kWriteFailed);
        target.written += static_cast<UInt32>(count);
        m_BytesWritten += count;
        if (target.written >= target.end - target.start)
            CloseOpenFile();
    }
    return true;
}

bool DiskCacheFileWriter::Publish()
{
    if (!m_Error.empty())
        return false;
    CloseOpenFile();
    std::vector<std::string> names;
    for (Target& target : m_Targets)
    {
        if (target.written < target.end - target.start)
            return Fail(kWriteFailed);
        // An empty file overlaps no piece: make it here.
        if (!target.created)
        {
            if (!m_OpenFile.Open(target.path, kFileModeWrite, kFileOpenSilent))
                return Fail(kWriteFailed);
            m_OpenFile.Close();
            target.created = true;
        }
        names.push_back(target.name);
    }

    DownloadCache& cache = GetCachingManager().GetCurrentCache();
    cache.GetPath(std::string(), true);
    const size_t infoSize = CachingManager::WriteInfoFileNow(m_TemporaryFolder, names);
    if (infoSize == 0)
        return Fail("Couldn't write cache header file.");
    m_BytesWritten += infoSize;

    const std::string destination = cache.GetPath(GetCachedFolderName(m_Url, m_Version), false);
    if (destination.empty())
        return Fail("Couldn't move cache data into place.");
    if ((DirectoryExists(destination) || FileExists(destination)) && !RemovePath(destination))
        return Fail("Couldn't remove existing cached file.");

    m_LockFile.Unlock();
    m_LockFile.Close();
    RemovePath(JoinPath(m_TemporaryFolder, kCacheLockFileName));
    if (!RenameCacheFolder(m_TemporaryFolder, destination))
        return Fail("Couldn't move cache data into place.");
    m_Published = true;

    for (const std::string& name : names)
        SetFileNoBackupAttribute(JoinPath(destination, name));
    PrintConsole("%s cached to %s\n", m_Url.c_str(), destination.c_str());
    const UInt64 recorded = std::min<UInt64>(m_BytesWritten, std::numeric_limits<uint32_t>::max());
    cache.AddFolderRecord(destination, static_cast<uint32_t>(recorded));
    return true;
}

void DiskCacheFileWriter::Discard()
{
    CloseOpenFile();
    if (m_LockFile.IsOpen())
    {
        m_LockFile.Unlock();
        m_LockFile.Close();
    }
    if (!m_Published && !m_TemporaryFolder.empty() && DirectoryExists(m_TemporaryFolder))
        RemovePath(m_TemporaryFolder);
}
