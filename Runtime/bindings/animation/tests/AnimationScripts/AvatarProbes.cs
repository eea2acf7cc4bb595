using System;
using VeltoEngine;

namespace ObjectTests
{
    /// The avatar and human-model calls as scripts make them.
    public static class AvatarProbes
    {
        static string F(float value)
        {
            return Probes.F(value);
        }

        static string Q(Quaternion q)
        {
            return F(q.x) + "," + F(q.y) + "," + F(q.z) + "," + F(q.w);
        }

        public static string Traits()
        {
            string[] bones = HumanTrait.BoneName;
            string[] muscles = HumanTrait.MuscleName;
            bool fresh = !ReferenceEquals(bones, HumanTrait.BoneName);
            return "counts " + HumanTrait.MuscleCount + " " + HumanTrait.BoneCount + " " + HumanTrait.RequiredBoneCount
                   + " " + bones.Length + " " + muscles.Length + " new array " + fresh + "\n"
                   + "names " + bones[24] + "|" + bones[53] + "|" + muscles[52] + "|" + muscles[91] + "\n"
                   + "tables " + HumanTrait.MuscleFromBone(28, 2) + " " + HumanTrait.BoneFromMuscle(57) + " "
                   + HumanTrait.BoneFromMuscle(92) + " " + HumanTrait.RequiredBone(24) + " " + HumanTrait.RequiredBone(10)
                   + "\n"
                   + "limits " + F(HumanTrait.GetMuscleDefaultMin(18)) + " " + F(HumanTrait.GetMuscleDefaultMax(18)) + " "
                   + F(HumanTrait.GetMuscleDefaultMin(-1)) + " " + F(HumanTrait.GetMuscleDefaultMax(92));
        }

        /// One bone's answers, for the test to compare with the engine's.
        public static string Bone(Avatar avatar, int bone)
        {
            avatar.SetMuscleMinMax(HumanTrait.MuscleFromBone(bone, 2), -40, 40);
            Vector3 sign = avatar.GetLimitSign(bone);
            return avatar.isValid + " " + avatar.isHuman + " " + F(avatar.GetAxisLength(bone)) + " "
                   + Q(avatar.GetPreRotation(bone)) + " " + Q(avatar.GetPostRotation(bone)) + " "
                   + F(sign.x) + "," + F(sign.y) + "," + F(sign.z) + " "
                   + Q(avatar.GetZYRoll(bone, new Vector3(0.25f, -0.5f, 0.75f))) + " "
                   + Q(avatar.GetZYPostQ(bone, new Quaternion(0, 0.1986693f, 0, 0.9800666f),
                                         new Quaternion(0.1f, 0.2f, 0.3f, 0.9273618f))) + " "
                   + HumanTrait.HasCollider(avatar, bone);
        }

        public static string Missing()
        {
            return "collider " + Probes.Catch(() => HumanTrait.HasCollider(null, 0)) + "\n"
                   + "valid " + Probes.Catch(() => { bool valid = new Avatar().isValid; });
        }

        static void AddSkeleton(Transform t, System.Collections.Generic.List<SkeletonBone> bones)
        {
            SkeletonBone bone = new SkeletonBone();
            bone.name = t.name;
            bone.position = t.localPosition;
            bone.rotation = t.localRotation;
            bone.scale = t.localScale;
            bones.Add(bone);
            foreach (Transform child in t)
                AddSkeleton(child, bones);
        }

        /// A human avatar over the hierarchy, each transform mapping the bone
        /// of its own name; the names in leftOut are not mapped.
        public static string BuildHuman(GameObject root, string leftOut)
        {
            var bones = new System.Collections.Generic.List<HumanBone>();
            foreach (string name in HumanTrait.BoneName)
            {
                if (name == leftOut)
                    continue;
                Transform found = null;
                foreach (Transform t in root.GetComponentsInChildren<Transform>())
                    if (t.name == name)
                        found = t;
                if (found == null)
                    continue;
                HumanBone bone = new HumanBone();
                bone.boneName = name;
                bone.humanName = name;
                bone.limit.useDefaultValues = true;
                bones.Add(bone);
            }
            var skeleton = new System.Collections.Generic.List<SkeletonBone>();
            AddSkeleton(root.transform, skeleton);
            HumanDescription description = new HumanDescription();
            description.human = bones.ToArray();
            description.skeleton = skeleton.ToArray();
            description.armTwist = 0.5f;
            description.feetSpacing = 0.25f;
            Avatar avatar = AvatarBuilder.BuildHumanAvatar(root, description);
            return avatar.isValid + " " + avatar.isHuman + " " + bones.Count + " "
                   + (avatar.isHuman ? F(avatar.GetAxisLength(1)) : "-");
        }

        public static string BuildGeneric(GameObject root, string rootMotion)
        {
            Avatar avatar = AvatarBuilder.BuildGenericAvatar(root, rootMotion);
            return avatar.isValid + " " + avatar.isHuman;
        }

        public static string Overrides(RuntimeAnimatorController baseController, AnimationClip a, AnimationClip x)
        {
            AnimatorOverrideController o = new AnimatorOverrideController();
            string text = o.clips.Length + " " + (o.runtimeAnimatorController == null);
            o.runtimeAnimatorController = baseController;
            o["A"] = x;
            AnimationClipPair[] pairs = o.clips;
            text += " " + pairs.Length;
            foreach (AnimationClipPair pair in pairs)
                text += " " + pair.originalClip.name + ">" + (pair.overrideClip == null ? "-" : pair.overrideClip.name);
            text += " " + o[a].name + " " + (o["B"] == null) + " " + (o.runtimeAnimatorController == baseController);
            pairs[1].overrideClip = x;
            o.clips = pairs;
            text += " " + o["B"].name;
            return text;
        }
            public static string AnimatorCalls(Animator animator, RuntimeAnimatorController controller, Avatar avatar)
        {
            string text = animator.isInManagerList + " " + (animator.runtimeAnimatorController == null) + " "
                          + animator.applyRootMotion + " " + animator.updateMode + " " + animator.cullingMode + " "
                          + F(animator.speed) + " " + animator.hasTransformHierarchy;
            animator.runtimeAnimatorController = controller;
            animator.avatar = avatar;
            text += " | " + animator.isInManagerList + " " + (animator.runtimeAnimatorController == controller) + " "
                    + (animator.avatar == avatar);
            animator.animatePhysics = true;
            text += " " + animator.updateMode + " " + animator.animatePhysics + " " + animator.isInManagerList;
            animator.speed = 0.5f;
            animator.cullingMode = AnimatorCullingMode.BasedOnRenderers;
            animator.applyRootMotion = false;
            animator.fireEvents = false;
            animator.logWarnings = false;
            animator.allowConstantClipSamplingOptimization = false;
            animator.Rebind();
            text += " | " + F(animator.speed) + " " + animator.cullingMode + " " + animator.applyRootMotion + " "
                    + animator.fireEvents + " " + animator.logWarnings + " "
                    + animator.allowConstantClipSamplingOptimization;
            animator.runtimeAnimatorController = null;
            animator.avatar = null;
            text += " | " + animator.isInManagerList + " " + (animator.avatar == null);
            return text + " | " + Animator.StringToHash("Speed") + " " + Animator.StringToHash("Base Layer.Idle") + " "
                   + Animator.StringToHash("");
        }
    }
}
