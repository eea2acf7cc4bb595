/// What a flip-book animation does at its end.
public enum Ridge2D_AnimationWrap
{
    Clamp = 0,
    Loop = 1,
    PlayNext = 2,
}
