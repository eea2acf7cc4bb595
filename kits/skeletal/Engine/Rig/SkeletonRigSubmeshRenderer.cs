using VeltoEngine;

/// Draws one submesh of a skeleton renderer's mesh on its own renderer, with
/// its own sorting layer and order; the other submesh slots get the
/// hidden-pass material.
public class SkeletonRigSubmeshRenderer : MonoBehaviour
{
    public const string LogPrefix = "Submesh renderer mesh: ";

    public Renderer parentRenderer;
    Mesh mesh;
    public Material hiddenPassMaterial;
    Renderer cachedRenderer;
    MeshFilter meshFilter;
    Material[] materials;
    MeshFilter parentFilter;
    public int submeshIndex;
    public int sortingOrder;
    public int sortingLayerID;

    void Awake()
    {
        cachedRenderer = renderer;
        materials = cachedRenderer.sharedMaterials;
        meshFilter = GetComponent<MeshFilter>();
        if (parentRenderer != null) Initialize(parentRenderer);
    }

    void OnEnable()
    {
        parentRenderer = transform.parent.renderer;
        SkeletonRenderer skeletonRenderer = parentRenderer.GetComponent<SkeletonRenderer>();
        skeletonRenderer.Initialized += OnSkeletonInitialized;
    }

    void OnDisable()
    {
        SkeletonRenderer skeletonRenderer = parentRenderer == null ? null : parentRenderer.GetComponent<SkeletonRenderer>();
        if (skeletonRenderer != null) skeletonRenderer.Initialized -= OnSkeletonInitialized;
    }

    void OnSkeletonInitialized(SkeletonRenderer skeletonRenderer)
    {
        if (parentRenderer != null) Initialize(parentRenderer);
    }

    public void Initialize(Renderer parent)
    {
        parentRenderer = parent;
        parentFilter = parent.GetComponent<MeshFilter>();
        mesh = parentFilter.sharedMesh;
        if (meshFilter == null) meshFilter = GetComponent<MeshFilter>();
        meshFilter.sharedMesh = mesh;
        Debug.Log(LogPrefix + mesh);
    }

    public void Update()
    {
        if (mesh == null || mesh != parentFilter.sharedMesh)
        {
            mesh = parentFilter.sharedMesh;
            meshFilter.sharedMesh = mesh;
        }
        if (cachedRenderer == null) cachedRenderer = renderer;
        if (mesh == null || submeshIndex > mesh.subMeshCount - 1)
        {
            cachedRenderer.enabled = false;
            return;
        }
        renderer.enabled = true;
        bool changed = false;
        Material[] parentMaterials = parentRenderer.sharedMaterials;
        if (materials == null || materials.Length != parentMaterials.Length)
        {
            materials = parentMaterials;
            changed = true;
        }
        int count = cachedRenderer.sharedMaterials.Length;
        for (int i = 0; i < count && i < materials.Length; i++)
        {
            if (i == submeshIndex) continue;
            if (materials[i] != hiddenPassMaterial)
            {
                materials[i] = hiddenPassMaterial;
                changed = true;
            }
        }
        if (materials[submeshIndex] != parentMaterials[submeshIndex])
        {
            materials[submeshIndex] = parentMaterials[submeshIndex];
            changed = true;
        }
        if (changed) cachedRenderer.sharedMaterials = materials;
        cachedRenderer.sortingLayerID = sortingLayerID;
        cachedRenderer.sortingOrder = sortingOrder;
    }
}
