using System;
using System.Collections.Generic;
using VeltoEngine;

/// Plays flip-book animations on its renderer's material: the texture is a
/// sheet of equal cells, and each update moves the main-texture offset to
/// the current frame's cell.
public class Ridge2D_Animator : MonoBehaviour
{
    public const string FirstDefaultAnimation = "idle";
    public const string SecondDefaultAnimation = "default";
    public const string TextureProperty = "_MainTex";

    public List<Ridge2D_FrameAnimation> animations = new List<Ridge2D_FrameAnimation>();
    /// Told each time the current animation reaches its end.
    public event Action<Ridge2D_Animator, string> onAnimationEnd;
    public Ridge2D_FrameAnimation currentAnimation;
    public Vector2 frameSize;
    public Vector2 frameOrigin;
    public float time;
    public int columns;

    void Start()
    {
        double across = 1.0 / frameSize.x;
        if (!(frameSize.x > 0))
            columns = int.MaxValue;
        else
            columns = (int)Math.Min(across, int.MaxValue);
        if (columns < 1)
        {
            // A cell wider than the sheet: one column, so that lookups stay defined.
            Debug.LogWarning("Ridge2D_Animator on " + gameObject.name + ": frameSize.x " + frameSize.x +
                             " is wider than the sheet; one column is used", this);
            columns = 1;
        }
        foreach (Ridge2D_FrameAnimation animation in animations)
            animation.RecomputeDuration();
        if (HasAnimation(FirstDefaultAnimation))
            SetAnimation(FirstDefaultAnimation);
        if (HasAnimation(SecondDefaultAnimation))
            SetAnimation(SecondDefaultAnimation);
        GetComponent<Renderer>().material.SetTextureScale(TextureProperty, frameSize);
    }

    void Update()
    {
        time += Time.deltaTime;
        if (currentAnimation == null)
            return;
        SetFrame(currentAnimation.GetFrameAt(time));
        if (currentAnimation.CheckEnd(ref time))
        {
            string ended = currentAnimation.name;
            Action<Ridge2D_Animator, string> handler = onAnimationEnd;
            if (handler != null)
                handler(this, ended);
            if (currentAnimation != null && currentAnimation.wrapMode == Ridge2D_AnimationWrap.PlayNext)
                SetAnimation(currentAnimation.nextAnimation);
        }
    }

    /// Starts the named animation (names compare ignoring case) unless it is
    /// the current one. An animation without frames is refused.
    public void SetAnimation(string name)
    {
        if (name == null)
            return;
        if (currentAnimation != null && string.Equals(currentAnimation.name, name, StringComparison.OrdinalIgnoreCase))
            return;
        Ridge2D_FrameAnimation found = Find(name, StringComparison.OrdinalIgnoreCase);
        if (found == null)
            return;
        if (found.frames == null || found.frames.Count == 0)
        {
            Debug.LogError("Ridge2D_Animator on " + gameObject.name + ": the animation \"" + found.name +
                           "\" has no frames and is not started", this);
            return;
        }
        currentAnimation = found;
        time = 0;
    }

    Ridge2D_FrameAnimation Find(string name, StringComparison comparison)
    {
        foreach (Ridge2D_FrameAnimation animation in animations)
            if (string.Equals(animation.name, name, comparison))
                return animation;
        return null;
    }

    public bool HasAnimation(string name)
    {
        return Find(name, StringComparison.Ordinal) != null;
    }

    public Ridge2D_FrameAnimation GetAnimation(string name)
    {
        return Find(name, StringComparison.Ordinal);
    }

    public void SetFrame(int cell)
    {
        GetComponent<Renderer>().material.SetTextureOffset(TextureProperty, GetCellOffset(cell));
    }

    public Vector2 GetCellOffset(int cell)
    {
        return new Vector2((cell / columns) * frameSize.x, (cell % columns) * frameSize.y) + frameOrigin;
    }
}
