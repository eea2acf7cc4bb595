#pragma once
// Scratch render textures by description: a request takes a released
// texture of exactly that description when there is one, else a new one
// ("TempBuffer N"). Released textures nobody asked for again during a number
// of frames are destroyed. Textures are held by instance ID, so one destroyed
// elsewhere is only skipped. Main thread.

#include "Runtime/camera/rendertextures/PoolAllocator.h"

#include <list>
#include <set>

class RenderTexture;

/// Request flags.
enum TempBufferFlags
{
    kTempBufferCube = 1,
    kTempBufferDiscardHint = 2,
    kTempBufferDepthOption = 4,
};

/// Read/write modes of a request.
enum TempBufferReadWrite
{
    kTempBufferReadWriteDefault = 0,
    kTempBufferReadWriteLinear = 1,
    kTempBufferReadWriteSRGB = 2,
};

class RenderBufferManager
{
public:
    /// The frames a released texture waits for reuse when the player loop ages the pool.
    static constexpr int kUnusedFramesBeforeDestroy = 15;

    RenderBufferManager() = default;
    RenderBufferManager(const RenderBufferManager&) = delete;
    RenderBufferManager& operator=(const RenderBufferManager&) = delete;

    /// width or height below 1: the current camera's pixel size (-n: divided
    /// by n). depthFormat 0 none, 1 16-bit, 2 24-bit; colorFormat 7 and 9 the
    /// device's default and HDR formats. Null for an invalid request.
    RenderTexture* GetTempBuffer(int width, int height, int depthFormat, int colorFormat, int flags,
                                 int readWrite = kTempBufferReadWriteDefault, int antiAliasing = 1);
    /// Null does nothing; a texture not handed out is reported and left alone.
    void ReleaseTempBuffer(RenderTexture* texture);
    /// Advances the frame counter; destroys free textures released more than frames calls ago.
    void GarbageCollect(int frames);
    /// Destroys every texture handed out or free.
    void Cleanup();

    int GetCreatedCount() const { return m_CreatedCount; }
    int GetFrameCounter() const { return m_FrameCounter; }
    size_t GetFreeCount() const { return m_FreeTextures.size(); }
    size_t GetTakenCount() const { return m_TakenTextures.size(); }

private:
    struct FreeEntry
    {
        int releaseFrame;
        int textureID;
    };

    std::list<FreeEntry, MemPoolAllocator<FreeEntry>> m_FreeTextures;
    std::set<int, std::less<int>, MemPoolAllocator<int>> m_TakenTextures;
    int m_CreatedCount = 0;
    int m_FrameCounter = 0;
};

/// Made when the graphics modules start, ended at shutdown (the textures themselves stay).
void InitializeRenderBufferManager();
void CleanupRenderBufferManager();
/// The manager; null outside its life.
RenderBufferManager* GetRenderBufferManagerPtr();
RenderBufferManager& GetRenderBufferManager();
/// The player loop's per-frame ageing; nothing without a manager.
void CollectTemporaryRenderTextures(int unusedFrames);
