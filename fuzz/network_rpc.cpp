// A received script call's arguments on arbitrary bytes. The first byte
// picks the declaration they are read against (every argument kind, every
// array kind, strings beside counts), the rest are the call's bits. Counts
// and lengths are checked against the bits left before anything is made, so
// what a call that reads holds never passes what the input carried; a call
// that reads is invoked as a received one is.

#include "KitDriverFuzz.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/network/rpc/RPCArguments.h"

namespace
{
const KitDriverFuzz kRPCFuzz = {"network_rpc", nullptr, VELTO_NETWORK_RPC_FUZZ_DRIVER, "NetworkRPCFuzz.dll"};
const char* const kDeclarations[] = {"Every", "Arrays", "Texts"};
/// The declarations' method records, as a script's cache holds them.
ScriptingMethod g_Methods[3];
MonoClassField* g_Held = nullptr;

int64_t Held()
{
    int64_t held = 0;
    mono_field_static_get_value(mono_class_vtable(mono_domain_get(), kit_driver_fuzz::Current().driver), g_Held,
                                &held);
    return held;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    const int result = StartKitDriverFuzz(kRPCFuzz, argc, argv);
    MonoClass* driver = kit_driver_fuzz::Current().driver;
    for (int i = 0; i < 3; ++i)
    {
        MonoMethod* method = mono_class_get_method_from_name(driver, kDeclarations[i], -1);
        if (method == nullptr)
            kit_driver_fuzz::Fail(std::string("no ") + kDeclarations[i] + " in the driver");
        g_Methods[i].method = method;
        g_Methods[i].parameterCount = GetScriptingMethodParameterCount(method);
    }
    if ((g_Held = mono_class_get_field_from_name(driver, "Held")) == nullptr)
        kit_driver_fuzz::Fail("no Held in the driver");
    return result;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace kit_driver_fuzz;
    if (size == 0)
        return 0;
    State& state = Current();
    state.input = data;
    state.inputSize = size;
    const ScriptingMethod& method = g_Methods[data[0] % 3];
    TransportKit::BitStream stream(data + 1, static_cast<uint32_t>(size - 1));
    NetworkMessageInfo info{};
    RPCArgumentSlot slots[kMaximumRPCParameters];
    void* arguments[kMaximumRPCParameters] = {};
    if (!UnpackRPCArguments(method, stream, info, slots, arguments))
    {
        state.input = nullptr;
        return 0;
    }
    if (stream.GetReadOffset() > stream.GetNumberOfBitsUsed())
        Fail("the arguments were read past the call's bits");
    const int64_t before = Held();
    MonoObject* exception = nullptr;
    mono_runtime_invoke(method.method, nullptr, arguments, &exception);
    if (exception != nullptr)
        Fail("the call raised " + Text(exception));
    if (Held() - before > static_cast<int64_t>(size))
        Fail("a call's arrays and strings hold more than its bits carried");
    state.input = nullptr;
    return 0;
}
