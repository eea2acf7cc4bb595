// A GUI skin's managed fields on arbitrary bytes. The first byte picks what
// the rest become:
// - even: the skin's serialized fields, read into a new skin as a loaded
//   skin asset's are;
// - odd: a recipe from which a C# driver (gui_skin_driver.cs) fills a skin
//   (styles with names, offsets, sizes and flags, custom styles, settings),
//   whose fields are written, one byte of them changed where the recipe's
//   last bytes say, and read into a new skin.
// Either way the skin read is written and read again into a third skin,
// which must write the same bytes; then the driver uses the skin as the GUI
// does (its style map built, every name looked up in any letter case, every
// style's fields and one of its states read). The immediate-mode GUI's
// internal calls are registered for the styles. At an input's end the driver
// frees every skin's style records, as their finalizers would.

#include "KitDriverFuzz.h"
#include "Runtime/bindings/imgui/RegisterIMGUIBindings.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/ScriptingGCHandle.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/Mono/scripts/MonoScriptCache.h"
#include "Runtime/Mono/serialization/ScriptFieldTransfer.h"
#include "Runtime/objects/serialize/BinaryReadTransfer.h"
#include "Runtime/objects/serialize/BinaryWriteTransfer.h"
#include "Runtime/objects/serialize/MemoryCacheReader.h"
#include "Runtime/objects/serialize/MemoryCacheWriter.h"

#include <cstring>

namespace
{
const KitDriverFuzz kSkinFuzz = {"gui_skin", nullptr, VELTO_GUI_SKIN_FUZZ_DRIVER, "GUISkinFuzz.dll"};
MonoClass* g_SkinClass = nullptr;
// The class's script cache, as a loaded skin asset's script has: it keeps
// the fields' compiled transfer, which without it was built again for each
// of an input's six transfers.
MonoScriptCache* g_SkinCache = nullptr;

// A skin as a loaded asset's starts: no constructor run, every field empty
// until its data is read.
ScriptingObjectHandle NewSkin()
{
    return ScriptingObjectHandle(NewScriptingObject(g_SkinClass));
}

dynamic_array<UInt8> Written(MonoObject* skin)
{
    dynamic_array<UInt8> written;
    MemoryCacheWriter sink(written);
    BinaryWriteTransfer transfer;
    transfer.GetCachedWriter().InitWrite(sink);
    TransferScriptFields(transfer, skin, g_SkinClass, g_SkinCache);
    transfer.GetCachedWriter().CompleteWriting();
    return written;
}

// The skin's style records freed now rather than by a collection: an
// input's other objects are managed alone, and the young generation's
// collections take them as the runtime sees fit.
void Release(MonoObject* skin)
{
    void* release[] = {skin};
    kit_driver_fuzz::Invoke("Release", release);
}

void Read(MonoObject* skin, const UInt8* data, std::size_t size)
{
    dynamic_array<UInt8> buffer;
    buffer.assign(data, data + size);
    MemoryCacheReader source(buffer);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().InitRead(source, 0, buffer.size());
    TransferScriptFields(transfer, skin, g_SkinClass, g_SkinCache);
    transfer.GetCachedReader().End();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InitializeIMGUIBindings();
    const int result = StartKitDriverFuzz(kSkinFuzz, argc, argv);
    g_SkinClass = GetMonoManager().GetEngineClass("GUISkin", false);
    if (g_SkinClass == nullptr)
        kit_driver_fuzz::Fail("no GUISkin class in the engine module");
    g_SkinCache = CreateMonoScriptCache(g_SkinClass, false, nullptr);
    return result;
}

namespace
{
void RunSkinInput(const uint8_t* data, size_t size)
{
    using namespace kit_driver_fuzz;
    State& state = Current();
    state.input = data;
    state.inputSize = size;
    ScriptingObjectHandle skin = NewSkin();
    // The bytes the skin is read from.
    dynamic_array<UInt8> written;
    const UInt8* source = data + 1;
    size_t sourceSize = size - 1;
    if (data[0] % 2 != 0)
    {
        ScriptingObjectHandle made = NewSkin();
        void* fill[] = {made.Get(), CreateScriptingByteArray(data + 1, size - 1)};
        Invoke("Fill", fill);
        written = Written(made.Get());
        Release(made.Get());
        // The recipe's last two bytes: where one byte of the data changes, and to what.
        if (size >= 3 && !written.empty())
            written[(data[size - 2] * 131u + data[size - 1]) % written.size()] ^= data[size - 1] | 1u;
        source = written.data();
        sourceSize = written.size();
    }
    Read(skin.Get(), source, sourceSize);
    const dynamic_array<UInt8> first = Written(skin.Get());
    // Written as they were read, the bytes have made the round trip already:
    // reading them into a new skin is the read just done. Otherwise the
    // skin's own bytes go round once more and must come back unchanged.
    const bool sameAsRead =
        first.size() == sourceSize && (sourceSize == 0 || std::memcmp(first.data(), source, sourceSize) == 0);
    if (!sameAsRead)
    {
        ScriptingObjectHandle again = NewSkin();
        Read(again.Get(), first.data(), first.size());
        const dynamic_array<UInt8> second = Written(again.Get());
        if (first.size() != second.size() || std::memcmp(first.data(), second.data(), first.size()) != 0)
            Fail("a skin read back from its own written fields writes other bytes");
        Release(again.Get());
    }
    void* use[] = {skin.Get()};
    if (UnboxInt(Invoke("Use", use)) != 0)
        Fail(Text(Invoke("Fault", nullptr)));
    Release(skin.Get());
    state.input = nullptr;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    RunSkinInput(data, size);
    return 0;
}
