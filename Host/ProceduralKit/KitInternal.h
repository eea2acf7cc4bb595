#pragma once
// The kit's own records behind its opaque handles, and the diagnostics every
// call reports to. Private to Host/ProceduralKit.

#include "Host/ProceduralKit/PackageFormat.h"
#include "Host/ProceduralKit/ProceduralKit.h"

#include <map>
#include <set>
#include <vector>

namespace ProceduralKit
{
struct Context
{
    MallocCallback malloc = nullptr;
    FreeCallback free = nullptr;
    OutputCompletedCallback outputCompleted = nullptr;
    InputImageCallback inputImageLock = nullptr;
    InputImageCallback inputImageUnlock = nullptr;
    RaiseMemoryBudgetCallback raiseMemoryBudget = nullptr;
};

struct LinkerContext
{
    RenamedUIDCallback renamed = nullptr;
};

struct LinkerHandle
{
    LinkerContext* context = nullptr;
    std::vector<PackageGraph> instances;
    std::vector<FormattedOutput> formatted;
    std::set<uint32_t> inputUIDs;
    /// Graph outputs and formatted outputs share one UID space.
    std::set<uint32_t> outputUIDs;
    std::set<uint32_t> selected;
    std::vector<uint8_t> binary;
};

/// One input of a handle: where it lives in the binary and its value now.
struct HandleInput
{
    size_t instance = 0;
    size_t index = 0;
    uint32_t uid = 0;
    int type = 0;
    float floats[4] = {0, 0, 0, 0};
    int32_t integers[4] = {0, 0, 0, 0};
    /// The request an image input was last pushed with; the engine owns it.
    const ImageRequest* image = nullptr;
};

/// One output a start can compute: a graph output (raw) or a linked one.
struct HandleOutput
{
    uint32_t uid = 0;
    int pixelFormat = kPixelRaw;
    /// -1 for a graph output.
    int formatted = -1;
    size_t instance = 0;
    size_t graphOutput = 0;
};

struct Handle
{
    Context* context = nullptr;
    LinkedBinary binary;
    std::vector<HandleInput> inputs;
    std::vector<HandleOutput> outputs;
    std::map<uint32_t, size_t> outputByUID;
    std::vector<uint32_t> queued;
    /// Computed and not yet retrieved, by UID.
    std::map<uint32_t, OutputRecord> results;
    MemoryBudget budget;
};

/// Counts a call and answers the failure a test injected for it (0: none).
int TakeInjectedFailure(Call call);

void CountContext();
void CountLink();
void CountHandle();
void CountStart(bool computed, size_t outputs);
void CountInputImageLock();
void CountBudgetRaise();
/// Appends the statistics line to the statistics file, when one is set.
void WriteStatisticsLine();
} // namespace ProceduralKit
