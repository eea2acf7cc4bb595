/// What a path terrain draws: the edge strip, the fill, or both.
public enum Ridge2DT_FillMode
{
    /// Edge strip and the outline's inside.
    ClosedFill = 0,
    /// Edge strip and the area down to fillBaseY.
    SkirtFill = 1,
    EdgeOnly = 2,
    /// Edge strip facing the other way, and everything around the outline within a frame.
    InvertedFill = 3,
    ClosedFillOnly = 4,
    SkirtFillOnly = 5,
}
