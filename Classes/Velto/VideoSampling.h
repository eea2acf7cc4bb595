#pragma once
// Turns decoded video frames into GL textures: through the displays'
// texture cache where the system has one, else by uploading the pixels
// into one of two textures that take turns ([0] holds the latest frame,
// [1] receives the next). Needs the main display's GL context current.
// Main thread only.

#include <cstdint>

namespace HostAVFoundation
{
struct SampleBuffer;
}
struct VeltoTextureCache;
struct VeltoCacheTexture;
struct VeltoPixelBuffer;

struct CMVideoSampling
{
    VeltoTextureCache* cvTextureCache = nullptr;
    VeltoCacheTexture* cvTextureCacheTexture = nullptr;
    /// The cache path's copy of the latest frame, shared with its texture.
    VeltoPixelBuffer* cvPixelBuffer = nullptr;
    uint32_t glTex[2] = {0, 0};
    /// glTex[0] holds a frame: before the first upload it names no texture
    /// storage, and is not handed out.
    bool glTexFilled = false;
};

/// Clears the record, then makes the cache or the two textures.
void InitializeVideoSampling(CMVideoSampling* sampling);
/// The texture of the latest frame: the cache texture's name, else glTex[0]
/// once a frame went into it; 0 before the first frame.
uint32_t CurrentVideoSamplingTexture(const CMVideoSampling* sampling);
/// The frame of the sample as the new latest texture; 0 when it failed.
uint32_t UpdateVideoSampling(CMVideoSampling* sampling, const HostAVFoundation::SampleBuffer* sample, int width,
                             int height);
/// Releases the cache texture and the cache, deletes the two textures.
void UninitializeVideoSampling(CMVideoSampling* sampling);
