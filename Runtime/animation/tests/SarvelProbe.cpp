// sarvel-probe MODE IMAGE_FOLDER SOURCE_FOLDER
//
// Loads the animation runtime's test images, runs one kind of evaluation
// over the inputs its JSON source lists and prints one CSV line per step,
// for the Python oracles in this folder. Modes: blendtree, fsm, clip,
// skeleton, axes, names.

#include "Runtime/animation/tests/SarvelProbe.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"

#include <fstream>

namespace probe
{
namespace
{
std::string g_Images, g_Sources;
}

Image::~Image()
{
    VELTO_FREE(kMemAnimation, data);
}

bool LoadImage(const std::string& name, Image& image)
{
    std::ifstream in(g_Images + "/" + name, std::ios::binary | std::ios::ate);
    if (!in)
    {
        ErrorString("sarvel-probe: cannot read " + name);
        return false;
    }
    image.size = static_cast<size_t>(in.tellg());
    image.data = VELTO_MALLOC_ALIGNED(kMemAnimation, image.size + 16, 16);
    in.seekg(0);
    in.read(static_cast<char*>(image.data), static_cast<std::streamsize>(image.size));
    return static_cast<bool>(in);
}

void ReportRefused(const std::string& name, const std::string& error)
{
    ErrorString("sarvel-probe: " + name + " is refused: " + error);
}

nlohmann::json ReadJson(const std::string& name)
{
    std::ifstream in(g_Sources + "/" + name);
    return nlohmann::json::parse(in);
}

void PrintXform(const sarvel::xform& x)
{
    for (const sarvel::float4* v : {&x.t, &x.q, &x.s})
        for (int i = 0; i < 4; ++i)
            PrintFloat((*v)[i]);
}

void ClipLengths::Build(const std::vector<float>& lengths)
{
    clips.clear();
    pointers.clear();
    for (float length : lengths)
    {
        clips.push_back(std::make_unique<sarvel::ClipMuscleConstant>());
        clips.back()->m_StopTime = length;
        pointers.push_back(clips.back().get());
    }
    table.m_Entries = reinterpret_cast<const uint8_t*>(pointers.data());
    table.m_EntryStride = sizeof(void*);
    table.m_Count = static_cast<uint32_t>(pointers.size());
}
} // namespace probe

int main(int argc, char** argv)
{
    using namespace probe;
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: sarvel-probe blendtree|fsm|clip|skeleton|axes|names IMAGE_FOLDER SOURCE_FOLDER\n");
        return 2;
    }
    g_Images = argv[2];
    g_Sources = argv[3];
    const std::string mode = argv[1];
    if (mode == "blendtree")
        return ProbeBlendTrees();
    if (mode == "fsm")
        return ProbeStateMachines();
    if (mode == "clip")
        return ProbeClips();
    if (mode == "skeleton")
        return ProbeSkeletons();
    if (mode == "axes")
        return ProbeAxes();
    if (mode == "names")
        return ProbeNames();
    std::fprintf(stderr, "sarvel-probe: unknown mode %s\n", mode.c_str());
    return 2;
}
