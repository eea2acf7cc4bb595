using System;
using VeltoEngine;

/// One outline or polyline of a sprite's 2D colliders.
[Serializable]
public class Pix2dSpriteColliderPath
{
    public Vector2[] points = new Vector2[0];
}
