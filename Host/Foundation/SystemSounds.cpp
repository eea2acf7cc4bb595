/*
 * Counts plays per sound number in a mutex-guarded map that lasts until it is reset.
 */
#include "Host/Foundation/SystemSounds.h"

#include <map>
#include <mutex>

namespace HostFoundation
{
namespace
{
std::mutex g_SystemSoundsLock;
std::map<uint32_t, int> g_PlayCounts;
} // namespace

void PlaySystemSound(uint32_t soundID)
{
    std::lock_guard<std::mutex> lock(g_SystemSoundsLock);
    // A new entry starts at 0, so the first play makes it 1.
    ++g_PlayCounts[soundID];
}

int GetSystemSoundPlayCount(uint32_t soundID)
{
    std::lock_guard<std::mutex> lock(g_SystemSoundsLock);
    // Uses find, since operator[] would add an entry for a sound that was never played.
    std::map<uint32_t, int>::const_iterator found = g_PlayCounts.find(soundID);
    return found != g_PlayCounts.end() ? found->second : 0;
}

void ResetSystemSoundCounts()
{
    std::lock_guard<std::mutex> lock(g_SystemSoundsLock);
    g_PlayCounts.clear();
}
} // namespace HostFoundation
