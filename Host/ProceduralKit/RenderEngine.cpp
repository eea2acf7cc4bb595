// The render engine: contexts with their callbacks, handles over linked
// binaries, pushed inputs and outputs, and the synchronous start.

#include "Host/ProceduralKit/KitInternal.h"
#include "Host/ProceduralKit/PixelFill.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace ProceduralKit
{
namespace
{
// Turns a linked binary into encoded texture buffers, synchronously. A context supplies the
// callbacks, and a handle made on it flattens the live inputs and the outputs of its instances
// into lists whose positions are the indices callers use. Pushes change only stored values or the
// queue; HandleStart does the work: it draws each needed graph output once, checks the budget,
// then encodes the mip chains into buffers kept by UID. Retrieving hands a buffer to the caller,
// and flushing frees what is left. A context must outlive its handles, because freeing goes
// through it.
constexpr size_t kOutputAlignment = 16;

// Maps 0..1 to 0..255, rounding to the nearest byte: 0.5 gives 0.5 * 255 + 0.5 = 128. The negated
// test sends NaN to 0 along with the negatives, and the minimum keeps the cast in range.
uint8_t ColorByte(float value)
{
    if (!(value > 0.0f))
        return 0;
    return static_cast<uint8_t>(std::min(value, 1.0f) * 255.0f + 0.5f);
}

int32_t ToInteger(float value)
{
    if (!(value > static_cast<float>(INT_MIN)))
        return INT_MIN;
    // INT_MAX has no exact float; the cast rounds it up to 2147483648. A float strictly below that
    // is at most 2147483520, which converts without overflow. NaN has already gone to INT_MIN
    // above.
    if (!(value < static_cast<float>(INT_MAX)))
        return INT_MAX;
    return static_cast<int32_t>(value);
}

void* Allocate(const Context& context, size_t size)
{
    if (TakeInjectedFailure(Call::Allocation) != 0)
        return nullptr;
    if (context.malloc != nullptr)
        return context.malloc(size, kOutputAlignment);
    // aligned_alloc wants a size that is a multiple of the alignment, hence the rounding up: 172
    // bytes become (172 + 15) / 16 * 16 = 176.
    return std::aligned_alloc(kOutputAlignment, (size + kOutputAlignment - 1) / kOutputAlignment * kOutputAlignment);
}

// Mirrors the choice made in Allocate. Both look at the context's present callbacks, so the malloc
// and free callbacks must be set as a pair and stay unchanged while a handle holds results.
void Free(const Context& context, void* pointer)
{
    if (pointer == nullptr)
        return;
    if (context.free != nullptr)
        context.free(pointer);
    else
        std::free(pointer);
}

/// The values an instance's input has now: the handle's for a live input,
/// the fixed ones for an input the linker fixed.
struct InputValue
{
    const HandleInput* live = nullptr;
    const PackageInput* fixed = nullptr;
    size_t handleIndex = 0;

    bool Exists() const { return live != nullptr || fixed != nullptr; }
    // Reads component i, 0 to 3, from the array that the input's type fills, converting if needed.
    // Fixed values are stored as integers. An input that does not exist reads as 0, so callers can
    // ask for an optional one without testing.
    float Float(int i) const
    {
        if (live != nullptr)
            return IsIntegerInput(live->type) ? static_cast<float>(live->integers[i]) : live->floats[i];
        return fixed != nullptr ? static_cast<float>(fixed->fixedValue[i]) : 0.0f;
    }
    int32_t Integer(int i) const
    {
        if (live != nullptr)
            return IsIntegerInput(live->type) ? live->integers[i] : ToInteger(live->floats[i]);
        return fixed != nullptr ? fixed->fixedValue[i] : 0;
    }
};

// Searches by name when one is given, and then ignores the UID; otherwise by UID. The result
// points into the handle, so it is good only while the handle's lists stay in place. No match
// gives an empty value.
InputValue FindInstanceInput(const Handle& handle, size_t instance, uint32_t uid, const char* name)
{
    InputValue value;
    const PackageGraph& graph = handle.binary.instances[instance];
    for (size_t i = 0; i < graph.inputs.size(); ++i)
    {
        const PackageInput& input = graph.inputs[i];
        if ((name != nullptr && input.name != name) || (name == nullptr && input.uid != uid))
            continue;
        if (input.fixed)
        {
            value.fixed = &input;
            return value;
        }
        // Handle::inputs leaves out fixed inputs and runs on across instances, so a position in
        // the graph is not a position there. The pair of instance and index finds the entry.
        for (size_t h = 0; h < handle.inputs.size(); ++h)
            if (handle.inputs[h].instance == instance && handle.inputs[h].index == i)
            {
                value.live = &handle.inputs[h];
                value.handleIndex = h;
                return value;
            }
    }
    return value;
}

/// The engine's answer to an image request, as RGBA bytes (row 0 first).
void ReadRequestImage(const ImageRequest* request, RgbaImage& image)
{
    image = RgbaImage();
    if (request == nullptr || request->image.buffer == nullptr)
        return;
    const int w = request->image.level0Width;
    const int h = request->image.level0Height;
    const uint8_t* p = static_cast<const uint8_t*>(request->image.buffer);
    int channels = 0;
    bool wide = false;
    switch (request->image.pixelFormat)
    {
    case 0: channels = 4; break;
    case 8: channels = 3; break;
    case 12: channels = 1; break;
    case 16: channels = 4; wide = true; break;
    case 24: channels = 3; wide = true; break;
    default: return;
    }
    image.Resize(w, h);
    const size_t step = wide ? 2 : 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Rows are packed without padding. With three 16-bit channels and a width of 4, pixel
            // (1, 2) starts at byte (2 * 4 + 1) * 3 * 2 = 54.
            const uint8_t* s = p + (static_cast<size_t>(y) * w + x) * channels * step;
            // 16-bit values are little-endian; their high byte is the 8-bit value.
            auto channel = [&](int c) { return s[c * step + (wide ? 1 : 0)]; };
            uint8_t* d = image.At(x, y);
            if (channels == 1)
            {
                d[0] = d[1] = d[2] = 255;
                d[3] = channel(0);
                continue;
            }
            d[0] = channel(0);
            d[1] = channel(1);
            d[2] = channel(2);
            d[3] = channels == 4 ? channel(3) : 255;
        }
}

// Holds the images drawn during one start. HandleStart makes a new one each time, so the cache
// cannot carry old input values into a later start.
class StartComputation
{
public:
    explicit StartComputation(Handle& handle) : m_Handle(handle) {}

    /// Level 0 of a graph output, made once per start.
    const RgbaImage& GraphImage(size_t instance, size_t outputIndex)
    {
        const auto key = std::make_pair(instance, outputIndex);
        auto cached = m_Images.find(key);
        if (cached != m_Images.end())
            return cached->second;
        const PackageOutput& output = m_Handle.binary.instances[instance].outputs[outputIndex];
        FillParameters parameters;
        const InputValue size = FindInstanceInput(m_Handle, instance, 0, "$outputsize");
        if (size.Exists())
        {
            // The input holds base-2 logarithms: (3, 2) gives 1 << 3 by 1 << 2, or 8 x 4. Clamping
            // keeps the shifts valid whatever was pushed. Without this input the defaults of
            // FillParameters stand.
            parameters.width = 1 << std::clamp(size.Integer(0), 0, kMaxOutputSizeLog2);
            parameters.height = 1 << std::clamp(size.Integer(1), 0, kMaxOutputSizeLog2);
        }
        parameters.seed = static_cast<uint32_t>(FindInstanceInput(m_Handle, instance, 0, "$randomseed").Integer(0));
        parameters.time = FindInstanceInput(m_Handle, instance, 0, "$time").Float(0);
        if (output.colorInput != 0)
        {
            const InputValue color = FindInstanceInput(m_Handle, instance, output.colorInput, nullptr);
            for (int i = 0; i < 4; ++i)
                parameters.color[i] = ColorByte(color.Float(i));
        }
        else
            std::copy(output.color, output.color + 4, parameters.color);
        RgbaImage image;
        if (output.fill == FillKind::Image)
            RequestImage(instance, output, parameters, image);
        // References to map entries stay valid while more are added. HandleStart needs that: it
        // holds pointers to four source images at once, and fetching the later ones may insert
        // into the map.
        RgbaImage& filled = m_Images[key];
        FillOutput(output, parameters, &image, filled);
        return filled;
    }

private:
    // Asks the host for the picture behind an image fill, at the output's size. The pixels are
    // read from the request object pushed with HandlePushInput, not from the local one given to
    // the callbacks, so the host has to fill the pushed object before the lock callback returns. A
    // fixed or unpushed input leaves the image empty.
    void RequestImage(size_t instance, const PackageOutput& output, const FillParameters& parameters, RgbaImage& image)
    {
        const InputValue input = FindInstanceInput(m_Handle, instance, output.imageInput, nullptr);
        if (input.live == nullptr)
            return;
        ImageRequest request;
        request.width = static_cast<uint32_t>(parameters.width);
        request.height = static_cast<uint32_t>(parameters.height);
        request.pixelFormat = output.imageFormat;
        request.mipmapCount = 1;
        const Context& context = *m_Handle.context;
        const unsigned index = static_cast<unsigned>(input.handleIndex);
        CountInputImageLock();
        if (context.inputImageLock != nullptr)
            context.inputImageLock(&m_Handle, index, &request);
        ReadRequestImage(input.live->image, image);
        if (context.inputImageUnlock != nullptr)
            context.inputImageUnlock(&m_Handle, index, &request);
    }

    Handle& m_Handle;
    std::map<std::pair<size_t, size_t>, RgbaImage> m_Images;
};

struct Chain
{
    int width = 0;
    int height = 0;
    int levels = 1;
    size_t bytes = 0;
};

// Sizes a mip chain without drawing it. A graph output used directly has one level; a formatted
// one has as many as it asks for, cut to the full count, and 0 asks for all. A raw 8 x 4 output
// with mipmaps 0 has levels 8 x 4, 4 x 2, 2 x 1 and 1 x 1: 128 + 32 + 8 + 4 = 172 bytes.
Chain ChainOf(const Handle& handle, const HandleOutput& output, int width, int height)
{
    Chain chain;
    chain.width = width;
    chain.height = height;
    const int full = FullMipCount(width, height);
    if (output.formatted >= 0)
    {
        const int wanted = handle.binary.formatted[static_cast<size_t>(output.formatted)].mipmaps;
        chain.levels = wanted == 0 ? full : std::min(wanted, full);
    }
    for (int level = 0; level < chain.levels; ++level)
        chain.bytes += EncodedLevelSize(output.pixelFormat, std::max(1, width >> level), std::max(1, height >> level));
    return chain;
}
} // namespace

int ContextInit(Context** context, uint32_t apiVersion)
{
    if (context == nullptr)
        return kResultInvalidArgument;
    *context = nullptr;
    if (const int failure = TakeInjectedFailure(Call::ContextInit))
        return failure;
    if (apiVersion != kContextVersion)
        return kResultBadVersion;
    *context = new Context();
    CountContext();
    return kResultOk;
}

// Stores the function under the type that belongs to the index. The cast cannot check the
// signature, so the caller must pass a function of exactly that type. A null function restores the
// default: the C library's allocation, or no call at all.
int ContextSetCallback(Context* context, int index, AnyCallback function)
{
    if (context == nullptr)
        return kResultInvalidArgument;
    switch (index)
    {
    case kCallbackOutputCompleted:
        context->outputCompleted = reinterpret_cast<OutputCompletedCallback>(function);
        return kResultOk;
    case kCallbackRaiseMemoryBudget:
        context->raiseMemoryBudget = reinterpret_cast<RaiseMemoryBudgetCallback>(function);
        return kResultOk;
    case kCallbackMalloc:
        context->malloc = reinterpret_cast<MallocCallback>(function);
        return kResultOk;
    case kCallbackFree:
        context->free = reinterpret_cast<FreeCallback>(function);
        return kResultOk;
    case kCallbackInputImageLock:
        context->inputImageLock = reinterpret_cast<InputImageCallback>(function);
        return kResultOk;
    case kCallbackInputImageUnlock:
        context->inputImageUnlock = reinterpret_cast<InputImageCallback>(function);
        return kResultOk;
    default:
        return kResultInvalidArgument;
    }
}

void ContextRelease(Context* context)
{
    if (context == nullptr)
        return;
    delete context;
    WriteStatisticsLine();
}

int HandleInit(Handle** handle, Context* context, const void* binary, size_t size)
{
    if (handle == nullptr || context == nullptr || binary == nullptr)
        return kResultInvalidArgument;
    *handle = nullptr;
    if (reinterpret_cast<uintptr_t>(binary) % 4 != 0)
        return kResultInvalidArgument;
    if (const int failure = TakeInjectedFailure(Call::HandleInit))
        return failure;
    Handle* made = new Handle();
    std::string error;
    if (!ReadLinkedBinary(binary, size, made->binary, error))
    {
        delete made;
        return kResultBadPackage;
    }
    made->context = context;
    for (size_t i = 0; i < made->binary.instances.size(); ++i)
    {
        const PackageGraph& instance = made->binary.instances[i];
        for (size_t j = 0; j < instance.inputs.size(); ++j)
        {
            const PackageInput& input = instance.inputs[j];
            // A fixed input gets no entry and so no index: if the second of four inputs is fixed,
            // the handle lists the other three at 0, 1 and 2.
            if (input.fixed)
                continue;
            HandleInput live;
            live.instance = i;
            live.index = j;
            live.uid = input.uid;
            live.type = input.type;
            for (int k = 0; k < 4; ++k)
            {
                live.floats[k] = input.value[k];
                live.integers[k] = ToInteger(input.value[k]);
            }
            made->inputs.push_back(live);
        }
        for (size_t j = 0; j < instance.outputs.size(); ++j)
        {
            HandleOutput output;
            output.uid = instance.outputs[j].uid;
            output.instance = i;
            output.graphOutput = j;
            made->outputs.push_back(output);
        }
    }
    for (size_t f = 0; f < made->binary.formatted.size(); ++f)
    {
        const FormattedOutput& formatted = made->binary.formatted[f];
        HandleOutput output;
        output.uid = formatted.uid;
        output.pixelFormat = formatted.pixelFormat;
        output.formatted = static_cast<int>(f);
        made->outputs.push_back(output);
    }
    // Graph outputs come first in the list and formatted ones after them, and both kinds are found
    // by UID here. If a UID occurred twice, the later entry would win.
    for (size_t i = 0; i < made->outputs.size(); ++i)
        made->outputByUID[made->outputs[i].uid] = i;
    CountHandle();
    *handle = made;
    return kResultOk;
}

void HandleRelease(Handle* handle)
{
    if (handle == nullptr)
        return;
    // Frees the results nobody retrieved. This goes through handle->context, so the context has to
    // be released after its handles.
    HandleFlush(handle);
    delete handle;
}

int HandleGetInputDescription(Handle* handle, unsigned index, InputDescription* description)
{
    if (handle == nullptr || description == nullptr)
        return kResultInvalidArgument;
    if (const int failure = TakeInjectedFailure(Call::InputDescription))
        return failure;
    if (index >= handle->inputs.size())
        return kResultEndOfList;
    const HandleInput& input = handle->inputs[index];
    description->uid = input.uid;
    description->type = input.type;
    // Points into the handle instead of copying: the caller sees values pushed later, and the
    // pointer ends with the handle. A type without number components reports null.
    description->value = IsIntegerInput(input.type) ? static_cast<const void*>(input.integers)
                         : InputComponentCount(input.type) > 0 ? static_cast<const void*>(input.floats)
                                                                : nullptr;
    return kResultOk;
}

int HandleGetOutputDescription(Handle* handle, unsigned index, OutputDescription* description)
{
    if (handle == nullptr || description == nullptr)
        return kResultInvalidArgument;
    if (const int failure = TakeInjectedFailure(Call::OutputDescription))
        return failure;
    if (index >= handle->outputs.size())
        return kResultEndOfList;
    description->uid = handle->outputs[index].uid;
    description->pixelFormat = handle->outputs[index].pixelFormat;
    return kResultOk;
}

// Replaces the stored value of one input; the type must be the one the input was declared with.
// Numbers are copied, but for an image only the pointer is kept, so the pushed ImageRequest has to
// live until the starts that read it are over. A hint is checked and then changes nothing, which
// is why it may carry a null value.
int HandlePushInput(Handle* handle, unsigned flags, unsigned inputIndex, int type, const void* value, void*)
{
    if (handle == nullptr || inputIndex >= handle->inputs.size() || (flags != 0 && flags != kPushHint))
        return kResultInvalidArgument;
    HandleInput& input = handle->inputs[inputIndex];
    if (type != input.type)
        return kResultInvalidArgument;
    if (const int failure = TakeInjectedFailure(Call::PushInput))
        return failure;
    if (flags == kPushHint)
        return kResultOk;
    if (value == nullptr)
        return kResultInvalidArgument;
    const int count = InputComponentCount(type);
    if (type == kInputImage)
        input.image = static_cast<const ImageRequest*>(value);
    else if (count == 0)
        return kResultInvalidArgument;
    else if (IsIntegerInput(type))
        std::memcpy(input.integers, value, sizeof(int32_t) * static_cast<size_t>(count));
    else
        std::memcpy(input.floats, value, sizeof(float) * static_cast<size_t>(count));
    return kResultOk;
}

// Checks all UIDs before it queues the first, so an unknown one leaves the queue as it was. A UID
// already waiting is not added again and keeps its earlier place.
int HandlePushOutputs(Handle* handle, unsigned flags, const uint32_t* uids, unsigned count, void*)
{
    if (handle == nullptr || (uids == nullptr && count != 0) ||
        (flags != kPushOutputsByUID && flags != (kPushOutputsByUID | kPushHint)))
        return kResultInvalidArgument;
    if (const int failure = TakeInjectedFailure(Call::PushOutputs))
        return failure;
    for (unsigned i = 0; i < count; ++i)
        if (handle->outputByUID.count(uids[i]) == 0)
            return kResultNotFound;
    if ((flags & kPushHint) != 0)
        return kResultOk;
    for (unsigned i = 0; i < count; ++i)
        if (std::find(handle->queued.begin(), handle->queued.end(), uids[i]) == handle->queued.end())
            handle->queued.push_back(uids[i]);
    return kResultOk;
}

int HandleSetMemoryBudget(Handle* handle, const MemoryBudget* budget)
{
    if (handle == nullptr || budget == nullptr)
        return kResultInvalidArgument;
    if (const int failure = TakeInjectedFailure(Call::SetMemoryBudget))
        return failure;
    handle->budget = *budget;
    return kResultOk;
}

int HandleStart(Handle* handle, int mode)
{
    if (handle == nullptr || mode != 0)
        return kResultInvalidArgument;
    if (const int failure = TakeInjectedFailure(Call::Start))
        return failure;
    std::vector<uint32_t> queued;
    // Takes the whole queue over at once. Whatever a callback pushes during this start waits for
    // the next one, and an output that fails below is not tried again by itself. The returns above
    // leave the queue untouched.
    queued.swap(handle->queued);
    if (queued.empty())
    {
        CountStart(false, 0);
        return kResultOk;
    }
    const Context& context = *handle->context;
    StartComputation computation(*handle);

    // Levels 0 first: the budget is judged on the whole chains they make.
    std::vector<RgbaImage> levels0(queued.size());
    uint64_t need = 0;
    for (size_t q = 0; q < queued.size(); ++q)
    {
        const HandleOutput& output = handle->outputs[handle->outputByUID[queued[q]]];
        if (output.formatted < 0)
            levels0[q] = computation.GraphImage(output.instance, output.graphOutput);
        else
        {
            const FormattedOutput& formatted = handle->binary.formatted[static_cast<size_t>(output.formatted)];
            const RgbaImage* sources[4];
            for (int slot = 0; slot < 4; ++slot)
            {
                const HandleOutput& source = handle->outputs[handle->outputByUID[formatted.sourceUID[slot]]];
                sources[slot] = &computation.GraphImage(source.instance, source.graphOutput);
            }
            ShuffleChannels(formatted, sources, levels0[q]);
        }
        need += ChainOf(*handle, output, levels0[q].width, levels0[q].height).bytes;
    }
    // Gives the callback up to four chances to raise the limit through HandleSetMemoryBudget,
    // reading the limit afresh each time. A limit of 0 counts as none. Running out of tries is not
    // an error: the outputs are computed even if need is still larger.
    for (int raise = 0; raise < 4 && context.raiseMemoryBudget != nullptr; ++raise)
    {
        uint32_t budget;
        std::memcpy(&budget, handle->budget.bytes + 68, 4);
        if (budget == 0 || need <= budget)
            break;
        CountBudgetRaise();
        context.raiseMemoryBudget(handle);
    }

    size_t computed = 0;
    for (size_t q = 0; q < queued.size(); ++q)
    {
        const size_t outputIndex = handle->outputByUID[queued[q]];
        const HandleOutput& output = handle->outputs[outputIndex];
        const Chain chain = ChainOf(*handle, output, levels0[q].width, levels0[q].height);
        uint8_t* buffer = static_cast<uint8_t*>(Allocate(context, chain.bytes));
        // Without a buffer this output is skipped: no callback, no count, and an earlier result
        // under its UID stays. The start still returns kResultOk.
        if (buffer == nullptr)
            continue;
        RgbaImage level = levels0[q];
        uint8_t* at = buffer;
        for (int i = 0; i < chain.levels; ++i)
        {
            if (i > 0)
            {
                RgbaImage next;
                Downsample(level, next);
                level.pixels.swap(next.pixels);
                level.width = next.width;
                level.height = next.height;
            }
            EncodeLevel(output.pixelFormat, level, at);
            // These steps must add up to chain.bytes. Downsample therefore has to halve just as
            // ChainOf does, with max(1, size >> level), or the writes would run past the buffer.
            at += EncodedLevelSize(output.pixelFormat, level.width, level.height);
        }
        OutputRecord record;
        record.buffer = buffer;
        record.level0Width = static_cast<uint16_t>(chain.width);
        record.level0Height = static_cast<uint16_t>(chain.height);
        record.pixelFormat = static_cast<uint8_t>(output.pixelFormat);
        const bool wholeChain =
            output.formatted >= 0 && handle->binary.formatted[static_cast<size_t>(output.formatted)].mipmaps == 0;
        record.mipmapCount = static_cast<uint8_t>(wholeChain ? 0 : chain.levels);
        auto previous = handle->results.find(output.uid);
        // A result from an earlier start that was not retrieved still belongs to the handle, so
        // its buffer is freed before the record is replaced.
        if (previous != handle->results.end())
            Free(context, previous->second.buffer);
        handle->results[output.uid] = record;
        ++computed;
        // Called only once the record is stored, so the callback can already retrieve this output.
        if (context.outputCompleted != nullptr)
            context.outputCompleted(handle, static_cast<unsigned>(outputIndex));
    }
    CountStart(true, computed);
    return kResultOk;
}

void HandleFlush(Handle* handle)
{
    if (handle == nullptr)
        return;
    for (auto& entry : handle->results)
        Free(*handle->context, entry.second.buffer);
    handle->results.clear();
}

int HandleRetrieveOutput(Handle* handle, uint32_t uid, OutputRecord* record)
{
    if (handle == nullptr || record == nullptr)
        return kResultInvalidArgument;
    if (const int failure = TakeInjectedFailure(Call::RetrieveOutput))
        return failure;
    auto found = handle->results.find(uid);
    if (found == handle->results.end())
        return kResultNotFound;
    *record = found->second;
    // Erasing the entry passes the buffer to the caller, who must now free it; a later flush no
    // longer knows it. A second retrieval gets kResultNotFound until the output is computed again.
    handle->results.erase(found);
    return kResultOk;
}
} // namespace ProceduralKit
