#pragma once
// A web stream container on its way in. A producer (a download, or a caller
// holding the whole container) feeds bytes in any sizes; the stream copies
// them into 131072-byte chunks and queues them; a worker thread of its own
// parses the header from the first chunk, creates the matching reader
// (memory or download cache, LZMA-coded or stored) and feeds it the rest.
// Once per frame, on the main thread, UpdateAll makes complete levels
// available; the stream is done when the required levels are there.
//
// Lock order: the registry lock, then a stream's reader lock, then its
// reader's entry lock. The worker never takes the registry lock.

#include "Runtime/core/threads/Mutex.h"
#include "Runtime/core/threads/Semaphore.h"
#include "Runtime/core/threads/Thread.h"
#include "Runtime/core/utilities/BaseTypes.h"
#include "Runtime/objects/streaming/WebStreamHeader.h"

#include <atomic>
#include <cstddef>
#include <deque>
#include <new>
#include <string>

class FileStream;

class VeltoWebStream
{
public:
    /// The status argument of FeedData.
    enum FeedStatus
    {
        kFeedMoreToCome = 0,
        kFeedLastBytes = 1,
    };
    /// Chunks taken by the producer and not yet given back by the worker; a
    /// producer that would take one more waits until the worker gives one back.
    static constexpr int kMaxOutstandingChunks = 9;

    /// cacheURL null or empty: the decoded data stays in memory; else it is
    /// written into the download cache under that address and version.
    /// expectedCRC 0: no check. Starts the worker and joins the registry with
    /// a reference count of 0: the creator takes the first reference.
    VeltoWebStream(const char* cacheURL, int cacheVersion, UInt32 expectedCRC);
    /// Stops and joins the worker, then frees the reader and the queued chunks.
    ~VeltoWebStream();
    VeltoWebStream(const VeltoWebStream&) = delete;
    VeltoWebStream& operator=(const VeltoWebStream&) = delete;

    // Streams live in File memory, whichever way they are made.
    static void* operator new(size_t size);
    /// Null when the memory cannot be had.
    static void* operator new(size_t size, const std::nothrow_t&) noexcept;
    static void* operator new(size_t, void* place) noexcept { return place; }
    static void operator delete(void* pointer);
    static void operator delete(void* pointer, const std::nothrow_t&) noexcept { operator delete(pointer); }
    static void operator delete(void*, void*) noexcept {}

    void Retain();
    /// Destroys the stream when the count falls to 0.
    void Release();
    int GetReferenceCount() const;

    /// Producer side, any thread but the worker. kFeedLastBytes: no more bytes
    /// will come. Gives up (dropping the bytes) once the stream failed.
    void FeedData(const void* bytes, size_t length, int status);

    /// Main thread: makes complete levels available.
    void Update();
    /// Update for every stream still in the registry; once per frame.
    static void UpdateAll();
    /// Waits for the worker to process everything, then Update. Only once all
    /// data has been fed.
    void WaitForCompletion();

    /// Failed, or the required levels are there (and, with an expected CRC,
    /// the worker has finished and checked it).
    bool IsDone() const;
    /// 0..1: the progress of the last required level; 0 before the header.
    float GetProgress() const;
    /// 0..1; reports an error and answers 0 for a level not in the table.
    float GetProgressForLevel(int level) const;

    void SetWorkerPriority(ThreadPriority priority) { m_Worker.SetPriority(priority); }

    /// Null until the first chunk was processed.
    FileStream* GetReader() const;
    /// The first error that made the stream fail; empty while it has not.
    std::string GetError() const;
    bool HasFailed() const { return m_Failed.load(std::memory_order_acquire); }
    bool IsHeaderParsed() const { return m_HeaderParsed.load(std::memory_order_acquire); }
    /// The header; read it only once IsHeaderParsed.
    const WebStreamHeader& GetHeader() const { return m_Header; }
    /// From the header; 0 before it was parsed.
    UInt32 GetCompleteFileSize() const;
    bool IsFinished() const { return m_Finished.load(std::memory_order_acquire); }
    bool IsAllDataReceived() const { return m_AllDataReceived.load(std::memory_order_acquire); }
    /// Empty when the content stays in memory (also after the cache was given up).
    std::string GetCacheURL() const;
    int GetCacheVersion() const { return m_CacheVersion; }
    UInt32 GetExpectedCRC() const { return m_ExpectedCRC; }
    int GetAvailableLevels() const { return m_AvailableLevels.load(std::memory_order_acquire); }
    /// Data-area bytes (after the header) handed to the reader so far.
    UInt64 GetProcessedBytes() const { return m_ProcessedBytes.load(std::memory_order_acquire); }
    int GetOutstandingChunks() const { return m_OutstandingChunks.load(); }
    int GetAssetBundleInstanceID() const { return m_AssetBundleInstanceID.load(); }
    void SetAssetBundleInstanceID(int instanceID) { m_AssetBundleInstanceID.store(instanceID); }
    /// Still updated each frame (not all levels available yet).
    bool IsRegistered() const;

    /// Shut-down: every stream still registered is stopped and its worker joined.
    static void StopAllStreams();

private:
    struct Chunk
    {
        UInt32 filled;
        UInt8* buffer;
    };

    static int32_t WorkerEntry(void* userData);
    void RunWorker();
    bool ProcessChunk(const UInt8* bytes, UInt32 length);
    bool ProcessWithReader(const UInt8* bytes, size_t length);
    void CompleteStream();
    void Fail(const std::string& text);

    FileStream* CreateReader(const std::string& cacheURL);
    void ReplaceReader(FileStream* reader);
    void CloseReaderWithoutPublishing();

    bool TakeNewChunk(Chunk& chunk);
    void GiveBackChunk(UInt8* buffer);

    void RequestStop();
    void Link();
    void UnlinkLocked();

    // Registry links, under the registry lock.
    VeltoWebStream* m_Previous = nullptr;
    VeltoWebStream* m_Next = nullptr;
    bool m_Linked = false;
    static VeltoWebStream* s_FirstLive;

    std::atomic<int> m_OutstandingChunks{0};
    std::string m_CacheURL;  // under the state lock
    const int m_CacheVersion;
    std::atomic<int> m_AvailableLevels{0};
    int m_ReferenceCount = 0;  // under the registry lock
    std::atomic<UInt64> m_ProcessedBytes{0};
    std::atomic<int> m_AssetBundleInstanceID{0};
    const UInt32 m_ExpectedCRC;
    std::atomic<bool> m_Done{false};
    std::atomic<bool> m_HeaderParsed{false};
    std::atomic<bool> m_StopRequested{false};
    std::atomic<bool> m_AllDataReceived{false};
    std::atomic<bool> m_Finished{false};
    std::atomic<bool> m_Failed{false};
    std::atomic<bool> m_WorkerEnded{false};
    std::string m_Error;  // under the state lock, written once, before failed
    mutable Mutex m_StateLock;
    WebStreamHeader m_Header;  // written by the worker before header parsed
    Thread m_Worker;
    FileStream* m_Reader = nullptr;  // replaced only under the reader lock
    bool m_ReaderFresh = false;      // worker: the reader has not been fed yet
    mutable Mutex m_ReaderLock;
    std::deque<Chunk> m_Queue;  // under the queue lock
    Mutex m_QueueLock;
    // Wake-ups instead of polling: the worker waits for a full chunk, the last
    // bytes or a stop; a producer at the outstanding limit waits for a chunk
    // to come back or the worker to end.
    Semaphore m_WorkQueued;
    Semaphore m_ChunkReturned;
};
