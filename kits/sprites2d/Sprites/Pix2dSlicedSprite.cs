using System;
using VeltoEngine;
using Object = VeltoEngine.Object;

/// A nine-slice panel: fixed borders around a stretched middle, sized in
/// texels of the sprite.
public class Pix2dSlicedSprite : Pix2dBaseSprite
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
    [SerializeField] bool _borderOnly;
    [SerializeField] bool legacyMode;
    public float borderTop = 0.2f;
    public float borderBottom = 0.2f;
    public float borderLeft = 0.2f;
    public float borderRight = 0.2f;
    [SerializeField] bool _createBoxCollider;
    [NonSerialized] Vector3 boxColliderCenter;
    [NonSerialized] Vector3 boxColliderExtents;

    internal Mesh OwnMesh { get { return mesh; } }

    public bool BorderOnly
    {
        get { return _borderOnly; }
        set
        {
            if (value == _borderOnly)
                return;
            _borderOnly = value;
            if (mesh != null)
            {
                FillIndices();
                mesh.triangles = meshIndices;
            }
        }
    }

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

    public void SetBorder(float left, float bottom, float right, float top)
    {
        if (borderLeft != left || borderBottom != bottom || borderRight != right || borderTop != top)
        {
            borderLeft = left;
            borderBottom = bottom;
            borderRight = right;
            borderTop = top;
            RefreshVertices();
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

    void FillIndices()
    {
        meshIndices = new int[_borderOnly ? 48 : 54];
        Pix2dSpriteGeometry.FillSlicedSpriteIndices(meshIndices, 0, 0, CurrentDefinition, _borderOnly);
    }

    void FillPositions()
    {
        Pix2dSpriteDefinition d = CurrentDefinition;
        float z, half;
        ColliderDepth(out z, out half);
        Pix2dSpriteGeometry.FillSlicedSpriteGeometry(meshVertices, meshUvs, 0, out boxColliderCenter, out boxColliderExtents, d,
            _scale, _dimensions, new Vector2(borderLeft, borderBottom), new Vector2(borderRight, borderTop), (int)_anchor, z, half);
        if (meshNormals.Length > 0 || meshTangents.Length > 0)
            Pix2dSpriteGeometry.FillSpriteNormals(meshVertices, meshVertices[0], meshVertices[15], d.normals, d.tangents, meshNormals, meshTangents);
        if (d.positions.Length != 4 || d.customGeometry)
            for (int i = 0; i < meshVertices.Length; ++i)
                meshVertices[i] = Vector3.zero;
    }

    void ConvertLegacy()
    {
        Pix2dSpriteDefinition d = CurrentDefinition;
        Vector3 c = d.untrimmedBounds[0], s = d.untrimmedBounds[1];
        float[,] table = { { 0, -0.5f, 7 }, { 0, 0, 4 }, { 0, 0.5f, 1 }, { -0.5f, -0.5f, 8 }, { -0.5f, 0, 5 }, { -0.5f, 0.5f, 2 },
            { 0.5f, -0.5f, 6 }, { 0.5f, 0, 3 }, { 0.5f, 0.5f, 0 } };
        int found = -1;
        for (int i = 0; i < 9 && found < 0; ++i)
            if (Near(c.x, table[i, 0] * s.x, s.x) && Near(c.y, table[i, 1] * s.y, s.y))
                found = (int)table[i, 2];
        if (found < 0)
        {
            Debug.LogError("Pix2d: sliced sprite " + name + " has an anchor of no known point; centred");
            found = 4;
        }
        _anchor = (SpriteAnchor)found;
        _dimensions = new Vector2(_scale.x * s.x / d.worldTexelSize.x, _scale.y * s.y / d.worldTexelSize.y);
        _scale = Vector3.one;
        legacyMode = false;
    }

    static bool Near(float value, float target, float size)
    {
        return Mathf.Abs(value - target) / Mathf.Abs(size) < 0.01f;
    }

    public override void Build()
    {
        Pix2dSpriteDefinition d = CurrentDefinition;
        if (d == null)
            return;
        if (legacyMode)
            ConvertLegacy();
        meshUvs = new Vector2[16];
        meshVertices = new Vector3[16];
        meshColors = new Color32[16];
        meshNormals = SizedArray(d.normals, 16);
        meshTangents = SizedArray(d.tangents, 16);
        FillIndices();
        FillPositions();
        FillColors(meshColors);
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

    public override int MeshVertexCount() { return 16; }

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
        Vector2 texel = new Vector2(_dimensions.x * d.worldTexelSize.x, _dimensions.y * d.worldTexelSize.y);
        Vector3 size = new Vector3(texel.x * _scale.x, texel.y * _scale.y, 0f);
        Vector2 fraction = AnchorFraction((int)_anchor);
        Vector3 offset = -new Vector3(fraction.x * size.x, fraction.y * size.y, 0f);
        Vector2 factor = ResizeFactors(ref dMin, dMax, offset, size, texel, new Vector2(_scale.x, _scale.y), d.worldTexelSize * 0.1f);
        Dimensions = new Vector2(_dimensions.x * factor.x, _dimensions.y * factor.y);
    }

    internal static Vector2 AnchorFraction(int anchor)
    {
        if (anchor < 0 || anchor > 8)
            return Vector2.zero;
        return new Vector2((anchor % 3) * 0.5f, (anchor / 3) * 0.5f);
    }
}
