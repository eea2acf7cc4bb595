// Bytes as a program of tweening-library calls, run by a C# driver
// (kits_tween_calls_driver.cs) in the embedded runtime over Twine.dll: tweens
// and sequences made, paused, played, reversed, sought, completed, killed,
// filled and emptied, update passes of every kind, and callbacks that kill,
// add or take over tweens inside a pass. No exception may leave the
// library, no pass may step a top-level tweener twice or leave an empty
// entry, or a killed tween of its kind, in the list, and no input may take
// a second.

#include "KitDriverFuzz.h"

namespace
{
// The kit starts its real-time loop coroutine anew every input; the stopped
// coroutine's record waits for its managed wrapper's finalizer.
const KitDriverFuzz kTweenFuzz = {"kits_tween_calls", "Twine.dll", VELTO_TWEEN_FUZZ_DRIVER, "TweenFuzz.dll", nullptr,
                                  true};
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    return StartKitDriverFuzz(kTweenFuzz, argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return RunKitDriverFuzz(data, size);
}
