// The avatar command of the probe: the human model's tables, and the axis
// conversions of the avatar asset over one avatar image for a table of
// cases (bone, limits, kind of decomposition, values and rotations). Each
// case prints the axes record it used, so the oracle recomputes from the
// same numbers. The store command writes the stored form of a builder
// image's avatar or controller.

#include "Runtime/animation/avatar/Avatar.h"
#include "Runtime/animation/avatar/HumanTrait.h"
#include "Runtime/animation/controller/AnimatorController.h"
#include "Runtime/animation/sarvel/validate/BlobValidation.h"
#include "Runtime/animation/tests/AnimationProbe.h"
#include "Runtime/animation/tests/SarvelRig.h"
#include "Runtime/objects/model/Object.h"
#include "Runtime/objects/serialize/MemoryCacheWriter.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iostream>

using nlohmann::json;

namespace
{
// Two probe commands return 0 on success and 1 when their input cannot be loaded. The axes command
// validates one avatar image, then for each case builds a new Avatar over the same constant,
// applies the case's limits and type, records the axes and runs the conversions. Its results
// gather in one JSON document that reaches stdout only after the last case, while load errors go
// to stderr. The store command wraps an image in a temporary Avatar or AnimatorController and
// saves what that object's own write transfer produces. The small helpers fix the x, y, z, w order
// used on both sides of the JSON.
json Lanes(sarvel::float4 v) { return json::array({v.x(), v.y(), v.z(), v.w()}); }
json QuaternionJson(const Quaternionf& q) { return json::array({q.x, q.y, q.z, q.w}); }
// Needs at least four numbers in the order QuaternionJson writes, so a printed rotation can be fed
// back as a case value.
Quaternionf QuaternionOf(const json& j)
{
    return Quaternionf(j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>());
}

// Builds the tables without an avatar; InitializeNames runs before the name getters are read.
json TraitTables()
{
    HumanTrait::InitializeNames();
    json tables;
    tables["boneNames"] = HumanTrait::GetBoneNames();
    tables["muscleNames"] = HumanTrait::GetMuscleNames();
    tables["requiredBoneCount"] = HumanTrait::RequiredBoneCount();
    json muscleFromBone = json::array(), parents = json::array(), required = json::array();
    // Starts one below the first bone and ends one past the last, so the tables also record what
    // the lookups return out of range. Rows are therefore shifted by one: bone 0 is at index 1,
    // and there are kBoneCount + 2 rows.
    for (int bone = -1; bone <= HumanTrait::kBoneCount; ++bone)
    {
        muscleFromBone.push_back(json::array(
            {HumanTrait::MuscleFromBone(bone, 0), HumanTrait::MuscleFromBone(bone, 1), HumanTrait::MuscleFromBone(bone, 2)}));
        parents.push_back(HumanTrait::GetParentBone(bone));
        required.push_back(HumanTrait::RequiredBone(bone));
    }
    json boneFromMuscle = json::array(), limits = json::array();
    // The same shift holds for muscles: muscle m is at index m + 1 in both tables.
    for (int muscle = -1; muscle <= HumanTrait::kMuscleCount; ++muscle)
    {
        boneFromMuscle.push_back(HumanTrait::BoneFromMuscle(muscle));
        limits.push_back(
            json::array({HumanTrait::GetMuscleDefaultMin(muscle), HumanTrait::GetMuscleDefaultMax(muscle)}));
    }
    tables["muscleFromBone"] = muscleFromBone;
    tables["parents"] = parents;
    tables["required"] = required;
    tables["boneFromMuscle"] = boneFromMuscle;
    tables["limits"] = limits;
    return tables;
}
} // namespace

int ProbeAvatarAxes(const std::string& imagePath, const std::string& casesPath)
{
    sarvel_rig::Image image;
    std::string error;
    const sarvel::AvatarConstant* constant = sarvel_rig::LoadValid(imagePath, image, sarvel::ValidateAvatar, error);
    std::ifstream casesFile(casesPath);
    // The message names the validation error when the image failed, even if the cases file is
    // missing too; otherwise it names the cases path.
    if (constant == nullptr || !casesFile)
    {
        std::fprintf(stderr, "animation-probe: %s\n", constant == nullptr ? error.c_str() : casesPath.c_str());
        return 1;
    }
    const json cases = json::parse(casesFile);
    json out;
    out["traits"] = TraitTables();
    json results = json::array();
    for (const json& c : cases)
    {
        // Every case starts from the image as built.
        Avatar* avatar = ProduceObject<Avatar>();
        avatar->SetAsset(constant, {});
        const int bone = c.at("bone").get<int>();
        // Each entry is a muscle index followed by its min and max. A case without the key gets an
        // empty array and keeps the limits it started with. The limits go in before the axes are
        // read and before any conversion runs.
        for (const json& limit : c.value("muscleLimits", json::array()))
            avatar->SetMuscleMinMax(limit[0].get<int>(), limit[1].get<float>(), limit[2].get<float>());
        json result;
        result["bone"] = bone;
        const int node = avatar->GetBoneIndex(bone);
        // When the bone has no node, the avatar is not human or the node has no axes, the result
        // simply lacks the "axes" key; the conversions below still run and are printed for that
        // bone.
        if (node >= 0 && avatar->IsHuman())
        {
            const sarvel::Skeleton& skeleton = *avatar->GetAsset()->m_Human->m_Skeleton;
            const int32_t axesId = skeleton.m_Node[node].m_AxesId;
            if (axesId >= 0)
            {
                // Taken by reference, so a type override is written into the skeleton the avatar
                // holds. It has to come before the record is printed and the conversions are
                // called, or the two would describe different decompositions.
                sarvel::Axes& axes = skeleton.m_AxesArray[axesId];
                if (c.contains("type"))
                    axes.m_Type = c.at("type").get<uint32_t>();
                result["axes"] = {{"preQ", Lanes(axes.m_PreQ)},       {"postQ", Lanes(axes.m_PostQ)},
                                  {"sgn", Lanes(axes.m_Sgn)},         {"min", Lanes(axes.m_Limit.m_Min)},
                                  {"max", Lanes(axes.m_Limit.m_Max)}, {"type", axes.m_Type},
                                  {"length", axes.m_Length}};
            }
        }
        // The keys uvw, parentQ and q are required in every case, since at() throws when one is
        // absent.
        const json& uvw = c.at("uvw");
        result["zyRoll"] = QuaternionJson(
            avatar->GetZYRoll(bone, Vector3f(uvw[0].get<float>(), uvw[1].get<float>(), uvw[2].get<float>())));
        result["zyPostQ"] = QuaternionJson(avatar->GetZYPostQ(bone, QuaternionOf(c.at("parentQ")), QuaternionOf(c.at("q"))));
        result["preRotation"] = QuaternionJson(avatar->GetPreRotation(bone));
        result["postRotation"] = QuaternionJson(avatar->GetPostRotation(bone));
        const Vector3f sign = avatar->GetLimitSign(bone);
        result["limitSign"] = json::array({sign.x, sign.y, sign.z});
        result["axisLength"] = avatar->GetAxisLength(bone);
        results.push_back(result);
        DestroyObjectAndFree(avatar);
    }
    out["cases"] = results;
    std::cout << out.dump() << "\n";
    return 0;
}

int ProbeStoreAsset(const std::string& imagePath, const std::string& outPath)
{
    // The kind follows the image's extension, as the builder names them.
    const bool isAvatar = imagePath.size() > 7 && imagePath.compare(imagePath.size() - 7, 7, ".avatar") == 0;
    sarvel_rig::Image image;
    // A failed load returns before any object exists, so there is nothing to destroy.
    if (!image.Load(imagePath))
        return 1;
    std::string error;
    dynamic_array<UInt8> bytes(kMemTempAlloc);
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer transfer;
    // The transfer writes through its cached writer into sink, which fills bytes; all three must
    // outlive the transfer of the object.
    transfer.GetCachedWriter().InitWrite(sink);
    Object* object = nullptr;
    if (isAvatar)
    {
        const sarvel::AvatarConstant* constant = sarvel::ValidateAvatar(image.data, image.size, error);
        Avatar* avatar = ProduceObject<Avatar>();
        avatar->SetAsset(constant, {{1u, "Root"}});
        object = avatar;
    }
    else
    {
        const sarvel::ControllerConstant* constant = sarvel::ValidateController(image.data, image.size, error);
        AnimatorController* controller = ProduceObject<AnimatorController>();
        controller->SetAsset(constant, {{2u, "Base Layer"}}, {});
        object = controller;
    }
    // One check serves both kinds. Each branch has assigned object by now, so the failure path
    // frees it just as the normal path does.
    if (!error.empty())
    {
        std::fprintf(stderr, "animation-probe: %s\n", error.c_str());
        DestroyObjectAndFree(object);
        return 1;
    }
    object->VirtualTransferWrite(transfer);
    // Completes the cached output before bytes is read below; the object is no longer needed after
    // this.
    transfer.GetCachedWriter().CompleteWriting();
    DestroyObjectAndFree(object);
    // Binary mode keeps newline bytes in the data from being translated, and the temporary stream
    // closes the file at the end of the statement.
    std::ofstream(outPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return 0;
}
