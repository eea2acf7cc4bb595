// The linker: graph instances pushed from packages, outputs made by
// formatting, fixed inputs, the selection and the linked binary.

#include "Host/ProceduralKit/KitInternal.h"

#include <cmath>

namespace ProceduralKit
{
namespace
{
// Goes one past the highest UID in use, so {3, 7} gives 8 although 1 is free. Only when UINT32_MAX
// itself is taken does it look for the lowest gap: {1, 2, UINT32_MAX} gives 3. It never answers 0,
// which the package format refuses as a UID. The caller must insert the result itself, or the next
// call gives the same one.
uint32_t NextFreeUID(const std::set<uint32_t>& used)
{
    if (used.empty())
        return 1;
    if (*used.rbegin() != UINT32_MAX)
        return *used.rbegin() + 1;
    uint32_t uid = 1;
    while (used.count(uid) != 0)
        ++uid;
    return uid;
}

// Searches the pushed instances only, so a formatted output's UID gives null. The pointer leads
// into handle.instances and is good only until that vector changes.
const PackageOutput* FindGraphOutput(const LinkerHandle& handle, uint32_t uid, size_t* instance = nullptr)
{
    for (size_t i = 0; i < handle.instances.size(); ++i)
        for (const PackageOutput& output : handle.instances[i].outputs)
            if (output.uid == uid)
            {
                if (instance != nullptr)
                    *instance = i;
                return &output;
            }
    return nullptr;
}

bool IsFormattedOutput(const LinkerHandle& handle, uint32_t uid)
{
    for (const FormattedOutput& formatted : handle.formatted)
        if (formatted.uid == uid)
            return true;
    return false;
}
} // namespace

int LinkerContextInit(LinkerContext** context, uint32_t apiVersion, int engine)
{
    if (context == nullptr)
        return kResultInvalidArgument;
    *context = nullptr;
    // The failure is taken after the argument checks, here and in the other linker calls that can
    // be made to fail, so a call with null pointers doesn't use up a queued answer.
    if (const int failure = TakeInjectedFailure(Call::LinkerContextInit))
        return failure;
    if (apiVersion != kLinkerVersion || engine != kLinkerEngine)
        return kResultBadVersion;
    *context = new LinkerContext();
    return kResultOk;
}

int LinkerContextSetCallback(LinkerContext* context, int index, AnyCallback function)
{
    if (context == nullptr || index != kCallbackLinkerRenamedUID)
        return kResultInvalidArgument;
    // A null function switches the callback off, since the push tests it before calling.
    context->renamed = reinterpret_cast<RenamedUIDCallback>(function);
    return kResultOk;
}

void LinkerContextRelease(LinkerContext* context)
{
    delete context;
}

// The handle keeps a plain pointer to the context and reads its callback at each push, so the
// context must outlive the last push.
int LinkerHandleInit(LinkerHandle** handle, LinkerContext* context)
{
    if (handle == nullptr || context == nullptr)
        return kResultInvalidArgument;
    *handle = nullptr;
    if (const int failure = TakeInjectedFailure(Call::LinkerHandleInit))
        return failure;
    *handle = new LinkerHandle();
    (*handle)->context = context;
    return kResultOk;
}

void LinkerHandleRelease(LinkerHandle* handle)
{
    delete handle;
}

// Adds every graph of a package as a new instance. Parsing and the instance limit come before the
// first change, so a refused package leaves the handle as it was and reports no renames.
int LinkerPushAssemblyMemory(LinkerHandle* handle, const void* bytes, size_t size)
{
    if (handle == nullptr || (bytes == nullptr && size != 0))
        return kResultInvalidArgument;
    if (const int failure = TakeInjectedFailure(Call::PushAssembly))
        return failure;
    Package package;
    std::string error;
    if (!ReadPackage(bytes, size, package, error))
        return kResultBadPackage;
    if (handle->instances.size() + package.graphs.size() > kMaxInstances)
        return kResultOutOfMemory;
    RenamedUIDCallback renamed = handle->context->renamed;
    for (PackageGraph& graph : package.graphs)
    {
        // A second instance of a graph gets fresh UIDs; its outputs' input
        // references follow their inputs.
        std::map<uint32_t, uint32_t> inputRenames;
        // Inputs go first because the outputs below need the finished rename map. With input UIDs
        // {1, 2} in the handle, a second copy of the graph has 1 renamed to 3 and 2 to 4.
        for (PackageInput& input : graph.inputs)
        {
            if (handle->inputUIDs.count(input.uid) != 0)
            {
                const uint32_t fresh = NextFreeUID(handle->inputUIDs);
                inputRenames[input.uid] = fresh;
                if (renamed != nullptr)
                    renamed(kRenamedInput, input.uid, fresh);
                input.uid = fresh;
            }
            // Inserted at once, renamed or not, so that a later input of the same graph can't be
            // given or keep this UID.
            handle->inputUIDs.insert(input.uid);
        }
        for (PackageOutput& output : graph.outputs)
        {
            if (handle->outputUIDs.count(output.uid) != 0)
            {
                const uint32_t fresh = NextFreeUID(handle->outputUIDs);
                if (renamed != nullptr)
                    renamed(kRenamedOutput, output.uid, fresh);
                // Only uid changes; seedUID keeps the value ReadGraph took from the package.
                output.uid = fresh;
            }
            handle->outputUIDs.insert(output.uid);
            // Each reference is looked up once, by its old UID, so a fresh UID that equals another
            // input's old one isn't renamed twice. A reference of 0 (no input) is never found,
            // since ReadPackage refuses inputs with UID 0.
            if (auto moved = inputRenames.find(output.colorInput); moved != inputRenames.end())
                output.colorInput = moved->second;
            if (auto moved = inputRenames.find(output.imageInput); moved != inputRenames.end())
                output.imageInput = moved->second;
        }
        handle->instances.push_back(std::move(graph));
    }
    return kResultOk;
}

// Builds the record in a local and adds it only after all checks, so a failure leaves both the
// handle and *newUID untouched.
int LinkerSetOutputFormat(LinkerHandle* handle, uint32_t* newUID, int pixelFormat, int mipmaps, int reserved,
                          const ChannelTable* table)
{
    if (handle == nullptr || newUID == nullptr || table == nullptr || reserved != 2 ||
        !IsValidPixelFormat(pixelFormat) || mipmaps < 0 || mipmaps > 16 || table->useLevels > 1)
        return kResultInvalidArgument;
    if (const int failure = TakeInjectedFailure(Call::SetOutputFormat))
        return failure;
    FormattedOutput formatted;
    formatted.pixelFormat = static_cast<uint8_t>(pixelFormat);
    formatted.mipmaps = mipmaps;
    formatted.useLevels = table->useLevels != 0;
    for (int slot = 0; slot < 4; ++slot)
    {
        const ChannelEntry& entry = table->entries[slot];
        // Sources must be graph outputs: a formatted output can't feed another one. All four slots
        // need a valid source, and several slots may name the same output.
        if (FindGraphOutput(*handle, entry.outputUID) == nullptr)
            return kResultNotFound;
        if (entry.channel > 3 || !std::isfinite(entry.levelLow) || !std::isfinite(entry.levelHigh))
            return kResultInvalidArgument;
        formatted.sourceUID[slot] = entry.outputUID;
        formatted.sourceChannel[slot] = entry.channel;
        formatted.levelLow[slot] = entry.levelLow;
        formatted.levelHigh[slot] = entry.levelHigh;
    }
    if (handle->formatted.size() >= kMaxFormattedOutputs)
        return kResultOutOfMemory;
    // Taken from the UID space the graph outputs use: after outputs 10 and 11 this one becomes 12,
    // and an output 12 in a package pushed later is renamed.
    formatted.uid = NextFreeUID(handle->outputUIDs);
    handle->outputUIDs.insert(formatted.uid);
    handle->formatted.push_back(formatted);
    *newUID = formatted.uid;
    return kResultOk;
}

// Marks the input as fixed in the instance; the values reach the binary at the next link. Input
// UIDs are unique within a handle, so the first match is the only one. All four values are stored
// whatever the input's type needs, so the array must hold four.
int LinkerFixInputValue(LinkerHandle* handle, uint32_t inputUID, const int32_t values[4])
{
    if (handle == nullptr || values == nullptr)
        return kResultInvalidArgument;
    if (const int failure = TakeInjectedFailure(Call::FixInputValue))
        return failure;
    for (PackageGraph& instance : handle->instances)
        for (PackageInput& input : instance.inputs)
            if (input.uid == inputUID)
            {
                if (!IsIntegerInput(input.type))
                    return kResultInvalidArgument;
                input.fixed = true;
                for (int i = 0; i < 4; ++i)
                    input.fixedValue[i] = values[i];
                return kResultOk;
            }
    return kResultNotFound;
}

// Selections add up over calls, and selecting an output twice changes nothing. kSelectUnselectAll
// ignores outputUID.
int LinkerSelectOutputs(LinkerHandle* handle, int mode, uint32_t outputUID)
{
    if (handle == nullptr)
        return kResultInvalidArgument;
    if (const int failure = TakeInjectedFailure(Call::SelectOutputs))
        return failure;
    if (mode == kSelectUnselectAll)
    {
        handle->selected.clear();
        return kResultOk;
    }
    if (mode != kSelectOne)
        return kResultInvalidArgument;
    if (FindGraphOutput(*handle, outputUID) == nullptr && !IsFormattedOutput(*handle, outputUID))
        return kResultNotFound;
    handle->selected.insert(outputUID);
    return kResultOk;
}

// The binary belongs to the handle: the returned pointer ends with the next successful link or the
// handle's release. The selection is only read, so it still holds for later links.
int LinkerLink(LinkerHandle* handle, const void** binary, size_t* size)
{
    if (handle == nullptr || binary == nullptr || size == nullptr)
        return kResultInvalidArgument;
    *binary = nullptr;
    *size = 0;
    if (const int failure = TakeInjectedFailure(Call::Link))
        return failure;
    // A linked output comes along when any of its channels comes from a
    // selected output; an instance when one of its outputs is used. With
    // nothing selected every instance comes along (a package linked alone).
    std::set<uint32_t> used(handle->selected);
    if (used.empty())
        used = handle->outputUIDs;
    LinkedBinary linked;
    for (const FormattedOutput& formatted : handle->formatted)
    {
        bool wanted = used.count(formatted.uid) != 0;
        for (uint32_t source : formatted.sourceUID)
            wanted = wanted || used.count(source) != 0;
        if (!wanted)
            continue;
        linked.formatted.push_back(formatted);
        // All four sources count as used, so the loop below brings their instances along. Without
        // this WriteLinkedBinary would refuse the output for a source the binary lacks.
        used.insert(formatted.sourceUID, formatted.sourceUID + 4);
    }
    for (const PackageGraph& instance : handle->instances)
    {
        bool wanted = false;
        for (const PackageOutput& output : instance.outputs)
            wanted = wanted || used.count(output.uid) != 0;
        if (wanted)
            linked.instances.push_back(instance);
    }
    std::string error;
    // On failure handle->binary keeps its earlier content, while the caller's pointer and size
    // stay at null and 0.
    if (!WriteLinkedBinary(linked, handle->binary, error))
        return kResultBadState;
    CountLink();
    *binary = handle->binary.data();
    *size = handle->binary.size();
    return kResultOk;
}
} // namespace ProceduralKit
