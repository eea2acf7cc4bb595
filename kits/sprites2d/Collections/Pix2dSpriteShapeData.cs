using System;
using VeltoEngine;

/// A named shape carried by a sprite definition (a point list or values).
[Serializable]
public class Pix2dSpriteShapeData
{
    public string name = "";
    public Vector3[] points = new Vector3[0];
    public float[] values = new float[0];
    public int shapeKind;
    public int shapeFlags;
    public int shapeGroup;
    public int shapeOrder;
    public float shapeWeight;

    public Pix2dSpriteShapeData() { }

    public Pix2dSpriteShapeData(int kind, int flags, int group, int order, float weight)
    {
        shapeKind = kind;
        shapeFlags = flags;
        shapeGroup = group;
        shapeOrder = order;
        shapeWeight = weight;
    }

    public float PrimaryValue()
    {
        return shapeKind == 1 && values != null && values.Length > 0 ? values[0] : 0f;
    }

    public Vector3 PrimaryPoint()
    {
        return shapeKind == 0 && points != null && points.Length > 0 ? points[0] : Vector3.zero;
    }
}
