#pragma once
// What the two disk-cache readers share: a temporary folder of the download
// cache that holds a locked "__lock" file while the download is written, the
// directory's files written into it as their bytes arrive, and at the end the
// folder's info file and the move of the folder into place in the current
// cache. A writer that is not published removes its folder.
//
// File names come from the container: each must be a plain file name (no
// path separator, no "..", no NUL, none of the cache's own file names, no
// repeats), so nothing is ever written outside the temporary folder.

#include "Runtime/core/utilities/BaseTypes.h"
#include "Runtime/core/utilities/File.h"
#include "Runtime/objects/streaming/FileStream.h"

#include <cstdint>
#include <string>
#include <vector>

class DiskCacheFileWriter
{
public:
    /// Makes the temporary folder and its lock file; on failure the error
    /// text is set and every other call fails.
    DiskCacheFileWriter(const std::string& url, int version);
    /// Discards the folder unless it was published.
    ~DiskCacheFileWriter();
    DiskCacheFileWriter(const DiskCacheFileWriter&) = delete;
    DiskCacheFileWriter& operator=(const DiskCacheFileWriter&) = delete;

    /// Empty while fine; else why the writer stopped.
    const std::string& GetError() const { return m_Error; }
    /// The last failure was a name the container must not use.
    bool IsNameRefused() const { return m_NameRefused; }
    const std::string& GetTemporaryFolder() const { return m_TemporaryFolder; }

    /// Takes the directory's files and makes room in the cache for totalSize bytes.
    bool Prepare(const std::vector<FileStreamEntry>& entries, UInt64 totalSize);
    /// Writes the piece of decoded data at [position, position + length) into
    /// every file it overlaps, in any directory order.
    bool Write(UInt64 position, const UInt8* bytes, size_t length);
    /// Writes the info file and moves the folder into place as the cached
    /// download of (URL, version), which the cache then records.
    bool Publish();
    /// Closes everything and removes the temporary folder.
    void Discard();

    bool IsPrepared() const { return m_Prepared; }
    UInt64 GetBytesWritten() const { return m_BytesWritten; }

private:
    struct Target
    {
        std::string name;
        std::string path;
        UInt32 start;
        UInt32 end;
        UInt32 written;
        bool created;
    };

    bool Fail(const std::string& text);
    bool RefuseName(const std::string& name);
    bool OpenTarget(size_t index);
    void CloseOpenFile();

    std::string m_Url;
    int m_Version;
    std::string m_TemporaryFolder;
    File m_LockFile;
    File m_OpenFile;
    size_t m_OpenIndex = SIZE_MAX;  // the target m_OpenFile writes, SIZE_MAX when none
    std::vector<Target> m_Targets;
    UInt64 m_BytesWritten = 0;
    std::string m_Error;
    bool m_NameRefused = false;
    bool m_Prepared = false;
    bool m_Published = false;
};
