/*
 * Hands textures from a loading thread to the main thread through one list guarded by one mutex.
 * An upload pass swaps the whole list out, so a texture queued meanwhile waits for the next pass.
 * The list holds plain pointers and owns none of them.
 */
#include "Runtime/textures/texture2d/TextureUploadQueue.h"

#include "Runtime/core/threads/Mutex.h"
#include "Runtime/core/threads/Thread.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <algorithm>
#include <vector>

namespace
{
constexpr size_t kHoldLoadingThreadBytes = 0x80000;

Mutex& QueueMutex()
{
    static Mutex mutex;
    return mutex;
}

std::vector<Texture2D*>& Queue()
{
    static std::vector<Texture2D*> queue;
    return queue;
}
} // namespace

void QueueTextureForUpload(Texture2D* texture)
{
    {
        // The inner scope frees the mutex before the sleep, so the main thread can take it during
        // that pause.
        Mutex::AutoLock lock(QueueMutex());
        Queue().push_back(texture);
    }
    Thread::Sleep(0.001);
}

void UploadPendingTextures()
{
    QueueMutex().Lock();
    std::vector<Texture2D*> pending;
    pending.swap(Queue());
    size_t bytes = 0;
    // A negative size counts as 0; cast directly, it would become a huge size_t and force the
    // hold.
    for (Texture2D* texture : pending)
        bytes += static_cast<size_t>(std::max(0, texture->GetCompleteImageSize()));
    const bool hold = bytes > kHoldLoadingThreadBytes;
    if (!hold)
        QueueMutex().Unlock();
    for (Texture2D* texture : pending)
    {
        if (texture->GetRawImageData() != nullptr)
            texture->UploadTexture(false);
    }
    if (hold)
        QueueMutex().Unlock();
}

void RemoveTextureFromUploadQueue(Texture2D* texture)
{
    Mutex::AutoLock lock(QueueMutex());
    std::vector<Texture2D*>& queue = Queue();
    queue.erase(std::remove(queue.begin(), queue.end(), texture), queue.end());
}

int CountPendingTextureUploads()
{
    Mutex::AutoLock lock(QueueMutex());
    return static_cast<int>(Queue().size());
}
