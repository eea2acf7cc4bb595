#pragma once
// Stand-in for the audio toolbox's system sounds. Nothing is heard; each
// sound played is counted so tests and the scenario driver can see it.

#include <cstdint>

namespace HostFoundation
{
/// The system sound that makes the device vibrate.
constexpr uint32_t kSystemSoundVibrate = 4095;

void PlaySystemSound(uint32_t soundID);
/// How often the sound was played since start or the last reset.
int GetSystemSoundPlayCount(uint32_t soundID);
void ResetSystemSoundCounts();
} // namespace HostFoundation
