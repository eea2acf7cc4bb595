using System;
using VeltoEngine;

/// A scale and anchor setting of the authoring tools.
[Serializable]
public class Pix2dSourceScaleRecord
{
    public Vector3 scale = Vector3.one;
    public int anchor = 4;
    public int valueA;
    public float valueB;
}
