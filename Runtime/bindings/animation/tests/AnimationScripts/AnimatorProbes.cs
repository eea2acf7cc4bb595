using System;
using VeltoEngine;

namespace ObjectTests
{
    /// An animator driven as the game's scripts drive one: parameters by
    /// name and hash, the states and transition it reports, and a state
    /// started by name.
    public static class AnimatorProbes
    {
        static string F(float value)
        {
            return Probes.F(value);
        }

        static string State(AnimatorStateInfo info)
        {
            return (info.IsName("Idle") ? "Idle" : info.IsName("Run") ? "Run" : "-") + "@" + F(info.normalizedTime)
                   + (info.loop ? " loop" : "");
        }

        public static string Drive(Animator animator)
        {
            const float dt = 0.25f;
            string text = animator.layerCount + " " + animator.GetInteger("Mode") + " " + animator.GetBool("Grounded")
                          + " " + (animator.GetCurrentAnimatorStateInfo(0).nameHash == Animator.StringToHash("Base.Idle"));
            animator.Update(dt);
            text += " | " + State(animator.GetCurrentAnimatorStateInfo(0)) + " " + animator.IsInTransition(0);
            animator.SetFloat("Speed", Math.Abs(-0.75f));
            animator.Update(dt / 5);
            AnimatorTransitionInfo transition = animator.GetAnimatorTransitionInfo(0);
            AnimationInfo[] next = animator.GetNextAnimationClipState(0);
            text += " | " + animator.IsInTransition(0) + " " + State(animator.GetNextAnimatorStateInfo(0)) + " "
                    + (transition.nameHash != 0) + " " + next.Length + " " + next[0].clip.name;
            for (int i = 0; i < 8; ++i)
                animator.Update(dt / 5);
            text += " | " + State(animator.GetCurrentAnimatorStateInfo(0)) + " " + animator.IsInTransition(0)
                    + " " + animator.GetNextAnimationClipState(0).Length;
            animator.SetFloat("Speed", 0.0f);
            animator.SetTrigger("Jump");
            animator.Update(dt);
            text += " | " + State(animator.GetCurrentAnimatorStateInfo(0)) + " " + animator.GetBool("Jump");
            animator.Play("Run", 0, 0.5f);
            animator.Update(0.0f);
            text += " | " + State(animator.GetCurrentAnimatorStateInfo(0));

            // Errors name the parameter, or its hash for the by-hash forms.
            animator.SetFloat("Mode", 1.0f);
            animator.SetFloat(Animator.StringToHash("Nowhere"), 1.0f);
            text += " | " + animator.GetFloat("Mode") + " " + animator.IsParameterControlledByCurve("Speed") + " "
                    + animator.GetLayerName(0).Length + " " + F(animator.GetLayerWeight(7));
            return text;
        }

        /// The goal calls with a goal out of range on a bare animator, directly
        /// and by reflection, and the state records of a layer out of range.
        public static string GoalsOutOfRange(Animator animator)
        {
            AvatarIKGoal bad = (AvatarIKGoal)(-1);
            Vector3 p = animator.GetIKPosition(bad);
            // Called by reflection too, as tools call them.
            typeof(Animator).GetMethod("GetIKPosition").Invoke(animator, new object[] {bad});
            typeof(Animator).GetMethod("GetIKRotation").Invoke(animator, new object[] {bad});
            foreach (string record in new string[] {"GetCurrentAnimatorStateInfo", "GetNextAnimatorStateInfo",
                                                    "GetAnimatorTransitionInfo"})
                typeof(Animator).GetMethod(record).Invoke(animator, new object[] {-1});
            Quaternion q = animator.GetIKRotation(bad);
            animator.SetIKPosition(bad, p);
            animator.SetIKRotation(bad, q);
            animator.SetIKPositionWeight(bad, 1f);
            animator.SetIKRotationWeight(bad, 1f);
            return F(p.x) + " " + F(q.w) + " " + F(animator.GetIKPositionWeight(bad)) + " " + F(animator.GetIKRotationWeight(bad));
        }

        /// The hierarchy taken away but for "Hand" and given back.
        public static string Optimise(GameObject character)
        {
            Transform root = character.transform;
            AnimatorUtility.OptimizeTransformHierarchy(character, new string[] {"Hand"});
            string text = root.childCount == 1 ? root.GetChild(0).name : "children " + root.childCount;
            AnimatorUtility.DeoptimizeTransformHierarchy(character);
            Transform hand = root.Find("Arm/Hand");
            text += " | " + (hand != null ? "Arm/Hand " + F(root.Find("Arm").localPosition.x) : "no hand");
            text += " | " + Probes.Catch(delegate { AnimatorUtility.DeoptimizeTransformHierarchy(null); });
            return text;
        }
    }
}
