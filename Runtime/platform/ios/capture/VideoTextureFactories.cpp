/*
 * Maps device names to factory functions in one vector searched linearly by exact name, with at
 * most one record for each name.
 */
#include "Runtime/platform/ios/capture/VideoTextureFactories.h"

#include <algorithm>

namespace
{
std::vector<VideoTextureFactoryRecord>& Factories()
{
    // Built on first use, so registration does not depend on the order of static initialization.
    static std::vector<VideoTextureFactoryRecord> factories;
    return factories;
}

std::vector<VideoTextureFactoryRecord>::iterator FindRecord(const std::string& deviceName)
{
    std::vector<VideoTextureFactoryRecord>& factories = Factories();
    return std::find_if(factories.begin(), factories.end(),
                        [&](const VideoTextureFactoryRecord& record) { return record.deviceName == deviceName; });
}
} // namespace

void RegisterVideoTextureFactory(const std::string& deviceName, VideoTextureFactory factory, bool frontFacing)
{
    if (deviceName.empty() || factory == nullptr)
        return;
    const auto it = FindRecord(deviceName);
    // A known name is overwritten in place and keeps its position in the list.
    if (it != Factories().end())
    {
        it->factory = factory;
        it->frontFacing = frontFacing;
        return;
    }
    Factories().push_back({deviceName, factory, frontFacing});
}

void UnregisterVideoTextureFactory(const std::string& deviceName)
{
    const auto it = FindRecord(deviceName);
    if (it != Factories().end())
        Factories().erase(it);
}

// Returns null for an unknown name, which is unambiguous because null factories are refused at
// registration.
VideoTextureFactory FindVideoTextureFactory(const std::string& deviceName)
{
    const auto it = FindRecord(deviceName);
    return it != Factories().end() ? it->factory : nullptr;
}

// This is the live list, not a copy: registering or unregistering can invalidate iterators and
// references into it.
const std::vector<VideoTextureFactoryRecord>& GetVideoTextureFactories()
{
    return Factories();
}
