using System;
using System.Collections.Generic;
using VeltoEngine;

/// A named list of frames with a rate, a loop start and a play mode.
[Serializable]
public class Pix2dSpriteAnimationClip
{
    public const string DefaultName = "Unnamed";

    public string name = DefaultName;
    public List<Pix2dSpriteAnimationFrame> frames = new List<Pix2dSpriteAnimationFrame>();
    public float framesPerSecond = 30f;
    public int loopStartFrame;
    public ClipPlayMode playMode = ClipPlayMode.Loop;

    public Pix2dSpriteAnimationClip() { }

    public Pix2dSpriteAnimationClip(Pix2dSpriteAnimationClip source)
    {
        CopyFrom(source);
    }

    public void CopyFrom(Pix2dSpriteAnimationClip source)
    {
        name = source.name;
        if (source.frames != null)
        {
            frames = new List<Pix2dSpriteAnimationFrame>(source.frames.Count);
            foreach (Pix2dSpriteAnimationFrame f in source.frames)
            {
                if (f == null)
                {
                    frames.Add(null);
                    continue;
                }
                Pix2dSpriteAnimationFrame copy = new Pix2dSpriteAnimationFrame();
                copy.CopyFrom(f);
                frames.Add(copy);
            }
        }
        else
            frames = null;
        framesPerSecond = source.framesPerSecond;
        loopStartFrame = source.loopStartFrame;
        playMode = source.playMode;
        if (playMode == ClipPlayMode.SingleFrame && frames != null && frames.Count > 1)
        {
            frames.RemoveRange(1, frames.Count - 1);
            Debug.LogError(string.Format("Pix2d: single-frame clip {0} keeps only its first frame", name));
        }
    }

    public void Clear()
    {
        name = "";
        frames = new List<Pix2dSpriteAnimationFrame>();
        framesPerSecond = 30f;
        loopStartFrame = 0;
        playMode = ClipPlayMode.Loop;
    }

    public bool Empty
    {
        get { return name == null || name.Length == 0 || frames == null || frames.Count == 0; }
    }

    public Pix2dSpriteAnimationFrame GetFrame(int index)
    {
        return frames[index];
    }

    // Whether the animator can play the clip: frames to show and, for the
    // looping-from-a-frame mode, a loop section that has frames.
    internal bool Playable
    {
        get
        {
            if (frames == null || frames.Count == 0)
                return false;
            return playMode != ClipPlayMode.LoopFromFrame || loopStartFrame < frames.Count;
        }
    }
}
