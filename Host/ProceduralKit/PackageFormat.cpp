/*
 * Turns packages and linked binaries into bytes and back, and holds the rules both must meet. The
 * two kinds share one header and one graph layout; a linked binary adds fixed values and seed UIDs
 * to its graphs and a list of linked outputs after them. Readers pull values through ByteReader,
 * check each record and hand over the result only when the whole input was good. Writers check
 * everything first, then emit through ByteWriter. CheckGraph and CheckFormatted serve both
 * directions, so a rule changed there changes what is read and what is written. WriteGraph and
 * ReadGraph must list the same fields in the same order.
 */
#include "Host/ProceduralKit/PackageFormat.h"

#include "Host/ProceduralKit/ProceduralKit.h"

#include <cmath>
#include <cstring>
#include <set>

namespace ProceduralKit
{
namespace
{
constexpr char kMagic[4] = {'V', 'P', 'R', 'G'};
constexpr uint16_t kVersion = 1;
constexpr uint16_t kKindPackage = 0;
constexpr uint16_t kKindLinked = 1;
// LinkerSetOutputFormat accepts the same 0 to 16; if it let a higher count through, the link would
// fail in CheckFormatted.
constexpr int kMaxMipmaps = 16;

// Appends little-endian values to a vector it only refers to, so the vector must outlive it.
// Shifting rather than copying memory makes the bytes the same on any host: U16(0x1234) writes 34
// 12. It checks nothing; its callers do that beforehand.
class ByteWriter
{
public:
    explicit ByteWriter(std::vector<uint8_t>& bytes) : m_Bytes(bytes) {}
    void U8(uint8_t v) { m_Bytes.push_back(v); }
    void U16(uint16_t v)
    {
        U8(static_cast<uint8_t>(v));
        U8(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v)
    {
        U16(static_cast<uint16_t>(v));
        U16(static_cast<uint16_t>(v >> 16));
    }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void F32(float v)
    {
        // The bit pattern is copied, so a float comes back from the reader exactly as it was.
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        U32(bits);
    }
    // One length byte, then the bytes with no terminator. A longer name would have its length cut
    // (300 becomes 44) and everything after it misread, which is why CheckName must pass first.
    void Name(const std::string& name)
    {
        U8(static_cast<uint8_t>(name.size()));
        m_Bytes.insert(m_Bytes.end(), name.begin(), name.end());
    }

private:
    std::vector<uint8_t>& m_Bytes;
};

// Reads little-endian values; the first short read makes every later read
// fail too, so callers test once per record.
class ByteReader
{
public:
    ByteReader(const void* bytes, size_t size) : m_At(static_cast<const uint8_t*>(bytes)), m_Left(size) {}
    bool Ok() const { return m_Ok; }
    size_t Left() const { return m_Left; }
    // Copies the next count bytes, or fills out with zeros when too few are left, so the value
    // readers below never return uninitialised memory. Comparing count with m_Left avoids forming
    // a pointer past the end, and with size 0 the source pointer is never read.
    bool Take(void* out, size_t count)
    {
        if (!m_Ok || count > m_Left)
        {
            m_Ok = false;
            std::memset(out, 0, count);
            return false;
        }
        std::memcpy(out, m_At, count);
        m_At += count;
        m_Left -= count;
        return true;
    }
    uint8_t U8()
    {
        uint8_t v;
        Take(&v, 1);
        return v;
    }
    uint16_t U16()
    {
        uint8_t b[2];
        Take(b, 2);
        return static_cast<uint16_t>(b[0] | b[1] << 8);
    }
    uint32_t U32()
    {
        uint8_t b[4];
        Take(b, 4);
        // Each byte is widened before the shift: as a plain int, a high byte of 0x80 or more
        // shifted by 24 would not fit.
        return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
               static_cast<uint32_t>(b[3]) << 24;
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    float F32()
    {
        const uint32_t bits = U32();
        float v;
        std::memcpy(&v, &bits, 4);
        return v;
    }
    std::string Name()
    {
        // The length is a single byte, so even a damaged file asks for at most 255 bytes here.
        // After a short read the name holds zero bytes, and the caller finds out through Ok().
        const size_t length = U8();
        std::string name(length, '\0');
        if (length != 0)
            Take(name.data(), length);
        return name;
    }

private:
    const uint8_t* m_At;
    size_t m_Left;
    bool m_Ok = true;
};

// The error text starts with what, so callers pass it with its article, as in "an input".
bool CheckName(const std::string& name, const char* what, std::string& error)
{
    if (name.empty() || name.size() > kMaxNameBytes)
    {
        error = std::string(what) + " name must have 1 to 255 bytes";
        return false;
    }
    // Read as unsigned so that bytes from 0x80 up, as in UTF-8 text, aren't taken for negative
    // numbers and refused as control characters.
    for (unsigned char c : name)
    {
        if (c < 0x20 || c == 0x7F)
        {
            error = std::string(what) + " name \"" + name + "\" holds a control character";
            return false;
        }
    }
    return true;
}

bool AllFinite(const float* values, int count)
{
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(values[i]))
            return false;
    return true;
}

/// The type a special input must have, or -1 for an ordinary name.
int SpecialInputType(const std::string& name)
{
    if (name == "$outputsize")
        return kInputInteger2;
    if (name == "$randomseed")
        return kInputInteger1;
    if (name == "$time")
        return kInputFloat1;
    return -1;
}

// The pointer leads into graph.inputs and is null when no input has the UID.
const PackageInput* FindInput(const PackageGraph& graph, uint32_t uid)
{
    for (const PackageInput& input : graph.inputs)
        if (input.uid == uid)
            return &input;
    return nullptr;
}

// Expects a graph that CheckGraph has passed: the 16-bit counts and name lengths are written
// without a test. The linked flag isn't stored with the graph; a reader knows it from the kind in
// the header.
void WriteGraph(ByteWriter& out, const PackageGraph& graph, bool linked)
{
    out.Name(graph.name);
    out.U16(static_cast<uint16_t>(graph.inputs.size()));
    for (const PackageInput& input : graph.inputs)
    {
        out.U32(input.uid);
        out.U8(input.type);
        out.Name(input.name);
        for (float v : input.value)
            out.F32(v);
        if (linked)
        {
            out.U8(input.fixed ? 1 : 0);
            for (int32_t v : input.fixedValue)
                out.I32(v);
        }
    }
    out.U16(static_cast<uint16_t>(graph.outputs.size()));
    for (const PackageOutput& output : graph.outputs)
    {
        out.U32(output.uid);
        out.Name(output.name);
        out.U8(static_cast<uint8_t>(output.fill));
        for (uint8_t c : output.color)
            out.U8(c);
        out.U32(output.colorInput);
        out.U32(output.imageInput);
        out.U8(output.imageFormat);
        // The linked form carries seedUID because the linker may have renamed uid, and the
        // original could not be worked out from the binary.
        if (linked)
            out.U32(output.seedUID);
    }
}

// Fills graph in place and may leave it half read on failure, so callers read into a local they
// drop. Each count is tested before resize, so a damaged file can't ask for a huge allocation.
bool ReadGraph(ByteReader& in, PackageGraph& graph, bool linked, std::string& error)
{
    graph.name = in.Name();
    const size_t inputCount = in.U16();
    if (!in.Ok() || inputCount > kMaxInputs)
    {
        error = in.Ok() ? "a graph has more than 256 inputs" : "the file ends inside a graph";
        return false;
    }
    graph.inputs.resize(inputCount);
    for (PackageInput& input : graph.inputs)
    {
        input.uid = in.U32();
        input.type = in.U8();
        input.name = in.Name();
        for (float& v : input.value)
            v = in.F32();
        if (linked)
        {
            const uint8_t fixed = in.U8();
            input.fixed = fixed != 0;
            for (int32_t& v : input.fixedValue)
                v = in.I32();
            // This may come before the test of Ok(), because a short read gives a mark of 0 and so
            // ends in the message about the file's end.
            if (fixed > 1)
            {
                error = "an input's fixed mark is neither 0 nor 1";
                return false;
            }
        }
        if (!in.Ok())
        {
            error = "the file ends inside an input";
            return false;
        }
    }
    const size_t outputCount = in.U16();
    if (!in.Ok() || outputCount > kMaxOutputs)
    {
        error = in.Ok() ? "a graph has more than 64 outputs" : "the file ends inside a graph";
        return false;
    }
    graph.outputs.resize(outputCount);
    for (PackageOutput& output : graph.outputs)
    {
        output.uid = in.U32();
        output.name = in.Name();
        const uint8_t fill = in.U8();
        for (uint8_t& c : output.color)
            c = in.U8();
        output.colorInput = in.U32();
        output.imageInput = in.U32();
        output.imageFormat = in.U8();
        // In a package the seed UID is the output's own UID, which fixes it before the linker
        // renames anything. An output 5 renamed to 9 is linked with uid 9 and seedUID 5.
        output.seedUID = linked ? in.U32() : output.uid;
        if (!in.Ok())
        {
            error = "the file ends inside an output";
            return false;
        }
        // The raw byte is tested before the cast, so a FillKind never holds a number outside the
        // known kinds.
        if (fill >= kFillKindCount)
        {
            error = "output \"" + output.name + "\" has an unknown fill " + std::to_string(fill);
            return false;
        }
        output.fill = static_cast<FillKind>(fill);
    }
    // The rules that need the whole graph are left to this call: names, repeated UIDs, references
    // to inputs, and that there is at least one output.
    return CheckGraph(graph, error);
}

// Leaves the reader at the first graph. The count is handed back unchecked, since packages and
// linked binaries have different limits; the caller must bound it before sizing anything by it.
bool ReadHeader(ByteReader& in, uint16_t wantedKind, uint32_t& count, std::string& error)
{
    char magic[4];
    in.Take(magic, 4);
    const uint16_t version = in.U16();
    const uint16_t kind = in.U16();
    count = in.U32();
    // A file shorter than the 12 header bytes ends here as well, before version or kind are looked
    // at.
    if (!in.Ok() || std::memcmp(magic, kMagic, 4) != 0)
    {
        error = "not a procedural package";
        return false;
    }
    if (version != kVersion)
    {
        error = "unknown package version " + std::to_string(version);
        return false;
    }
    if (kind != wantedKind)
    {
        error = wantedKind == kKindPackage ? "a linked binary where a package was expected"
                                           : "a package where a linked binary was expected";
        return false;
    }
    return true;
}

void WriteHeader(ByteWriter& out, uint16_t kind, size_t count)
{
    for (char c : kMagic)
        out.U8(static_cast<uint8_t>(c));
    out.U16(kVersion);
    out.U16(kind);
    out.U32(static_cast<uint32_t>(count));
}

// Takes the UIDs of all graph outputs in the binary, so that set must be complete before the first
// call. It doesn't look at whether the linked output's own UID is unique; ReadLinkedBinary does
// that.
bool CheckFormatted(const FormattedOutput& formatted, const std::set<uint32_t>& graphOutputs, std::string& error)
{
    if (formatted.uid == 0 || !IsValidPixelFormat(formatted.pixelFormat) || formatted.mipmaps < 0 ||
        formatted.mipmaps > kMaxMipmaps || !AllFinite(formatted.levelLow, 4) || !AllFinite(formatted.levelHigh, 4))
    {
        error = "a linked output has a bad UID, format, mip count or level";
        return false;
    }
    for (int slot = 0; slot < 4; ++slot)
    {
        if (graphOutputs.count(formatted.sourceUID[slot]) == 0 || formatted.sourceChannel[slot] > 3)
        {
            error = "a linked output takes a channel of an output the binary lacks";
            return false;
        }
    }
    return true;
}
} // namespace

// Looks the type number up in the table: type 3 gives 4, while -1 or a number above kInputInteger4
// gives 0. The table needs an entry for every number up to kInputInteger4, or the index would run
// past its end.
int InputComponentCount(int type)
{
    static const int kCounts[] = {1, 2, 3, 4, 1, 0, 0, 0, 2, 3, 4};
    return type >= 0 && type <= kInputInteger4 ? kCounts[type] : 0;
}

bool IsIntegerInput(int type)
{
    // The range test relies on the types from kInputInteger2 to kInputInteger4 being numbered in a
    // row; a type placed between them would count as an integer too.
    return type == kInputInteger1 || (type >= kInputInteger2 && type <= kInputInteger4);
}

bool IsValidImageFormat(int format)
{
    return format == 0 || format == 8 || format == 12 || format == 16 || format == 24;
}

// Decides both what LinkerSetOutputFormat accepts and what CheckFormatted lets through, so a new
// format has to be added here to be linked or read.
bool IsValidPixelFormat(int format)
{
    return format == kPixelRaw || format == kPixelDXT1 || format == kPixelPVRTC4 || format == kPixelETC1 ||
           format == kPixelDXT5;
}

// True for packages and linked binaries alike, since they start with the same four bytes; version
// and kind aren't looked at. The size is tested first, so a shorter buffer is never read.
bool IsContainer(const void* bytes, size_t size)
{
    return size >= 4 && std::memcmp(bytes, kMagic, 4) == 0;
}

// Stops at the first broken rule and describes it in error; a graph that passes leaves error as it
// was.
bool CheckGraph(const PackageGraph& graph, std::string& error)
{
    if (!CheckName(graph.name, "a graph", error))
        return false;
    if (graph.inputs.size() > kMaxInputs || graph.outputs.empty() || graph.outputs.size() > kMaxOutputs)
    {
        error = "graph \"" + graph.name + "\" must have at most 256 inputs and 1 to 64 outputs";
        return false;
    }
    std::set<uint32_t> uids;
    std::set<std::string> names;
    for (const PackageInput& input : graph.inputs)
    {
        if (!CheckName(input.name, "an input", error))
            return false;
        // insert() reports false for a value already in the set, so one pass finds repeats.
        // Refusing UID 0 is what lets 0 mean "no input" in an output's colorInput and imageInput.
        if (input.uid == 0 || !uids.insert(input.uid).second || !names.insert(input.name).second)
        {
            error = "input \"" + input.name + "\" of graph \"" + graph.name + "\" repeats a UID or a name, or has UID 0";
            return false;
        }
        if (input.type > kInputInteger4 || !AllFinite(input.value, 4))
        {
            error = "input \"" + input.name + "\" has an unknown type or a value that is not a number";
            return false;
        }
        const int special = SpecialInputType(input.name);
        // An input with one of the special names must have exactly the type that goes with it;
        // other names may have any known type.
        if (special >= 0 && input.type != special)
        {
            error = "input \"" + input.name + "\" must be of type " + std::to_string(special);
            return false;
        }
    }
    // Outputs start with empty sets, so an input and an output of one graph may share a UID or a
    // name.
    uids.clear();
    names.clear();
    for (const PackageOutput& output : graph.outputs)
    {
        if (!CheckName(output.name, "an output", error))
            return false;
        if (output.uid == 0 || output.seedUID == 0 || !uids.insert(output.uid).second ||
            !names.insert(output.name).second)
        {
            error = "output \"" + output.name + "\" of graph \"" + graph.name + "\" repeats a UID or a name, or has UID 0";
            return false;
        }
        if (output.colorInput != 0)
        {
            const PackageInput* color = FindInput(graph, output.colorInput);
            if (color == nullptr || color->type != kInputFloat4)
            {
                error = "output \"" + output.name + "\" takes its colour from no float4 input of its graph";
                return false;
            }
        }
        const bool image = output.fill == FillKind::Image;
        const PackageInput* source = output.imageInput != 0 ? FindInput(graph, output.imageInput) : nullptr;
        // The first test wants an image fill and an image input together or neither: an image fill
        // with imageInput 0 fails, and so does another fill with imageInput 5. The second wants
        // the UID to belong to an image input of this graph.
        if (image != (output.imageInput != 0) || (image && (source == nullptr || source->type != kInputImage)) ||
            !IsValidImageFormat(output.imageFormat))
        {
            error = "output \"" + output.name + "\" names its image input wrongly (an image fill needs one image input)";
            return false;
        }
    }
    return true;
}

// Leaves package alone unless everything is good. UIDs are compared within each graph only; two
// graphs may use the same ones, and LinkerPushAssemblyMemory renames the repeats.
bool ReadPackage(const void* bytes, size_t size, Package& package, std::string& error)
{
    ByteReader in(bytes, size);
    uint32_t count = 0;
    if (!ReadHeader(in, kKindPackage, count, error))
        return false;
    if (count == 0 || count > kMaxGraphs)
    {
        error = "a package holds 1 to 64 graphs";
        return false;
    }
    Package read;
    read.graphs.resize(count);
    std::set<std::string> names;
    for (PackageGraph& graph : read.graphs)
    {
        if (!ReadGraph(in, graph, false, error))
            return false;
        if (!names.insert(graph.name).second)
        {
            error = "two graphs are named \"" + graph.name + "\"";
            return false;
        }
    }
    // The last graph must end exactly at the last byte, so a count lower than the graphs present
    // is refused too.
    if (in.Left() != 0)
    {
        error = "bytes follow the last graph";
        return false;
    }
    package = std::move(read);
    return true;
}

// Applies the limits and name rules ReadPackage applies, before the first byte is written. On
// success bytes is replaced, not appended to; on failure it keeps its content.
bool WritePackage(const Package& package, std::vector<uint8_t>& bytes, std::string& error)
{
    if (package.graphs.empty() || package.graphs.size() > kMaxGraphs)
    {
        error = "a package holds 1 to 64 graphs";
        return false;
    }
    std::set<std::string> names;
    for (const PackageGraph& graph : package.graphs)
    {
        if (!CheckGraph(graph, error))
            return false;
        if (!names.insert(graph.name).second)
        {
            error = "two graphs are named \"" + graph.name + "\"";
            return false;
        }
    }
    std::vector<uint8_t> written;
    ByteWriter out(written);
    WriteHeader(out, kKindPackage, package.graphs.size());
    for (const PackageGraph& graph : package.graphs)
        WriteGraph(out, graph, false);
    bytes.swap(written);
    return true;
}

bool ReadLinkedBinary(const void* bytes, size_t size, LinkedBinary& binary, std::string& error)
{
    ByteReader in(bytes, size);
    uint32_t count = 0;
    if (!ReadHeader(in, kKindLinked, count, error))
        return false;
    // There is no lower limit: a linked binary may hold no instances, while a package needs at
    // least one graph.
    if (count > kMaxInstances)
    {
        error = "a linked binary holds at most 1024 graph instances";
        return false;
    }
    LinkedBinary read;
    read.instances.resize(count);
    std::set<uint32_t> inputs;
    std::set<uint32_t> outputs;
    for (PackageGraph& instance : read.instances)
    {
        if (!ReadGraph(in, instance, true, error))
            return false;
        // UIDs must be unique across the whole binary, as they name an input or output without its
        // instance. Graph names may repeat, because one graph can be there as several instances.
        for (const PackageInput& input : instance.inputs)
            if (!inputs.insert(input.uid).second)
            {
                error = "two instances share input UID " + std::to_string(input.uid);
                return false;
            }
        for (const PackageOutput& output : instance.outputs)
            if (!outputs.insert(output.uid).second)
            {
                error = "two instances share output UID " + std::to_string(output.uid);
                return false;
            }
    }
    // The linked outputs follow the instances, so by now outputs holds every graph output that
    // CheckFormatted needs to know.
    const uint32_t formattedCount = in.U32();
    if (!in.Ok() || formattedCount > kMaxFormattedOutputs)
    {
        error = in.Ok() ? "a linked binary holds at most 4096 linked outputs" : "the file ends before its linked outputs";
        return false;
    }
    read.formatted.resize(formattedCount);
    std::set<uint32_t> formattedUIDs;
    for (FormattedOutput& formatted : read.formatted)
    {
        formatted.uid = in.U32();
        formatted.pixelFormat = in.U8();
        formatted.mipmaps = in.I32();
        for (int slot = 0; slot < 4; ++slot)
        {
            formatted.sourceUID[slot] = in.U32();
            formatted.sourceChannel[slot] = in.U8();
            formatted.levelLow[slot] = in.F32();
            formatted.levelHigh[slot] = in.F32();
        }
        const uint8_t useLevels = in.U8();
        formatted.useLevels = useLevels != 0;
        if (!in.Ok())
        {
            error = "the file ends inside a linked output";
            return false;
        }
        // With a bad switch CheckFormatted isn't called and the message is set below; otherwise
        // error already holds the one CheckFormatted wrote.
        if (useLevels > 1 || !CheckFormatted(formatted, outputs, error))
        {
            if (useLevels > 1)
                error = "a linked output's level switch is neither 0 nor 1";
            return false;
        }
        // Linked outputs share the UID space of the graph outputs, so both sets are tested.
        if (outputs.count(formatted.uid) != 0 || !formattedUIDs.insert(formatted.uid).second)
        {
            error = "linked output UID " + std::to_string(formatted.uid) + " is not unique";
            return false;
        }
    }
    if (in.Left() != 0)
    {
        error = "bytes follow the last linked output";
        return false;
    }
    binary = std::move(read);
    return true;
}

// Checks first and writes after, like WritePackage. With no instances and no linked outputs the
// result is 16 bytes: the header of 12 and a linked output count of 0.
bool WriteLinkedBinary(const LinkedBinary& binary, std::vector<uint8_t>& bytes, std::string& error)
{
    if (binary.instances.size() > kMaxInstances || binary.formatted.size() > kMaxFormattedOutputs)
    {
        error = "too many graph instances or linked outputs";
        return false;
    }
    std::set<uint32_t> outputs;
    for (const PackageGraph& instance : binary.instances)
    {
        if (!CheckGraph(instance, error))
            return false;
        // Collected from all instances before any linked output is checked, since its four
        // channels may come from different instances.
        for (const PackageOutput& output : instance.outputs)
            outputs.insert(output.uid);
    }
    for (const FormattedOutput& formatted : binary.formatted)
        if (!CheckFormatted(formatted, outputs, error))
            return false;
    std::vector<uint8_t> written;
    ByteWriter out(written);
    WriteHeader(out, kKindLinked, binary.instances.size());
    for (const PackageGraph& instance : binary.instances)
        WriteGraph(out, instance, true);
    out.U32(static_cast<uint32_t>(binary.formatted.size()));
    for (const FormattedOutput& formatted : binary.formatted)
    {
        out.U32(formatted.uid);
        out.U8(formatted.pixelFormat);
        out.I32(formatted.mipmaps);
        // The slots must stay in the order ReadLinkedBinary takes them. Each has 13 bytes, so a
        // linked output has 4 + 1 + 4 + 52 + 1 = 62.
        for (int slot = 0; slot < 4; ++slot)
        {
            out.U32(formatted.sourceUID[slot]);
            out.U8(static_cast<uint8_t>(formatted.sourceChannel[slot]));
            out.F32(formatted.levelLow[slot]);
            out.F32(formatted.levelHigh[slot]);
        }
        out.U8(formatted.useLevels ? 1 : 0);
    }
    // The old buffer goes away with written, so pointers into the former content of bytes end
    // here.
    bytes.swap(written);
    return true;
}
} // namespace ProceduralKit
