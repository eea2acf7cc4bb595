using System;
using VeltoEngine;
using Object = VeltoEngine.Object;

/// The sprite's untrimmed rectangle repeated over a size in texels, the
/// last column and row cut.
public class Pix2dTiledSprite : Pix2dBaseSprite
{
    [NonSerialized] Mesh mesh;
    [NonSerialized] Vector2[] meshUvs;
    [NonSerialized] Vector3[] meshVertices;
    [NonSerialized] Color32[] meshColors;
    [NonSerialized] Vector3[] meshNormals;
    [NonSerialized] Vector4[] meshTangents;
    [NonSerialized] int[] meshIndices;
    [SerializeField] Vector2 _dimensions = new Vector2(50f, 50f);
    [SerializeField] SpriteAnchor _anchor = SpriteAnchor.LowerLeft;
    [SerializeField] bool _createBoxCollider;
    [NonSerialized] Vector3 boxColliderCenter;
    [NonSerialized] Vector3 boxColliderExtents;

    internal Mesh OwnMesh { get { return mesh; } }

    public Vector2 Dimensions
    {
        get { return _dimensions; }
        set
        {
            if (value != _dimensions)
            {
                _dimensions = value;
                RefreshVertices();
                UpdateCollider();
            }
        }
    }

    public SpriteAnchor Anchor
    {
        get { return _anchor; }
        set
        {
            if (value != _anchor)
            {
                _anchor = value;
                RefreshVertices();
                UpdateCollider();
            }
        }
    }

    public bool CreateBoxCollider
    {
        get { return _createBoxCollider; }
        set
        {
            if (value != _createBoxCollider)
            {
                _createBoxCollider = value;
                UpdateCollider();
            }
        }
    }

    void Awake()
    {
        AwakeBase();
        mesh = NewOwnMesh();
        AssignMeshToFilter(mesh);
        if (boxCollider == null)
            boxCollider = GetComponent<BoxCollider>();
        if (boxCollider2D == null)
            boxCollider2D = GetComponent<BoxCollider2D>();
        if (PrepareForBuild())
            Build();
    }

    void OnDestroy()
    {
        if (mesh != null)
            Object.Destroy(mesh);
    }

    public override void Build()
    {
        Pix2dSpriteDefinition d = CurrentDefinition;
        if (d == null)
            return;
        int n, m;
        Pix2dSpriteGeometry.CountTiledSpriteGeometry(out n, out m, d, _dimensions);
        if (meshUvs == null || meshUvs.Length != n)
        {
            meshUvs = new Vector2[n];
            meshVertices = new Vector3[n];
            meshColors = new Color32[n];
        }
        if (meshIndices == null || meshIndices.Length != m)
            meshIndices = new int[m];
        meshNormals = SizedArray(d.normals, n);
        meshTangents = SizedArray(d.tangents, n);
        float z, half;
        ColliderDepth(out z, out half);
        Pix2dSpriteGeometry.FillTiledSpriteGeometry(meshVertices, meshUvs, 0, out boxColliderCenter, out boxColliderExtents, d,
            _scale, _dimensions, (int)_anchor, z, half);
        Pix2dSpriteGeometry.FillTiledSpriteIndices(meshIndices, 0, 0, d, _dimensions);
        if (meshNormals.Length > 0 || meshTangents.Length > 0)
        {
            Vector3 p0 = Stretched(d.positions[0], d), p3 = Stretched(d.positions[3], d);
            Pix2dSpriteGeometry.FillSpriteNormals(meshVertices, p0, p3, d.normals, d.tangents, meshNormals, meshTangents);
        }
        Pix2dSpriteGeometry.FillSpriteColors(meshColors, 0, n, _color, resolvedCollection.premultipliedAlpha);
        if (mesh == null)
            mesh = NewOwnMesh();
        else
            mesh.Clear();
        mesh.vertices = meshVertices;
        mesh.colors32 = meshColors;
        mesh.uv = meshUvs;
        mesh.normals = meshNormals;
        mesh.tangents = meshTangents;
        mesh.triangles = meshIndices;
        ApplyMeshBounds(mesh);
        AssignMeshToFilter(mesh);
        UpdateCollider();
        RefreshMaterial();
    }

    Vector3 Stretched(Vector3 p, Pix2dSpriteDefinition d)
    {
        return new Vector3(p.x * _dimensions.x * d.worldTexelSize.x * _scale.x, p.y * _dimensions.y * d.worldTexelSize.y * _scale.y, 0f);
    }

    public override int MeshVertexCount() { return 16; }

    public override void CreateCollider() { UpdateCollider(); }

    public override void UpdateCollider()
    {
        SizeKindBoxCollider(_createBoxCollider, boxColliderCenter, boxColliderExtents);
    }

    protected override void RebuildGeometry() { Build(); }

    protected override void RefreshVertices() { Build(); }

    protected override void RefreshColors()
    {
        if (meshColors == null || meshColors.Length == 0)
        {
            Build();
            return;
        }
        Pix2dSpriteGeometry.FillSpriteColors(meshColors, 0, meshColors.Length, _color, resolvedCollection.premultipliedAlpha);
        mesh.colors32 = meshColors;
    }

    protected override void RefreshMaterial() { AssignDefinitionMaterial(); }

    public override void ResizeBounds(Vector3 dMin, Vector3 dMax)
    {
        Pix2dSpriteDefinition d = CurrentSprite;
        if (d == null)
            return;
        Vector2 texel = new Vector2(_dimensions.x * d.worldTexelSize.x, _dimensions.y * d.worldTexelSize.y);
        Vector3 size = new Vector3(texel.x * _scale.x, texel.y * _scale.y, 0f);
        Vector2 fraction = Pix2dSlicedSprite.AnchorFraction((int)_anchor);
        Vector3 offset = -new Vector3(fraction.x * size.x, fraction.y * size.y, 0f);
        Vector2 factor = ResizeFactors(ref dMin, dMax, offset, size, texel, new Vector2(_scale.x, _scale.y), d.worldTexelSize * 0.1f);
        Dimensions = new Vector2(_dimensions.x * factor.x, _dimensions.y * factor.y);
    }
}
