#pragma once
// Shared pieces of the web stream tests: containers made by the independent
// encoder (make_container.py) or laid out here byte by byte, a counted
// stream handle, feeding from another thread and reading a memory stream's
// files back out of its blocks.

#include "Runtime/core/utilities/BaseTypes.h"
#include "Runtime/objects/streaming/FileStream.h"
#include "Runtime/objects/streaming/VeltoWebStream.h"
#include "Runtime/objects/streaming/tests/ContainerTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

/// Bytes that LZMA cannot shrink much.
std::vector<UInt8> NoiseBytes(size_t size, unsigned seed);
/// Text-like bytes that LZMA shrinks well.
std::vector<UInt8> TextBytes(size_t size, unsigned seed);
/// One 4096-byte stretch of text over and over: large, yet quick to encode.
std::vector<UInt8> RepeatedBytes(size_t size, unsigned seed);

/// Three files and a fourth, empty one; the second is larger than a 128 KiB
/// chunk. Their bytes come from seeds firstSeed, firstSeed + 1 and firstSeed + 2.
std::vector<ContainerFile> SeveralFiles(unsigned firstSeed);

struct Container : EncodedContainer
{
    UInt32 headerSize = 0;
};

/// A container from make_container.py in a folder of its own in the
/// program's scratch folder; fails the test when the script fails.
Container MakeContainer(const std::vector<ContainerFile>& files, const ContainerOptions& options = {});

/// A directory row as laid out here: offset into the decoded data.
struct DirectoryRow
{
    std::string name;
    UInt32 offset;
    UInt32 size;
};
/// The bytes of a directory.
std::vector<UInt8> EncodeDirectory(const std::vector<DirectoryRow>& rows);
/// A stored ("VeltoRaw", format 3) container around the decoded data, with
/// one level per given uncompressed end (the last should be the data size).
std::vector<UInt8> BuildStoredContainer(const std::vector<UInt8>& decoded, const std::vector<UInt32>& levelEnds);

/// A stream with one reference, released with the handle.
class StreamHandle
{
public:
    explicit StreamHandle(const char* cacheURL = nullptr, int cacheVersion = 0, UInt32 crc = 0);
    ~StreamHandle();
    StreamHandle(const StreamHandle&) = delete;
    StreamHandle& operator=(const StreamHandle&) = delete;

    VeltoWebStream* operator->() const { return m_Stream; }
    VeltoWebStream& operator*() const { return *m_Stream; }
    /// Drops the reference now (destroying the stream).
    void Reset();

private:
    VeltoWebStream* m_Stream;
};

/// Runs Update as the player loop would until the stream is done; false after timeout.
bool UpdateUntilDone(VeltoWebStream& stream, double timeoutSeconds = 30.0);
/// Waits until the worker has handed at least bytes of the data area to its reader.
bool WaitForProcessedBytes(VeltoWebStream& stream, UInt64 bytes, double timeoutSeconds = 30.0);
/// Feeds the bytes in pieces of the given size on a thread of its own, the
/// last piece with the last-bytes status when last is set.
std::thread FeedFromThread(VeltoWebStream& stream, const std::vector<UInt8>& bytes, size_t pieceSize,
                           bool last = true);

/// The bytes of a memory reader's entry, read from its blocks.
std::vector<UInt8> EntryBytes(const FileStreamEntry& entry);
/// The reader's entries as (name, bytes), under its entry lock.
std::vector<ContainerFile> ListedFiles(FileStream& reader);

/// The files equal (names, order and bytes); prints the first difference.
::testing::AssertionResult SameFiles(const std::vector<ContainerFile>& actual,
                                     const std::vector<ContainerFile>& expected);
