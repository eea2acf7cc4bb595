using VeltoEngine;

/// Plays one clip on each animator and logs, every refresh, the frame
/// delta, each animator's current frame and shown sprite, and the events
/// and completions as they come. A global pause holds over refreshes 30-35;
/// the "once" clip's completion starts the "next" clip.
public class AnimatorProbe : MonoBehaviour
{
    Pix2dSpriteAnimator[] animators;
    // Refresh n's updates, events and completions carry n.
    int refresh = 1;

    void Start()
    {
        Object[] found = Object.FindObjectsOfType(typeof(Pix2dSpriteAnimator));
        System.Collections.Generic.List<Pix2dSpriteAnimator> playing = new System.Collections.Generic.List<Pix2dSpriteAnimator>();
        foreach (Object o in found)
        {
            Pix2dSpriteAnimator a = (Pix2dSpriteAnimator)o;
            if (!a.enabled)
            {
                // Stepped by hand: twelve refreshes of exactly 1/60 s at 10 fps.
                // Played without a clip, as loaded: its default clip starts.
                a.Play();
                for (int step = 0; step < 12; ++step)
                    a.UpdateAnimation(1f / 60f);
                ProbeLog.Line("twelve frame " + a.CurrentFrame);
                continue;
            }
            playing.Add(a);
            a.FrameEventTriggered = (animator, clip, index) =>
                ProbeLog.Line("event " + refresh + " " + animator.name + " " + clip.name + " " + index);
            a.ClipCompleted = (animator, clip) =>
            {
                ProbeLog.Line("completed " + refresh + " " + animator.name + " " + (clip == null ? "-" : clip.name));
                if (clip != null && clip.name == "once")
                    animator.Play("next");
            };
            a.Play(a.DefaultClip);
            ProbeLog.Line("start " + a.name + " " + a.CurrentClip.name + " frame " + a.CurrentFrame + " sprite " + a.Sprite.spriteId);
        }
        animators = playing.ToArray();
    }

    void LateUpdate()
    {
        ProbeLog.Line("refresh " + refresh + " dt " + ProbeLog.F(Time.deltaTime));
        foreach (Pix2dSpriteAnimator a in animators)
            ProbeLog.Line("state " + refresh + " " + a.name + " " + a.CurrentClip.name + " frame " + a.CurrentFrame +
                " sprite " + a.Sprite.spriteId + " playing " + (a.Playing ? 1 : 0));
        ++refresh;
        // Set after every update of the refresh, so it holds from the next.
        if (refresh == 30)
            Pix2dSpriteAnimator.GloballyPaused = true;
        if (refresh == 36)
            Pix2dSpriteAnimator.GloballyPaused = false;
    }
}
