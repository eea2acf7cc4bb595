using System;
using System.Collections.Generic;

/// A named list of frames with what happens at its end.
[Serializable]
public class Ridge2D_FrameAnimation
{
    public string name;
    public string nextAnimation = "";
    public List<Ridge2D_Frame> frames = new List<Ridge2D_Frame>();
    public float duration;
    public Ridge2D_AnimationWrap wrapMode = Ridge2D_AnimationWrap.Clamp;

    public Ridge2D_FrameAnimation(string name)
    {
        this.name = name;
    }

    public void RecomputeDuration()
    {
        duration = 0;
        foreach (Ridge2D_Frame frame in frames)
            duration += frame.duration;
    }

    /// The cell showing at time; a frame's end time belongs to the next frame.
    public int GetFrameAt(float time)
    {
        if (wrapMode == Ridge2D_AnimationWrap.Loop)
            time = (float)((double)time % duration);
        float end = 0;
        for (int i = 0; i < frames.Count; i++)
        {
            end += frames[i].duration;
            if (end > time)
                return frames[i].cell;
        }
        return frames[frames.Count - 1].cell;
    }

    /// True past the end, after wrapping time: Loop subtracts one duration,
    /// Clamp pins it to the end, PlayNext leaves it.
    public bool CheckEnd(ref float time)
    {
        if (!(time > duration))
            return false;
        if (wrapMode == Ridge2D_AnimationWrap.Loop)
            time -= duration;
        else if (wrapMode == Ridge2D_AnimationWrap.Clamp)
            time = duration;
        return true;
    }
}
