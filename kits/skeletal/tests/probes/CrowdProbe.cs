using System;
using System.Text;
using VeltoEngine;
using AnimationState = Sinew.AnimationState;

/// Eight riders: from FadeFrame each fades from "run" to "jump" over five
/// seconds, so a fade runs and events fire through the span of steady
/// frames from SpanFrom whose managed bytes it logs ("crowd RIDERS EVENTS
/// bytes...", prefixed "sinew").
public class CrowdProbe : MonoBehaviour
{
    const int FadeFrame = 10, SpanFrom = 20, SpanFrames = 120;
    SkeletonAnimation[] riders;
    readonly long[] bytes = new long[SpanFrames + 1];
    int frame, events;

    void Start()
    {
        VeltoEngine.Object[] found = FindObjectsOfType(typeof(SkeletonAnimation));
        riders = new SkeletonAnimation[found.Length];
        for (int i = 0; i < found.Length; i++)
        {
            riders[i] = (SkeletonAnimation)found[i];
            riders[i].state.Event += OnEvent;
        }
    }

    void OnEvent(AnimationState state, int trackIndex, Sinew.Event e) { events++; }

    void Update()
    {
        frame++;
        if (frame == FadeFrame)
        {
            riders[0].state.data.SetMix("run", "jump", 5);
            for (int i = 0; i < riders.Length; i++) riders[i].state.SetAnimation(0, "jump", true);
        }
        if (frame >= SpanFrom && frame <= SpanFrom + SpanFrames)
            bytes[frame - SpanFrom] = GC.GetAllocatedBytesForCurrentThread();
        if (frame == SpanFrom) events = 0;
        if (frame == SpanFrom + SpanFrames + 1)
        {
            StringBuilder b = new StringBuilder("sinew crowd ");
            b.Append(riders.Length).Append(' ').Append(events);
            for (int i = 1; i <= SpanFrames; i++) b.Append(' ').Append(bytes[i] - bytes[i - 1]);
            Debug.Log(b.ToString());
        }
    }
}
