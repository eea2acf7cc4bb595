// Clip sampling: for each clip of the source, a table of times across the
// clip (and a margin before and after it) sampled forward, then backward
// (each step a restart), then each time twice. One line per sample: "all"
// lines hold SampleClip's values, "one" lines SampleClipCurve's, through a
// memory of their own.

#include "Runtime/animation/tests/SarvelProbe.h"

namespace probe
{
using namespace sarvel;

int ProbeClips()
{
    const nlohmann::json source = ReadJson("clips.json");
    const int count = source.at("sampleCount").get<int>();
    const float margin = source.at("margin").get<float>();
    memory::SarvelAllocator allocator(kMemAnimation);
    int status = 0;
    for (const nlohmann::json& clipSource : source.at("clips"))
    {
        const std::string name = clipSource.at("name").get<std::string>();
        Image image;
        const ClipMuscleConstant* muscle = LoadValid("clip-" + name + ".clip", image, ValidateClip);
        if (muscle == nullptr)
        {
            status = 1;
            continue;
        }
        const Clip& clip = *muscle->m_Clip;
        const uint32_t curves = GetClipCurveCount(*muscle);
        ClipMemory* all = CreateClipMemory(&clip, curves, allocator);
        ClipMemory* one = CreateClipMemory(&clip, curves, allocator);
        ClipOutput* output = CreateClipOutput(curves, allocator);
        const float start = muscle->m_StartTime - margin, stop = muscle->m_StopTime + margin;
        std::vector<float> times;
        for (int i = 0; i < count; ++i)
            times.push_back(start + (stop - start) * static_cast<float>(i) / static_cast<float>(count - 1));
        std::vector<std::pair<const char*, float>> passes;
        for (float t : times)
            passes.push_back({"forward", t});
        for (auto it = times.rbegin(); it != times.rend(); ++it)
            passes.push_back({"backward", *it});
        for (float t : times)
        {
            passes.push_back({"repeat", t});
            passes.push_back({"repeat", t});
        }
        for (const auto& pass : passes)
        {
            const float time = pass.second;
            SampleClip(clip, &time, *all, *output);
            std::printf("all,%s,%s,%.9g", name.c_str(), pass.first, static_cast<double>(time));
            for (uint32_t c = 0; c < curves; ++c)
                PrintFloat(output->m_Values[c]);
            std::printf("\none,%s,%s,%.9g", name.c_str(), pass.first, static_cast<double>(time));
            for (uint32_t c = 0; c < curves; ++c)
                PrintFloat(SampleClipCurve(clip, &time, *one, c));
            std::printf("\n");
        }
        DestroyClipOutput(output, allocator);
        DestroyClipMemory(one, allocator);
        DestroyClipMemory(all, allocator);
    }
    return status;
}
} // namespace probe
