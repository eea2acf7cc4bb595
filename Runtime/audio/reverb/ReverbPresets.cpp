/*
 * Holds the constant table of preset records and hands them out by reference. A small builder
 * turns each row's varying numbers into a full record and fills in the values shared by the rows.
 * The table is filled during static initialisation and not changed afterwards, so readers need no
 * lock, but another file's static initialiser must not count on it being ready.
 */
#include "Runtime/audio/reverb/ReverbPresets.h"

namespace
{
// Arguments are matched by position alone and numbers convert silently, so two swapped neighbours
// in a row would still compile; keep the rows in this parameter order.
AudioKit::ReverbProperties Preset(int environment, float environmentDiffusion, int room, int roomHF, float decayTime,
                                  float decayHFRatio, int reflections, float reflectionsDelay, int reverb,
                                  float reverbDelay, float modulationTime, float modulationDepth, float diffusion,
                                  float density, unsigned flags)
{
    AudioKit::ReverbProperties p;
    p.instance = 0;
    p.environment = environment;
    p.environmentDiffusion = environmentDiffusion;
    p.room = room;
    p.roomHF = roomHF;
    // The low-frequency room level and decay ratio, the instance and both reference frequencies
    // are the same in every preset. One that needs another value needs a new parameter here.
    p.roomLF = 0;
    p.decayTime = decayTime;
    p.decayHFRatio = decayHFRatio;
    p.decayLFRatio = 1.0f;
    p.reflections = reflections;
    p.reflectionsDelay = reflectionsDelay;
    p.reverb = reverb;
    p.reverbDelay = reverbDelay;
    p.modulationTime = modulationTime;
    p.modulationDepth = modulationDepth;
    p.hfReference = 5000.0f;
    p.lfReference = 250.0f;
    p.diffusion = diffusion;
    p.density = density;
    p.flags = flags;
    return p;
}

// The row's position is the preset number, and its first argument is one less: preset 6 is the row
// that starts with 5. Inserting or reordering rows would change the sound of zones stored with a
// number. Too many rows fail to compile, but too few do not. The second row, preset 1, matches the
// member defaults in AudioReverbZone, so change them together. The rows lie within the limits of
// AudioReverbZone::CheckConsistency, so a loaded preset isn't altered by clamping.
const AudioKit::ReverbProperties kPresets[kReverbPresetCount] = {
    Preset(-1, 1.0f, -10000, -10000, 1.0f, 1.0f, -2602, 0.007f, 200, 0.011f, 0.25f, 0.0f, 0.0f, 0.0f, 0x33f),
    Preset(0, 1.0f, -1000, -100, 1.49f, 0.83f, -2602, 0.007f, 200, 0.011f, 0.25f, 0.0f, 100.0f, 100.0f, 0x3f),
    Preset(1, 1.0f, -1000, -6000, 0.17f, 0.1f, -1204, 0.001f, 207, 0.002f, 0.25f, 0.0f, 100.0f, 100.0f, 0x3f),
    Preset(2, 1.0f, -1000, -454, 0.4f, 0.83f, -1646, 0.002f, 53, 0.003f, 0.25f, 0.0f, 100.0f, 100.0f, 0x3f),
    Preset(3, 1.0f, -1000, -1200, 1.49f, 0.54f, -370, 0.007f, 1030, 0.011f, 0.25f, 0.0f, 100.0f, 60.0f, 0x3f),
    Preset(4, 1.0f, -1000, -6000, 0.5f, 0.1f, -1376, 0.003f, -1104, 0.004f, 0.25f, 0.0f, 100.0f, 100.0f, 0x3f),
    Preset(5, 1.0f, -1000, -300, 2.31f, 0.64f, -711, 0.012f, 83, 0.017f, 0.25f, 0.0f, 100.0f, 100.0f, 0x3f),
    Preset(6, 1.0f, -1000, -476, 4.32f, 0.59f, -789, 0.02f, -289, 0.03f, 0.25f, 0.0f, 100.0f, 100.0f, 0x3f),
    Preset(7, 1.0f, -1000, -500, 3.92f, 0.7f, -1230, 0.02f, -2, 0.029f, 0.25f, 0.0f, 100.0f, 100.0f, 0x3f),
    Preset(8, 1.0f, -1000, 0, 2.91f, 1.3f, -602, 0.015f, -302, 0.022f, 0.25f, 0.0f, 100.0f, 100.0f, 0x1f),
    Preset(9, 1.0f, -1000, -698, 7.24f, 0.33f, -1166, 0.02f, 16, 0.03f, 0.25f, 0.0f, 100.0f, 100.0f, 0x3f),
    Preset(10, 1.0f, -1000, -1000, 10.05f, 0.23f, -602, 0.02f, 198, 0.03f, 0.25f, 0.0f, 100.0f, 100.0f, 0x3f),
    Preset(11, 1.0f, -1000, -4000, 0.3f, 0.1f, -1831, 0.002f, -1630, 0.03f, 0.25f, 0.0f, 100.0f, 100.0f, 0x3f),
    Preset(12, 1.0f, -1000, -300, 1.49f, 0.59f, -1219, 0.007f, 441, 0.011f, 0.25f, 0.0f, 100.0f, 100.0f, 0x3f),
    Preset(13, 1.0f, -1000, -237, 2.7f, 0.79f, -1214, 0.013f, 395, 0.02f, 0.25f, 0.0f, 100.0f, 100.0f, 0x3f),
    Preset(14, 0.3f, -1000, -270, 1.49f, 0.86f, -1204, 0.007f, -4, 0.011f, 0.25f, 0.0f, 100.0f, 100.0f, 0x3f),
    Preset(15, 0.3f, -1000, -3300, 1.49f, 0.54f, -2560, 0.162f, -229, 0.088f, 0.25f, 0.0f, 79.0f, 100.0f, 0x3f),
    Preset(16, 0.5f, -1000, -800, 1.49f, 0.67f, -2273, 0.007f, -1691, 0.011f, 0.25f, 0.0f, 50.0f, 100.0f, 0x3f),
    Preset(17, 0.27f, -1000, -2500, 1.49f, 0.21f, -2780, 0.3f, -1434, 0.1f, 0.25f, 0.0f, 27.0f, 100.0f, 0x1f),
    Preset(18, 1.0f, -1000, -1000, 1.49f, 0.83f, -10000, 0.061f, 500, 0.025f, 0.25f, 0.0f, 100.0f, 100.0f, 0x3f),
    Preset(19, 0.21f, -1000, -2000, 1.49f, 0.5f, -2466, 0.179f, -1926, 0.1f, 0.25f, 0.0f, 21.0f, 100.0f, 0x3f),
    Preset(20, 1.0f, -1000, 0, 1.65f, 1.5f, -1363, 0.008f, -1153, 0.012f, 0.25f, 0.0f, 100.0f, 100.0f, 0x1f),
    Preset(21, 0.8f, -1000, -1000, 2.81f, 0.14f, 429, 0.014f, 1023, 0.021f, 0.25f, 0.0f, 80.0f, 60.0f, 0x3f),
    Preset(22, 1.0f, -1000, -4000, 1.49f, 0.1f, -449, 0.007f, 1700, 0.011f, 1.18f, 0.348f, 100.0f, 100.0f, 0x3f),
    Preset(23, 0.5f, -1000, 0, 8.39f, 1.39f, -115, 0.002f, 985, 0.03f, 0.25f, 0.0f, 100.0f, 100.0f, 0x1f),
    Preset(24, 0.6f, -1000, -400, 17.23f, 0.56f, -1713, 0.02f, -613, 0.03f, 0.25f, 0.31f, 100.0f, 100.0f, 0x1f),
    Preset(25, 0.5f, -1000, -151, 7.56f, 0.91f, -626, 0.02f, 774, 0.03f, 0.25f, 0.0f, 100.0f, 100.0f, 0x1f),
};
} // namespace

const AudioKit::ReverbProperties& GetReverbPresetProperties(int index)
{
    // The index isn't checked. The user preset, 27, has no row, which is why
    // AudioReverbZone::GetProperties compares with kReverbPresetCount before calling. The
    // reference stays valid while the program runs; callers that want changes work on a copy.
    return kPresets[index];
}
