// The procedural-texture kit stand-in on its own: the package reader against
// broken files, the linker's renames and selection, the handle's inputs and
// starts, and the block encodings decoded by the engine's own decoders.

#include "Host/ProceduralKit/PackageFormat.h"
#include "Host/ProceduralKit/PixelFill.h"
#include "Host/ProceduralKit/ProceduralKit.h"
#include "Runtime/image/decode/DecompressTextureImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

using namespace ProceduralKit;

namespace
{
// Checks the kit from package bytes to decoded pixels. The tests build on one small graph, with
// inputs 1 to 4 and outputs 100 and 101, which is written to a package and then read back, broken
// on purpose or pushed to a linker. The fixture carries it further: LinkRaw formats, selects and
// links outputs into a handle, and Compute queues them, starts and collects the pixels, so LinkRaw
// has to come first. Callbacks are plain functions, so what they see is kept in statics that must
// be cleared between uses.
PackageGraph MakeGraph(const std::string& name)
{
    PackageGraph graph;
    graph.name = name;
    PackageInput size;
    size.uid = 1;
    size.type = kInputInteger2;
    size.name = "$outputsize";
    size.value[0] = 3;
    size.value[1] = 2;
    PackageInput seed;
    seed.uid = 2;
    seed.type = kInputInteger1;
    seed.name = "$randomseed";
    PackageInput tint;
    tint.uid = 3;
    tint.type = kInputFloat4;
    tint.name = "tint";
    tint.value[0] = 1.0f;
    tint.value[1] = 0.5f;
    tint.value[2] = 0.25f;
    tint.value[3] = 1.0f;
    PackageInput time;
    time.uid = 4;
    time.type = kInputFloat1;
    time.name = "$time";
    graph.inputs = {size, seed, tint, time};
    PackageOutput diffuse;
    diffuse.uid = 100;
    diffuse.name = "diffuse";
    diffuse.fill = FillKind::Noise;
    diffuse.colorInput = 3;
    diffuse.seedUID = 100;
    PackageOutput mask;
    mask.uid = 101;
    mask.name = "mask";
    mask.fill = FillKind::Checker;
    mask.color[0] = 200;
    mask.color[1] = 100;
    mask.color[2] = 50;
    mask.color[3] = 255;
    mask.seedUID = 101;
    graph.outputs = {diffuse, mask};
    return graph;
}

// Uses EXPECT because a gtest ASSERT can only return from a void function. If writing fails, the
// caller still gets whatever bytes there are, and the failure is already recorded.
std::vector<uint8_t> PackageBytes(const Package& package)
{
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(WritePackage(package, bytes, error)) << error;
    return bytes;
}

std::vector<uint8_t> OneGraphPackage()
{
    Package package;
    package.graphs.push_back(MakeGraph("Rock"));
    return PackageBytes(package);
}

/// Raw RGBA in slot order R, G, B, A from the output's own channels.
ChannelTable OwnChannels(uint32_t uid)
{
    ChannelTable table;
    for (uint32_t slot = 0; slot < 4; ++slot)
    {
        table.entries[slot].outputUID = uid;
        table.entries[slot].channel = slot;
    }
    return table;
}

// Collects rename callbacks as {kind, old UID, new UID} in call order, so a test can compare the
// whole list at once. The callback has no user pointer, hence the static list; SetUp clears it, or
// one test would see another's renames.
struct Renames
{
    static std::vector<std::vector<uint32_t>>& Seen()
    {
        static std::vector<std::vector<uint32_t>> seen;
        return seen;
    }
    static void Record(int kind, uint32_t oldUID, uint32_t newUID)
    {
        Seen().push_back({static_cast<uint32_t>(kind), oldUID, newUID});
    }
};

/// A linker over pushes of packages, released at the end.
class LinkerFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearInjectedFailures();
        ResetStatistics();
        Renames::Seen().clear();
        ASSERT_EQ(LinkerContextInit(&m_LinkerContext, kLinkerVersion, kLinkerEngine), 0);
        ASSERT_EQ(LinkerContextSetCallback(m_LinkerContext, kCallbackLinkerRenamedUID,
                                           reinterpret_cast<AnyCallback>(&Renames::Record)),
                  0);
        ASSERT_EQ(LinkerHandleInit(&m_Linker, m_LinkerContext), 0);
        ASSERT_EQ(ContextInit(&m_Context, kContextVersion), 0);
        ASSERT_EQ(ContextSetCallback(m_Context, kCallbackOutputCompleted, reinterpret_cast<AnyCallback>(&OnOutput)), 0);
    }
    // The handle goes before the context because releasing it frees its leftover results through
    // the context. A test that never linked has a null m_Handle, which HandleRelease accepts.
    // Failures injected but not used up are cleared so that they cannot strike a later test.
    void TearDown() override
    {
        HandleRelease(m_Handle);
        LinkerHandleRelease(m_Linker);
        LinkerContextRelease(m_LinkerContext);
        ContextRelease(m_Context);
        ClearInjectedFailures();
    }

    static void OnOutput(Handle*, unsigned index) { Completed().push_back(index); }
    static std::vector<unsigned>& Completed()
    {
        static std::vector<unsigned> completed;
        return completed;
    }

    /// Formats every listed output raw, selects it and links into m_Handle.
    std::vector<uint32_t> LinkRaw(const std::vector<uint32_t>& outputs, int mipmaps = 1)
    {
        std::vector<uint32_t> formatted;
        for (uint32_t uid : outputs)
        {
            uint32_t made = 0;
            const ChannelTable table = OwnChannels(uid);
            EXPECT_EQ(LinkerSetOutputFormat(m_Linker, &made, kPixelRaw, mipmaps, 2, &table), 0);
            formatted.push_back(made);
        }
        // Selection goes by the graph outputs' own UIDs, not by the formatted ones made above.
        // Unselecting everything first drops a selection left by an earlier call, so the binary
        // holds just the instances these outputs need.
        EXPECT_EQ(LinkerSelectOutputs(m_Linker, kSelectUnselectAll, 0), 0);
        for (uint32_t uid : outputs)
            EXPECT_EQ(LinkerSelectOutputs(m_Linker, kSelectOne, uid), 0);
        const void* binary = nullptr;
        size_t size = 0;
        EXPECT_EQ(LinkerLink(m_Linker, &binary, &size), 0);
        // The test keeps its own copy for the handle, so the binary does not depend on the
        // linker's memory and the linker can be released or link again. A previous m_Handle must
        // be released before this call, since the next line overwrites the pointer.
        m_Binary.assign(static_cast<const uint8_t*>(binary), static_cast<const uint8_t*>(binary) + size);
        EXPECT_EQ(HandleInit(&m_Handle, m_Context, m_Binary.data(), m_Binary.size()), 0);
        return formatted;
    }

    /// Starts with the outputs queued and takes every result back.
    std::map<uint32_t, std::vector<uint8_t>> Compute(const std::vector<uint32_t>& uids, OutputRecord* last = nullptr)
    {
        // OnOutput appends to a static list, so the indices of an earlier start have to go before
        // this one.
        Completed().clear();
        EXPECT_EQ(HandlePushOutputs(m_Handle, kPushOutputsByUID, uids.data(), static_cast<unsigned>(uids.size()), nullptr),
                  0);
        EXPECT_EQ(HandleStart(m_Handle, 0), 0);
        std::map<uint32_t, std::vector<uint8_t>> pixels;
        for (unsigned index : Completed())
        {
            OutputDescription description;
            EXPECT_EQ(HandleGetOutputDescription(m_Handle, index, &description), 0);
            OutputRecord record;
            EXPECT_EQ(HandleRetrieveOutput(m_Handle, description.uid, &record), 0);
            const uint8_t* p = static_cast<const uint8_t*>(record.buffer);
            // Takes level 0 only, at four bytes per pixel, so this helper suits raw outputs alone.
            // An 8 x 4 output gives 8 * 4 * 4 = 128 bytes, and smaller levels behind it are
            // ignored.
            pixels[description.uid].assign(p, p + static_cast<size_t>(record.level0Width) * record.level0Height * 4);
            // The copied record is for its size and count fields; its buffer is freed on the next
            // line and must not be read.
            if (last != nullptr)
                *last = record;
            // Retrieving made this buffer the test's own. The fixture sets no malloc callback, so
            // it came from the C library and goes back there.
            std::free(record.buffer);
        }
        return pixels;
    }

    // Turns a UID into the index that HandlePushInput wants. The two differ once an input is fixed
    // or an instance is left out. The loop ends at the first non-zero result, which is how the end
    // of the list shows; an unknown UID fails the test and yields 0.
    unsigned InputIndex(uint32_t uid)
    {
        InputDescription description;
        for (unsigned i = 0; HandleGetInputDescription(m_Handle, i, &description) == 0; ++i)
            if (description.uid == uid)
                return i;
        ADD_FAILURE() << "no input " << uid;
        return 0;
    }

    LinkerContext* m_LinkerContext = nullptr;
    LinkerHandle* m_Linker = nullptr;
    Context* m_Context = nullptr;
    Handle* m_Handle = nullptr;
    std::vector<uint8_t> m_Binary;
};

// Both graphs use the same UIDs, which a package allows; only the linker has to tell them apart.
// Beyond the counts, one value of several kinds is compared: a name, a float, a fill, a colour
// byte and a seed UID.
TEST(ProceduralKitPackage, ReadsBackWhatItWrites)
{
    Package package;
    package.graphs.push_back(MakeGraph("Rock"));
    package.graphs.push_back(MakeGraph("Moss"));
    const std::vector<uint8_t> bytes = PackageBytes(package);
    Package read;
    std::string error;
    ASSERT_TRUE(ReadPackage(bytes.data(), bytes.size(), read, error)) << error;
    ASSERT_EQ(read.graphs.size(), 2u);
    EXPECT_EQ(read.graphs[1].name, "Moss");
    ASSERT_EQ(read.graphs[0].inputs.size(), 4u);
    EXPECT_EQ(read.graphs[0].inputs[2].name, "tint");
    EXPECT_FLOAT_EQ(read.graphs[0].inputs[2].value[1], 0.5f);
    EXPECT_EQ(read.graphs[0].outputs[1].fill, FillKind::Checker);
    EXPECT_EQ(read.graphs[0].outputs[1].color[1], 100);
    EXPECT_EQ(read.graphs[0].outputs[0].seedUID, 100u);
}

TEST(ProceduralKitPackage, RefusesEveryTruncationAndAnyTrailingByte)
{
    const std::vector<uint8_t> bytes = OneGraphPackage();
    // Tries each proper prefix, the empty one included, so a length check left out for any single
    // field would show up as a successful read.
    for (size_t length = 0; length < bytes.size(); ++length)
    {
        Package read;
        std::string error;
        EXPECT_FALSE(ReadPackage(bytes.data(), length, read, error)) << "length " << length;
        EXPECT_FALSE(error.empty());
    }
    std::vector<uint8_t> longer = bytes;
    longer.push_back(0);
    Package read;
    std::string error;
    EXPECT_FALSE(ReadPackage(longer.data(), longer.size(), read, error));
    EXPECT_EQ(error, "bytes follow the last graph");
}

TEST(ProceduralKitPackage, RefusesGraphsThatBreakARule)
{
    // Each case breaks one rule in an otherwise valid graph and names a part of the message it
    // expects. Matching the text matters: a bare refusal could come from a different rule and hide
    // that the intended one is gone.
    struct Case
    {
        const char* name;
        std::function<void(PackageGraph&)> change;
        const char* errorPart;
    };
    const Case cases[] = {
        {"empty graph name", [](PackageGraph& g) { g.name.clear(); }, "1 to 255 bytes"},
        {"control character", [](PackageGraph& g) { g.inputs[2].name = "ti\nnt"; }, "control character"},
        {"repeated input UID", [](PackageGraph& g) { g.inputs[1].uid = 1; }, "repeats"},
        {"repeated output name", [](PackageGraph& g) { g.outputs[1].name = "diffuse"; }, "repeats"},
        {"output UID 0", [](PackageGraph& g) { g.outputs[0].uid = 0; }, "UID 0"},
        {"unknown input type", [](PackageGraph& g) { g.inputs[2].type = 11; }, "unknown type"},
        {"value not a number", [](PackageGraph& g) { g.inputs[2].value[0] = std::nanf(""); }, "not a number"},
        {"special input of another type", [](PackageGraph& g) { g.inputs[1].type = kInputFloat1; }, "must be of type 4"},
        {"colour from a float1", [](PackageGraph& g) { g.outputs[0].colorInput = 4; }, "float4"},
        {"image fill without its input", [](PackageGraph& g) { g.outputs[0].fill = FillKind::Image; }, "image input"},
        {"image input on a solid fill", [](PackageGraph& g) { g.outputs[1].imageInput = 3; }, "image input"},
        {"bad image format", [](PackageGraph& g) { g.outputs[1].imageFormat = 3; }, "image input"},
        {"no outputs", [](PackageGraph& g) { g.outputs.clear(); }, "1 to 64 outputs"},
    };
    for (const Case& c : cases)
    {
        // A fresh graph for each case, so that one change cannot carry over into the next and be
        // refused for the earlier reason.
        PackageGraph graph = MakeGraph("Rock");
        c.change(graph);
        std::string error;
        EXPECT_FALSE(CheckGraph(graph, error)) << c.name;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.name << ": " << error;
        // The writer refuses what the reader would refuse.
        Package package;
        package.graphs.push_back(graph);
        std::vector<uint8_t> bytes;
        EXPECT_FALSE(WritePackage(package, bytes, error)) << c.name;
    }
}

TEST(ProceduralKitPackage, RefusesHeadersOfAnotherKindOrVersion)
{
    const std::vector<uint8_t> good = OneGraphPackage();
    struct Case
    {
        size_t offset;
        uint8_t value;
        const char* error;
    };
    // Each case overwrites one header byte of a good package. Judging by the expected messages,
    // byte 4 takes part in the version, byte 6 tells a package from a linked binary, and byte 8 in
    // the graph count, tried just outside its range of 1 to 64 at both ends.
    const Case cases[] = {
        {0, 'X', "not a procedural package"},
        {4, 2, "unknown package version 2"},
        {6, 1, "a linked binary where a package was expected"},
        {8, 0, "a package holds 1 to 64 graphs"},
        {8, 65, "a package holds 1 to 64 graphs"},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bytes = good;
        bytes[c.offset] = c.value;
        Package read;
        std::string error;
        EXPECT_FALSE(ReadPackage(bytes.data(), bytes.size(), read, error));
        EXPECT_EQ(error, c.error);
    }
    // The opposite mix-up: the linked-binary reader must refuse an intact package by its kind, not
    // fail somewhere inside it.
    LinkedBinary binary;
    std::string error;
    EXPECT_FALSE(ReadLinkedBinary(good.data(), good.size(), binary, error));
    EXPECT_EQ(error, "a package where a linked binary was expected");
}

TEST_F(LinkerFixture, ASecondInstanceOfAPackageIsRenamedAndToldSo)
{
    const std::vector<uint8_t> bytes = OneGraphPackage();
    ASSERT_EQ(LinkerPushAssemblyMemory(m_Linker, bytes.data(), bytes.size()), 0);
    EXPECT_TRUE(Renames::Seen().empty());
    ASSERT_EQ(LinkerPushAssemblyMemory(m_Linker, bytes.data(), bytes.size()), 0);
    // Inputs 1-4 and outputs 100, 101 again: each gets the next free UID of its kind.
    const std::vector<std::vector<uint32_t>> expected = {
        {kRenamedInput, 1, 5}, {kRenamedInput, 2, 6},     {kRenamedInput, 3, 7},
        {kRenamedInput, 4, 8}, {kRenamedOutput, 100, 102}, {kRenamedOutput, 101, 103},
    };
    EXPECT_EQ(Renames::Seen(), expected);

    // The second instance's noise keeps its tint input and its package seed
    // UID: the same noise, red instead of the first one's orange.
    const std::vector<uint32_t> formatted = LinkRaw({100, 102});
    // UID 7 is the second instance's tint, renamed from 3. Red stays at 1.0 as in the default
    // tint, so the red bytes of both outputs can be compared directly, while green drops from 0.5
    // to 0.
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    ASSERT_EQ(HandlePushInput(m_Handle, 0, InputIndex(7), kInputFloat4, red, nullptr), 0);
    std::map<uint32_t, std::vector<uint8_t>> pixels = Compute(formatted);
    ASSERT_EQ(pixels.size(), 2u);
    const std::vector<uint8_t>& first = pixels[formatted[0]];
    const std::vector<uint8_t>& second = pixels[formatted[1]];
    ASSERT_EQ(first.size(), 8u * 4u * 4u);
    ASSERT_EQ(second.size(), first.size());
    // Guards the comparison above it: had the push reached both instances, or had the noise been
    // black, green would be 0 everywhere and the zero check on the second output would prove
    // little.
    bool anyGreen = false;
    for (size_t i = 0; i < first.size(); i += 4)
    {
        EXPECT_EQ(second[i], first[i]) << "pixel " << i / 4;
        EXPECT_EQ(second[i + 1], 0);
        anyGreen = anyGreen || first[i + 1] != 0;
    }
    EXPECT_TRUE(anyGreen);
}

TEST_F(LinkerFixture, FixedInputsLeaveTheBinaryAndKeepTheirValue)
{
    const std::vector<uint8_t> bytes = OneGraphPackage();
    ASSERT_EQ(LinkerPushAssemblyMemory(m_Linker, bytes.data(), bytes.size()), 0);
    const int32_t seven[4] = {7, 0, 0, 0};
    ASSERT_EQ(LinkerFixInputValue(m_Linker, 2, seven), 0);
    EXPECT_EQ(LinkerFixInputValue(m_Linker, 3, seven), kResultInvalidArgument) << "a float input cannot be fixed";
    EXPECT_EQ(LinkerFixInputValue(m_Linker, 99, seven), kResultNotFound);
    const std::vector<uint32_t> fixedOutput = LinkRaw({100});
    std::vector<uint32_t> uids;
    InputDescription description;
    for (unsigned i = 0; HandleGetInputDescription(m_Handle, i, &description) == 0; ++i)
        uids.push_back(description.uid);
    // Input 2 is gone from the list, and the ones after it have moved up by one index.
    EXPECT_EQ(uids, (std::vector<uint32_t>{1, 3, 4}));
    const std::vector<uint8_t> fixedPixels = Compute(fixedOutput)[fixedOutput[0]];

    // The same noise with the seed pushed as a live input.
    HandleRelease(m_Handle);
    // Cleared so that nothing uses or releases the old handle again before LinkRaw sets a new one;
    // an ASSERT failing in between would otherwise let TearDown release it twice. The new linker
    // handle below starts without the fixed value.
    m_Handle = nullptr;
    LinkerHandleRelease(m_Linker);
    ASSERT_EQ(LinkerHandleInit(&m_Linker, m_LinkerContext), 0);
    ASSERT_EQ(LinkerPushAssemblyMemory(m_Linker, bytes.data(), bytes.size()), 0);
    const std::vector<uint32_t> liveOutput = LinkRaw({100});
    // With the seed still at its default 0 the picture must differ. Without this check the
    // equality below would also hold for noise that ignores its seed.
    EXPECT_NE(Compute(liveOutput)[liveOutput[0]], fixedPixels) << "seed 0 and seed 7 give the same noise";
    ASSERT_EQ(HandlePushInput(m_Handle, 0, InputIndex(2), kInputInteger1, seven, nullptr), 0);
    // Seed 7 pushed live gives the very pixels that seed 7 gave when fixed by the linker, so both
    // ways of reading an input agree.
    EXPECT_EQ(Compute(liveOutput)[liveOutput[0]], fixedPixels);
}

TEST_F(LinkerFixture, TheBinaryKeepsOnlyTheInstancesOfSelectedOutputs)
{
    Package package;
    package.graphs.push_back(MakeGraph("Rock"));
    package.graphs.push_back(MakeGraph("Moss"));
    const std::vector<uint8_t> bytes = PackageBytes(package);
    ASSERT_EQ(LinkerPushAssemblyMemory(m_Linker, bytes.data(), bytes.size()), 0);
    // Moss shares Rock's UIDs in the package: the linker renamed its six.
    EXPECT_EQ(Renames::Seen().size(), 6u);
    LinkRaw({100});
    InputDescription description;
    unsigned count = 0;
    while (HandleGetInputDescription(m_Handle, count, &description) == 0)
        ++count;
    // Only Rock's four inputs remain, because no output of Moss was selected. With both instances
    // kept there would be eight.
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(HandleGetInputDescription(m_Handle, count, &description), kResultEndOfList);
    EXPECT_EQ(LinkerSelectOutputs(m_Linker, kSelectOne, 999), kResultNotFound);
    // With nothing selected the link keeps both instances and the linked output.
    EXPECT_EQ(LinkerSelectOutputs(m_Linker, kSelectUnselectAll, 0), 0);
    const void* binary = nullptr;
    size_t size = 0;
    ASSERT_EQ(LinkerLink(m_Linker, &binary, &size), 0);
    // Reads the binary directly instead of making a handle, since the instance and formatted lists
    // are what the test wants to count.
    LinkedBinary everything;
    std::string error;
    ASSERT_TRUE(ReadLinkedBinary(binary, size, everything, error)) << error;
    EXPECT_EQ(everything.instances.size(), 2u);
    EXPECT_EQ(everything.formatted.size(), 1u);
}

TEST_F(LinkerFixture, AStartComputesWhatWasQueuedOnceAndCountsIt)
{
    const std::vector<uint8_t> bytes = OneGraphPackage();
    ASSERT_EQ(LinkerPushAssemblyMemory(m_Linker, bytes.data(), bytes.size()), 0);
    const std::vector<uint32_t> formatted = LinkRaw({100, 101}, 0);
    // Nothing is queued yet. Such a start succeeds and counts as a start, but not as a
    // computation.
    ASSERT_EQ(HandleStart(m_Handle, 0), 0);
    EXPECT_EQ(GetStatistics().starts, 1u);
    EXPECT_EQ(GetStatistics().computations, 0u);

    OutputRecord record;
    // Three UIDs are queued but only two differ, so two results come back. The record is that of
    // whichever output finished last; both have the same size and chain, so the checks below do
    // not depend on the order.
    EXPECT_EQ(Compute({formatted[1], formatted[0], formatted[1]}, &record).size(), 2u);
    EXPECT_EQ(Completed().size(), 2u) << "a UID queued twice is computed once";
    EXPECT_EQ(record.level0Width, 8);
    EXPECT_EQ(record.level0Height, 4);
    EXPECT_EQ(record.mipmapCount, 0) << "the whole chain was asked for";
    const Statistics statistics = GetStatistics();
    EXPECT_EQ(statistics.starts, 2u);
    EXPECT_EQ(statistics.computations, 1u);
    EXPECT_EQ(statistics.outputsComputed, 2u);

    EXPECT_EQ(HandleStart(m_Handle, 0), 0);
    EXPECT_EQ(GetStatistics().computations, 1u) << "the queue empties with each start";
    // Compute already retrieved this result, and the empty start made no new one.
    EXPECT_EQ(HandleRetrieveOutput(m_Handle, formatted[0], &record), kResultNotFound);
}

TEST_F(LinkerFixture, PushedInputsMustMatchTheirIndexAndType)
{
    const std::vector<uint8_t> bytes = OneGraphPackage();
    ASSERT_EQ(LinkerPushAssemblyMemory(m_Linker, bytes.data(), bytes.size()), 0);
    LinkRaw({100});
    const float values[4] = {1, 2, 3, 4};
    // The first three calls break one condition each: the wrong type for index 2, which is the
    // float4 tint; an index past the four inputs; and a null value. The hint after them is
    // accepted with null because it carries no data.
    EXPECT_EQ(HandlePushInput(m_Handle, 0, 2, kInputFloat1, values, nullptr), kResultInvalidArgument);
    EXPECT_EQ(HandlePushInput(m_Handle, 0, 9, kInputFloat4, values, nullptr), kResultInvalidArgument);
    EXPECT_EQ(HandlePushInput(m_Handle, 0, 2, kInputFloat4, nullptr, nullptr), kResultInvalidArgument);
    EXPECT_EQ(HandlePushInput(m_Handle, kPushHint, 2, kInputFloat4, nullptr, nullptr), 0);
    const uint32_t unknown = 4242;
    EXPECT_EQ(HandlePushOutputs(m_Handle, kPushOutputsByUID, &unknown, 1, nullptr), kResultNotFound);
    // With a count of 0 there is no UID to look up, so the flags alone cause the refusal.
    EXPECT_EQ(HandlePushOutputs(m_Handle, 7, &unknown, 0, nullptr), kResultInvalidArgument);
}

TEST_F(LinkerFixture, LevelsAndChannelsShuffleIntoTheSlots)
{
    const std::vector<uint8_t> bytes = OneGraphPackage();
    ASSERT_EQ(LinkerPushAssemblyMemory(m_Linker, bytes.data(), bytes.size()), 0);
    // Slot 0 the checker's blue inverted by levels (1, 0), slot 3 its red.
    ChannelTable table = OwnChannels(101);
    // Levels map a channel value v to low + v * (high - low). With low 1 and high 0 that is 1 - v,
    // so a blue byte of 50 arrives in slot 0 as 205. Slot 1 keeps its default levels and has to
    // come through unchanged.
    table.useLevels = 1;
    table.entries[0].channel = 2;
    table.entries[0].levelLow = 1.0f;
    table.entries[0].levelHigh = 0.0f;
    table.entries[3].channel = 0;
    uint32_t shuffled = 0;
    // Made before LinkRaw, so that the one link there carries both the shuffled output and the
    // plain one. Both draw on output 101, which lets them be compared pixel by pixel.
    ASSERT_EQ(LinkerSetOutputFormat(m_Linker, &shuffled, kPixelRaw, 1, 2, &table), 0);
    const std::vector<uint32_t> plain = LinkRaw({101});
    std::map<uint32_t, std::vector<uint8_t>> pixels = Compute({shuffled, plain[0]});
    const std::vector<uint8_t>& original = pixels[plain[0]];
    const std::vector<uint8_t>& moved = pixels[shuffled];
    ASSERT_EQ(moved.size(), original.size());
    for (size_t i = 0; i < original.size(); i += 4)
    {
        EXPECT_EQ(moved[i], 255 - original[i + 2]);
        EXPECT_EQ(moved[i + 1], original[i + 1]);
        EXPECT_EQ(moved[i + 3], original[i]);
    }
}

TEST_F(LinkerFixture, AStartOverItsBudgetAsksForMoreUntilItFits)
{
    // Statics, because the callback is a plain function pointer and a lambda that captured
    // anything would not convert to one. The unary plus below forces that conversion.
    static Handle* s_Handle = nullptr;
    static int s_Raises = 0;
    const std::vector<uint8_t> bytes = OneGraphPackage();
    ASSERT_EQ(LinkerPushAssemblyMemory(m_Linker, bytes.data(), bytes.size()), 0);
    const std::vector<uint32_t> formatted = LinkRaw({100});
    s_Handle = m_Handle;
    s_Raises = 0;
    auto raise = +[](Handle* handle) {
        EXPECT_EQ(handle, s_Handle);
        MemoryBudget budget;
        // The output needs 8 * 4 * 4 = 128 bytes. The budget starts at 1, so the engine asks; the
        // first call sets 64, still too little, so it asks again; the second sets 0, which means
        // no limit and ends the loop. That makes two raises, below the engine's maximum of four.
        const uint32_t bytes = ++s_Raises == 1 ? 64 : 0;
        std::memcpy(budget.bytes + 68, &bytes, 4);
        HandleSetMemoryBudget(handle, &budget);
    };
    ASSERT_EQ(ContextSetCallback(m_Context, kCallbackRaiseMemoryBudget, reinterpret_cast<AnyCallback>(raise)), 0);
    MemoryBudget tiny;
    tiny.bytes[68] = 1;
    ASSERT_EQ(HandleSetMemoryBudget(m_Handle, &tiny), 0);
    EXPECT_EQ(Compute(formatted).size(), 1u) << "computed in any case";
    EXPECT_EQ(s_Raises, 2) << "1 byte, then 64 bytes are below the 128 the output needs";
    EXPECT_EQ(GetStatistics().budgetRaises, 2u);
}

TEST_F(LinkerFixture, AnImageFillAsksForItsInputDuringTheStart)
{
    Package package;
    PackageGraph graph = MakeGraph("Picture");
    PackageInput picture;
    picture.uid = 9;
    picture.type = kInputImage;
    picture.name = "picture";
    graph.inputs.push_back(picture);
    graph.outputs[1].fill = FillKind::Image;
    graph.outputs[1].imageInput = 9;
    graph.outputs[1].imageFormat = 16;
    // With every colour channel at 255 the fill is expected to hand on the picture's bytes
    // unchanged, which the last comparison relies on.
    graph.outputs[1].color[0] = graph.outputs[1].color[1] = graph.outputs[1].color[2] = graph.outputs[1].color[3] = 255;
    package.graphs.push_back(graph);
    const std::vector<uint8_t> bytes = PackageBytes(package);
    ASSERT_EQ(LinkerPushAssemblyMemory(m_Linker, bytes.data(), bytes.size()), 0);
    const std::vector<uint32_t> formatted = LinkRaw({101});

    // One 16-bit RGBA pixel; the kit reads each value's high byte.
    static uint16_t s_Pixel[4];
    // The handle keeps only a pointer to the pushed request, so the object has to outlast the
    // push. The lock callback fills this same object, and the engine reads it once the callback
    // returns.
    static ImageRequest s_Answer;
    static uint32_t s_AskedWidth = 0;
    static int s_AskedFormat = -1;
    s_Pixel[0] = 0x1234;
    // The low byte is 0xFF on purpose: taking the high byte gives 0x56, whereas rounding to the
    // nearest value would give 0x57.
    s_Pixel[1] = 0x56FF;
    s_Pixel[2] = 0x9A00;
    s_Pixel[3] = 0xFFFF;
    auto lock = +[](Handle*, unsigned, ImageRequest* request) {
        s_AskedWidth = request->width;
        s_AskedFormat = request->pixelFormat;
        s_Answer.image.buffer = s_Pixel;
        s_Answer.image.level0Width = 1;
        s_Answer.image.level0Height = 1;
        s_Answer.image.pixelFormat = 16;
    };
    ASSERT_EQ(ContextSetCallback(m_Context, kCallbackInputImageLock, reinterpret_cast<AnyCallback>(lock)), 0);
    s_Answer = ImageRequest();
    ASSERT_EQ(HandlePushInput(m_Handle, 0, InputIndex(9), kInputImage, &s_Answer, nullptr), 0);
    const std::vector<uint8_t> pixels = Compute(formatted)[formatted[0]];
    // The request carries the size of the output being filled, 1 << 3 = 8, although the answer is
    // a single pixel that then covers the whole output.
    EXPECT_EQ(s_AskedWidth, 8u);
    EXPECT_EQ(s_AskedFormat, 16);
    // An empty result would make the loop below pass without comparing anything.
    ASSERT_FALSE(pixels.empty());
    for (size_t i = 0; i < pixels.size(); i += 4)
        EXPECT_EQ((std::vector<uint8_t>(pixels.begin() + i, pixels.begin() + i + 4)),
                  (std::vector<uint8_t>{0x12, 0x56, 0x9A, 0xFF}));
    // The four slots of the formatted output all draw on output 101, yet its image is made once
    // per start and kept, so the host is asked once.
    EXPECT_EQ(GetStatistics().inputImageLocks, 1u);
}

TEST_F(LinkerFixture, InjectedFailuresFailTheirCallsOnce)
{
    const std::vector<uint8_t> bytes = OneGraphPackage();
    // The injected code comes back as it is, and taking it uses it up, so the same push succeeds
    // on the next line.
    InjectFailure(Call::PushAssembly, 42);
    EXPECT_EQ(LinkerPushAssemblyMemory(m_Linker, bytes.data(), bytes.size()), 42);
    EXPECT_EQ(LinkerPushAssemblyMemory(m_Linker, bytes.data(), bytes.size()), 0);
    // Set before linking, but it waits for the first output buffer, which is allocated inside the
    // start. There the value serves only as non-zero. Compute still expects the start to return 0:
    // the missing output shows only as a callback that does not come, and queuing it again
    // succeeds.
    InjectFailure(Call::Allocation, 1);
    const std::vector<uint32_t> formatted = LinkRaw({100});
    EXPECT_TRUE(Compute(formatted).empty()) << "an output whose buffer cannot be had is not told";
    EXPECT_EQ(Compute(formatted).size(), 1u);
}

TEST(ProceduralKitPixels, TheChainHalvesEachLevelByTheMeanOfFour)
{
    RgbaImage level0;
    level0.Resize(3, 2);
    // The cast wraps at 256, which just varies the bytes. For channel 0 the four pixels averaged
    // are 0, 52, 156 and 208, so the result is (416 + 2) / 4 = 104. The third column has no
    // partner in a width of 3 and is left out.
    for (size_t i = 0; i < level0.pixels.size(); ++i)
        level0.pixels[i] = static_cast<uint8_t>(i * 13);
    RgbaImage level1;
    Downsample(level0, level1);
    ASSERT_EQ(level1.width, 1);
    ASSERT_EQ(level1.height, 1);
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(level1.At(0, 0)[c],
                  (level0.At(0, 0)[c] + level0.At(1, 0)[c] + level0.At(0, 1)[c] + level0.At(1, 1)[c] + 2) / 4);
    // The levels are 8 x 4, 4 x 2, 2 x 1 and 1 x 1; the shorter side stays at 1 while the longer
    // one goes on halving.
    EXPECT_EQ(FullMipCount(8, 4), 4);
    EXPECT_EQ(FullMipCount(1, 1), 1);
}

TEST(ProceduralKitPixels, BlockEncodingsDecodeToTheBlockColour)
{
    // The engine's own decoders read what the kit wrote back as one colour per block.
    struct Case
    {
        int kitFormat;
        TextureFormat format;
        uint8_t color[4];
        int tolerance;
    };
    // The tolerances allow for what each format can store. A 5-bit channel has steps of about 8,
    // so rounding can miss by about 4. In the last case 128 lies between 102 and 153, 26 and 25
    // away, so 26 admits either. ETC1 data goes through the ETC2 decoder, which also reads ETC1
    // blocks.
    const Case cases[] = {
        {kPixelDXT1, TextureFormat::DXT1, {200, 100, 50, 255}, 4},
        {kPixelDXT5, TextureFormat::DXT5, {200, 100, 50, 128}, 4},
        {kPixelETC1, TextureFormat::ETC2_RGB, {200, 100, 50, 255}, 9},
        {kPixelPVRTC4, TextureFormat::PVRTC_RGBA4, {200, 100, 50, 255}, 9},
        {kPixelPVRTC4, TextureFormat::PVRTC_RGBA4, {200, 100, 50, 128}, 26},  // 3-bit alpha: 102 or 153
    };
    for (const Case& c : cases)
    {
        RgbaImage image;
        image.Resize(16, 8);
        for (size_t i = 0; i < image.pixels.size(); ++i)
            image.pixels[i] = c.color[i % 4];
        std::vector<uint8_t> encoded(EncodedLevelSize(c.kitFormat, 16, 8));
        // Both sides must agree on the size before anything is decoded, or the decoder would be
        // handed too few bytes or the wrong layout.
        ASSERT_EQ(encoded.size(), static_cast<size_t>(GetImageSize(16, 8, c.format))) << c.kitFormat;
        EncodeLevel(c.kitFormat, image, encoded.data());
        std::vector<uint8_t> decoded(16 * 8 * 4);
        ASSERT_TRUE(DecompressTextureImage(c.format, 16, 8, encoded.data(), encoded.size(), 16, 8, decoded.data()));
        // Fourth bytes are compared only for the formats that are tested here for their alpha; for
        // the other two the decoder's value is ignored.
        const bool hasAlpha = c.format != TextureFormat::DXT1 && c.format != TextureFormat::ETC2_RGB;
        for (size_t i = 0; i < decoded.size(); ++i)
        {
            if (i % 4 == 3 && !hasAlpha)
                continue;
            EXPECT_NEAR(decoded[i], c.color[i % 4], c.tolerance) << "format " << c.kitFormat << " byte " << i;
        }
    }
    // A 2 x 2 level is smaller than one PVRTC block, so its size comes from rounding up, and the
    // kit has to round as the engine does.
    EXPECT_EQ(EncodedLevelSize(kPixelPVRTC4, 2, 2), static_cast<size_t>(GetImageSize(2, 2, TextureFormat::PVRTC_RGB4)));
}

} // namespace
