using VeltoEngine;

/// A sprite animator stepped by the UI clock, so it keeps playing while
/// the game's time scale is 0.
public class Pix2dUIClockAnimator : Pix2dSpriteAnimator
{
    protected override void Update()
    {
        UpdateAnimation(Pix2dUITime.deltaTime);
    }
}
