using System;
using VeltoEngine;
using Object = VeltoEngine.Object;

/// Plays frame-by-frame clips on the sprite of its game object. The play
/// position counts frames in float32, as the clip rate times the summed
/// frame deltas.
public class Pix2dSpriteAnimator : MonoBehaviour
{
    const int PlayingBit = 1;
    const int PausedBit = 2;

    [SerializeField] Pix2dSpriteAnimationLibrary library;
    [SerializeField] Pix2dSpriteAnimationClip currentClip;
    [NonSerialized] public Action<Pix2dSpriteAnimator, Pix2dSpriteAnimationClip> ClipCompleted;
    [NonSerialized] public Action<Pix2dSpriteAnimator, Pix2dSpriteAnimationClip, int> FrameEventTriggered;
    [NonSerialized] Pix2dBaseSprite cachedSprite;
    [SerializeField] int defaultClipId;
    public bool autoPlay;
    [NonSerialized] float clipTime;
    [NonSerialized] float clipFps = -1f;
    [NonSerialized] int shownFrame = -1;
    [NonSerialized] int stateFlags;

    static int globalState;

    internal Pix2dSpriteAnimationLibrary LibraryField { set { library = value; } }
    internal int DefaultClipIdField { set { defaultClipId = value; } }

    public virtual void SetAnimatedSprite(Pix2dSpriteCollectionData collection, int spriteId)
    {
        Pix2dBaseSprite s = Sprite;
        if (s != null)
            s.SetSprite(collection, spriteId);
    }

    protected virtual void Update()
    {
        UpdateAnimation(Time.deltaTime);
    }

    public virtual Pix2dBaseSprite Sprite
    {
        get
        {
            if (cachedSprite == null)
            {
                cachedSprite = GetComponent<Pix2dBaseSprite>();
                if (cachedSprite == null)
                    Debug.LogError("Pix2d: sprite animator " + name + " has no sprite to animate");
            }
            return cachedSprite;
        }
    }

    void OnEnable()
    {
        if (Sprite == null)
            enabled = false;
    }

    void Start()
    {
        if (autoPlay)
            Play(DefaultClip);
    }

    public static bool GloballyPaused
    {
        get { return (globalState & PausedBit) != 0; }
        set { globalState = value ? PausedBit : 0; }
    }

    public bool Paused
    {
        get { return (stateFlags & PausedBit) != 0; }
        set { if (value) stateFlags |= PausedBit; else stateFlags &= ~PausedBit; }
    }

    public void Pause() { Paused = true; }
    public void Resume() { Paused = false; }
    public bool Playing { get { return (stateFlags & PlayingBit) != 0; } }
    public Pix2dSpriteAnimationClip CurrentClip { get { return currentClip; } }
    public Pix2dSpriteAnimationClip DefaultClip { get { return GetClipById(defaultClipId); } }
    public Pix2dSpriteAnimationLibrary Library { get { return library; } set { library = value; } }
    public int DefaultClipId { get { return defaultClipId; } set { defaultClipId = value; } }
    public static float DefaultFps { get { return 0f; } }

    public bool IsPlaying(string clipName)
    {
        return Playing && currentClip != null && string.Equals(currentClip.name, clipName, StringComparison.Ordinal);
    }

    public bool IsPlaying(Pix2dSpriteAnimationClip clip)
    {
        return Playing && currentClip != null && object.ReferenceEquals(currentClip, clip);
    }

    public float ClipFps
    {
        get { return clipFps; }
        set
        {
            if (currentClip == null)
                return;
            clipFps = value > 0f ? value : currentClip.framesPerSecond;
        }
    }

    public float ClipTimeSeconds
    {
        get { return clipFps > 0f ? clipTime / clipFps : clipTime / currentClip.framesPerSecond; }
    }

    void Stopped() { stateFlags &= ~PlayingBit; }

    public void Play() { Play(CurrentOrDefaultClip()); }
    public void Play(string clipName) { Play(FindClipOrLogError(clipName)); }
    public void Play(Pix2dSpriteAnimationClip clip) { PlayFrom(clip, 0f, 0f); }
    public void PlayFrom(float clipStartTime) { PlayFrom(CurrentOrDefaultClip(), clipStartTime); }

    public void PlayFrom(string clipName, float clipStartTime)
    {
        Pix2dSpriteAnimationClip clip = GetClipByName(clipName);
        if (clip == null)
            LogClipNameNotFound(clipName);
        else
            PlayFrom(clip, clipStartTime);
    }

    public void PlayFrom(Pix2dSpriteAnimationClip clip, float clipStartTime) { PlayFrom(clip, clipStartTime, 0f); }
    public void PlayFromFrame(int frame) { PlayFromFrame(CurrentOrDefaultClip(), frame); }

    /// The clip a play without one starts: the current clip, else the
    /// default. An animator loaded from a scene that never played holds an
    /// empty current clip (a serialized clip is never missing), which is no
    /// clip either.
    Pix2dSpriteAnimationClip CurrentOrDefaultClip()
    {
        if (currentClip == null || currentClip.Empty)
            currentClip = DefaultClip;
        return currentClip;
    }
    public void PlayFromFrame(string clipName, int frame) { PlayFromFrame(FindClipOrLogError(clipName), frame); }

    public void PlayFromFrame(Pix2dSpriteAnimationClip clip, int frame)
    {
        if (clip == null)
            return;
        if (frame < 0)
            frame = 0;
        PlayFrom(clip, (frame + 0.001f) / clip.framesPerSecond);
    }

    /// Starts a clip at a time in seconds, at the clip's rate or an
    /// override above 0. A clip without frames, or whose loop section is
    /// empty, counts as no clip.
    public void PlayFrom(Pix2dSpriteAnimationClip clip, float clipStartTime, float overrideFps)
    {
        if (clip == null || !clip.Playable)
        {
            if (clip == null)
                Debug.LogError("Pix2d: sprite animator " + name + " was asked to play no clip");
            else
                Debug.LogError("Pix2d: clip " + clip.name + " has no frames to play");
            // The bit is cleared before the completion is raised, so a clip
            // the handler starts keeps playing.
            Stopped();
            FinishClip();
            return;
        }
        if (!(clipStartTime > 0f))
            clipStartTime = 0f;
        float fps = overrideFps > 0f ? overrideFps : clip.framesPerSecond;
        if (clipStartTime == 0f && IsPlaying(clip))
        {
            clipFps = fps;
            return;
        }
        stateFlags |= PlayingBit;
        currentClip = clip;
        clipFps = fps;
        if (clip.playMode == ClipPlayMode.SingleFrame || clip.frames == null)
        {
            ShowFrameAtTime(clip, 0f);
            Stopped();
            return;
        }
        int n = clip.frames.Count;
        if (clip.playMode == ClipPlayMode.RandomFrame || clip.playMode == ClipPlayMode.RandomStartLoop)
        {
            int r = VeltoEngine.Random.Range(0, n);
            ShowFrameAtTime(clip, r);
            if (clip.playMode == ClipPlayMode.RandomFrame)
            {
                shownFrame = -1;
                Stopped();
            }
            return;
        }
        float p = clipStartTime * fps;
        if (clip.playMode == ClipPlayMode.Once && p >= n)
        {
            ShowFrameAtTime(clip, n - 1);
            Stopped();
            return;
        }
        ShowFrameAtTime(clip, p);
        clipTime = p;
    }

    void ShowFrameAtTime(Pix2dSpriteAnimationClip clip, float position)
    {
        clipTime = position;
        int n = clip.frames == null ? 0 : clip.frames.Count;
        if (n == 0)
            return;
        int f = (int)clipTime % n;
        Pix2dSpriteAnimationFrame frame = clip.frames[f];
        SetAnimatedSprite(frame.collection, frame.spriteId);
        if (frame.hasEvent && FrameEventTriggered != null)
            FrameEventTriggered(this, clip, f);
        shownFrame = f;
    }

    void ShowFrame(int f)
    {
        if (f == shownFrame)
            return;
        Pix2dSpriteAnimationFrame frame = currentClip.frames[f];
        SetAnimatedSprite(frame.collection, frame.spriteId);
        shownFrame = f;
    }

    void FireFrameEvents(int start, int last, int direction)
    {
        if (FrameEventTriggered == null || start == last || Math.Sign(last - start) != Math.Sign(direction))
            return;
        Pix2dSpriteAnimationClip clip = currentClip;
        for (int i = start + direction; ; i += direction)
        {
            if (i >= 0 && i < clip.frames.Count && clip.frames[i].hasEvent)
                FrameEventTriggered(this, clip, i);
            if (i == last)
                break;
        }
    }

    void FinishClip()
    {
        shownFrame = -1;
        if (ClipCompleted != null)
            ClipCompleted(this, currentClip);
    }

    public void Stop() { Stopped(); }

    public void StopAndResetFrame()
    {
        if (currentClip != null && currentClip.frames != null && currentClip.frames.Count > 0)
            SetAnimatedSprite(currentClip.frames[0].collection, currentClip.frames[0].spriteId);
        Stopped();
    }

    public virtual void UpdateAnimation(float deltaTime)
    {
        if ((stateFlags | globalState) != PlayingBit)
            return;
        clipTime = clipTime + deltaTime * clipFps;
        int prev = shownFrame;
        int n = currentClip.frames.Count;
        int t = (int)clipTime;
        switch (currentClip.playMode)
        {
            case ClipPlayMode.Loop:
            case ClipPlayMode.RandomStartLoop:
            {
                int f = t % n;
                ShowFrame(f);
                if (f < prev)
                {
                    FireFrameEvents(prev, n - 1, 1);
                    FireFrameEvents(-1, f, 1);
                }
                else
                    FireFrameEvents(prev, f, 1);
                break;
            }
            case ClipPlayMode.LoopFromFrame:
            {
                int s = currentClip.loopStartFrame;
                if (t < s)
                {
                    ShowFrame(t);
                    FireFrameEvents(prev, t, 1);
                    break;
                }
                int f = s + (t - s) % (n - s);
                ShowFrame(f);
                if (prev < s)
                {
                    FireFrameEvents(prev, s - 1, 1);
                    FireFrameEvents(s - 1, f, 1);
                }
                else if (f < prev)
                {
                    FireFrameEvents(prev, n - 1, 1);
                    FireFrameEvents(s - 1, f, 1);
                }
                else
                    FireFrameEvents(prev, f, 1);
                break;
            }
            case ClipPlayMode.Once:
                if (t >= n)
                {
                    ShowFrame(n - 1);
                    Stopped();
                    FireFrameEvents(prev, n - 1, 1);
                    FinishClip();
                }
                else
                {
                    ShowFrame(t);
                    FireFrameEvents(prev, t, 1);
                }
                break;
            case ClipPlayMode.PingPong:
            {
                int f = n > 1 ? t % (2 * n - 2) : 0;
                int direction = 1;
                if (f >= n)
                {
                    f = 2 * n - 2 - f;
                    direction = -1;
                }
                if (f < prev)
                    direction = -1;
                ShowFrame(f);
                FireFrameEvents(prev, f, direction);
                break;
            }
        }
    }

    public int CurrentFrame
    {
        get
        {
            if (currentClip == null || currentClip.frames == null || currentClip.frames.Count == 0)
                return 0;
            int n = currentClip.frames.Count;
            int t = (int)clipTime;
            switch (currentClip.playMode)
            {
                case ClipPlayMode.Loop:
                case ClipPlayMode.RandomStartLoop:
                    return t % n;
                case ClipPlayMode.LoopFromFrame:
                {
                    int s = currentClip.loopStartFrame;
                    if (t < s)
                        return t;
                    return s < n ? s + (t - s) % (n - s) : t % n;
                }
                case ClipPlayMode.Once:
                    return Math.Min(t, n - 1);
                case ClipPlayMode.PingPong:
                {
                    if (n <= 1)
                        return 0;
                    int f = t % (2 * n - 2);
                    return f >= n ? 2 * n - 2 - f : f;
                }
                case ClipPlayMode.SingleFrame:
                    return 0;
                default:
                    Debug.LogError("Pix2d: the current frame of clip " + currentClip.name + " has no meaning in its play mode");
                    return t % n;
            }
        }
    }

    public Pix2dSpriteAnimationClip GetClipById(int id) { return library == null ? null : library.GetClipById(id); }
    public int GetClipIdByName(string clipName) { return library == null ? -1 : library.GetClipIdByName(clipName); }
    public Pix2dSpriteAnimationClip GetClipByName(string clipName) { return library == null ? null : library.GetClipByName(clipName); }

    public Pix2dSpriteAnimationClip FindClipOrLogError(string clipName)
    {
        if (library == null)
        {
            Debug.LogError("Pix2d: sprite animator " + name + " has no library");
            return null;
        }
        Pix2dSpriteAnimationClip clip = library.GetClipByName(clipName);
        if (clip == null)
            LogClipNameNotFound(clipName);
        return clip;
    }

    public void SetFrame(int frame) { SetFrame(frame, true); }

    public void SetFrame(int frame, bool triggerEvent)
    {
        if (currentClip == null)
            currentClip = DefaultClip;
        if (currentClip == null || currentClip.frames == null || currentClip.frames.Count == 0)
            return;
        int n = currentClip.frames.Count;
        if (frame < 0)
            frame = 0;
        int f = frame % n;
        ShowFrame(f);
        if (triggerEvent)
            FireFrameEvents(f - 1, f, 1);
    }

    public void LogClipNameNotFound(string clipName)
    {
        Debug.LogError("Pix2d: clip " + clipName + " is not in the library of " + name);
    }

    public void LogClipIdNotFound(int id)
    {
        Debug.LogError("Pix2d: clip " + id.ToString(System.Globalization.CultureInfo.InvariantCulture) + " is not in the library of " + name);
    }

    public static Pix2dSpriteAnimator AddAnimatorComponent(GameObject go, Pix2dSpriteAnimationLibrary animationLibrary, int clipId)
    {
        Pix2dSpriteAnimator animator = go.AddComponent<Pix2dSpriteAnimator>();
        animator.library = animationLibrary;
        Pix2dSpriteAnimationClip clip = animationLibrary.GetClipById(clipId);
        if (clip != null)
            animator.SetAnimatedSprite(clip.frames[0].collection, clip.frames[0].spriteId);
        return animator;
    }
}
