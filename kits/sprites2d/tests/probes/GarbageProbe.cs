using System;
using VeltoEngine;

/// Counts the managed bytes the scene allocates per refresh once it is
/// steady: refreshes 30 to 150 of the gallery with 50 playing animators.
public class GarbageProbe : MonoBehaviour
{
    int refresh;
    long start;

    void LateUpdate()
    {
        ++refresh;
        if (refresh == 30)
            start = GC.GetAllocatedBytesForCurrentThread();
        else if (refresh == 150)
        {
            long bytes = GC.GetAllocatedBytesForCurrentThread() - start;
            int playing = 0;
            foreach (VeltoEngine.Object found in VeltoEngine.Object.FindObjectsOfType(typeof(Pix2dSpriteAnimator)))
                if (((Pix2dSpriteAnimator)found).Playing)
                    ++playing;
            // The counter's own check: a known allocation shows.
            long before = GC.GetAllocatedBytesForCurrentThread();
            int[] control = new int[1000];
            long controlBytes = GC.GetAllocatedBytesForCurrentThread() - before + control.Length * 0;
            ProbeLog.Line("garbage " + bytes + " bytes over 120 refreshes, " + playing + " animators playing, control " + controlBytes);
        }
    }
}
