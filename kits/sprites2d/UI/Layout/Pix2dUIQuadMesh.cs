using VeltoEngine;

/// An anchored rectangle mesh at z = -depth, with an optional box
/// collider over it, that layouts resize through ResizeBounds.
public class Pix2dUIQuadMesh : MonoBehaviour
{
    static readonly Vector2[] QuadUvs = { new Vector2(0, 0), new Vector2(1, 0), new Vector2(0, 1), new Vector2(1, 1) };
    // Two triangles facing the UI camera, as sprites are wound.
    static readonly int[] QuadIndices = { 0, 3, 1, 2, 3, 0 };
    // Mesh hide flag: not saved with the scene.
    const HideFlags NotSaved = (HideFlags)4;

    MeshFilter meshFilter;
    BoxCollider boxCollider;
    public int anchor = 4;
    public float width = 1f;
    public float height = 1f;
    public float depth = 1f;
    public bool createCollider = true;

    void Start() { Build(); }

    void OnDestroy()
    {
        MeshFilter filter = GetComponent<MeshFilter>();
        if (filter != null && filter.sharedMesh != null)
            Destroy(filter.sharedMesh);
    }

    /// The lower-left corner's fraction of the size, by the anchor's column and row.
    static Vector2 AnchorFraction(int code)
    {
        if (code < 0 || code > 8)
            return Vector2.zero;
        return new Vector2((code % 3) * 0.5f, (code / 3) * 0.5f);
    }

    public Mesh FillMesh(Mesh mesh)
    {
        Vector2 fraction = AnchorFraction(anchor);
        Vector3 origin = new Vector3(-fraction.x * width, -fraction.y * height, 0f);
        mesh.vertices = new[] {
            origin + new Vector3(0f, 0f, -depth), origin + new Vector3(width, 0f, -depth),
            origin + new Vector3(0f, height, -depth), origin + new Vector3(width, height, -depth) };
        mesh.uv = QuadUvs;
        mesh.triangles = QuadIndices;
        Bounds bounds = new Bounds();
        bounds.SetMinMax(origin, origin + new Vector3(width, height, 0f));
        mesh.bounds = bounds;
        return mesh;
    }

    public void Build()
    {
        if (meshFilter == null)
            meshFilter = GetComponent<MeshFilter>();
        Mesh mesh = meshFilter != null ? meshFilter.sharedMesh : null;
        if (mesh != null)
        {
            FillMesh(mesh);
        }
        else
        {
            mesh = new Mesh();
            mesh.hideFlags = NotSaved;
            FillMesh(mesh);
            if (meshFilter != null)
                meshFilter.sharedMesh = mesh;
        }
        if (boxCollider == null)
            boxCollider = GetComponent<BoxCollider>();
        if (!createCollider)
        {
            if (boxCollider != null)
                Destroy(boxCollider);
            boxCollider = null;
            return;
        }
        if (boxCollider == null)
            boxCollider = gameObject.AddComponent<BoxCollider>();
        Bounds b = mesh.bounds;
        boxCollider.center = new Vector3(b.center.x, b.center.y, -depth);
        boxCollider.size = new Vector3(b.size.x, b.size.y, 0.0002f);
    }

    /// Moves the lower-left corner by dMin and the upper-right by dMax
    /// (local units); the anchor keeps its fraction of the new size.
    public void ResizeBounds(Vector3 dMin, Vector3 dMax)
    {
        Vector3 size = new Vector3(width, height, 0f);
        Vector2 fraction = AnchorFraction(anchor);
        Vector3 offset = new Vector3(-fraction.x * size.x, -fraction.y * size.y, 0f);
        Vector3 newSize = size + dMax - dMin;
        Vector3 newOffset = new Vector3(
            Mathf.Approximately(size.x, 0f) ? 0f : offset.x * newSize.x / size.x,
            Mathf.Approximately(size.y, 0f) ? 0f : offset.y * newSize.y / size.y, 0f);
        Vector3 move = offset + dMin - newOffset;
        move.z = 0f;
        transform.position = transform.TransformPoint(move);
        width = newSize.x;
        height = newSize.y;
        Build();
    }
}
