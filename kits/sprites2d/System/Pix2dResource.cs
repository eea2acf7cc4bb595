using VeltoEngine;

/// A loadable wrapper that stands for one toolkit asset (a platform variant
/// of a collection or a font), found by resource name.
public class Pix2dResource : ScriptableObject
{
    public Object objectReference;
}
