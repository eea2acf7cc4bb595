using System.Collections.Generic;
using Ghosts;
using Json;

namespace Services
{
    /// The ghost format: a JSON array of samples in recording order. Each
    /// sample writes its step number, and of x, y, angle, animation and value
    /// only what differs from the sample before (before the first: -999.65
    /// and an animation no rider has). Comparisons are exact, so a NaN is
    /// always written.
    public static class GhostFormat
    {
        public const float NoValue = -999.65f;

        public static JSONObject Serialize(Dictionary<float, Snapshot> samples)
        {
            JSONObject array = JSONObject.EmptyArray;
            float x = NoValue, y = NoValue, angle = NoValue, value = NoValue;
            string name = Literals.NoAnimation;
            foreach (Snapshot sample in samples.Values)
            {
                JSONObject node = JSONObject.EmptyObject;
                node.AddField(Literals.StepKey, sample.time);
                AddChanged(node, Literals.XKey, sample.x, ref x);
                AddChanged(node, Literals.YKey, sample.y, ref y);
                AddChanged(node, Literals.AngleKey, sample.angle, ref angle);
                if (sample.animation != name)
                {
                    node.AddField(Literals.AnimationKey, JSONObject.CreateString(JSONObject.EscapeText(sample.animation)));
                    name = sample.animation;
                }
                AddChanged(node, Literals.ValueKey, sample.timeScale, ref value);
                array.Add(node);
            }
            return array;
        }

        static void AddChanged(JSONObject node, string key, float current, ref float previous)
        {
            if (current == previous)
                return;
            node.AddField(key, current);
            previous = current;
        }

        /// The samples of a ghost text, keyed by step number; the first of two
        /// samples with one step number is kept (the second still carries its
        /// fields forward). A sample without a step number is skipped, and
        /// said in problems; a text that is not an array gives an empty map.
        public static Dictionary<float, Snapshot> Parse(string text, List<string> problems)
        {
            Dictionary<float, Snapshot> samples = new Dictionary<float, Snapshot>();
            JSONObject root = JSONObject.Create(text);
            if (!root.IsArray)
            {
                problems.Add(Literals.NotAGhost);
                return samples;
            }
            float x = NoValue, y = NoValue, angle = NoValue, value = NoValue;
            string name = Literals.NoAnimation;
            for (int i = 0; i < root.children.Count; i++)
            {
                JSONObject child = root.children[i];
                Snapshot sample = new Snapshot();
                sample.x = x = Number(child, Literals.XKey, x);
                sample.y = y = Number(child, Literals.YKey, y);
                sample.angle = angle = Number(child, Literals.AngleKey, angle);
                JSONObject animation = child.IsObject ? child.GetField(Literals.AnimationKey) : null;
                if (!ReferenceEquals(animation, null) && animation.IsString)
                    name = JSONObject.UnescapeText(animation.text);
                sample.animation = name;
                sample.timeScale = value = Number(child, Literals.ValueKey, value);
                JSONObject step = child.IsObject ? child.GetField(Literals.StepKey) : null;
                if (ReferenceEquals(step, null) || !step.IsNumber)
                {
                    problems.Add(Literals.SampleWithoutStep + i);
                    continue;
                }
                sample.time = step.number;
                if (!samples.ContainsKey(sample.time))
                    samples.Add(sample.time, sample);
            }
            return samples;
        }

        static float Number(JSONObject node, string key, float previous)
        {
            JSONObject field = node.IsObject ? node.GetField(key) : null;
            return !ReferenceEquals(field, null) && field.IsNumber ? field.number : previous;
        }
    }
}
