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
        animators = new Pix2dSpriteAnimator[found.Length];
        for (int i = 0; i < found.Length; ++i)
        {
            Pix2dSpriteAnimator a = (Pix2dSpriteAnimator)found[i];
            animators[i] = a;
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
