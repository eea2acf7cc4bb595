#pragma once
// The procedural-texture kit stand-in: a linker that turns packages into
// linked binaries and a render engine that computes a binary's outputs.
// README.md tells the package format and the fills.
//
// Every call answers 0 on success and a non-zero Result otherwise. A start
// computes synchronously on the calling thread: every callback (output
// completed, input image lock and unlock, memory budget raise, allocation)
// runs inside the call that causes it. Handles and contexts are not shared
// between threads; the statistics and the injected failures are.

#include <cstddef>
#include <cstdint>
#include <string>

namespace ProceduralKit
{
constexpr uint32_t kContextVersion = 0x10003;
constexpr uint32_t kLinkerVersion = 0x10001;
constexpr int kLinkerEngine = 19;

enum Result : int
{
    kResultOk = 0,
    kResultInvalidArgument = 1,
    kResultBadVersion = 2,
    kResultBadPackage = 3,
    kResultNotFound = 4,
    kResultOutOfMemory = 5,
    kResultBadState = 6,
    /// Past the last input or output of a description walk.
    kResultEndOfList = 7,
};

/// The callback slots of a context (2-10) and of a linker context (4).
enum CallbackIndex
{
    kCallbackOutputCompleted = 2,
    kCallbackRaiseMemoryBudget = 3,
    kCallbackLinkerRenamedUID = 4,
    kCallbackMalloc = 5,
    kCallbackFree = 6,
    kCallbackInputImageLock = 9,
    kCallbackInputImageUnlock = 10,
};

/// Input types: 1-4 floats, 1 integer, an image, two text kinds, 2-4 integers.
enum InputType
{
    kInputFloat1 = 0,
    kInputFloat2 = 1,
    kInputFloat3 = 2,
    kInputFloat4 = 3,
    kInputInteger1 = 4,
    kInputImage = 5,
    kInputString = 6,
    kInputString2 = 7,
    kInputInteger2 = 8,
    kInputInteger3 = 9,
    kInputInteger4 = 10,
};

/// Output pixel formats; an image request's formats are in README.md.
enum PixelFormat
{
    kPixelRaw = 0,     // 8-bit RGBA, 4 bytes a pixel, in the channel table's slot order
    kPixelDXT1 = 1,
    kPixelPVRTC4 = 7,  // 4 bits a pixel, sides of at least 8
    kPixelETC1 = 11,
    kPixelDXT5 = 17,
};

/// Renaming kinds of the linker's callback.
enum RenamedKind
{
    kRenamedOutput = 0,
    kRenamedInput = 1,
};

/// Push flags.
constexpr unsigned kPushHint = 0x800;
constexpr unsigned kPushOutputsByUID = 2;
/// Selection modes.
constexpr int kSelectUnselectAll = 2;
constexpr int kSelectOne = 1;

/// One computed image with its lower levels after it. The buffer comes from
/// the context's allocation callback; whoever retrieved it frees it there.
struct OutputRecord
{
    void* buffer = nullptr;
    uint16_t level0Width = 0;
    uint16_t level0Height = 0;
    uint8_t pixelFormat = 0;
    uint8_t channelOrder = 0;
    /// 0: the whole chain down to 1x1.
    uint8_t mipmapCount = 0;
    uint8_t pad = 0;
};

/// What the kit asks of an image input (width, height, pixel format, mips);
/// the answer's pixels go into `image`, whose buffer stays the caller's.
struct ImageRequest
{
    OutputRecord image;
    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t pixelFormat = 0;
    uint8_t mipmapCount = 0;
};

struct InputDescription
{
    uint32_t uid = 0;
    int type = 0;
    /// Four floats for float types, four int32 for integer types, null otherwise.
    const void* value = nullptr;
};

struct OutputDescription
{
    uint32_t uid = 0;
    int pixelFormat = 0;
};

/// Where one destination channel comes from: an output, its channel (0-3)
/// and, with levels on, the range [low, high] the channel maps onto.
struct ChannelEntry
{
    uint32_t outputUID = 0;
    uint32_t channel = 0;
    float levelLow = 0.0f;
    float levelHigh = 1.0f;
};

struct ChannelTable
{
    ChannelEntry entries[4];
    uint32_t useLevels = 0;
};

/// The 88-byte budget record: a byte a processor core at 4-35 (1 idle, 9
/// used) and the bytes a start may use at 68 (0: no limit).
struct MemoryBudget
{
    uint8_t bytes[88] = {};
};

struct Context;
struct Handle;
struct LinkerContext;
struct LinkerHandle;

using MallocCallback = void* (*)(size_t size, size_t alignment);
using FreeCallback = void (*)(void* pointer);
using OutputCompletedCallback = void (*)(Handle* handle, unsigned outputIndex);
using InputImageCallback = void (*)(Handle* handle, unsigned inputIndex, ImageRequest* request);
using RaiseMemoryBudgetCallback = void (*)(Handle* handle);
using RenamedUIDCallback = void (*)(int kind, uint32_t oldUID, uint32_t newUID);
/// Any callback, cast to its slot's type by the kit.
using AnyCallback = void (*)();

// Render-engine context: allocation and the callbacks of its handles.

int ContextInit(Context** context, uint32_t apiVersion);
int ContextSetCallback(Context* context, int index, AnyCallback function);
void ContextRelease(Context* context);

// Linker.

int LinkerContextInit(LinkerContext** context, uint32_t apiVersion, int engine);
int LinkerContextSetCallback(LinkerContext* context, int index, AnyCallback function);
void LinkerContextRelease(LinkerContext* context);
int LinkerHandleInit(LinkerHandle** handle, LinkerContext* context);
void LinkerHandleRelease(LinkerHandle* handle);
/// Adds an instance of every graph of the package. UIDs that an earlier
/// instance holds are renamed, each told to the renaming callback.
int LinkerPushAssemblyMemory(LinkerHandle* handle, const void* bytes, size_t size);
/// A new output of the pixel format whose channels come from the table;
/// mipmaps 0 asks for the whole chain, n for n levels. `reserved` is 2.
int LinkerSetOutputFormat(LinkerHandle* handle, uint32_t* newUID, int pixelFormat, int mipmaps, int reserved,
                          const ChannelTable* table);
/// The input leaves the binary's inputs and keeps the value (integers).
int LinkerFixInputValue(LinkerHandle* handle, uint32_t inputUID, const int32_t values[4]);
int LinkerSelectOutputs(LinkerHandle* handle, int mode, uint32_t outputUID);
/// The binary holds the instances with a selected output and the outputs
/// made from them (everything when nothing is selected); it stays valid
/// until the handle is released.
int LinkerLink(LinkerHandle* handle, const void** binary, size_t* size);

// Render engine handle over a linked binary.

int HandleInit(Handle** handle, Context* context, const void* binary, size_t size);
void HandleRelease(Handle* handle);
int HandleGetInputDescription(Handle* handle, unsigned index, InputDescription* description);
int HandleGetOutputDescription(Handle* handle, unsigned index, OutputDescription* description);
/// flags 0 sets the value (four floats, four int32 or an ImageRequest*);
/// kPushHint with a null value only notes that the input will change.
int HandlePushInput(Handle* handle, unsigned flags, unsigned inputIndex, int type, const void* value,
                    void* reserved);
/// flags kPushOutputsByUID queues the outputs for the next start; with
/// kPushHint added they are only noted.
int HandlePushOutputs(Handle* handle, unsigned flags, const uint32_t* uids, unsigned count, void* reserved);
int HandleSetMemoryBudget(Handle* handle, const MemoryBudget* budget);
/// mode 0: computes every queued output now, telling each to the output
/// callback; the queue empties. A start with nothing queued computes nothing.
int HandleStart(Handle* handle, int mode);
/// Frees what a start computed and nobody retrieved.
void HandleFlush(Handle* handle);
/// Moves the last computed image of the output into the record.
int HandleRetrieveOutput(Handle* handle, uint32_t uid, OutputRecord* record);

// What the kit did, for tests and for the statistics file.

struct Statistics
{
    uint64_t contexts = 0;
    uint64_t links = 0;
    uint64_t handles = 0;
    uint64_t starts = 0;
    /// Starts that computed at least one output.
    uint64_t computations = 0;
    uint64_t outputsComputed = 0;
    uint64_t inputImageLocks = 0;
    uint64_t budgetRaises = 0;
    /// The thread that ran the last computation, as the platform names it.
    std::string lastComputationThread;
};

Statistics GetStatistics();
void ResetStatistics();

/// The calls a test can make fail.
enum class Call
{
    ContextInit,
    LinkerContextInit,
    LinkerHandleInit,
    PushAssembly,
    SetOutputFormat,
    FixInputValue,
    SelectOutputs,
    Link,
    HandleInit,
    InputDescription,
    OutputDescription,
    PushInput,
    PushOutputs,
    SetMemoryBudget,
    Start,
    RetrieveOutput,
    Allocation,
};

/// The next `count` calls of that kind, after those injected before, fail
/// with `code` (0 lets them run; Allocation: the output buffers, as if the
/// allocation callback had failed).
void InjectFailure(Call call, int code, int count = 1);
void ClearInjectedFailures();

/// The file a released context appends its statistics line to: the
/// environment's VELTO_PROCEDURAL_KIT_STATS; empty when unset.
std::string GetStatisticsFilePath();
} // namespace ProceduralKit
