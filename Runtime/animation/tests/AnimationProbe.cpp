// The native side of the clip oracles: reads one AnimationClip from the
// bytes of its object in a built file and either evaluates its curves at
// the times the oracle asks for, or writes it again.
//
//     animation-probe evaluate CLIP.bytes TIMES.json   JSON on stdout
//     animation-probe rewrite CLIP.bytes OUT.bytes
//     animation-probe sets SETS.json                   JSON on stdout
//     animation-probe avatar AVATAR.image CASES.json   JSON on stdout
//     animation-probe store IMAGE OUT.bytes            the stored avatar or controller
//
// Evaluation gives, per float curve, Evaluate and EvaluateClamped at every
// time, and per position, scale and rotation curve EvaluateClamped per
// component; and, at the times strictly inside the clip's range, the clip
// sampled onto a hierarchy of its paths as a game object's script samples
// it, read back from each curve's transform.

#include "Runtime/animation/tests/AnimationProbe.h"

#include "Runtime/animation/clips/AnimationClip.h"
#include "Runtime/animation/clips/SampleAnimation.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/animation/tests/AnimationTestClasses.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/threads/MainThread.h"
#include "Runtime/core/utilities/StaticInitList.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/serialize/MemoryCacheReader.h"
#include "Runtime/objects/serialize/MemoryCacheWriter.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

using nlohmann::json;

namespace
{
// The order matters. The three registration calls all come before CallClassInitializers, so a new
// registration belongs beside them. The message table is created before the class
// post-initializers run and built after them.
void StartEngine()
{
    RegisterMainThread();
    GetMemoryManager().AttachThread(0);
    StaticInitList::RunInitializers();
    RegisterAnimationTestClasses();
    RegisterAllClasses();
    RegisterAnimationTestProbeClasses();
    Object::CallClassInitializers();
    MessageDispatchTable::Create();
    ManagerSlotTable::ResolveClassIDs();
    Object::CallClassPostInitializers();
    MessageDispatchTable::Build();
}

// Objects must be gone before this runs, which is why the commands here destroy their clip before
// they return. The thread is detached from the memory manager last, after the cleanups.
void StopEngine()
{
    Object::CallClassCleanups();
    MessageDescriptor::FreeAll();
    CleanupAnimationTestClasses();
    StaticInitList::RunCleanups();
    GetMemoryManager().DetachThread();
}

// Returns false when the file cannot be opened. An empty file counts as read and leaves no bytes.
// Earlier content of the buffer is replaced.
bool ReadFile(const std::string& path, dynamic_array<UInt8>& bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<char> content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    bytes.assign(content.begin(), content.end());
    return true;
}

} // namespace

// Returns null when the file cannot be read. Otherwise the caller owns the clip and frees it with
// DestroyObjectAndFree. It stands outside the unnamed namespace, so other source files can call it
// too.
AnimationClip* ReadProbeClip(const std::string& path)
{
    dynamic_array<UInt8> bytes;
    if (!ReadFile(path, bytes))
    {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return nullptr;
    }
    AnimationClip* clip = ProduceObject<AnimationClip>();
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().InitRead(source, 0, bytes.size());
    clip->VirtualTransferRead(transfer);
    // A mismatch is reported but the clip is still returned, so the caller can go on. The message
    // goes to stderr because stdout carries the JSON.
    if (transfer.GetCachedReader().End() != bytes.size())
        std::fprintf(stderr, "%s: read %zu of %zu bytes\n", path.c_str(), transfer.GetCachedReader().End(),
                     bytes.size());
    // Must follow the transfer, since it works on the fields just read.
    clip->AwakeAfterLoad(kDidLoadFromDisk);
    return clip;
}

namespace
{

/// Each key as [time, value..., in slope..., out slope...].
template <class T>
json Keys(const TypedAnimationCurve<T>& curve)
{
    // A row has 1 + 3 * components entries: 4 for a float, 10 for a vector, 13 for a quaternion.
    json keys = json::array();
    for (int k = 0; k < curve.GetKeyCount(); ++k)
    {
        const TypedKeyframe<T>& key = curve.GetKey(k);
        json row = json::array({key.time});
        for (const T* part : {&key.value, &key.inSlope, &key.outSlope})
        {
            const float* components = CurveValueTraits<T>::Components(*part);
            // JSON has no infinity, and the library would write null for it. An infinite slope of
            // either sign is therefore written as the string "inf".
            for (int c = 0; c < CurveValueTraits<T>::kComponents; ++c)
                row.push_back(std::isinf(components[c]) ? json("inf") : json(components[c]));
        }
        keys.push_back(row);
    }
    return keys;
}

template <class T>
json Clamped(const TypedAnimationCurve<T>& curve, const std::vector<float>& times)
{
    // The result is indexed by component first and time second. The columns are made before the
    // loop, so their number is right even when there are no times.
    json columns = json::array();
    for (int c = 0; c < CurveValueTraits<T>::kComponents; ++c)
        columns.push_back(json::array());
    for (float time : times)
    {
        // Kept in a local because the component pointer below points into it.
        const T value = curve.EvaluateClamped(time);
        const float* components = CurveValueTraits<T>::Components(value);
        for (int c = 0; c < CurveValueTraits<T>::kComponents; ++c)
            columns[static_cast<size_t>(c)].push_back(components[c]);
    }
    return columns;
}

/// The transform at path ("a/b/c") under root, made on the way when missing.
Transform& TransformAt(GameObject& root, const std::string& path)
{
    // An empty path skips the loop and gives the root itself. For "a/b" the first pass takes "a"
    // and sets start to 2, the second takes "b" and sets start to 4, past the size of 3, which
    // ends the loop.
    Transform* at = root.GetTransformPtr();
    size_t start = 0;
    while (!path.empty() && start <= path.size())
    {
        // At the last name find returns npos, and min turns that into the end of the string.
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string name = path.substr(start, end - start);
        Transform* next = nullptr;
        // The search stops at the first child with the name, so of two siblings with one name the
        // earlier is used.
        for (int i = 0; i < at->GetChildCount() && next == nullptr; ++i)
            if (at->GetChild(i)->GetName() == name)
                next = at->GetChild(i);
        // The new object hangs below the current one, so it belongs to the root's hierarchy and
        // goes away with it.
        if (next == nullptr)
            next = animationtest::MakeObject(name.c_str(), {}, at).GetTransformPtr();
        at = next;
        start = end + 1;
    }
    return *at;
}

/// The clip sampled onto a hierarchy of its paths at each time strictly
/// inside its range: per position, scale and rotation curve, the columns
/// of its transform's local values.
void AddSampled(AnimationClip& clip, const std::vector<float>& times, json& result)
{
    // Both ends are left out: a range of 0 to 1 with times 0, 0.5 and 1 keeps just 0.5. The
    // sampled columns can thus be shorter than the clamped ones and are written with a time list
    // of their own.
    const std::pair<float, float> range = clip.GetRange();
    std::vector<float> inside;
    for (float time : times)
        if (time > range.first && time < range.second)
            inside.push_back(time);
    GameObject& root = animationtest::MakeObject("ProbeRoot", {});
    const auto columns = [](int count) {
        json c = json::array();
        for (int i = 0; i < count; ++i)
            c.push_back(json::array());
        return c;
    };
    // One entry per curve, in the order of the clip's list, so index i here is the same curve as
    // index i in the result.
    std::vector<json> positions(clip.GetPositionCurves().size(), columns(3));
    std::vector<json> scales(clip.GetScaleCurves().size(), columns(3));
    std::vector<json> rotations(clip.GetRotationCurves().size(), columns(4));
    // Every path's transform is there before the first sample.
    for (const Vector3Curve& record : clip.GetPositionCurves())
        TransformAt(root, record.path);
    // A transform first made at read-back would show its untouched local values instead of sampled
    // ones, so the scale and rotation paths are walked here as well.
    for (const Vector3Curve& record : clip.GetScaleCurves())
        TransformAt(root, record.path);
    for (const QuaternionCurve& record : clip.GetRotationCurves())
        TransformAt(root, record.path);
    for (float time : inside)
    {
        // One hierarchy serves all the times, so the values have to be read back before the next
        // sample overwrites them.
        SampleAnimationOnGameObject(root, clip, time, clip.GetWrapMode());
        for (size_t i = 0; i < positions.size(); ++i)
        {
            const Vector3f p = TransformAt(root, clip.GetPositionCurves()[i].path).GetLocalPosition();
            for (int c = 0; c < 3; ++c)
                positions[i][static_cast<size_t>(c)].push_back(p[c]);
        }
        for (size_t i = 0; i < scales.size(); ++i)
        {
            const Vector3f v = TransformAt(root, clip.GetScaleCurves()[i].path).GetLocalScale();
            for (int c = 0; c < 3; ++c)
                scales[i][static_cast<size_t>(c)].push_back(v[c]);
        }
        for (size_t i = 0; i < rotations.size(); ++i)
        {
            const Quaternionf q = TransformAt(root, clip.GetRotationCurves()[i].path).GetLocalRotation();
            // Fixes the column order as x, y, z, w.
            const float parts[4] = {q.x, q.y, q.z, q.w};
            for (int c = 0; c < 4; ++c)
                rotations[i][static_cast<size_t>(c)].push_back(parts[c]);
        }
    }
    result["sampleTimes"] = inside;
    // Adds to the entries that Evaluate has already put in the result, so those lists must be
    // filled before this function is called.
    for (size_t i = 0; i < positions.size(); ++i)
        result["positions"][i]["sampled"] = positions[i];
    for (size_t i = 0; i < scales.size(); ++i)
        result["scales"][i]["sampled"] = scales[i];
    for (size_t i = 0; i < rotations.size(); ++i)
        result["rotations"][i]["sampled"] = rotations[i];
    animationtest::DestroyHierarchy(root);
}

// Prints one JSON object and returns 0, or returns 1 without output on stdout when the clip cannot
// be read. The times file must hold a flat JSON array of numbers.
int Evaluate(const std::string& clipPath, const std::string& timesPath)
{
    std::ifstream timesFile(timesPath);
    const std::vector<float> times = json::parse(timesFile).get<std::vector<float>>();
    AnimationClip* clip = ReadProbeClip(clipPath);
    if (clip == nullptr)
        return 1;
    json result;
    result["floats"] = json::array();
    for (const FloatCurve& record : clip->GetFloatCurves())
    {
        json evaluated = json::array();
        for (float time : times)
            evaluated.push_back(record.curve.Evaluate(time));
        // Clamped returns one column per component. A float curve has a single one, so [0] takes
        // it out and "clamped" has the same shape as "evaluate".
        result["floats"].push_back({{"path", record.path}, {"attribute", record.attribute},
                                    {"evaluate", evaluated}, {"clamped", Clamped(record.curve, times)[0]},
                                    {"keys", Keys(record.curve)}});
    }
    // Both lists have the same type, so one loop writes them under their two keys. The first pair
    // spells out its type and the second is converted to it.
    for (const auto& [key, records] : {std::pair<const char*, const AnimationClip::Vector3Curves*>{
                                           "positions", &clip->GetPositionCurves()},
                                       {"scales", &clip->GetScaleCurves()}})
    {
        result[key] = json::array();
        for (const Vector3Curve& record : *records)
            result[key].push_back(
                {{"path", record.path}, {"clamped", Clamped(record.curve, times)}, {"keys", Keys(record.curve)}});
    }
    result["rotations"] = json::array();
    for (const QuaternionCurve& record : clip->GetRotationCurves())
        result["rotations"].push_back(
            {{"path", record.path}, {"clamped", Clamped(record.curve, times)}, {"keys", Keys(record.curve)}});
    // Comes after the three lists, because it adds the sampled columns to their entries.
    AddSampled(*clip, times, result);
    std::cout << result.dump() << "\n";
    DestroyObjectAndFree(clip);
    return 0;
}

// Loads the clip, including its AwakeAfterLoad step, and writes it with no edits in between. Any
// difference from the input therefore comes from reading, waking or writing.
int Rewrite(const std::string& clipPath, const std::string& outPath)
{
    AnimationClip* clip = ReadProbeClip(clipPath);
    if (clip == nullptr)
        return 1;
    dynamic_array<UInt8> buffer;
    MemoryCacheWriter sink(buffer);
    BinaryWriteTransfer transfer;
    transfer.GetCachedWriter().InitWrite(sink);
    clip->VirtualTransferWrite(transfer);
    // The writer works through a cache, so the buffer is not used until this call has finished the
    // writing.
    transfer.GetCachedWriter().CompleteWriting();
    // The temporary stream closes at the end of this statement, which flushes the file before the
    // function returns.
    std::ofstream(outPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(buffer.data()), static_cast<std::streamsize>(buffer.size()));
    DestroyObjectAndFree(clip);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    // Each command needs at least one operand, so argv[2] can be used below without another check.
    // This returns before the engine starts, so there is nothing to shut down.
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: animation-probe evaluate|rewrite CLIP.bytes FILE | sets SETS.json | avatar IMAGE CASES.json\n");
        return 2;
    }
    const std::string command = argv[1];
    StartEngine();
    // An unknown command, or a wrong argument count for one that checks it, falls through to 2,
    // the same code as the usage error. The result is held in a variable so that the engine is
    // stopped before the program returns.
    const int result = command == "evaluate" && argc == 4 ? Evaluate(argv[2], argv[3])
                       : command == "rewrite" && argc == 4 ? Rewrite(argv[2], argv[3])
                       : command == "sets" ? ProbeAnimationSets(argv[2])
                       : command == "avatar" && argc == 4 ? ProbeAvatarAxes(argv[2], argv[3])
                       : command == "store" && argc == 4 ? ProbeStoreAsset(argv[2], argv[3])
                                           : 2;
    StopEngine();
    return result;
}
