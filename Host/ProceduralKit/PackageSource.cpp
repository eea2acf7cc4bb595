/*
 * Turns a JSON tree into a Package, refusing the whole source at the first error. PackageFromJSON
 * walks the graphs, and ReadArray hands each element of "inputs" and "outputs" to ReadInput or
 * ReadOutput together with its path, so an error names the exact place. The readers check JSON
 * types and ranges; the rules between fields, such as references to inputs, are left to
 * CheckGraph, which runs once a graph is filled. The caller passes an empty error string, because
 * the readers test it to see whether a reason is already set.
 */
#include "Host/ProceduralKit/PackageSource.h"

#include <limits>

namespace ProceduralKit
{
namespace
{
using nlohmann::json;

// An absent optional key succeeds and leaves uid as it was, which is 0 ("none") for the reference
// fields. The library counts a number as unsigned only when it is stored so: parsed text such as 7
// is, but a tree built in C++ from a signed int 7 is refused here.
bool ReadUID(const json& object, const char* key, bool required, uint32_t& uid, const std::string& at,
             std::string& error)
{
    const auto found = object.find(key);
    if (found == object.end())
    {
        if (required)
            error = at + "." + key + ": missing";
        return !required;
    }
    if (!found->is_number_unsigned() || found->get<uint64_t>() > std::numeric_limits<uint32_t>::max())
    {
        error = at + "." + key + ": must be an unsigned 32-bit number";
        return false;
    }
    uid = found->get<uint32_t>();
    return true;
}

bool ReadName(const json& object, const std::string& at, std::string& name, std::string& error)
{
    const auto found = object.find("name");
    if (found == object.end() || !found->is_string())
    {
        error = at + ".name: must be a string";
        return false;
    }
    name = found->get<std::string>();
    return true;
}

bool ReadInput(const json& source, const std::string& at, PackageInput& input, std::string& error)
{
    if (!source.is_object() || !ReadUID(source, "uid", true, input.uid, at, error) ||
        !ReadName(source, at, input.name, error))
    {
        // A non-object stops the condition before any reader runs, so no reason is set yet; a
        // failed ReadUID or ReadName has already written a more exact one.
        if (error.empty())
            error = at + ": must be an object";
        return false;
    }
    const auto type = source.find("type");
    // Signed and unsigned storage both pass is_number_integer. An unsigned value too big for
    // int64_t turns negative in the conversion and is refused by the lower bound.
    if (type == source.end() || !type->is_number_integer() || type->get<int64_t>() < 0 || type->get<int64_t>() > 10)
    {
        error = at + ".type: must be an input type 0-10";
        return false;
    }
    input.type = static_cast<uint8_t>(type->get<int>());
    const auto value = source.find("value");
    if (value != source.end())
    {
        if (!value->is_array() || value->size() > 4)
        {
            error = at + ".value: must be an array of at most 4 numbers";
            return false;
        }
        // A shorter array leaves the remaining components at 0: [0.5] gives 0.5, 0, 0, 0. The
        // length is not compared with the type here.
        for (size_t i = 0; i < value->size(); ++i)
        {
            if (!(*value)[i].is_number())
            {
                error = at + ".value[" + std::to_string(i) + "]: must be a number";
                return false;
            }
            input.value[i] = (*value)[i].get<float>();
        }
    }
    return true;
}

bool ReadOutput(const json& source, const std::string& at, PackageOutput& output, std::string& error)
{
    if (!source.is_object() || !ReadUID(source, "uid", true, output.uid, at, error) ||
        !ReadName(source, at, output.name, error))
    {
        if (error.empty())
            error = at + ": must be an object";
        return false;
    }
    // Noise is keyed by seedUID and not by uid, so the pattern survives a later change of uid.
    output.seedUID = output.uid;
    const auto fill = source.find("fill");
    if (fill == source.end() || !fill->is_string() || !FillKindFromName(fill->get<std::string>(), output.fill))
    {
        error = at + ".fill: must be \"solid\", \"noise\", \"checker\" or \"image\"";
        return false;
    }
    const auto color = source.find("color");
    if (color != source.end())
    {
        if (!color->is_array() || color->size() != 4)
        {
            error = at + ".color: must be four bytes RGBA";
            return false;
        }
        for (size_t i = 0; i < 4; ++i)
        {
            if (!(*color)[i].is_number_unsigned() || (*color)[i].get<uint64_t>() > 255)
            {
                error = at + ".color[" + std::to_string(i) + "]: must be a byte";
                return false;
            }
            output.color[i] = (*color)[i].get<uint8_t>();
        }
    }
    if (!ReadUID(source, "colorInput", false, output.colorInput, at, error) ||
        !ReadUID(source, "imageInput", false, output.imageInput, at, error))
        return false;
    const auto format = source.find("imageFormat");
    if (format != source.end())
    {
        // The mask keeps the cast within int, but it also lets 65544 (0x10008) look like format 8.
        // The separate test against 255 refuses that one, so both are needed before the value is
        // narrowed to a byte.
        if (!format->is_number_unsigned() || !IsValidImageFormat(static_cast<int>(format->get<uint64_t>() & 0xFFFF)) ||
            format->get<uint64_t>() > 255)
        {
            error = at + ".imageFormat: must be 0, 8, 12, 16 or 24";
            return false;
        }
        output.imageFormat = format->get<uint8_t>();
    }
    return true;
}

// An absent key is an empty list, not an error. Elements are filled in place, so fields the source
// omits keep their struct defaults.
template <class Element, class Reader>
bool ReadArray(const json& graph, const char* key, const std::string& at, std::vector<Element>& out, Reader reader,
               std::string& error)
{
    const auto found = graph.find(key);
    if (found == graph.end())
        return true;
    if (!found->is_array())
    {
        error = at + "." + key + ": must be an array";
        return false;
    }
    out.resize(found->size());
    for (size_t i = 0; i < found->size(); ++i)
        if (!reader((*found)[i], at + "." + key + "[" + std::to_string(i) + "]", out[i], error))
            return false;
    return true;
}
} // namespace

bool FillKindFromName(const std::string& name, FillKind& kind)
{
    // The position is the enum value, so the order must follow FillKind.
    static const char* const kNames[kFillKindCount] = {"solid", "noise", "checker", "image"};
    for (int i = 0; i < kFillKindCount; ++i)
        if (name == kNames[i])
        {
            kind = static_cast<FillKind>(i);
            return true;
        }
    return false;
}

bool PackageFromJSON(const json& source, Package& package, std::string& error)
{
    const auto graphs = source.is_object() ? source.find("graphs") : source.end();
    if (!source.is_object() || graphs == source.end() || !graphs->is_array())
    {
        error = "graphs: must be an array";
        return false;
    }
    // Built aside, so the caller's package stays untouched when a later graph fails.
    Package read;
    read.graphs.resize(graphs->size());
    for (size_t g = 0; g < graphs->size(); ++g)
    {
        const json& graph = (*graphs)[g];
        const std::string at = "graphs[" + std::to_string(g) + "]";
        if (!graph.is_object() || !ReadName(graph, at, read.graphs[g].name, error) ||
            !ReadArray(graph, "inputs", at, read.graphs[g].inputs, &ReadInput, error) ||
            !ReadArray(graph, "outputs", at, read.graphs[g].outputs, &ReadOutput, error))
        {
            if (error.empty())
                error = at + ": must be an object";
            return false;
        }
        if (!CheckGraph(read.graphs[g], error))
        {
            error = at + ": " + error;
            return false;
        }
    }
    // The bytes are thrown away: the trial write is there for its checks, so that a package
    // accepted here can also be written.
    std::vector<uint8_t> bytes;
    if (!WritePackage(read, bytes, error))
        return false;
    package = std::move(read);
    return true;
}
} // namespace ProceduralKit
