#pragma once
// What the probe's modes share: loading and validating images, reading
// the JSON sources, printing CSV fields, and a stand-in clip table.

#include "Runtime/animation/sarvel/validate/BlobValidation.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace probe
{
/// An image file in 16-aligned memory under the Animation label.
struct Image
{
    void* data = nullptr;
    size_t size = 0;
    Image() = default;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    ~Image();
};

/// Reads and validates an image of the image folder; null (reported) when
/// it cannot be read or is refused.
template <class T>
const T* LoadValid(const std::string& name, Image& image, const T* (*validate)(const void*, size_t, std::string&));
bool LoadImage(const std::string& name, Image& image);
void ReportRefused(const std::string& name, const std::string& error);
nlohmann::json ReadJson(const std::string& name);

inline void PrintFloat(float v) { std::printf(",%.9g", static_cast<double>(v)); }
void PrintXform(const sarvel::xform& x);

/// Muscle constants standing in for an animation set's clips: only their
/// start and stop times are read, entry k being leaf number k.
struct ClipLengths
{
    std::vector<std::unique_ptr<sarvel::ClipMuscleConstant>> clips;
    std::vector<const sarvel::ClipMuscleConstant*> pointers;
    sarvel::ClipTable table;
    void Build(const std::vector<float>& lengths);
};

int ProbeBlendTrees();
int ProbeStateMachines();
int ProbeClips();
int ProbeSkeletons();
int ProbeAxes();
int ProbeNames();

template <class T>
const T* LoadValid(const std::string& name, Image& image, const T* (*validate)(const void*, size_t, std::string&))
{
    if (!LoadImage(name, image))
        return nullptr;
    std::string error;
    const T* root = validate(image.data, image.size, error);
    if (root == nullptr)
        ReportRefused(name, error);
    return root;
}
} // namespace probe
