using System;
using System.IO;
using System.Text;
using Sinew;

namespace SkeletonFuzz
{
    /// Reads an input as a skeleton document. Skeleton data or a managed
    /// error are both answers; a document that reads is then posed by each
    /// of its animations at a few times, where the runtime trusts the
    /// document's indices and may raise too. Only a crash or a hang fails.
    public static class Driver
    {
        public static void Setup() { }

        /// Run never reports a fault: any answer but a crash or a hang is one.
        public static string Fault()
        {
            return null;
        }

        public static int Run(byte[] data)
        {
            SkeletonData skeletonData;
            try
            {
                skeletonData = new SkeletonJson(new ProbeAttachmentLoader()).ReadSkeletonData(new StringReader(Encoding.UTF8.GetString(data)));
            }
            catch (Exception)
            {
                return 0;
            }
            try
            {
                Skeleton skeleton = new Skeleton(skeletonData);
                AnimationState state = new AnimationState(new AnimationStateData(skeletonData));
                for (int i = 0; i < skeletonData.animations.Count && i < 8; i++)
                {
                    state.SetAnimation(0, skeletonData.animations[i], i % 2 == 0);
                    for (int step = 0; step < 4; step++)
                    {
                        state.Update(0.4f);
                        state.Apply(skeleton);
                        skeleton.UpdateWorldTransform();
                    }
                }
                if (skeletonData.skins.Count > 0) skeleton.SetSkin(skeletonData.skins[skeletonData.skins.Count - 1]);
            }
            catch (Exception)
            {
            }
            return 0;
        }
    }
}
