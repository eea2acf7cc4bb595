#pragma once
// A controller made ready to step, as an Animator would hold it: a bare
// avatar, the controller's memory and workspace, and a stand-in clip table
// whose clips have only lengths. Shared by the probe, the tests, the fuzz
// target and the benchmarks.

#include "Runtime/animation/sarvel/avatar/Avatar.h"
#include "Runtime/animation/sarvel/clip/Clip.h"
#include "Runtime/animation/sarvel/controller/Controller.h"
#include "Runtime/animation/sarvel/memory/SarvelMemory.h"

#include <memory>
#include <string>
#include <vector>

namespace sarvel_rig
{
/// Muscle constants standing in for an animation set's clips: only their
/// start and stop times are read, entry k being leaf number k.
struct ClipLengths
{
    std::vector<std::unique_ptr<sarvel::ClipMuscleConstant>> clips;
    std::vector<const sarvel::ClipMuscleConstant*> pointers;
    sarvel::ClipTable table;
    void Build(const std::vector<float>& lengths);
};

/// The clip IDs of the controller's leaves in leaf-number order, as an
/// animation set lists its clips.
std::vector<uint32_t> LeafClipIDs(const sarvel::ControllerConstant& controller);

/// An animator's evaluation records, made in the Animator's order: the
/// avatar memory, input, workspace and output, the controller memory and
/// workspace, then the output values of the set (when it has values) and
/// the jump records of the layers.
struct EvaluationRecords
{
    sarvel::AvatarMemory* memory = nullptr;
    sarvel::AvatarInput* input = nullptr;
    sarvel::AvatarWorkspace* workspace = nullptr;
    sarvel::AvatarOutput* output = nullptr;
    sarvel::ControllerMemory* controllerMemory = nullptr;
};
EvaluationRecords BindEvaluation(const sarvel::AvatarConstant* avatar, const sarvel::ControllerConstant* controller,
                                 const sarvel::ValueArrayConstant* setValues, bool hasTransformHierarchy,
                                 sarvel::memory::Allocator& allocator);

class ControllerRig
{
public:
    /// lengths[k] is the length of leaf number k's clip.
    ControllerRig(const sarvel::ControllerConstant* controller, const std::vector<float>& lengths);
    ControllerRig(const ControllerRig&) = delete;
    ControllerRig& operator=(const ControllerRig&) = delete;

    void Step(float deltaTime);
    /// Sets every parameter from a fixed pattern of the step and the seed:
    /// floats sweep, ints and bools change every few dozen steps, triggers
    /// fire now and then. Different seeds take different paths.
    void DriveParameters(int step, int seed);
    sarvel::ValueArray& Values() { return *m_Memory->m_Values; }
    sarvel::ControllerMemory& Memory() { return *m_Memory; }
    sarvel::AvatarInput& Input() { return *m_AvatarInput; }
    sarvel::ControllerWorkspace& Workspace() { return *m_AvatarWorkspace->m_ControllerWorkspace; }
    const sarvel::ControllerConstant& Controller() const { return *m_Controller; }

private:
    const sarvel::ControllerConstant* m_Controller;
    sarvel::memory::ChainedAllocator m_Allocator{4096};
    ClipLengths m_Clips;
    sarvel::AvatarConstant* m_Avatar;
    sarvel::AvatarMemory* m_AvatarMemory;
    sarvel::AvatarInput* m_AvatarInput;
    sarvel::AvatarWorkspace* m_AvatarWorkspace;
    sarvel::AvatarOutput* m_AvatarOutput;
    sarvel::ControllerMemory* m_Memory;
};

/// A file read whole into 16-aligned memory under the Animation label.
struct Image
{
    void* data = nullptr;
    size_t size = 0;
    Image() = default;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    ~Image();
    /// False (reported) when the file cannot be read.
    bool Load(const std::string& path);
    /// A copy of the bytes.
    void Assign(const void* bytes, size_t count);
};

/// Reads and validates an image file: its root, or null with the reason in
/// error.
template <class T>
const T* LoadValid(const std::string& path, Image& image, const T* (*validate)(const void*, size_t, std::string&),
                   std::string& error)
{
    if (!image.Load(path))
    {
        error = "cannot read " + path;
        return nullptr;
    }
    return validate(image.data, image.size, error);
}
} // namespace sarvel_rig
