using System.Collections.Generic;

namespace Sinew
{
    /// Keys of (time, x, y) that multiply the bone's setup scale.
    public class ScaleTimeline : TranslateTimeline
    {
        public ScaleTimeline(int frameCount) : base(frameCount) { }

        public override void Apply(Skeleton skeleton, float lastTime, float time, List<Event> firedEvents, float alpha)
        {
            float x, y;
            if (!Sample(time, out x, out y)) return;
            Bone bone = skeleton.bones[boneIndex];
            bone.scaleX += (bone.data.scaleX * x - bone.scaleX) * alpha;
            bone.scaleY += (bone.data.scaleY * y - bone.scaleY) * alpha;
        }
    }
}
