#pragma once
// Device names that other engine code serves with textures of its own (a
// movie feed, a test pattern): creating a camera texture for exactly such a
// name asks the registered factory for it, and the scripts' device list
// shows the name beside the capture devices. Main thread.

#include <string>
#include <vector>

class WebCamTexture;

/// Makes a texture of the camera class (or one derived from it) through
/// ProduceObject; null when it cannot.
using VideoTextureFactory = WebCamTexture* (*)();

struct VideoTextureFactoryRecord
{
    std::string deviceName;
    VideoTextureFactory factory = nullptr;
    bool frontFacing = false;
};

/// Registers a factory under an exact device name; a second registration of
/// the name replaces the first. A null factory or an empty name is ignored.
void RegisterVideoTextureFactory(const std::string& deviceName, VideoTextureFactory factory, bool frontFacing);
void UnregisterVideoTextureFactory(const std::string& deviceName);
/// The factory registered under exactly that name, or null.
VideoTextureFactory FindVideoTextureFactory(const std::string& deviceName);
/// Every registration, in the order they were made.
const std::vector<VideoTextureFactoryRecord>& GetVideoTextureFactories();
