// The kit's records and the engine's are the same layout; the handles are
// opaque to the engine. Each call forwards, converting only the types.

#include "Runtime/platform/ios/gfx/PlatformProceduralHooks.h"

#include "Host/ProceduralKit/ProceduralKit.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"
#include "Runtime/procedural/kit/SubstanceKit.h"
#include "Runtime/procedural/system/SubstanceSystem.h"

#include <cstddef>

namespace
{
namespace Kit = ProceduralKit;

// The records cross between engine and kit by pointer cast, with no copying of fields, so both
// sides must agree on every byte. The size checks stop the build when a field is added or widened
// on one side only.
static_assert(sizeof(SubstanceOutputRecord) == sizeof(Kit::OutputRecord));
// Equal size does not prove equal order, so a field's offset is compared too. The records below
// without an offset check are compared by size alone: change the order of their fields on both
// sides together.
static_assert(offsetof(SubstanceOutputRecord, mipmapCount) == offsetof(Kit::OutputRecord, mipmapCount));
static_assert(sizeof(SubstanceImageRequest) == sizeof(Kit::ImageRequest));
static_assert(offsetof(SubstanceImageRequest, pixelFormat) == offsetof(Kit::ImageRequest, pixelFormat));
static_assert(sizeof(SubstanceInputDescription) == sizeof(Kit::InputDescription));
static_assert(sizeof(SubstanceOutputDescription) == sizeof(Kit::OutputDescription));
static_assert(sizeof(SubstanceChannelTable) == sizeof(Kit::ChannelTable));
static_assert(sizeof(SubstanceBudgetRecord) == sizeof(Kit::MemoryBudget));

// Changes only the pointer's type; the address stays the same, so a handle cast to the kit's type
// and back is the same handle. The target type is named by the caller, the source type deduced.
template <class To, class From>
To* As(From* pointer)
{
    return reinterpret_cast<To*>(pointer);
}

// Chosen for pointers to const, being the more specialised overload. The one above would have to
// cast const away, which reinterpret_cast does not allow.
template <class To, class From>
const To* As(const From* pointer)
{
    return reinterpret_cast<const To*>(pointer);
}

// The engine's callbacks, called back through the kit's types.
SubstanceOutputCompletedCallback g_OutputCompleted = nullptr;
// One slot per kind for the whole process, not per context: setting a callback through a second
// context replaces the function that the first one's calls reach as well.
SubstanceInputImageCallback g_InputImageLock = nullptr;
SubstanceInputImageCallback g_InputImageUnlock = nullptr;
SubstanceRaiseBudgetCallback g_RaiseBudget = nullptr;
SubstanceMallocCallback g_Malloc = nullptr;
SubstanceFreeCallback g_Free = nullptr;
SubstanceRenamedUIDCallback g_Renamed = nullptr;

// The kit calls this with its own types and the engine's function receives the same handle under
// the engine's type. With an empty slot the notice is dropped.
void OutputCompleted(Kit::Handle* handle, unsigned index)
{
    if (g_OutputCompleted != nullptr)
        g_OutputCompleted(As<SubstanceKitHandle>(handle), index);
}
// The request is passed by address, so what the engine writes into it lands directly in the kit's
// record. This depends on the layout checks for the image request.
void InputImageLock(Kit::Handle* handle, unsigned index, Kit::ImageRequest* request)
{
    if (g_InputImageLock != nullptr)
        g_InputImageLock(As<SubstanceKitHandle>(handle), index, As<SubstanceImageRequest>(request));
}
void InputImageUnlock(Kit::Handle* handle, unsigned index, Kit::ImageRequest* request)
{
    if (g_InputImageUnlock != nullptr)
        g_InputImageUnlock(As<SubstanceKitHandle>(handle), index, As<SubstanceImageRequest>(request));
}
void RaiseBudget(Kit::Handle* handle)
{
    if (g_RaiseBudget != nullptr)
        g_RaiseBudget(As<SubstanceKitHandle>(handle));
}
// With no engine allocator set the answer is null, the usual sign of a failed allocation.
void* Malloc(size_t size, size_t alignment)
{
    return g_Malloc != nullptr ? g_Malloc(size, alignment) : nullptr;
}
// Set it together with the Malloc callback: a block has to go back to the allocator it came from.
void Free(void* pointer)
{
    if (g_Free != nullptr)
        g_Free(pointer);
}
void Renamed(int kind, uint32_t oldUID, uint32_t newUID)
{
    if (g_Renamed != nullptr)
        g_Renamed(kind, oldUID, newUID);
}

// Works in two steps: the engine's function goes into the slot for its index, and the kit is given
// the matching forwarder instead. For the malloc index, g_Malloc takes the function and the kit
// gets &Malloc. The engine's function is not passed on directly because calling a function through
// a pointer of another type is undefined in C++.
int ContextSetCallback(SubstanceKitContext* context, int index, SubstanceAnyCallback function)
{
    using namespace SubstanceKitConstants;
    Kit::AnyCallback kitFunction = nullptr;
    switch (index)
    {
    case kCallbackOutputCompleted:
        // The generic pointer is cast back to the exact type the engine's function has; each case
        // must name the right type, since the compiler cannot check it.
        g_OutputCompleted = reinterpret_cast<SubstanceOutputCompletedCallback>(function);
        kitFunction = reinterpret_cast<Kit::AnyCallback>(&OutputCompleted);
        break;
    case kCallbackInputImageLock:
        g_InputImageLock = reinterpret_cast<SubstanceInputImageCallback>(function);
        kitFunction = reinterpret_cast<Kit::AnyCallback>(&InputImageLock);
        break;
    case kCallbackInputImageUnlock:
        g_InputImageUnlock = reinterpret_cast<SubstanceInputImageCallback>(function);
        kitFunction = reinterpret_cast<Kit::AnyCallback>(&InputImageUnlock);
        break;
    case kCallbackRaiseMemoryBudget:
        g_RaiseBudget = reinterpret_cast<SubstanceRaiseBudgetCallback>(function);
        kitFunction = reinterpret_cast<Kit::AnyCallback>(&RaiseBudget);
        break;
    case kCallbackMalloc:
        g_Malloc = reinterpret_cast<SubstanceMallocCallback>(function);
        kitFunction = reinterpret_cast<Kit::AnyCallback>(&Malloc);
        break;
    case kCallbackFree:
        g_Free = reinterpret_cast<SubstanceFreeCallback>(function);
        kitFunction = reinterpret_cast<Kit::AnyCallback>(&Free);
        break;
    // An index not listed leaves every slot alone and passes a null function on; the kit's return
    // value is the caller's answer.
    default:
        break;
    }
    return Kit::ContextSetCallback(As<Kit::Context>(context), index, kitFunction);
}

int LinkerContextSetCallback(SubstanceLinkerContext* context, int index, SubstanceAnyCallback function)
{
    // The slot is filled before the kit learns of the forwarder, so a rename reported from then on
    // reaches the new function.
    if (index == SubstanceKitConstants::kCallbackLinkerRenamedUID)
        g_Renamed = reinterpret_cast<SubstanceRenamedUIDCallback>(function);
    return Kit::LinkerContextSetCallback(As<Kit::LinkerContext>(context), index,
                                         reinterpret_cast<Kit::AnyCallback>(&Renamed));
}

// Builds the table through which the engine reaches the kit. Where an entry returns a result, it
// is the kit's own, unchanged, so error codes arrive as the kit gave them.
SubstanceKit MakeKit()
{
    SubstanceKit kit;
    // The out parameter is cast as a pointer to a pointer, so the kit stores the new context
    // straight into the engine's variable.
    kit.contextInit = [](SubstanceKitContext** context, uint32_t version) {
        return Kit::ContextInit(reinterpret_cast<Kit::Context**>(context), version);
    };
    // A named function rather than a plain forwarder, because it also has to fill the callback
    // slots.
    kit.contextSetCallback = &ContextSetCallback;
    kit.contextRelease = [](SubstanceKitContext* context) { Kit::ContextRelease(As<Kit::Context>(context)); };
    kit.linkerContextInit = [](SubstanceLinkerContext** context, uint32_t version, int engine) {
        return Kit::LinkerContextInit(reinterpret_cast<Kit::LinkerContext**>(context), version, engine);
    };
    kit.linkerContextSetCallback = &LinkerContextSetCallback;
    kit.linkerContextRelease = [](SubstanceLinkerContext* context) {
        Kit::LinkerContextRelease(As<Kit::LinkerContext>(context));
    };
    kit.linkerHandleInit = [](SubstanceLinkerHandle** handle, SubstanceLinkerContext* context) {
        return Kit::LinkerHandleInit(reinterpret_cast<Kit::LinkerHandle**>(handle), As<Kit::LinkerContext>(context));
    };
    kit.linkerHandleRelease = [](SubstanceLinkerHandle* handle) {
        Kit::LinkerHandleRelease(As<Kit::LinkerHandle>(handle));
    };
    kit.linkerPushAssemblyMemory = [](SubstanceLinkerHandle* handle, const void* bytes, size_t size) {
        return Kit::LinkerPushAssemblyMemory(As<Kit::LinkerHandle>(handle), bytes, size);
    };
    // uid is passed as the caller's address, not as a value, so it must point to a real variable
    // where the kit expects one.
    kit.linkerSetOutputFormat = [](SubstanceLinkerHandle* handle, uint32_t* uid, int format, int mipmaps,
                                   int reserved, const SubstanceChannelTable* table) {
        return Kit::LinkerSetOutputFormat(As<Kit::LinkerHandle>(handle), uid, format, mipmaps, reserved,
                                          As<Kit::ChannelTable>(table));
    };
    // The array parameter is really a pointer and carries no length: the caller has to supply four
    // values.
    kit.linkerFixInputValue = [](SubstanceLinkerHandle* handle, uint32_t uid, const int32_t values[4]) {
        return Kit::LinkerFixInputValue(As<Kit::LinkerHandle>(handle), uid, values);
    };
    kit.linkerSelectOutputs = [](SubstanceLinkerHandle* handle, int mode, uint32_t uid) {
        return Kit::LinkerSelectOutputs(As<Kit::LinkerHandle>(handle), mode, uid);
    };
    // Both binary and size are out parameters; together they have the form that handleInit takes.
    kit.linkerLink = [](SubstanceLinkerHandle* handle, const void** binary, size_t* size) {
        return Kit::LinkerLink(As<Kit::LinkerHandle>(handle), binary, size);
    };
    kit.handleInit = [](SubstanceKitHandle** handle, SubstanceKitContext* context, const void* binary, size_t size) {
        return Kit::HandleInit(reinterpret_cast<Kit::Handle**>(handle), As<Kit::Context>(context), binary, size);
    };
    kit.handleRelease = [](SubstanceKitHandle* handle) { Kit::HandleRelease(As<Kit::Handle>(handle)); };
    kit.handleGetInputDescription = [](SubstanceKitHandle* handle, unsigned index, SubstanceInputDescription* out) {
        return Kit::HandleGetInputDescription(As<Kit::Handle>(handle), index, As<Kit::InputDescription>(out));
    };
    kit.handleGetOutputDescription = [](SubstanceKitHandle* handle, unsigned index, SubstanceOutputDescription* out) {
        return Kit::HandleGetOutputDescription(As<Kit::Handle>(handle), index, As<Kit::OutputDescription>(out));
    };
    // value is untyped, and type alone tells the kit how to read it. Nothing here checks that the
    // two match.
    kit.handlePushInput = [](SubstanceKitHandle* handle, unsigned flags, unsigned index, int type, const void* value,
                             void* reserved) {
        return Kit::HandlePushInput(As<Kit::Handle>(handle), flags, index, type, value, reserved);
    };
    kit.handlePushOutputs = [](SubstanceKitHandle* handle, unsigned flags, const uint32_t* uids, unsigned count,
                               void* reserved) {
        return Kit::HandlePushOutputs(As<Kit::Handle>(handle), flags, uids, count, reserved);
    };
    kit.handleSetMemoryBudget = [](SubstanceKitHandle* handle, const SubstanceBudgetRecord* budget) {
        return Kit::HandleSetMemoryBudget(As<Kit::Handle>(handle), As<Kit::MemoryBudget>(budget));
    };
    kit.handleStart = [](SubstanceKitHandle* handle, int mode) { return Kit::HandleStart(As<Kit::Handle>(handle), mode); };
    kit.handleFlush = [](SubstanceKitHandle* handle) { Kit::HandleFlush(As<Kit::Handle>(handle)); };
    // The kit fills the engine's record in place, which is why the output record has both a size
    // and an offset check.
    kit.handleRetrieveOutput = [](SubstanceKitHandle* handle, uint32_t uid, SubstanceOutputRecord* record) {
        return Kit::HandleRetrieveOutput(As<Kit::Handle>(handle), uid, As<Kit::OutputRecord>(record));
    };
    return kit;
}

void IntegrateProceduralMaterials()
{
    // The player may call this hook while no substance system exists; the frame then goes on
    // without it.
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->Update(false);
}
} // namespace

void InstallProceduralHooks()
{
    const SubstanceKit kit = MakeKit();
    // The kit is set before the frame hook, so no update started by the hook can run ahead of it.
    SetSubstanceKit(&kit);
    GetPlayerSubsystemHooks().integrateProceduralMaterials = &IntegrateProceduralMaterials;
}
