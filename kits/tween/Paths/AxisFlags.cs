/// A set of axes; 0 is none.
[System.Flags]
public enum AxisFlags
{
    None = 0,
    X = 2,
    Y = 4,
    Z = 8,
}
