using System.Collections.Generic;
using System.Globalization;
using VeltoEngine;

namespace ObjectTests
{
    /// A legacy animation's states for the state tests: two clips, a pose,
    /// and each state's switch, weight and time in a line.
    public static class AnimationStates
    {
        public static void AddWalkAndJump(Animation animation)
        {
            AnimationClip walk = new AnimationClip();
            walk.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.Linear(0f, 0f, 1f, 1f));
            AnimationClip jump = new AnimationClip();
            jump.SetCurve("", typeof(Transform), "localPosition.y", AnimationCurve.Linear(0f, 0f, 2f, 1f));
            animation.AddClip(walk, "Walk");
            animation.AddClip(jump, "Jump");
        }

        public static void Pose(Animation animation)
        {
            animation["Walk"].enabled = true;
            animation["Walk"].weight = 0.5f;
            animation["Walk"].time = 0.25f;
            animation["Jump"].enabled = false;
            animation["Jump"].weight = 0f;
            animation["Jump"].time = 1.5f;
        }

        public static string Describe(Animation animation)
        {
            List<string> states = new List<string>();
            foreach (string name in new string[] { "Walk", "Jump" })
            {
                AnimationState state = animation[name];
                states.Add(string.Format(CultureInfo.InvariantCulture, "{0} {1} {2} {3}", name, state.enabled,
                                         state.weight, state.time));
            }
            return string.Join("|", states.ToArray());
        }
    }
}
