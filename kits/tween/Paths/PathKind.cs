/// How a path joins its points.
public enum PathKind
{
    Linear = 0,
    /// A Catmull-Rom spline through the points.
    Curved = 1,
}
