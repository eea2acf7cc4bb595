/// The nine anchor points of a rectangle: column = code % 3 (left, centre,
/// right), row = code / 3 (lower, middle, upper).
public enum SpriteAnchor
{
    LowerLeft = 0, LowerCenter = 1, LowerRight = 2,
    MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
    UpperLeft = 6, UpperCenter = 7, UpperRight = 8,
}
