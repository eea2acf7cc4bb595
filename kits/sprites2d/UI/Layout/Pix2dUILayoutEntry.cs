using System;
using VeltoEngine;

/// One thing a layout adjusts when it is reshaped: a sprite, an anchored
/// quad, a nested layout or just an object, and the edges it follows.
[Serializable]
public class Pix2dUILayoutEntry
{
    public Pix2dBaseSprite sprite;
    public Pix2dUIQuadMesh quad;
    public Pix2dUILayout layout;
    public GameObject gameObj;
    public bool snapLeft;
    public bool snapRight;
    public bool snapTop;
    public bool snapBottom;
    public bool fixedSize;
    public float fillPercentage = -1f;
    public float sizeWeight = 1f;
    public int reserved1;
    public int reserved2;
    public Vector3 startPosition = Vector3.zero;

    /// An entry that keeps its layout's own extent in a stack.
    public static Pix2dUILayoutEntry CreateFixedSize()
    {
        Pix2dUILayoutEntry entry = new Pix2dUILayoutEntry();
        entry.fixedSize = true;
        return entry;
    }
}
