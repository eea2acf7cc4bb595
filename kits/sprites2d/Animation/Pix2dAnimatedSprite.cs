using System;
using VeltoEngine;
using Object = VeltoEngine.Object;

/// A standard sprite driven by a sprite animator on the same object; the
/// animator's callbacks are turned into callbacks on the sprite.
public class Pix2dAnimatedSprite : Pix2dSprite
{
    public delegate void AnimationCompleteDelegate(Pix2dAnimatedSprite sprite, int clipIndex);
    public delegate void AnimationEventDelegate(Pix2dAnimatedSprite sprite, Pix2dSpriteAnimationClip clip,
        Pix2dSpriteAnimationFrame frame, int frameIndex);

    [SerializeField] Pix2dSpriteAnimator animator;
    [SerializeField] Pix2dSpriteAnimationLibrary library;
    [NonSerialized] public AnimationCompleteDelegate animationCompleteDelegate;
    [NonSerialized] public AnimationEventDelegate animationEventDelegate;
    [SerializeField] int clipId;
    public bool playAutomatically;
    public bool createCollider;

    public override bool ForceBoxCollider() { return createCollider; }

    public Pix2dSpriteAnimator Animator
    {
        get
        {
            if (animator == null)
            {
                animator = GetComponent<Pix2dSpriteAnimator>();
                if (animator == null)
                {
                    animator = gameObject.AddComponent<Pix2dSpriteAnimator>();
                    animator.Library = library;
                    animator.DefaultClipId = clipId;
                    animator.autoPlay = playAutomatically;
                }
            }
            return animator;
        }
    }

    void Start()
    {
        Pix2dSpriteAnimator found = Animator;
        Hook();
    }

    void OnEnable()
    {
        Hook();
    }

    void OnDisable()
    {
        if (animator != null)
        {
            animator.ClipCompleted = null;
            animator.FrameEventTriggered = null;
        }
    }

    void Hook()
    {
        Pix2dSpriteAnimator a = Animator;
        a.ClipCompleted = OnClipCompleted;
        a.FrameEventTriggered = OnFrameEvent;
    }

    void OnClipCompleted(Pix2dSpriteAnimator source, Pix2dSpriteAnimationClip clip)
    {
        if (animationCompleteDelegate == null)
            return;
        int index = source.Library == null ? -1 : source.Library.IndexOfClip(clip);
        animationCompleteDelegate(this, index);
    }

    void OnFrameEvent(Pix2dSpriteAnimator source, Pix2dSpriteAnimationClip clip, int frameIndex)
    {
        if (animationEventDelegate != null)
            animationEventDelegate(this, clip, clip.frames[frameIndex], frameIndex);
    }

    public Pix2dSpriteAnimationLibrary Library { get { return Animator.Library; } set { Animator.Library = value; } }
    public int DefaultClipId { get { return Animator.DefaultClipId; } set { Animator.DefaultClipId = value; } }
    public static bool GloballyPaused { get { return Pix2dSpriteAnimator.GloballyPaused; } set { Pix2dSpriteAnimator.GloballyPaused = value; } }
    public bool Paused { get { return Animator.Paused; } set { Animator.Paused = value; } }

    public void Play()
    {
        Pix2dSpriteAnimationClip clip = Animator.DefaultClip;
        if (clip != null)
            Animator.Play(clip);
    }

    public void PlayFrom(float clipStartTime)
    {
        Pix2dSpriteAnimationClip clip = Animator.DefaultClip;
        if (clip != null)
            Animator.PlayFrom(clip, clipStartTime);
    }

    public void PlayFromFrame(int frame)
    {
        Pix2dSpriteAnimationClip clip = Animator.DefaultClip;
        if (clip != null)
            Animator.PlayFromFrame(clip, frame);
    }

    public void Play(string clipName) { Animator.Play(clipName); }
    public void PlayFromFrame(string clipName, int frame) { Animator.PlayFromFrame(clipName, frame); }
    public void PlayFrom(string clipName, float clipStartTime) { Animator.PlayFrom(clipName, clipStartTime); }
    public void PlayFrom(Pix2dSpriteAnimationClip clip, float clipStartTime) { Animator.PlayFrom(clip, clipStartTime); }
    public void PlayFrom(Pix2dSpriteAnimationClip clip, float clipStartTime, float overrideFps) { Animator.PlayFrom(clip, clipStartTime, overrideFps); }
    public Pix2dSpriteAnimationClip CurrentClip { get { return Animator.CurrentClip; } }
    public float ClipTimeSeconds { get { return Animator.ClipTimeSeconds; } }
    public float ClipFps { get { return Animator.ClipFps; } set { Animator.ClipFps = value; } }
    public void Stop() { Animator.Stop(); }
    public void StopAndResetFrame() { Animator.StopAndResetFrame(); }
    public bool Playing { get { return Animator.Playing; } }
    public bool AnyClipPlaying { get { return Animator.Playing; } }
    // The name is not looked at: any clip playing counts.
    public bool IsPlaying(string clipName) { return Animator.Playing; }
    public bool IsPlaying(Pix2dSpriteAnimationClip clip) { return Animator.IsPlaying(clip); }
    public int GetClipIdByName(string clipName) { return Animator.GetClipIdByName(clipName); }
    public Pix2dSpriteAnimationClip GetClipByName(string clipName) { return Animator.GetClipByName(clipName); }
    public static float DefaultFps { get { return 0f; } }
    public void Pause() { Animator.Pause(); }
    public void Resume() { Animator.Resume(); }
    public void SetFrame(int frame) { Animator.SetFrame(frame); }
    public void SetFrame(int frame, bool triggerEvent) { Animator.SetFrame(frame, triggerEvent); }
    public void UpdateAnimation(float deltaTime) { Animator.UpdateAnimation(deltaTime); }

    public static Pix2dAnimatedSprite AddComponent(GameObject go, Pix2dSpriteAnimationLibrary animationLibrary, int clipId)
    {
        Pix2dSpriteAnimationClip clip = animationLibrary.clips[clipId];
        Pix2dAnimatedSprite sprite = go.AddComponent<Pix2dAnimatedSprite>();
        sprite.SetSprite(clip.frames[0].collection, clip.frames[0].spriteId);
        sprite.library = animationLibrary;
        return sprite;
    }
}
