using System;
using Sinew;
using VeltoEngine;

/// A skeleton renderer that also plays animations: each update advances
/// the animation state by the frame's scaled time, applies it and composes
/// the world transforms; the inherited late update draws the result.
public class SkeletonAnimation : SkeletonRenderer
{
    [NonSerialized] public Sinew.AnimationState state;
    public event SkeletonAnimationCallback PoseApplied;
    public event SkeletonAnimationCallback WorldUpdated;
    public event SkeletonAnimationCallback UpdateDone;

    [SerializeField] string animationName;
    public float timeScale;
    public bool loop;
    [NonSerialized] public bool skipPoseUpdate;

    public SkeletonAnimation()
    {
        timeScale = 1;
    }

    /// The animation playing on track 0, read from the live state.
    public string AnimationName
    {
        get
        {
            TrackEntry entry = state.GetCurrent(0);
            return entry == null ? null : entry.Animation.name;
        }
        set
        {
            if (value == animationName) return;
            animationName = value;
            if (string.IsNullOrEmpty(value))
                state.ClearTrack(0);
            else
                state.SetAnimation(0, value, loop);
        }
    }

    public override void Initialize()
    {
        base.Initialize();
        if (!valid) return;
        state = new Sinew.AnimationState(dataAsset.GetAnimationStateData());
        if (!string.IsNullOrEmpty(animationName))
        {
            state.SetAnimation(0, animationName, loop);
            Update(0);
        }
    }

    public virtual void Update()
    {
        Update(Time.deltaTime);
    }

    public virtual void Update(float delta)
    {
        if (!valid) return;
        delta *= timeScale;
        if (!skipPoseUpdate) skeleton.Update(delta);
        state.Update(delta);
        if (!skipPoseUpdate) state.Apply(skeleton);
        if (PoseApplied != null) PoseApplied(this);
        if (!skipPoseUpdate) skeleton.UpdateWorldTransform();
        if (WorldUpdated != null)
        {
            WorldUpdated(this);
            if (!skipPoseUpdate) skeleton.UpdateWorldTransform();
        }
        if (UpdateDone != null) UpdateDone(this);
    }
}
