/// The facing of a run of the outline, from its outward normal.
public enum Ridge2DT_TerrainDirection
{
    Top = 0,
    Left = 1,
    Right = 2,
    Bottom = 3,
    /// In a per-point override list: classify this point's edge itself.
    None = 100,
}
