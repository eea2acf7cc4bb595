// The probe's "sets" command: merges the clip lists a set description names
// into set bindings over a small controller (its parameters and layer
// masks from the description), binds them to a hierarchy the
// description gives, with and without the constant optimisation,
// and prints everything the set-binding oracle checks.
//
// Description: {"clips": {name: bytes path}, "sets": [[name or null...]],
//   "parameters": [name...], "defaults": [float...], "layers": [[[path, weight]...]...],
//   "hierarchy": {"name", "position", "rotation", "scale", "components", "children"}}

#include "Runtime/animation/binding/AnimatorBindings.h"
#include "Runtime/animation/binding/GenericCurveBinding.h"
#include "Runtime/animation/clips/AnimationClip.h"
#include "Runtime/animation/sarvel/skeleton/Skeleton.h"
#include "Runtime/animation/tests/AnimationProbe.h"
#include "Runtime/animation/tests/AnimationTestClasses.h"
#include "Runtime/objects/model/ComponentServicesInterface.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iostream>
#include <map>

using nlohmann::json;

namespace
{
// Turns a JSON description into clips, a transform hierarchy and a controller, binds them and
// prints the outcome as one line of JSON. ProbeAnimationSets drives it: Build and MakeController
// make the inputs, Describe dumps the merged bindings of a set, and DescribeAnimator dumps what
// binding that set to the hierarchy gives. The dumps copy values out, so the bindings can be
// destroyed before the result is printed. Teardown runs in reverse order of dependence: animator
// bindings, set bindings, then hierarchy and clips.
json BindingJson(const GenericBinding& b)
{
    return json::array({b.path, b.attribute, b.script, b.classID, b.customType, b.isPPtrCurve});
}

// A null table still yields count entries, each a JSON null, which keeps a missing table apart
// from one holding -1. With a count of 3 it gives [null,null,null]; with a count of 0 both cases
// give an empty array.
json Table(const int16_t* table, uint32_t count)
{
    json out = json::array();
    for (uint32_t i = 0; i < count; ++i)
        out.push_back(table != nullptr ? json(table[i]) : json(nullptr));
    return out;
}

json MaskGroup(const uint8_t* flags, uint32_t count)
{
    json out = json::array();
    // The flags are bytes, and the JSON library stores them as numbers, not as characters.
    for (uint32_t i = 0; i < count; ++i)
        out.push_back(flags[i]);
    return out;
}

// A key that is present must hold at least three numbers. The check comes first because reading an
// absent key from a const JSON object is undefined.
Vector3f Vector(const json& node, const char* key, const Vector3f& fallback)
{
    if (!node.contains(key))
        return fallback;
    const json& v = node[key];
    return Vector3f(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
}

// Creates the node under its parent, then recurses, so a parent exists before its children. The
// returned reference matters for the root alone; the recursive calls drop theirs, as the children
// are reached through the hierarchy.
GameObject& Build(const json& node, Transform* parent)
{
    std::vector<int> classes;
    // A name other than the two renderers becomes the probe component, so a misspelt renderer name
    // raises no error here.
    for (const json& name : node.value("components", json::array()))
        classes.push_back(name == "MeshRenderer" ? ClassID(MeshRenderer)
                          : name == "SpriteRenderer" ? ClassID(SpriteRenderer)
                                                     : ClassID_BindingProbe);
    GameObject& gameObject = animationtest::MakeObject(node["name"].get<std::string>().c_str(), {}, parent);
    for (int classID : classes)
        GetComponentServices().AddComponent(gameObject, classID, nullptr, nullptr);
    Transform& transform = *gameObject.GetTransformPtr();
    transform.SetLocalPosition(Vector(node, "position", Vector3f(0, 0, 0)));
    // Without a rotation the transform keeps the one it was created with, whereas position and
    // scale are written in either case, with zero and one as fallbacks.
    if (node.contains("rotation"))
    {
        const json& q = node["rotation"];
        transform.SetLocalRotation(Quaternionf(q[0].get<float>(), q[1].get<float>(), q[2].get<float>(), q[3].get<float>()));
    }
    transform.SetLocalScale(Vector(node, "scale", Vector3f(1, 1, 1)));
    for (const json& child : node.value("children", json::array()))
        Build(child, &transform);
    return gameObject;
}

// Makes a controller with parameters, defaults and masked layers but no state machines, which is
// all the set bindings are given here. The description must supply a default for each parameter,
// in the same order.
sarvel::ControllerConstant* MakeController(const json& description, sarvel::memory::Allocator& allocator)
{
    const json& parameters = description["parameters"];
    const uint32_t count = static_cast<uint32_t>(parameters.size());
    // All parameters are floats, so parameter i also owns float slot i. The defaults loop below
    // relies on that; with mixed types it would have to go through each entry's own index.
    std::vector<uint32_t> types(count, sarvel::kFloatType);
    sarvel::ValueArrayConstant* values = sarvel::CreateValueArrayConstant(types.data(), count, allocator);
    for (uint32_t i = 0; i < count; ++i)
        values->m_ValueArray.Get()[i].m_ID = ComputeCRC32(parameters[i].get<std::string>());
    sarvel::ValueArray* defaults = sarvel::CreateValueArray(values, allocator);
    for (uint32_t i = 0; i < count; ++i)
        defaults->m_FloatValues.Get()[i] = description["defaults"][i].get<float>();
    std::vector<sarvel::LayerConstant*> layers;
    for (const json& maskSource : description["layers"])
    {
        sarvel::LayerConstant* layer = sarvel::CreateLayerConstant(0xFFFFFFFFu, 0, allocator);
        sarvel::SkeletonMask* mask = sarvel::memory::New<sarvel::SkeletonMask>(allocator);
        // The count and the array length come from the same list and have to stay equal, since the
        // mask carries a bare pointer to its elements.
        mask->m_Count = static_cast<uint32_t>(maskSource.size());
        sarvel::SkeletonMaskElement* elements =
            sarvel::memory::NewArray<sarvel::SkeletonMaskElement>(allocator, maskSource.size());
        for (size_t k = 0; k < maskSource.size(); ++k)
        {
            // Parameters and mask paths are stored as CRC32 hashes of their text, so a name in the
            // description must match to the letter.
            elements[k].m_PathHash = ComputeCRC32(maskSource[k][0].get<std::string>());
            elements[k].m_Weight = maskSource[k][1].get<float>();
        }
        mask->m_Data = elements;
        layer->m_SkeletonMask = mask;
        layers.push_back(layer);
    }
    return sarvel::CreateControllerConstant(static_cast<uint32_t>(layers.size()), layers.data(), 0, nullptr, values,
                                            defaults, allocator);
}

// Copies the bindings into JSON, using the counts kept beside each bare array as the only bound on
// what is read.
json Describe(const AnimationSetBindings& bindings)
{
    json out;
    out["floats"] = json::array();
    for (uint32_t i = 0; i < bindings.floatBindingCount; ++i)
        out["floats"].push_back(BindingJson(bindings.floatBindings[i]));
    out["pptrs"] = json::array();
    for (uint32_t i = 0; i < bindings.pptrBindingCount; ++i)
        out["pptrs"].push_back(BindingJson(bindings.pptrBindings[i]));
    out["transforms"] = json::array();
    for (uint32_t i = 0; i < bindings.transformBindingCount; ++i)
        out["transforms"].push_back({bindings.transformBindings[i].path, bindings.transformBindings[i].attribute});
    out["animatedTransforms"] = bindings.animatedTransformCount;
    out["defaults"] = std::vector<float>(bindings.defaultValues, bindings.defaultValues + bindings.defaultValueCount);
    const AnimationSet& set = *bindings.animationSet;
    out["clips"] = json::array();
    for (uint32_t i = 0; i < set.m_ClipCount; ++i)
    {
        const AnimationSetClip& clip = set.m_Clips[i];
        // The index tables carry no length of their own. It is worked out from the set's transform
        // bindings, where attribute 1 counts as position, 2 as rotation and 3 as scale. Attributes
        // 1, 1, 2, 3 give lengths 2, 1 and 1. The result is the same for each clip of the set, so
        // a clip that animates less still has full-length tables.
        uint32_t positions = 0, rotations = 0, scales = 0;
        for (uint32_t t = 0; t < bindings.transformBindingCount; ++t)
        {
            const uint32_t attribute = bindings.transformBindings[t].attribute;
            positions += attribute == 1, rotations += attribute == 2, scales += attribute == 3;
        }
        // Each inner pair starts with a string, so the JSON library builds an object from this
        // list.
        out["clips"].push_back({{"index", clip.m_ClipIndex},
                                {"muscle", clip.m_Clip != nullptr},
                                {"evaluated", clip.m_EvaluatedCurveCount},
                                {"positions", Table(clip.m_PositionIndices, positions)},
                                {"rotations", Table(clip.m_RotationIndices, rotations)},
                                {"scales", Table(clip.m_ScaleIndices, scales)},
                                {"floats", Table(clip.m_FloatIndices, bindings.floatBindingCount)},
                                {"pptrs", Table(clip.m_PPtrIndices, bindings.pptrBindingCount)}});
    }
    out["values"] = json::array();
    const sarvel::ValueConstant* values = set.m_ValueArrayConstant->m_ValueArray.Get();
    for (uint32_t i = 0; i < set.m_ValueArrayConstant->m_Count; ++i)
        out["values"].push_back({values[i].m_ID, values[i].m_Type, values[i].m_Index});
    out["masks"] = json::array();
    for (uint32_t layer = 0; layer < set.m_LayerCount; ++layer)
    {
        const sarvel::ValueArrayMask& mask = *set.m_LayerMasks[layer];
        // Object reference curves have their mask in the integer group, which is why "pptrs" reads
        // the int fields.
        out["masks"].push_back({{"floats", MaskGroup(mask.m_FloatValues.Get(), mask.m_FloatCount)},
                                {"pptrs", MaskGroup(mask.m_IntValues.Get(), mask.m_IntCount)},
                                {"positions", MaskGroup(mask.m_PositionValues.Get(), mask.m_PositionCount)},
                                {"rotations", MaskGroup(mask.m_QuaternionValues.Get(), mask.m_QuaternionCount)},
                                {"scales", MaskGroup(mask.m_ScaleValues.Get(), mask.m_ScaleCount)}});
    }
    out["parameterMap"] = std::vector<int32_t>(set.m_ControllerParameterMap,
                                               set.m_ControllerParameterMap + set.m_ParameterCount);
    out["gravityWeight"] = set.m_GravityWeightIndex;
    out["pptrStride"] = set.m_PPtrMappingStride;
    return out;
}

// Covers what depends on the hierarchy, so its output can differ between the plain and the
// optimised run although both start from the same set bindings.
json DescribeAnimator(const AnimatorGenericBindings& bindings)
{
    json out;
    out["boundTransforms"] = bindings.boundTransformCount;
    out["defaultsComplete"] = bindings.defaultsComplete;
    out["mask"] = bindings.transformChangedMask;
    out["root"] = {bindings.rootPositionIndex, bindings.rootRotationIndex, bindings.rootScaleIndex};
    out["floatTypes"] = json::array();
    for (uint32_t i = 0; i < bindings.floatCount; ++i)
        out["floatTypes"].push_back(bindings.floats[i].bindType);
    out["pptrTypes"] = json::array();
    for (uint32_t i = 0; i < bindings.pptrCount; ++i)
        out["pptrTypes"].push_back(bindings.pptrs[i].bindType);
    const sarvel::ValueArray& values = *bindings.defaults.values;
    out["defaultFloats"] = std::vector<float>(values.m_FloatValues.Get(), values.m_FloatValues.Get() + values.m_FloatCount);
    return out;
}
} // namespace

int ProbeAnimationSets(const std::string& descriptionPath)
{
    std::ifstream file(descriptionPath);
    const json description = json::parse(file);
    std::map<std::string, AnimationClip*> clips;
    for (const auto& [name, path] : description["clips"].items())
    {
        // Clips are read before the hierarchy and the controller are built, so a clip that can't
        // be read ends the probe before either exists.
        AnimationClip* clip = ReadProbeClip(path.get<std::string>());
        if (clip == nullptr)
            return 1;
        clips[name] = clip;
    }
    GameObject& root = Build(description["hierarchy"], nullptr);
    sarvel::memory::ChainedAllocator allocator(16384);
    sarvel::ControllerConstant* controller = MakeController(description, allocator);

    json result;
    result["clips"] = json::object();
    // The clips' own binding lists go into the result too, so the merged lists of a set can be
    // checked against what went in. The map walks them by name, not in the order of the
    // description.
    for (const auto& [name, clip] : clips)
    {
        json list = json::array();
        for (const GenericBinding& binding : clip->GetBindingConstant().genericBindings)
            list.push_back(BindingJson(binding));
        result["clips"][name] = list;
    }
    result["sets"] = json::array();
    for (const json& names : description["sets"])
    {
        std::vector<PPtr<AnimationClip>> list;
        // A null name becomes an empty reference instead of being dropped, so later clips keep
        // their positions: ["a", null, "b"] passes three entries with b at index 2. A name that
        // was not loaded makes at() throw.
        for (const json& name : names)
            list.push_back(name.is_null() ? PPtr<AnimationClip>() : PPtr<AnimationClip>(clips.at(name)));
        AnimationSetBindings* bindings =
            CreateAnimationSetBindings(controller, list.data(), static_cast<uint32_t>(list.size()), allocator);
        json entry = Describe(*bindings);
        // Both runs bind the same set to the same hierarchy, and the first animator is destroyed
        // before the second is made.
        for (const bool optimise : {false, true})
        {
            AnimatorGenericBindings* animator = CreateAnimatorGenericBindings(*bindings, *root.GetTransformPtr(),
                                                                              nullptr, controller, optimise, allocator);
            entry[optimise ? "optimised" : "plain"] = DescribeAnimator(*animator);
            DestroyAnimatorGenericBindings(animator, allocator);
        }
        // The set bindings go only after both animators made from them are gone; entry holds its
        // own copies by then.
        DestroyAnimationSetBindings(bindings, allocator);
        result["sets"].push_back(entry);
    }
    std::cout << result.dump() << "\n";
    animationtest::DestroyHierarchy(root);
    // The clips are destroyed last because the sets were built from pointers to them.
    for (const auto& [name, clip] : clips)
        DestroyObjectAndFree(clip);
    return 0;
}
