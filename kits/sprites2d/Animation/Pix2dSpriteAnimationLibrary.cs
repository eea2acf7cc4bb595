using System;
using System.Collections.Generic;
using VeltoEngine;

/// The clips of a set of animations; a clip's index is its clip id.
public class Pix2dSpriteAnimationLibrary : MonoBehaviour
{
    public List<Pix2dSpriteAnimationClip> clips = new List<Pix2dSpriteAnimationClip>();

    public Pix2dSpriteAnimationClip GetClipByName(string clipName)
    {
        int id = GetClipIdByName(clipName);
        return id < 0 ? null : clips[id];
    }

    public Pix2dSpriteAnimationClip GetClipById(int id)
    {
        if (clips == null || id < 0 || id >= clips.Count || clips[id] == null || clips[id].Empty)
            return null;
        return clips[id];
    }

    public int GetClipIdByName(string clipName)
    {
        if (clips == null)
            return -1;
        for (int i = 0; i < clips.Count; ++i)
            if (clips[i] != null && string.Equals(clips[i].name, clipName, StringComparison.Ordinal))
                return i;
        return -1;
    }

    public int IndexOfClip(Pix2dSpriteAnimationClip clip)
    {
        if (clips == null)
            return -1;
        for (int i = 0; i < clips.Count; ++i)
            if (object.ReferenceEquals(clips[i], clip))
                return i;
        return -1;
    }

    public Pix2dSpriteAnimationClip FirstValidClip()
    {
        if (clips == null)
            return null;
        foreach (Pix2dSpriteAnimationClip c in clips)
            if (c != null && !c.Empty && c.frames[0] != null && c.frames[0].collection != null && c.frames[0].spriteId != -1)
                return c;
        return null;
    }
}
