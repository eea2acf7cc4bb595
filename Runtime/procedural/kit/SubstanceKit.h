#pragma once
// The procedural-texture kit as the engine calls it: a linker (push a
// package, format and select outputs, fix inputs, link) and a render engine
// (a context with callbacks, handles over linked binaries, inputs, outputs,
// budgets, the start). The kit lives below the platform layer, which fills
// this table when it starts (see PlatformProceduralHooks); without a table
// procedural materials are not computed.
//
// Records keep the kit's layout with its pointer widened to this machine's.
// Every call answers 0 on success.

#include <cstddef>
#include <cstdint>

struct SubstanceKitContext;
struct SubstanceKitHandle;
struct SubstanceLinkerContext;
struct SubstanceLinkerHandle;

/// A computed image and its lower levels, as the kit hands it over.
struct SubstanceOutputRecord
{
    void* buffer = nullptr;
    uint16_t level0Width = 0;
    uint16_t level0Height = 0;
    uint8_t pixelFormat = 0;
    uint8_t channelOrder = 0;
    /// 0: the whole chain.
    uint8_t mipmapCount = 0;
    uint8_t pad = 0;
};

/// The kit's request for an image input: the image record the engine fills,
/// then the width, height, pixel format and mip count wanted.
struct SubstanceImageRequest
{
    SubstanceOutputRecord image;
    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t pixelFormat = 0;
    uint8_t mipmapCount = 0;
};

struct SubstanceInputDescription
{
    uint32_t uid = 0;
    int type = 0;
    const void* value = nullptr;
};

struct SubstanceOutputDescription
{
    uint32_t uid = 0;
    int pixelFormat = 0;
};

struct SubstanceChannelEntry
{
    uint32_t outputUID = 0;
    uint32_t channel = 0;
    float levelLow = 0.0f;
    float levelHigh = 1.0f;
};

struct SubstanceChannelTable
{
    SubstanceChannelEntry entries[4];
    uint32_t useLevels = 0;
};

/// The 88-byte budget record: a byte a core at 4-35, the budget at 68.
struct SubstanceBudgetRecord
{
    uint8_t bytes[88] = {};
};

namespace SubstanceKitConstants
{
constexpr uint32_t kContextVersion = 0x10003;
constexpr uint32_t kLinkerVersion = 0x10001;
constexpr int kLinkerEngine = 19;
constexpr int kCallbackOutputCompleted = 2;
constexpr int kCallbackRaiseMemoryBudget = 3;
constexpr int kCallbackLinkerRenamedUID = 4;
constexpr int kCallbackMalloc = 5;
constexpr int kCallbackFree = 6;
constexpr int kCallbackInputImageLock = 9;
constexpr int kCallbackInputImageUnlock = 10;
constexpr unsigned kPushHint = 0x800;
constexpr unsigned kPushOutputsByUID = 2;
constexpr int kSelectUnselectAll = 2;
constexpr int kSelectOne = 1;
constexpr int kRenamedOutput = 0;
constexpr int kRenamedInput = 1;
} // namespace SubstanceKitConstants

using SubstanceAnyCallback = void (*)();
using SubstanceMallocCallback = void* (*)(size_t size, size_t alignment);
using SubstanceFreeCallback = void (*)(void* pointer);
using SubstanceOutputCompletedCallback = void (*)(SubstanceKitHandle* handle, unsigned outputIndex);
using SubstanceInputImageCallback = void (*)(SubstanceKitHandle* handle, unsigned inputIndex,
                                             SubstanceImageRequest* request);
using SubstanceRaiseBudgetCallback = void (*)(SubstanceKitHandle* handle);
using SubstanceRenamedUIDCallback = void (*)(int kind, uint32_t oldUID, uint32_t newUID);

struct SubstanceKit
{
    int (*contextInit)(SubstanceKitContext** context, uint32_t apiVersion);
    int (*contextSetCallback)(SubstanceKitContext* context, int index, SubstanceAnyCallback function);
    void (*contextRelease)(SubstanceKitContext* context);

    int (*linkerContextInit)(SubstanceLinkerContext** context, uint32_t apiVersion, int engine);
    int (*linkerContextSetCallback)(SubstanceLinkerContext* context, int index, SubstanceAnyCallback function);
    void (*linkerContextRelease)(SubstanceLinkerContext* context);
    int (*linkerHandleInit)(SubstanceLinkerHandle** handle, SubstanceLinkerContext* context);
    void (*linkerHandleRelease)(SubstanceLinkerHandle* handle);
    int (*linkerPushAssemblyMemory)(SubstanceLinkerHandle* handle, const void* bytes, size_t size);
    int (*linkerSetOutputFormat)(SubstanceLinkerHandle* handle, uint32_t* newUID, int pixelFormat, int mipmaps,
                                 int reserved, const SubstanceChannelTable* table);
    int (*linkerFixInputValue)(SubstanceLinkerHandle* handle, uint32_t inputUID, const int32_t values[4]);
    int (*linkerSelectOutputs)(SubstanceLinkerHandle* handle, int mode, uint32_t outputUID);
    int (*linkerLink)(SubstanceLinkerHandle* handle, const void** binary, size_t* size);

    int (*handleInit)(SubstanceKitHandle** handle, SubstanceKitContext* context, const void* binary, size_t size);
    void (*handleRelease)(SubstanceKitHandle* handle);
    int (*handleGetInputDescription)(SubstanceKitHandle* handle, unsigned index,
                                     SubstanceInputDescription* description);
    int (*handleGetOutputDescription)(SubstanceKitHandle* handle, unsigned index,
                                      SubstanceOutputDescription* description);
    int (*handlePushInput)(SubstanceKitHandle* handle, unsigned flags, unsigned inputIndex, int type,
                           const void* value, void* reserved);
    int (*handlePushOutputs)(SubstanceKitHandle* handle, unsigned flags, const uint32_t* uids, unsigned count,
                             void* reserved);
    int (*handleSetMemoryBudget)(SubstanceKitHandle* handle, const SubstanceBudgetRecord* budget);
    int (*handleStart)(SubstanceKitHandle* handle, int mode);
    void (*handleFlush)(SubstanceKitHandle* handle);
    int (*handleRetrieveOutput)(SubstanceKitHandle* handle, uint32_t uid, SubstanceOutputRecord* record);
};

/// Installs the kit (copied; null removes it). Before graphics start.
void SetSubstanceKit(const SubstanceKit* kit);
/// Null while none is installed.
const SubstanceKit* GetSubstanceKit();
