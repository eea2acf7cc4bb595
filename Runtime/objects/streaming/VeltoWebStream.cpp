/*
 * Turns a download arriving in pieces into readable files, with one worker thread per stream.
 * FeedData packs the bytes into pooled chunks on a queue; the worker takes them, parses the header
 * from the first one and hands the rest to a reader that keeps the content in memory or in a disk
 * cache. Update, run for registered streams by UpdateAll, compares what the reader has decoded
 * with the header's level table and publishes the available levels and the done flag. Registry,
 * state, reader and queue have separate locks, and atomic flags carry progress between threads.
 */
#include "Runtime/objects/streaming/VeltoWebStream.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/StaticInitList.h"
#include "Runtime/objects/streaming/CompressedFileStream.h"
#include "Runtime/objects/streaming/CompressedFileStreamDiskCache.h"
#include "Runtime/objects/streaming/UncompressedFileStream.h"
#include "Runtime/objects/streaming/UncompressedFileStreamDiskCache.h"
#include "Runtime/objects/streaming/WebStreamChunkPool.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr UInt32 kChunkSize = static_cast<UInt32>(WebStreamChunkPool::kChunkSize);

// Guards the list of live streams and their reference counts. UpdateAll holds it while Update
// takes it again, so the code relies on Mutex letting its owner re-enter.
Mutex& RegistryLock()
{
    static Mutex lock;
    return lock;
}

void ShutdownWebStreams()
{
    // Workers give their chunks back to the pool, so they are stopped before the pool is emptied.
    VeltoWebStream::StopAllStreams();
    WebStreamChunkPool::FreeAll();
}

StaticInitList s_WebStreamShutdown(nullptr, ShutdownWebStreams);
} // namespace

VeltoWebStream* VeltoWebStream::s_FirstLive = nullptr;

void* VeltoWebStream::operator new(size_t size)
{
    void* memory = AllocateLabelled(size, alignof(VeltoWebStream), kMemFile, kAllocateOptionNone, __FILE__, __LINE__);
    if (memory == nullptr)
        throw std::bad_alloc();
    return memory;
}

void* VeltoWebStream::operator new(size_t size, const std::nothrow_t&) noexcept
{
    return AllocateLabelled(size, alignof(VeltoWebStream), kMemFile, kAllocateOptionNone, __FILE__, __LINE__);
}

void VeltoWebStream::operator delete(void* pointer)
{
    FreeLabelled(pointer, kMemFile);
}

VeltoWebStream::VeltoWebStream(const char* cacheURL, int cacheVersion, UInt32 expectedCRC)
    : m_CacheURL(cacheURL != nullptr ? cacheURL : ""), m_CacheVersion(cacheVersion), m_ExpectedCRC(expectedCRC)
{
    Link();
    m_Worker.SetName("VeltoWebStream");
    m_Worker.Start(WorkerEntry, this);
    if (!m_Worker.IsRunning())
    {
        // No worker will ever return a chunk, so a producer must not wait for one; TakeNewChunk
        // tests this flag.
        m_WorkerEnded.store(true, std::memory_order_release);
        Fail("Could not start the web stream's worker thread.");
    }
}

VeltoWebStream::~VeltoWebStream()
{
    // Out of the registry first, so no update reaches a stream being taken down.
    {
        Mutex::AutoLock lock(RegistryLock());
        UnlinkLocked();
    }
    RequestStop();
    // The worker uses m_Reader without taking the lock, so it must have ended before the reader is
    // deleted.
    m_Worker.Join(true);
    {
        Mutex::AutoLock lock(m_ReaderLock);
        VELTO_DELETE(m_Reader, kMemFile);
        m_Reader = nullptr;
    }
    Mutex::AutoLock lock(m_QueueLock);
    // Chunks the worker never took still count as outstanding and belong to the pool.
    for (const Chunk& chunk : m_Queue)
        GiveBackChunk(chunk.buffer);
    m_Queue.clear();
}

void VeltoWebStream::Retain()
{
    Mutex::AutoLock lock(RegistryLock());
    ++m_ReferenceCount;
}

void VeltoWebStream::Release()
{
    bool destroy = false;
    {
        Mutex::AutoLock lock(RegistryLock());
        destroy = --m_ReferenceCount <= 0;
    }
    // Deleted after the lock is released, so other streams are not held up while the destructor
    // joins the worker.
    if (destroy)
        delete this;
}

int VeltoWebStream::GetReferenceCount() const
{
    Mutex::AutoLock lock(RegistryLock());
    return m_ReferenceCount;
}

// Registry.

void VeltoWebStream::Link()
{
    Mutex::AutoLock lock(RegistryLock());
    m_Previous = nullptr;
    m_Next = s_FirstLive;
    if (s_FirstLive != nullptr)
        s_FirstLive->m_Previous = this;
    s_FirstLive = this;
    m_Linked = true;
}

// The caller holds the registry lock. A second call does nothing, which the destructor needs
// because Update may already have unlinked a completed stream.
void VeltoWebStream::UnlinkLocked()
{
    if (!m_Linked)
        return;
    if (m_Previous != nullptr)
        m_Previous->m_Next = m_Next;
    else
        s_FirstLive = m_Next;
    if (m_Next != nullptr)
        m_Next->m_Previous = m_Previous;
    m_Previous = nullptr;
    m_Next = nullptr;
    m_Linked = false;
}

bool VeltoWebStream::IsRegistered() const
{
    Mutex::AutoLock lock(RegistryLock());
    return m_Linked;
}

void VeltoWebStream::UpdateAll()
{
    Mutex::AutoLock lock(RegistryLock());
    // Update may unlink the stream it runs on, never another one.
    for (VeltoWebStream* stream = s_FirstLive; stream != nullptr;)
    {
        // Fetched first because unlinking sets m_Next to null, which would end the walk early.
        VeltoWebStream* next = stream->m_Next;
        stream->Update();
        stream = next;
    }
}

// Streams stay linked and allocated; only their workers end. The worker's methods here do not take
// the registry lock, so joining while holding it does not block them.
void VeltoWebStream::StopAllStreams()
{
    Mutex::AutoLock lock(RegistryLock());
    for (VeltoWebStream* stream = s_FirstLive; stream != nullptr; stream = stream->m_Next)
    {
        stream->RequestStop();
        stream->m_Worker.Join(true);
    }
}

void VeltoWebStream::RequestStop()
{
    m_StopRequested.store(true, std::memory_order_release);
    // The flag is set before the signal, so a worker woken by it sees the request when it tests
    // its loop condition.
    m_WorkQueued.Signal();
}

// State read by other threads.

std::string VeltoWebStream::GetError() const
{
    Mutex::AutoLock lock(m_StateLock);
    return m_Error;
}

std::string VeltoWebStream::GetCacheURL() const
{
    Mutex::AutoLock lock(m_StateLock);
    return m_CacheURL;
}

FileStream* VeltoWebStream::GetReader() const
{
    Mutex::AutoLock lock(m_ReaderLock);
    return m_Reader;
}

UInt32 VeltoWebStream::GetCompleteFileSize() const
{
    return IsHeaderParsed() ? m_Header.m_CompleteFileSize : 0;
}

void VeltoWebStream::Fail(const std::string& text)
{
    {
        Mutex::AutoLock lock(m_StateLock);
        // The first failure wins; later calls leave its text alone. The state lock is dropped
        // before the reader lock is taken, so the two are not nested here.
        if (m_Failed.load(std::memory_order_relaxed))
            return;
        m_Error = text;
        m_Failed.store(true, std::memory_order_release);
    }
    m_WorkQueued.Signal();  // a waiting worker ends
    // A failed stream offers no files, even those already complete.
    Mutex::AutoLock lock(m_ReaderLock);
    if (m_Reader != nullptr)
        m_Reader->DropEntries();
}

bool VeltoWebStream::IsDone() const
{
    if (HasFailed())
        return true;
    // Without an expected CRC the stream is done as soon as the required levels are available,
    // even while the rest is still arriving. With one, the worker must also have completed the
    // stream.
    return (m_ExpectedCRC == 0 || IsFinished()) && m_Done.load(std::memory_order_acquire);
}

float VeltoWebStream::GetProgress() const
{
    if (!IsHeaderParsed())
        return 0.0f;
    // Levels count from 0: with 3 required levels this asks for the progress of level 2.
    return GetProgressForLevel(static_cast<int>(m_Header.m_RequiredLevelCount) - 1);
}

float VeltoWebStream::GetProgressForLevel(int level) const
{
    const size_t rows = IsHeaderParsed() ? m_Header.m_Levels.size() : 0;
    if (level < 0 || static_cast<size_t>(level) >= rows)
    {
        ErrorString("GetProgressForLevel level index is out of range");
        return 0.0f;
    }
    if (GetAvailableLevels() > level)
        return 1.0f;
    const UInt64 processed = GetProcessedBytes();
    const UInt32 end = m_Header.m_Levels[static_cast<size_t>(level)].compressedEnd;
    // Also covers an end of 0, which would otherwise divide by zero below. With 300 bytes
    // processed and an end of 1200 the result is 0.25.
    if (processed >= end)
        return 1.0f;
    return std::clamp(static_cast<float>(processed) / static_cast<float>(end), 0.0f, 1.0f);
}

// Producer.

bool VeltoWebStream::TakeNewChunk(Chunk& chunk)
{
    // Nobody will take chunks any more: the bytes are dropped.
    auto givingUp = [this] {
        return HasFailed() || m_StopRequested.load(std::memory_order_acquire) ||
               m_WorkerEnded.load(std::memory_order_acquire);
    };
    // A slot is reserved by counting first and undone when that passes the limit. With a limit of
    // 4, the fourth chunk brings the count to 4 and is granted, while a fifth would make 5 and has
    // to wait.
    while (m_OutstandingChunks.fetch_add(1) + 1 > kMaxOutstandingChunks)
    {
        m_OutstandingChunks.fetch_sub(1);
        if (givingUp())
            return false;
        // Old signals go; one given after the count was read below is kept.
        m_ChunkReturned.Reset();
        if (m_OutstandingChunks.load() < kMaxOutstandingChunks)
            continue;
        // Asked again because the reset above may have erased the signal of a worker that just
        // ended; waiting without this test could last for ever.
        if (givingUp())
            return false;
        m_ChunkReturned.WaitForSignal();
    }
    chunk.filled = 0;
    chunk.buffer = WebStreamChunkPool::Take();
    if (chunk.buffer != nullptr)
        return true;
    // The reserved slot goes back, as no chunk came of it.
    m_OutstandingChunks.fetch_sub(1);
    Fail(FormatString("Could not allocate web stream chunk (size %d)", static_cast<int>(kChunkSize)));
    return false;
}

void VeltoWebStream::GiveBackChunk(UInt8* buffer)
{
    // The slot and the buffer are returned before the signal, so a woken producer finds both.
    m_OutstandingChunks.fetch_sub(1);
    WebStreamChunkPool::Give(buffer);
    m_ChunkReturned.Signal();
}

void VeltoWebStream::FeedData(const void* bytes, size_t length, int status)
{
    const UInt8* from = static_cast<const UInt8*>(bytes);
    // A failed stream takes no more bytes: nobody would ever read them.
    size_t left = from != nullptr && !HasFailed() ? length : 0;
    // With room for 40 bytes in the last chunk and 100 to store, the first turn fills that chunk
    // and signals, and the second puts 60 into a new one without signalling. A partly filled chunk
    // is taken off the queue while it is written, so the worker cannot see it half done. Byte
    // order depends on one thread feeding at a time.
    while (left > 0)
    {
        Chunk chunk{0, nullptr};
        {
            Mutex::AutoLock lock(m_QueueLock);
            if (!m_Queue.empty() && m_Queue.back().filled < kChunkSize)
            {
                chunk = m_Queue.back();
                m_Queue.pop_back();
            }
        }
        if (chunk.buffer == nullptr && !TakeNewChunk(chunk))
            return;
        const size_t count = std::min<size_t>(kChunkSize - chunk.filled, left);
        std::memcpy(chunk.buffer + chunk.filled, from, count);
        chunk.filled += static_cast<UInt32>(count);
        from += count;
        left -= count;
        {
            Mutex::AutoLock lock(m_QueueLock);
            m_Queue.push_back(chunk);
        }
        // While data is still arriving the worker leaves partial chunks alone, so waking it for
        // one would be useless.
        if (chunk.filled == kChunkSize)
            m_WorkQueued.Signal();
    }
    if (status == kFeedLastBytes)
    {
        // Set after the last chunk is queued; the worker then accepts a partial chunk and treats
        // an empty queue as the end.
        m_AllDataReceived.store(true, std::memory_order_release);
        m_WorkQueued.Signal();
    }
}

// Worker.

int32_t VeltoWebStream::WorkerEntry(void* userData)
{
    VeltoWebStream& stream = *static_cast<VeltoWebStream*>(userData);
    stream.RunWorker();
    // A producer waiting for a chunk to come back must see this.
    stream.m_WorkerEnded.store(true, std::memory_order_release);
    stream.m_ChunkReturned.Signal();
    return 0;
}

// Ends in one of three ways: CompleteStream when the data has run out, a plain return when a chunk
// could not be processed, or closing the reader unpublished after a stop or failure.
void VeltoWebStream::RunWorker()
{
    while (!m_StopRequested.load(std::memory_order_acquire) && !HasFailed())
    {
        // Read before the queue: once it is set, every chunk is queued.
        const bool allReceived = IsAllDataReceived();
        Chunk chunk{0, nullptr};
        bool empty = false;
        {
            Mutex::AutoLock lock(m_QueueLock);
            empty = m_Queue.empty();
            // While the download runs only full chunks are taken, so the
            // header comes in one piece unless the container is smaller.
            if (!empty && (allReceived || m_Queue.front().filled >= kChunkSize))
            {
                chunk = m_Queue.front();
                m_Queue.pop_front();
            }
        }
        if (empty && allReceived)
        {
            CompleteStream();
            return;
        }
        if (chunk.buffer == nullptr)
        {
            // Reached with an empty queue or only a partial chunk. A full chunk, the end of the
            // data, a stop or a failure signals here, and the loop then looks at everything
            // afresh.
            m_WorkQueued.WaitForSignal();
            continue;
        }
        const bool processed = ProcessChunk(chunk.buffer, chunk.filled);
        // Given back before the result is tested, so a failed chunk also frees its slot.
        GiveBackChunk(chunk.buffer);
        if (!processed)
            return;
    }
    CloseReaderWithoutPublishing();
}

// Only the first chunk carries the header, and it must hold all of it. If that chunk has 1000
// bytes and the header takes 60, the reader gets 940.
bool VeltoWebStream::ProcessChunk(const UInt8* bytes, UInt32 length)
{
    UInt32 headerSize = 0;
    if (!IsHeaderParsed())
    {
        WebStreamHeader header;
        if (WebStreamHeader::Parse(header, bytes, bytes + length) != kWebStreamHeaderComplete)
        {
            Fail("Invalid Velto Web File (Can't parse header).");
            m_StopRequested.store(true, std::memory_order_release);
            m_ProcessedBytes.fetch_add(length);
            return false;
        }
        // Parse checked that the whole header is inside the chunk.
        headerSize = header.m_HeaderSize;
        // Written before the flag, because other threads read m_Header without a lock once they
        // see it parsed.
        m_Header = header;
        m_HeaderParsed.store(true, std::memory_order_release);
    }
    const UInt8* rest = bytes + headerSize;
    const size_t restLength = length - headerSize;
    if (!ProcessWithReader(rest, restLength))
        return false;
    // Header bytes are left out, so the count can be compared with the levels' compressedEnd.
    m_ProcessedBytes.fetch_add(restLength, std::memory_order_release);
    return true;
}

bool VeltoWebStream::ProcessWithReader(const UInt8* bytes, size_t length)
{
    // Created only now because the header decides the kind of reader. This happens even with
    // length 0, so a container that is just a header still has a reader to complete.
    if (m_Reader == nullptr)
    {
        FileStream* reader = CreateReader(GetCacheURL());
        if (reader == nullptr)
        {
            Fail("Could not allocate web stream reader");
            return false;
        }
        ReplaceReader(reader);
        m_ReaderFresh = true;
    }
    if (length > 0)
        m_Reader->Process(bytes, length);
    // A cache that cannot take the content before any of it was written is
    // given up: the same bytes go to a memory reader instead.
    if (m_Reader->HasError() && m_ReaderFresh && !m_Reader->IsMemoryBacked() && !m_Reader->IsContainerRefused())
    {
        ReplaceReader(nullptr);
        {
            Mutex::AutoLock lock(m_StateLock);
            // Cleared so that GetCacheURL no longer names a cache the content will not reach.
            m_CacheURL.clear();
        }
        FileStream* reader = CreateReader(std::string());
        if (reader == nullptr)
        {
            Fail("Could not allocate web stream reader");
            return false;
        }
        ReplaceReader(reader);
        if (length > 0)
            m_Reader->Process(bytes, length);
    }
    // Covers the first reader as well as its replacement; an error at this point is final for the
    // stream.
    if (m_Reader->HasError())
    {
        Fail(m_Reader->GetError());
        CloseReaderWithoutPublishing();
        return false;
    }
    // An empty piece wrote nothing, so falling back to memory stays possible.
    if (length > 0)
        m_ReaderFresh = false;
    return true;
}

// Picks one of four readers from the header's compression flag and the presence of a cache URL; an
// empty URL means memory. The header must already be parsed.
FileStream* VeltoWebStream::CreateReader(const std::string& cacheURL)
{
    const UInt32 crc = m_ExpectedCRC;
    if (m_Header.m_Compressed)
    {
        if (cacheURL.empty())
            return VELTO_NEW(CompressedFileStreamMemory, kMemFile)(crc);
        return VELTO_NEW(CompressedFileStreamDiskCache, kMemFile)(cacheURL, m_CacheVersion, crc);
    }
    // A header that claims less than itself (or no size at all) expects no data.
    const UInt32 complete = m_Header.m_CompleteFileSize;
    // A complete size of 1000 with a 60-byte header leaves 940. Without the test, a size of 0
    // would wrap round to almost 2^32.
    const UInt32 expected = complete >= m_Header.m_HeaderSize ? complete - m_Header.m_HeaderSize : 0;
    if (cacheURL.empty())
        return VELTO_NEW(UncompressedFileStream, kMemFile)(expected, crc);
    return VELTO_NEW(UncompressedFileStreamDiskCache, kMemFile)(cacheURL, m_CacheVersion, expected, crc);
}

// Takes ownership of reader; null only removes the present one. The lock keeps Update from using a
// reader while it is being deleted.
void VeltoWebStream::ReplaceReader(FileStream* reader)
{
    Mutex::AutoLock lock(m_ReaderLock);
    if (m_Reader != nullptr)
    {
        m_Reader->Abandon();
        VELTO_DELETE(m_Reader, kMemFile);
    }
    m_Reader = reader;
}

// Abandons the content but keeps the reader object, which lives on until the destructor.
void VeltoWebStream::CloseReaderWithoutPublishing()
{
    Mutex::AutoLock lock(m_ReaderLock);
    if (m_Reader != nullptr)
        m_Reader->Abandon();
}

void VeltoWebStream::CompleteStream()
{
    if (m_Reader == nullptr)
    {
        // Nothing at all arrived.
        Fail("Invalid Velto Web File (Can't parse header).");
        // On each path m_Finished is stored last, so a thread that sees it also sees a failure
        // recorded before it.
        m_Finished.store(true, std::memory_order_release);
        return;
    }
    // Catches a download that is too short as well as one that is too long, since an uncompressed
    // reader also counts the bytes it dropped.
    if (m_Reader->GetProcessedSize() != m_Reader->GetTotalSize())
    {
        Fail("Bad file length.");
        CloseReaderWithoutPublishing();
        m_Finished.store(true, std::memory_order_release);
        return;
    }
    m_Reader->Finish();
    if (m_Reader->HasError())
    {
        Fail(m_Reader->GetError());
        CloseReaderWithoutPublishing();
    }
    m_Finished.store(true, std::memory_order_release);
}

// Main thread.

void VeltoWebStream::Update()
{
    // Needed because a completed stream unlinks itself below. The registry lock is taken before
    // the reader lock, an order other code must keep.
    Mutex::AutoLock registryLock(RegistryLock());
    Mutex::AutoLock readerLock(m_ReaderLock);
    if (HasFailed() || m_Reader == nullptr || !IsHeaderParsed())
        return;
    const int levelCount = static_cast<int>(m_Header.m_Levels.size());
    const int available = GetAvailableLevels();
    if (levelCount == 0)
    {
        // Nothing to count: done once the reader completed.
        if (IsFinished())
        {
            // With no level table, the stream is done only if the header requires no levels.
            m_Done.store(m_Header.m_RequiredLevelCount == 0, std::memory_order_release);
            UnlinkLocked();
        }
        return;
    }
    if (available >= levelCount)
        return;

    const UInt32 decoded = m_Reader->GetAvailableSize();
    int count = available;
    // With uncompressed ends of 100, 250 and 400 and 300 bytes decoded, count stops at 2. Several
    // levels can become available in one update.
    while (count < levelCount && decoded >= m_Header.m_Levels[static_cast<size_t>(count)].uncompressedEnd)
        ++count;
    if (count == available)
        return;
    // Memory readers offer files while data still arrives, but their entries must be refreshed
    // before the levels are announced. Disk caches are published by Finish, so their levels wait
    // for that.
    if (m_Reader->IsMemoryBacked())
    {
        // Not yet readable is no error: tried again next frame.
        if (!m_Reader->RefreshEntries())
            return;
    }
    else if (!IsFinished())
        return;

    m_AvailableLevels.store(count, std::memory_order_release);
    m_Done.store(static_cast<UInt32>(count) >= m_Header.m_RequiredLevelCount, std::memory_order_release);
    // Nothing is left to announce, so UpdateAll need not visit this stream again.
    if (count == levelCount)
        UnlinkLocked();
}

// Blocks until the worker ends, which takes kFeedLastBytes, a failure or a stop request.
void VeltoWebStream::WaitForCompletion()
{
    // The worker ends by itself once all data has been processed.
    m_Worker.Join(false);
    // Publishes the last levels and the done flag at once instead of at the next UpdateAll.
    Update();
}
