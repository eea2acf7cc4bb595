// The network provider's SetStates with the records a remote peer sends, on
// the figure's component with its three clips: the input is a sequence of
// messages, each a count (which may exceed the records sent, be negative,
// or pass the state count) and 9-byte records (enabled, weight, time, any
// float bits, NaN and infinities included); after each message the
// component is stepped and sampled and its states read back.

#include "fuzz/AnimationFuzzScene.h"
#include "fuzz/AnimationFuzzStart.h"
#include "Runtime/animation/legacy/Animation.h"
#include "Runtime/player/modules/ModuleInterfaces.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
FuzzClock* g_Clock = nullptr;
Animation* g_Animation = nullptr;

template <class T>
T Take(const std::uint8_t*& data, std::size_t& size)
{
    T value{};
    const std::size_t n = std::min(sizeof(T), size);
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_Clock = &StartAnimationFuzzEngine();
    AnimationFuzzScene& scene = AnimationFuzzScene::Get();
    g_Animation = ProduceObject<Animation>();
    g_Animation->SetGameObjectInternal(scene.root);
    g_Animation->SetClips({scene.clips[0], scene.clips[1], scene.clips[2]});
    g_Animation->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The animation classes' post-initialisation sets the provider; a
    // target without it would test nothing.
    IAnimationStateNetworkProvider* provider = GetIAnimationStateNetworkProvider();
    if (provider == nullptr)
        std::abort();
    g_Animation->Stop();
    g_Clock->time = 0.0;
    for (int message = 0; message < 8 && size > 0; ++message)
    {
        const int claimed = Take<std::int32_t>(data, size);
        std::vector<AnimationStateNetworkRecord> records;
        while (size >= 9 && records.size() < 64)
        {
            AnimationStateNetworkRecord record;
            record.enabled = (Take<std::uint8_t>(data, size) & 1) != 0;
            record.weight = Take<float>(data, size);
            record.time = Take<float>(data, size);
            records.push_back(record);
        }
        // A receiver holds as many records as it read; the count it passes
        // on is the peer's, up to those.
        const int count = std::min(claimed, static_cast<int>(records.size()));
        provider->SetStates(*g_Animation, records.data(), count);
        const int states = provider->GetStateCount(*g_Animation);
        std::vector<AnimationStateNetworkRecord> back(static_cast<size_t>(std::max(states, 0)));
        provider->GetStates(*g_Animation, back.data(), states);
        g_Clock->time += 0.05;
        g_Animation->UpdateAnimation(g_Clock->time);
        g_Animation->Sample();
    }
    return 0;
}
