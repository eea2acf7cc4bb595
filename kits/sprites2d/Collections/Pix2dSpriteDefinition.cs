using System;
using VeltoEngine;
using Object = VeltoEngine.Object;

/// One sprite of a collection: its mesh in sprite space, texture
/// coordinates, bounds, material and collider data.
[Serializable]
public class Pix2dSpriteDefinition
{
    internal static readonly int[] QuadIndices = { 0, 3, 1, 2, 3, 0 };

    public string name;
    public Vector3[] meshBounds;
    public Vector3[] untrimmedBounds;
    public Vector3[] positions;
    public Vector3[] normals;
    public Vector4[] tangents;
    public Vector2[] uvs;
    public int[] indices = (int[])QuadIndices.Clone();
    public Material material;
    [NonSerialized] public Material materialInstance;
    public Object sourceTexture;
    public Pix2dSpriteShapeData[] shapes = new Pix2dSpriteShapeData[0];
    public Vector3[] colliderPoints;
    public int[] colliderTriangles;
    public int[] colliderTrianglesMirrored;
    public Pix2dSpriteColliderPath[] polygonPaths = new Pix2dSpriteColliderPath[0];
    public Pix2dSpriteColliderPath[] edgePaths = new Pix2dSpriteColliderPath[0];
    public Pix2dSpriteMarker[] markers = new Pix2dSpriteMarker[0];
    public Vector2 worldTexelSize;
    public int materialIndex;
    public bool extractRegion;
    public Vector4 regionInfo;
    public int rotationMode;
    public bool customGeometry;
    public int physicsKind;
    public int colliderKind;
    public bool meshColliderConvex;
    public bool meshColliderSmoothSpheres;

    public bool IsValid { get { return !string.IsNullOrEmpty(name); } }

    public Bounds GetBounds()
    {
        return new Bounds(meshBounds[0], meshBounds[1]);
    }

    public Bounds GetUntrimmedBounds()
    {
        return new Bounds(untrimmedBounds[0], untrimmedBounds[1]);
    }
}
