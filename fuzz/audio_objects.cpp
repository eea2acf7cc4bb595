// The audio module's serialized classes read from arbitrary bytes (the first
// byte picks the class: audio manager, listener, source, clip, the six
// filters or the reverb zone), checked for consistency, used the way the
// module uses them without a kit system, and written back.

#include "fuzz/FuzzEngineStart.h"
#include "Runtime/audio/RegisterAudio.h"
#include "Runtime/audio/clips/AudioClip.h"
#include "Runtime/audio/filters/AudioChorusFilter.h"
#include "Runtime/audio/filters/AudioDistortionFilter.h"
#include "Runtime/audio/filters/AudioEchoFilter.h"
#include "Runtime/audio/filters/AudioHighPassFilter.h"
#include "Runtime/audio/filters/AudioLowPassFilter.h"
#include "Runtime/audio/filters/AudioReverbFilter.h"
#include "Runtime/audio/listener/AudioListener.h"
#include "Runtime/audio/manager/AudioManager.h"
#include "Runtime/audio/reverb/AudioReverbZone.h"
#include "Runtime/audio/sources/AudioSource.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/Object.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/serialize/MemoryCacheReader.h"
#include "Runtime/objects/serialize/MemoryCacheWriter.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace
{
// Takes over an object fresh from ProduceObject: the caller keeps no pointer, and the object is
// destroyed before the return. T has to be the concrete class, since the extra calls below are
// picked from it at compile time.
template <class T>
void ReadWriteAndFree(T* object, const std::uint8_t* data, std::size_t size)
{
    {
        // The inner block ends the read before the object is used. Locals go in reverse order, so
        // the transfer and its source are destroyed before the bytes they were set up over.
        dynamic_array<UInt8> buffer;
        buffer.assign(data, data + size);
        MemoryCacheReader source(buffer);
        BinaryReadTransfer transfer;
        transfer.GetCachedReader().InitRead(source, 0, buffer.size());
        object->Transfer(transfer);
        transfer.GetCachedReader().End();
    }
    // Comes before the class's own calls and the write, so those work on the values as this check
    // leaves them.
    object->CheckConsistency();
    // A plain if would have to compile for each T, including classes without ComputeRolloff; the
    // constexpr form drops the call for them.
    if constexpr (std::is_same_v<T, AudioSource>)
        object->ComputeRolloff(7.5f);
    if constexpr (std::is_same_v<T, AudioReverbZone>)
    {
        object->LoadPreset();
        object->GetProperties();
    }
    if constexpr (std::is_same_v<T, AudioReverbFilter>)
        object->Update();
    if constexpr (std::is_same_v<T, AudioClip>)
    {
        object->GetLengthSeconds();
        object->GetFrequency();
    }
    {
        // The written bytes are discarded with this block; nothing compares them with the input.
        dynamic_array<UInt8> written;
        MemoryCacheWriter sink(written);
        BinaryWriteTransfer transfer;
        transfer.GetCachedWriter().InitWrite(sink);
        object->Transfer(transfer);
        transfer.GetCachedWriter().CompleteWriting();
    }
    DestroyObjectAndFree(object);
}
} // namespace

// The fuzzer calls this once, before the first input. The registered classes and tables then serve
// every input, while the audio objects are made anew each time.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzEngine();
    RegisterAudioClasses();
    RegisterAllClasses();
    Object::CallClassInitializers();
    MessageDispatchTable::Create();
    ManagerSlotTable::ResolveClassIDs();
    Object::CallClassPostInitializers();
    MessageDispatchTable::Build();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An empty input has no byte to pick with, and size - 1 would wrap round to a huge length.
    if (size == 0)
        return 0;
    // A one-byte input gives length 0, so its class is still made and read, from an empty buffer.
    const std::uint8_t* body = data + 1;
    const std::size_t length = size - 1;
    // For example, a first byte of 25 leaves 3, the clip. Changing the divisor or the order of the
    // cases sends stored inputs to other classes.
    switch (data[0] % 11)
    {
    case 0: ReadWriteAndFree(ProduceObject<AudioManager>(), body, length); break;
    case 1: ReadWriteAndFree(ProduceObject<AudioListener>(), body, length); break;
    case 2: ReadWriteAndFree(ProduceObject<AudioSource>(), body, length); break;
    case 3: ReadWriteAndFree(ProduceObject<AudioClip>(), body, length); break;
    case 4: ReadWriteAndFree(ProduceObject<AudioLowPassFilter>(), body, length); break;
    case 5: ReadWriteAndFree(ProduceObject<AudioHighPassFilter>(), body, length); break;
    case 6: ReadWriteAndFree(ProduceObject<AudioEchoFilter>(), body, length); break;
    case 7: ReadWriteAndFree(ProduceObject<AudioDistortionFilter>(), body, length); break;
    case 8: ReadWriteAndFree(ProduceObject<AudioChorusFilter>(), body, length); break;
    case 9: ReadWriteAndFree(ProduceObject<AudioReverbFilter>(), body, length); break;
    // Reached by remainder 10 alone, as with first bytes 10 and 21.
    default: ReadWriteAndFree(ProduceObject<AudioReverbZone>(), body, length); break;
    }
    return 0;
}
