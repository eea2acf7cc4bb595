using System;
using System.Collections.Generic;
using VeltoEngine;
using Object = VeltoEngine.Object;

/// What every sprite kind shares: the collection binding, the sprite id,
/// the tint, the scale (negative components flip), the sorting order, the
/// bounds and the colliders that follow the current definition. The kinds
/// build the mesh.
public abstract class Pix2dBaseSprite : MonoBehaviour, Pix2dCollectionUser
{
    public const int MeshHideFlags = 4;

    [SerializeField] protected Pix2dSpriteCollectionData collection;
    [NonSerialized] protected Pix2dSpriteCollectionData resolvedCollection;
    [NonSerialized] protected BoxCollider2D boxCollider2D;
    [NonSerialized] protected List<PolygonCollider2D> polygonColliders = new List<PolygonCollider2D>(1);
    [NonSerialized] protected List<EdgeCollider2D> edgeColliders = new List<EdgeCollider2D>(1);
    [NonSerialized] protected BoxCollider boxCollider;
    [NonSerialized] protected MeshCollider meshCollider;
    [NonSerialized] protected Vector3[] meshColliderPositions;
    [NonSerialized] protected Mesh meshColliderMesh;
    [NonSerialized] protected Renderer cachedRenderer;

    public event Action<Pix2dBaseSprite> SpriteChanged;

    [SerializeField] protected Color _color = Color.white;
    [SerializeField] protected Vector3 _scale = Vector3.one;
    [SerializeField] protected int _spriteId;
    [SerializeField] protected int _sortingOrder;

    protected Renderer CachedRenderer
    {
        get
        {
            if (cachedRenderer == null)
                cachedRenderer = GetComponent<Renderer>();
            return cachedRenderer;
        }
    }

    protected void EnsureResolvedCollection()
    {
        if (resolvedCollection == null && collection != null)
            resolvedCollection = collection.Resolved;
    }

    // The definition at the current id, or null when there is none to draw
    // (no collection, a variant that failed to load, or the id -1).
    protected Pix2dSpriteDefinition CurrentDefinition
    {
        get
        {
            EnsureResolvedCollection();
            if (resolvedCollection == null || _spriteId < 0 || _spriteId >= resolvedCollection.spriteDefinitions.Length)
                return null;
            return resolvedCollection.spriteDefinitions[_spriteId];
        }
    }

    protected void RaiseSpriteChanged()
    {
        if (SpriteChanged != null)
            SpriteChanged(this);
    }

    public Pix2dSpriteCollectionData Collection
    {
        get { return collection; }
        set
        {
            collection = value;
            resolvedCollection = collection == null ? null : collection.Resolved;
        }
    }

    public Color color
    {
        get { return _color; }
        set
        {
            if (value != _color)
            {
                _color = value;
                EnsureResolvedCollection();
                RefreshColors();
            }
        }
    }

    public Vector3 scale
    {
        get { return _scale; }
        set
        {
            if (value != _scale)
            {
                _scale = value;
                EnsureResolvedCollection();
                RefreshVertices();
                UpdateCollider();
                RaiseSpriteChanged();
            }
        }
    }

    public bool FlipX
    {
        get { return _scale.x < 0f; }
        set { scale = new Vector3(Mathf.Abs(_scale.x) * (value ? -1f : 1f), _scale.y, _scale.z); }
    }

    public bool FlipY
    {
        get { return _scale.y < 0f; }
        set { scale = new Vector3(_scale.x, Mathf.Abs(_scale.y) * (value ? -1f : 1f), _scale.z); }
    }

    public int spriteId
    {
        get { return _spriteId; }
        set
        {
            if (value == _spriteId)
                return;
            EnsureResolvedCollection();
            if (resolvedCollection == null || resolvedCollection.spriteDefinitions.Length == 0)
                return;
            Pix2dSpriteDefinition[] defs = resolvedCollection.spriteDefinitions;
            value = Mathf.Clamp(value, 0, defs.Length - 1);
            Pix2dSpriteDefinition next = defs[value];
            bool oldInRange = _spriteId >= 0 && _spriteId < defs.Length;
            if (oldInRange && MeshVertexCount() == next.positions.Length && defs[_spriteId].customGeometry == next.customGeometry)
            {
                _spriteId = value;
                RefreshVertices();
            }
            else
            {
                _spriteId = value;
                RebuildGeometry();
            }
            RefreshMaterial();
            UpdateCollider();
            RaiseSpriteChanged();
        }
    }

    public int SortingOrder
    {
        get { return CachedRenderer == null ? _sortingOrder : CachedRenderer.sortingOrder; }
        set
        {
            if (CachedRenderer != null && value != CachedRenderer.sortingOrder)
            {
                _sortingOrder = value;
                CachedRenderer.sortingOrder = value;
            }
        }
    }

    public void SetSprite(int newSpriteId)
    {
        spriteId = newSpriteId;
    }

    public bool SetSprite(string spriteName)
    {
        int id = collection == null ? -1 : collection.FindSpriteId(spriteName, -1);
        if (id == -1)
        {
            Debug.LogError("Pix2d: sprite not found in collection: " + spriteName);
            return false;
        }
        SetSprite(id);
        return true;
    }

    public void SetSprite(Pix2dSpriteCollectionData newCollection, int newSpriteId)
    {
        bool changed = newCollection != collection;
        if (changed)
        {
            collection = newCollection;
            resolvedCollection = collection == null ? null : collection.Resolved;
            _spriteId = -1;
        }
        spriteId = newSpriteId;
        if (changed)
            RefreshMaterial();
    }

    public bool SetSprite(Pix2dSpriteCollectionData newCollection, string spriteName)
    {
        int id = newCollection == null ? -1 : newCollection.FindSpriteId(spriteName, -1);
        if (id == -1)
        {
            Debug.LogError("Pix2d: sprite not found in collection: " + spriteName);
            return false;
        }
        SetSprite(newCollection, id);
        return true;
    }

    public int FindSpriteId(string spriteName)
    {
        EnsureResolvedCollection();
        return resolvedCollection == null ? 0 : resolvedCollection.FindSpriteId(spriteName);
    }

    public Pix2dSpriteDefinition CurrentSprite { get { return CurrentDefinition; } }

    public Pix2dSpriteDefinition GetCurrentSpriteDef() { return CurrentDefinition; }

    public Bounds GetBounds()
    {
        Pix2dSpriteDefinition d = CurrentDefinition;
        if (d == null)
            return new Bounds();
        return ScaledBounds(d.meshBounds);
    }

    public Bounds GetUntrimmedBounds()
    {
        Pix2dSpriteDefinition d = CurrentDefinition;
        if (d == null)
            return new Bounds();
        return ScaledBounds(d.untrimmedBounds);
    }

    Bounds ScaledBounds(Vector3[] b)
    {
        Vector3 c = b[0], s = b[1];
        return new Bounds(new Vector3(c.x * _scale.x, c.y * _scale.y, c.z * _scale.z),
            new Vector3(s.x * Mathf.Abs(_scale.x), s.y * Mathf.Abs(_scale.y), s.z * Mathf.Abs(_scale.z)));
    }

    public int DefinitionVertexCount
    {
        get { Pix2dSpriteDefinition d = CurrentDefinition; return d == null ? 0 : d.positions.Length; }
    }

    public int DefinitionIndexCount
    {
        get { Pix2dSpriteDefinition d = CurrentDefinition; return d == null ? 0 : d.indices.Length; }
    }

    protected void FillPositions(Vector3[] positions, Vector3[] normals, Vector4[] tangents)
    {
        Pix2dSpriteDefinition d = resolvedCollection.spriteDefinitions[_spriteId];
        int n = d.positions.Length;
        for (int i = 0; i < n; ++i)
        {
            Vector3 p = d.positions[i];
            positions[i] = new Vector3(p.x * _scale.x, p.y * _scale.y, p.z * _scale.z);
        }
        if (normals.Length > 0)
            for (int i = 0; i < n; ++i)
                normals[i] = d.normals[i];
        if (tangents.Length > 0)
            for (int i = 0; i < n; ++i)
                tangents[i] = d.tangents[i];
    }

    protected void FillColors(Color32[] colors)
    {
        bool premultiplied = resolvedCollection != null && resolvedCollection.premultipliedAlpha;
        Pix2dSpriteGeometry.FillSpriteColors(colors, 0, colors.Length, _color, premultiplied);
    }

    public static Bounds ShiftBoundsForSorting(Bounds bounds, int sortingOrder)
    {
        Vector3 c = bounds.center;
        c.z = -sortingOrder * 0.01f;
        bounds.center = c;
        return bounds;
    }

    protected Bounds SortedBounds(Bounds bounds)
    {
        return ShiftBoundsForSorting(bounds, _sortingOrder);
    }

    public void ScaleToPixelPerfect()
    {
        float s;
        bool byKitCamera;
        if (!Pix2dCamera.PixelPerfectScale(this, collection.orthoSizeReciprocal, collection.targetHalfHeight, out s, out byKitCamera))
            Debug.LogError("Pix2d: no camera to size " + name + " pixel-perfect");
        else if (byKitCamera && collection.version < 2)
            Debug.LogError("Pix2d: collection " + collection.displayName + " is too old for pixel-perfect sizing");
        scale = new Vector3(Mathf.Sign(_scale.x) * s, Mathf.Sign(_scale.y) * s, Mathf.Sign(_scale.z) * s);
    }

    public static T AddSpriteComponent<T>(GameObject go, Pix2dSpriteCollectionData spriteCollection, int id) where T : Pix2dBaseSprite
    {
        T sprite = go.AddComponent<T>();
        sprite._spriteId = -1;
        sprite.SetSprite(spriteCollection, id);
        sprite.Build();
        return sprite;
    }

    public static T AddSpriteComponent<T>(GameObject go, Pix2dSpriteCollectionData spriteCollection, string spriteName) where T : Pix2dBaseSprite
    {
        int id = spriteCollection == null ? -1 : spriteCollection.FindSpriteId(spriteName, -1);
        if (id == -1)
        {
            Debug.LogError(string.Format("Pix2d: sprite {0} not found in collection {1}", spriteName,
                spriteCollection == null ? "(none)" : spriteCollection.displayName));
            return null;
        }
        return AddSpriteComponent<T>(go, spriteCollection, id);
    }

    public static GameObject CreateSpriteFromTexture<T>(Texture texture, Pix2dSpriteSizeSpec size, Rect region, Vector2 anchor) where T : Pix2dBaseSprite
    {
        Pix2dSpriteCollectionData made = Pix2dSpriteCollectionGenerator.CreateFromTexture(texture, size, region, anchor);
        if (made == null)
            return null;
        GameObject go = new GameObject("sprite");
        go.AddComponent<MeshFilter>();
        go.AddComponent<MeshRenderer>();
        AddSpriteComponent<T>(go, made, 0);
        return go;
    }

    public void SwitchColliderFamily()
    {
        Pix2dSpriteDefinition d = CurrentDefinition;
        if (d == null)
            return;
        if (d.physicsKind == 1)
        {
            BoxCollider box = GetComponent<BoxCollider>();
            if (box != null)
                Object.DestroyImmediate(box, true);
            boxCollider = null;
            boxCollider2D = GetComponent<BoxCollider2D>();
            if (boxCollider2D == null)
                boxCollider2D = gameObject.AddComponent<BoxCollider2D>();
        }
        else if (d.physicsKind == 0)
        {
            BoxCollider2D box = GetComponent<BoxCollider2D>();
            if (box != null)
                Object.DestroyImmediate(box, true);
            boxCollider2D = null;
            boxCollider = GetComponent<BoxCollider>();
            if (boxCollider == null)
                boxCollider = gameObject.AddComponent<BoxCollider>();
        }
    }

    protected void AwakeBase()
    {
        if (collection != null)
            resolvedCollection = collection.Resolved;
        if (CachedRenderer != null)
            CachedRenderer.sortingOrder = _sortingOrder;
    }

    // Whether the collection can be drawn; clamps an id outside the
    // definitions to 0, as a freshly loaded sprite does.
    protected bool PrepareForBuild()
    {
        if (collection == null)
            return false;
        EnsureResolvedCollection();
        if (resolvedCollection == null || resolvedCollection.spriteDefinitions.Length == 0)
            return false;
        if (_spriteId >= resolvedCollection.spriteDefinitions.Length)
            _spriteId = 0;
        return _spriteId >= 0;
    }

    // Shared by the kinds: the mesh each owns, never saved with the scene.
    protected static Mesh NewOwnMesh()
    {
        Mesh mesh = new Mesh();
        mesh.hideFlags = (HideFlags)MeshHideFlags;
        return mesh;
    }

    protected void AssignMeshToFilter(Mesh mesh)
    {
        MeshFilter filter = GetComponent<MeshFilter>();
        if (filter != null && filter.sharedMesh != mesh)
            filter.sharedMesh = mesh;
    }

    // Compared first: assigning a material the renderer already has costs
    // a call into the engine per sprite.
    protected void AssignDefinitionMaterial()
    {
        Pix2dSpriteDefinition d = CurrentDefinition;
        Renderer r = CachedRenderer;
        if (d == null || r == null)
            return;
        if (r.sharedMaterial != d.materialInstance)
            r.sharedMaterial = d.materialInstance;
    }

    // The depth of the box collider the sized kinds keep: its centre z and
    // half its depth.
    protected void ColliderDepth(out float centerZ, out float halfDepth)
    {
        centerZ = boxCollider != null ? boxCollider.center.z : 0f;
        halfDepth = boxCollider != null ? boxCollider.size.z * 0.5f : 0.5f;
    }

    protected void SizeKindBoxCollider(bool create, Vector3 center, Vector3 extents)
    {
        Pix2dSpriteDefinition d = DefinitionForColliders;
        if (!create || d == null)
            return;
        if (d.physicsKind == 0 && boxCollider != null)
        {
            boxCollider.size = 2f * extents;
            boxCollider.center = center;
        }
        else if (d.physicsKind == 1 && boxCollider2D != null)
        {
            boxCollider2D.size = new Vector2(2f * extents.x, 2f * extents.y);
            boxCollider2D.center = new Vector2(center.x, center.y);
        }
    }

    protected static Vector3[] SizedArray(Vector3[] source, int n)
    {
        return source != null && source.Length > 0 ? new Vector3[n] : new Vector3[0];
    }

    protected static Vector4[] SizedArray(Vector4[] source, int n)
    {
        return source != null && source.Length > 0 ? new Vector4[n] : new Vector4[0];
    }

    protected void ApplyMeshBounds(Mesh mesh)
    {
        mesh.RecalculateBounds();
        mesh.bounds = SortedBounds(mesh.bounds);
    }

    // Moves the transform and answers the scale factors so that the given
    // rectangle's lower-left corner moves by dMin and its upper-right by
    // dMax; a side that would shrink below a tenth of a texel keeps its size.
    protected Vector2 ResizeFactors(ref Vector3 dMin, Vector3 dMax, Vector3 oldMin, Vector3 oldSize, Vector2 unit,
        Vector2 currentScale, Vector2 minimum)
    {
        Vector3 newSize = oldSize + dMax - dMin;
        float nx = newSize.x / unit.x, ny = newSize.y / unit.y;
        if (Mathf.Abs(unit.x * nx) < minimum.x && Mathf.Abs(nx) < Mathf.Abs(currentScale.x))
        {
            dMin.x = 0f;
            nx = currentScale.x;
        }
        if (Mathf.Abs(unit.y * ny) < minimum.y && Mathf.Abs(ny) < Mathf.Abs(currentScale.y))
        {
            dMin.y = 0f;
            ny = currentScale.y;
        }
        Vector2 factor = new Vector2(Mathf.Approximately(currentScale.x, 0f) ? 0f : nx / currentScale.x,
            Mathf.Approximately(currentScale.y, 0f) ? 0f : ny / currentScale.y);
        Vector3 delta = (dMin + oldMin) - new Vector3(oldMin.x * factor.x, oldMin.y * factor.y, 0f);
        delta.z = 0f;
        transform.position = transform.TransformPoint(delta);
        return factor;
    }

    public virtual bool UsesCollection(Pix2dSpriteCollectionData spriteCollection)
    {
        return collection == spriteCollection;
    }

    public virtual void ForceBuild()
    {
        if (collection == null)
            return;
        resolvedCollection = collection.Resolved;
        if (resolvedCollection == null)
            return;
        if (_spriteId < 0 || _spriteId >= resolvedCollection.spriteDefinitions.Length)
            spriteId = 0;
        Build();
        RaiseSpriteChanged();
    }

    public virtual void CreateCollider()
    {
        Pix2dSpriteColliders.Create(this);
    }

    public virtual void UpdateCollider()
    {
        Pix2dSpriteColliders.Update(this);
    }

    public virtual bool ForceBoxCollider() { return false; }

    public virtual void ResizeBounds(Vector3 dMin, Vector3 dMax) { }

    public abstract void Build();
    public abstract int MeshVertexCount();
    protected abstract void RebuildGeometry();
    protected abstract void RefreshVertices();
    protected abstract void RefreshColors();
    protected abstract void RefreshMaterial();

    // The collider helper reaches the fields through these.
    internal Pix2dSpriteCollectionData ResolvedCollectionField { get { return resolvedCollection; } }
    internal BoxCollider2D BoxCollider2DField { get { return boxCollider2D; } set { boxCollider2D = value; } }
    internal List<PolygonCollider2D> PolygonColliders { get { return polygonColliders; } }
    internal List<EdgeCollider2D> EdgeColliders { get { return edgeColliders; } }
    internal BoxCollider BoxColliderField { get { return boxCollider; } set { boxCollider = value; } }
    internal MeshCollider MeshColliderField { get { return meshCollider; } set { meshCollider = value; } }
    internal Vector3[] MeshColliderPositions { get { return meshColliderPositions; } set { meshColliderPositions = value; } }
    internal Mesh MeshColliderMesh { get { return meshColliderMesh; } set { meshColliderMesh = value; } }
    internal Pix2dSpriteDefinition DefinitionForColliders
    {
        get
        {
            if (resolvedCollection == null || _spriteId < 0 || _spriteId >= resolvedCollection.spriteDefinitions.Length)
                return null;
            return resolvedCollection.spriteDefinitions[_spriteId];
        }
    }
}
