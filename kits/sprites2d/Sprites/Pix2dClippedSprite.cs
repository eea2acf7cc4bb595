using System;
using VeltoEngine;
using Object = VeltoEngine.Object;

/// A one-quad sprite cut to a sub-rectangle of its untrimmed rectangle,
/// given in fractions 0..1.
public class Pix2dClippedSprite : Pix2dBaseSprite
{
    [NonSerialized] Mesh mesh;
    [NonSerialized] Vector2[] meshUvs;
    [NonSerialized] Vector3[] meshVertices;
    [NonSerialized] Color32[] meshColors;
    [NonSerialized] Vector3[] meshNormals;
    [NonSerialized] Vector4[] meshTangents;
    [SerializeField] Vector2 _clipBottomLeft = Vector2.zero;
    [SerializeField] Vector2 _clipTopRight = Vector2.one;
    [NonSerialized] Rect clipRect;
    [SerializeField] bool _createBoxCollider;
    [NonSerialized] Vector3 boxColliderCenter;
    [NonSerialized] Vector3 boxColliderExtents;

    internal Mesh OwnMesh { get { return mesh; } }

    public Rect ClipRect
    {
        get
        {
            clipRect = new Rect(_clipBottomLeft.x, _clipBottomLeft.y, _clipTopRight.x - _clipBottomLeft.x, _clipTopRight.y - _clipBottomLeft.y);
            return clipRect;
        }
        set
        {
            ClipBottomLeft = new Vector2(value.x, value.y);
            ClipTopRight = new Vector2(value.x + value.width, value.y + value.height);
        }
    }

    public Vector2 ClipBottomLeft
    {
        get { return _clipBottomLeft; }
        set
        {
            if (value != _clipBottomLeft)
            {
                _clipBottomLeft = value;
                Build();
                UpdateCollider();
            }
        }
    }

    public Vector2 ClipTopRight
    {
        get { return _clipTopRight; }
        set
        {
            if (value != _clipTopRight)
            {
                _clipTopRight = value;
                Build();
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

    void FillPositions()
    {
        Pix2dSpriteDefinition d = CurrentDefinition;
        float z, half;
        ColliderDepth(out z, out half);
        Pix2dSpriteGeometry.FillClippedSpriteGeometry(meshVertices, meshUvs, 0, out boxColliderCenter, out boxColliderExtents, d,
            _scale, _clipBottomLeft, _clipTopRight, z, half);
        if (meshNormals.Length > 0 || meshTangents.Length > 0)
            Pix2dSpriteGeometry.FillSpriteNormals(meshVertices, meshVertices[0], meshVertices[3], d.normals, d.tangents, meshNormals, meshTangents);
        if (d.positions.Length != 4 || d.customGeometry)
            for (int i = 0; i < meshVertices.Length; ++i)
                meshVertices[i] = Vector3.zero;
    }

    public override void Build()
    {
        Pix2dSpriteDefinition d = CurrentDefinition;
        if (d == null)
            return;
        meshUvs = new Vector2[4];
        meshVertices = new Vector3[4];
        meshColors = new Color32[4];
        meshNormals = SizedArray(d.normals, 4);
        meshTangents = SizedArray(d.tangents, 4);
        FillPositions();
        FillColors(meshColors);
        if (mesh == null)
            mesh = NewOwnMesh();
        else
            mesh.Clear();
        mesh.vertices = meshVertices;
        mesh.colors32 = meshColors;
        mesh.normals = meshNormals;
        mesh.tangents = meshTangents;
        mesh.uv = meshUvs;
        mesh.triangles = Pix2dSpriteDefinition.QuadIndices;
        ApplyMeshBounds(mesh);
        AssignMeshToFilter(mesh);
        UpdateCollider();
        RefreshMaterial();
    }

    public override int MeshVertexCount() { return 4; }

    public override void CreateCollider() { UpdateCollider(); }

    public override void UpdateCollider()
    {
        SizeKindBoxCollider(_createBoxCollider, boxColliderCenter, boxColliderExtents);
    }

    protected override void RebuildGeometry() { RefreshVertices(); }

    protected override void RefreshVertices()
    {
        if (meshVertices == null || meshVertices.Length == 0)
        {
            Build();
            return;
        }
        if (CurrentDefinition == null)
            return;
        FillPositions();
        mesh.vertices = meshVertices;
        mesh.uv = meshUvs;
        mesh.normals = meshNormals;
        mesh.tangents = meshTangents;
        ApplyMeshBounds(mesh);
        UpdateCollider();
    }

    protected override void RefreshColors()
    {
        if (meshColors == null || meshColors.Length == 0)
        {
            Build();
            return;
        }
        FillColors(meshColors);
        mesh.colors32 = meshColors;
    }

    protected override void RefreshMaterial() { AssignDefinitionMaterial(); }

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
