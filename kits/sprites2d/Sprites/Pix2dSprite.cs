using System;
using VeltoEngine;
using Object = VeltoEngine.Object;

/// The standard sprite: the definition's own mesh, scaled, tinted and
/// flipped. The uv and index arrays are the definition's, never copied.
public class Pix2dSprite : Pix2dBaseSprite
{
    [NonSerialized] protected Mesh mesh;
    [NonSerialized] protected Vector3[] meshVertices;
    [NonSerialized] protected Vector3[] meshNormals;
    [NonSerialized] protected Vector4[] meshTangents;
    [NonSerialized] protected Color32[] meshColors;

    public static Pix2dSprite AddComponent(GameObject go, Pix2dSpriteCollectionData spriteCollection, int id)
    {
        return AddSpriteComponent<Pix2dSprite>(go, spriteCollection, id);
    }

    public static Pix2dSprite AddComponent(GameObject go, Pix2dSpriteCollectionData spriteCollection, string spriteName)
    {
        return AddSpriteComponent<Pix2dSprite>(go, spriteCollection, spriteName);
    }

    public static GameObject CreateSpriteFromTexture(Texture texture, Pix2dSpriteSizeSpec size, Rect region, Vector2 anchor)
    {
        return CreateSpriteFromTexture<Pix2dSprite>(texture, size, region, anchor);
    }

    internal Mesh OwnMesh { get { return mesh; } }

    protected virtual void Awake()
    {
        AwakeBase();
        mesh = NewOwnMesh();
        AssignMeshToFilter(mesh);
        if (PrepareForBuild())
            Build();
    }

    protected virtual void OnDestroy()
    {
        if (mesh != null)
            Object.Destroy(mesh);
        if (meshColliderMesh != null)
            Object.Destroy(meshColliderMesh);
    }

    void AllocateArrays(Pix2dSpriteDefinition d)
    {
        int n = d.positions.Length;
        meshVertices = new Vector3[n];
        meshColors = new Color32[n];
        meshNormals = SizedArray(d.normals, d.normals == null ? 0 : d.normals.Length);
        meshTangents = SizedArray(d.tangents, d.tangents == null ? 0 : d.tangents.Length);
    }

    public override void Build()
    {
        Pix2dSpriteDefinition d = CurrentDefinition;
        if (d == null)
        {
            if (mesh != null)
                mesh.Clear();
            return;
        }
        AllocateArrays(d);
        FillPositions(meshVertices, meshNormals, meshTangents);
        FillColors(meshColors);
        if (mesh == null)
        {
            mesh = NewOwnMesh();
            AssignMeshToFilter(mesh);
        }
        mesh.Clear();
        mesh.vertices = meshVertices;
        mesh.normals = meshNormals;
        mesh.tangents = meshTangents;
        mesh.colors32 = meshColors;
        mesh.uv = d.uvs;
        mesh.triangles = d.indices;
        mesh.bounds = SortedBounds(GetBounds());
        RefreshMaterial();
        CreateCollider();
    }

    public override int MeshVertexCount()
    {
        return meshVertices == null ? 0 : meshVertices.Length;
    }

    public override void ForceBuild()
    {
        base.ForceBuild();
        AssignMeshToFilter(mesh);
    }

    protected override void RebuildGeometry()
    {
        Pix2dSpriteDefinition d = CurrentDefinition;
        if (mesh == null || d == null)
            return;
        if (meshVertices == null || meshVertices.Length != d.positions.Length)
            AllocateArrays(d);
        FillPositions(meshVertices, meshNormals, meshTangents);
        FillColors(meshColors);
        mesh.Clear();
        mesh.vertices = meshVertices;
        mesh.normals = meshNormals;
        mesh.tangents = meshTangents;
        mesh.colors32 = meshColors;
        mesh.uv = d.uvs;
        mesh.bounds = SortedBounds(GetBounds());
        mesh.triangles = d.indices;
    }

    protected override void RefreshVertices()
    {
        Pix2dSpriteDefinition d = CurrentDefinition;
        if (mesh == null || meshVertices == null || meshVertices.Length == 0 || d == null)
            return;
        int normals = d.normals == null ? 0 : d.normals.Length;
        if (normals != meshNormals.Length)
            meshNormals = new Vector3[normals];
        int tangents = d.tangents == null ? 0 : d.tangents.Length;
        if (tangents != meshTangents.Length)
            meshTangents = new Vector4[tangents];
        FillPositions(meshVertices, meshNormals, meshTangents);
        mesh.vertices = meshVertices;
        mesh.normals = meshNormals;
        mesh.tangents = meshTangents;
        mesh.uv = d.uvs;
        mesh.bounds = SortedBounds(GetBounds());
    }

    protected override void RefreshColors()
    {
        if (mesh == null || meshColors == null || meshColors.Length == 0)
            return;
        FillColors(meshColors);
        mesh.colors32 = meshColors;
    }

    protected override void RefreshMaterial()
    {
        AssignDefinitionMaterial();
    }

    public override void ResizeBounds(Vector3 dMin, Vector3 dMax)
    {
        Pix2dSpriteDefinition d = CurrentSprite;
        if (d == null)
            return;
        Vector3 abs = new Vector3(Mathf.Abs(_scale.x), Mathf.Abs(_scale.y), Mathf.Abs(_scale.z));
        Vector3 c = d.untrimmedBounds[0], s = d.untrimmedBounds[1];
        Vector3 oldSize = new Vector3(s.x * abs.x, s.y * abs.y, s.z * abs.z);
        Vector3 oldMin = new Vector3(c.x * _scale.x, c.y * _scale.y, c.z * _scale.z) - 0.5f * oldSize;
        Vector2 factor = ResizeFactors(ref dMin, dMax, oldMin, oldSize, new Vector2(s.x, s.y),
            new Vector2(abs.x, abs.y), d.worldTexelSize * 0.1f);
        scale = new Vector3(_scale.x * factor.x, _scale.y * factor.y, _scale.z);
    }
}
