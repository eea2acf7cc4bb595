using VeltoEngine;

/// A looped clip played on the object's sprite the plain way: the play
/// position advanced by the clip's rate, the frame it falls on shown when it
/// changes, and nothing else (no play modes, events or pausing). The same
/// frames the sprite animators show, written as a game would by hand: what
/// the animators are held against.
public class LoopedFrameFlipper : MonoBehaviour
{
    [SerializeField] Pix2dSpriteAnimationLibrary library;
    [SerializeField] int clipId;
    Pix2dSpriteAnimationFrame[] frames;
    Pix2dBaseSprite sprite;
    float framesPerSecond;
    float position;
    int shown = -1;

    void Start()
    {
        Pix2dSpriteAnimationClip clip = library.GetClipById(clipId);
        frames = clip.frames.ToArray();
        framesPerSecond = clip.framesPerSecond;
        sprite = GetComponent<Pix2dBaseSprite>();
    }

    void Update()
    {
        position += Time.deltaTime * framesPerSecond;
        int frame = (int)position % frames.Length;
        if (frame == shown)
            return;
        shown = frame;
        sprite.SetSprite(frames[frame].collection, frames[frame].spriteId);
    }
}
