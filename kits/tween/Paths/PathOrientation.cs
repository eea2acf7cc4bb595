/// Where a transform moved along a path faces.
public enum PathOrientation
{
    None = 0,
    AlongPath = 1,
    TowardTransform = 2,
    TowardPosition = 3,
}
