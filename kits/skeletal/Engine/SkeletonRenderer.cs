using System;
using System.Collections.Generic;
using Sinew;
using VeltoEngine;

/// Draws a posed skeleton: every late update it walks the draw order, writes
/// one vertex per region corner or mesh vertex into reused buffers, groups
/// consecutive attachments of one material into submeshes and hands the
/// result to one of two dynamic meshes, filled on alternate frames.
public class SkeletonRenderer : MonoBehaviour
{
    public const string MeshName = "Skeleton Mesh";

    public event SkeletonRendererCallback Initialized;

    [NonSerialized] public Skeleton skeleton;
    public SkeletonDataAsset dataAsset;
    public string startSkinName;
    [NonSerialized] public bool skipMeshUpdate;
    [NonSerialized] public bool valid;
    public bool addNormals;
    public bool addTangents;
    public float zStep;
    public bool drawMeshAttachments = true;
    public bool keepTriangles;
    public bool logMissingData;

    MeshFilter meshFilter;
    Renderer meshRenderer;
    Mesh meshA, meshB;
    bool useMeshA;
    float[] scratchVertices = new float[8];
    Vector3[] vertexBuffer = new Vector3[0];
    Color32[] colorBuffer;
    Vector2[] uvBuffer;
    Material[] materialArray = new Material[0];
    readonly List<Material> materialList = new List<Material>();
    readonly List<SubmeshBuffer> submeshList = new List<SubmeshBuffer>();
    int previousVertexCount;

    protected virtual void Awake()
    {
        Initialize();
    }

    /// Starts over: a new skeleton and two new meshes. The meshes of an
    /// earlier initialisation are destroyed here, since their hide flags keep
    /// any unload from ever freeing them.
    public virtual void Initialize()
    {
        if (meshFilter != null) meshFilter.sharedMesh = null;
        Renderer own = renderer;
        if (own != null) own.sharedMaterial = null;
        DestroyMeshes();
        previousVertexCount = 0;
        vertexBuffer = new Vector3[0];
        colorBuffer = null;
        uvBuffer = null;
        materialArray = new Material[0];
        materialList.Clear();
        submeshList.Clear();
        skeleton = null;
        valid = false;

        if (dataAsset == null)
        {
            if (logMissingData) Debug.LogError("The skeleton data asset is missing.", this);
            return;
        }
        SkeletonData data = dataAsset.GetSkeletonData(false);
        if (data == null) return;

        // Checked once here rather than failing in every late update.
        meshFilter = GetComponent<MeshFilter>();
        meshRenderer = own;
        if (meshFilter == null || meshRenderer == null)
        {
            Debug.LogError("A skeleton renderer needs a mesh filter and a mesh renderer on its object.", this);
            return;
        }

        valid = true;
        meshA = CreateMesh();
        meshB = CreateMesh();
        skeleton = new Skeleton(data);

        if (!string.IsNullOrEmpty(startSkinName) && !string.Equals(startSkinName, SkeletonKeys.DefaultSkin, StringComparison.Ordinal))
        {
            // An unknown skin keeps the default one, so followers still hear
            // that the renderer is ready.
            try
            {
                skeleton.SetSkin(startSkinName);
            }
            catch (ArgumentException e)
            {
                Debug.LogError(e.Message, this);
            }
        }
        if (Initialized != null) Initialized(this);
    }

    protected virtual void OnDestroy()
    {
        DestroyMeshes();
    }

    void DestroyMeshes()
    {
        if (meshA != null) DestroyImmediate(meshA);
        if (meshB != null) DestroyImmediate(meshB);
        meshA = null;
        meshB = null;
    }

    public Mesh CreateMesh()
    {
        Mesh mesh = new Mesh();
        mesh.name = MeshName;
        mesh.hideFlags = HideFlags.HideAndDontSave;
        mesh.MarkDynamic();
        return mesh;
    }

    public virtual void LateUpdate()
    {
        if (!valid || skipMeshUpdate) return;

        // Count the vertices and split the draw order into submeshes.
        int vertexCount = 0, submeshTriangles = 0, submeshFirstVertex = 0, submeshStartSlot = 0;
        Material lastMaterial = null;
        materialList.Clear();
        List<Slot> drawOrder = skeleton.drawOrder;
        int drawCount = drawOrder.Count;
        bool meshesAllowed = drawMeshAttachments;
        for (int i = 0; i < drawCount; i++)
        {
            Slot slot = drawOrder[i];
            Attachment attachment = slot.Attachment;
            object rendererObject;
            int attachmentVertices, attachmentTriangles;
            RegionAttachment region = attachment as RegionAttachment;
            if (region != null)
            {
                rendererObject = region.rendererObject;
                attachmentVertices = 4;
                attachmentTriangles = 6;
            }
            else
            {
                if (!meshesAllowed) continue;
                MeshAttachment mesh = attachment as MeshAttachment;
                SkinnedMeshAttachment skinned;
                if (mesh != null)
                {
                    rendererObject = mesh.rendererObject;
                    attachmentVertices = mesh.vertices.Length >> 1;
                    attachmentTriangles = mesh.triangles.Length;
                }
                else if ((skinned = attachment as SkinnedMeshAttachment) != null)
                {
                    rendererObject = skinned.rendererObject;
                    attachmentVertices = skinned.uvs.Length >> 1;
                    attachmentTriangles = skinned.triangles.Length;
                }
                else
                    continue;
            }
            Material material = (Material)rendererObject;
            if ((lastMaterial != null && material != lastMaterial) || slot.data.name[0] == '*')
            {
                AddSubmesh(lastMaterial, submeshStartSlot, i, submeshTriangles, submeshFirstVertex, false);
                submeshTriangles = 0;
                submeshFirstVertex = vertexCount;
                submeshStartSlot = i;
            }
            lastMaterial = material;
            submeshTriangles += attachmentTriangles;
            vertexCount += attachmentVertices;
        }
        AddSubmesh(lastMaterial, submeshStartSlot, drawCount, submeshTriangles, submeshFirstVertex, true);

        // The renderer copies the array, so it is reused while the count holds.
        if (materialList.Count == materialArray.Length)
            materialList.CopyTo(materialArray);
        else
            materialArray = materialList.ToArray();
        meshRenderer.sharedMaterials = materialArray;

        Vector3[] vertices = vertexBuffer;
        bool grew = vertexCount > vertices.Length;
        if (grew)
        {
            vertexBuffer = vertices = new Vector3[vertexCount];
            colorBuffer = new Color32[vertexCount];
            uvBuffer = new Vector2[vertexCount];
            meshA.Clear();
            meshB.Clear();
        }
        else
        {
            Vector3 zero = Vector3.zero;
            for (int i = vertexCount; i < previousVertexCount; i++) vertices[i] = zero;
        }
        previousVertexCount = vertexCount;

        FillBuffers(drawOrder, drawCount, meshesAllowed);

        Mesh target = useMeshA ? meshA : meshB;
        meshFilter.sharedMesh = target;
        target.vertices = vertices;
        target.colors32 = colorBuffer;
        target.uv = uvBuffer;
        int submeshCount = materialList.Count;
        target.subMeshCount = submeshCount;
        for (int i = 0; i < submeshCount; i++) target.SetTriangles(submeshList[i].triangles, i);
        target.RecalculateBounds();

        if (grew && addNormals)
        {
            Vector3[] normals = new Vector3[vertexCount];
            Vector3 normal = new Vector3(0, 0, -1);
            for (int i = 0; i < vertexCount; i++) normals[i] = normal;
            (useMeshA ? meshB : meshA).vertices = vertices;
            meshA.normals = normals;
            meshB.normals = normals;
            if (addTangents)
            {
                Vector4[] tangents = new Vector4[vertexCount];
                Vector4 tangent = new Vector4(0, 0, 1, 0);
                for (int i = 0; i < vertexCount; i++) tangents[i] = tangent;
                meshA.tangents = tangents;
                meshB.tangents = tangents;
            }
        }
        useMeshA = !useMeshA;
    }

    /// Positions (z by draw position), premultiplied colours and uvs; region
    /// corners go bottom-left, bottom-right, top-left, top-right.
    void FillBuffers(List<Slot> drawOrder, int drawCount, bool meshesAllowed)
    {
        Vector3[] vertices = vertexBuffer;
        Color32[] colors = colorBuffer;
        Vector2[] uvs = uvBuffer;
        float[] world = scratchVertices;
        float a = skeleton.a * 255, r = skeleton.r, g = skeleton.g, b = skeleton.b;
        int v = 0;
        for (int i = 0; i < drawCount; i++)
        {
            Slot slot = drawOrder[i];
            Attachment attachment = slot.Attachment;
            float z = i * zStep;
            RegionAttachment region = attachment as RegionAttachment;
            if (region != null)
            {
                region.ComputeWorldVertices(slot.bone, world);
                vertices[v] = new Vector3(world[RegionAttachment.X1], world[RegionAttachment.Y1], z);
                vertices[v + 1] = new Vector3(world[RegionAttachment.X4], world[RegionAttachment.Y4], z);
                vertices[v + 2] = new Vector3(world[RegionAttachment.X2], world[RegionAttachment.Y2], z);
                vertices[v + 3] = new Vector3(world[RegionAttachment.X3], world[RegionAttachment.Y3], z);
                Color32 color = Tint(slot, a, r, g, b, region.r, region.g, region.b, region.a);
                colors[v] = color;
                colors[v + 1] = color;
                colors[v + 2] = color;
                colors[v + 3] = color;
                float[] regionUVs = region.uvs;
                uvs[v] = new Vector2(regionUVs[RegionAttachment.X1], regionUVs[RegionAttachment.Y1]);
                uvs[v + 1] = new Vector2(regionUVs[RegionAttachment.X4], regionUVs[RegionAttachment.Y4]);
                uvs[v + 2] = new Vector2(regionUVs[RegionAttachment.X2], regionUVs[RegionAttachment.Y2]);
                uvs[v + 3] = new Vector2(regionUVs[RegionAttachment.X3], regionUVs[RegionAttachment.Y3]);
                v += 4;
                continue;
            }
            if (!meshesAllowed) continue;
            MeshAttachment mesh = attachment as MeshAttachment;
            SkinnedMeshAttachment skinned;
            float[] meshUVs;
            int floats;
            Color32 meshColor;
            if (mesh != null)
            {
                floats = mesh.vertices.Length;
                if (world.Length < floats) scratchVertices = world = new float[floats];
                mesh.ComputeWorldVertices(slot, world);
                meshUVs = mesh.uvs;
                meshColor = Tint(slot, a, r, g, b, mesh.r, mesh.g, mesh.b, mesh.a);
            }
            else if ((skinned = attachment as SkinnedMeshAttachment) != null)
            {
                floats = skinned.uvs.Length;
                if (world.Length < floats) scratchVertices = world = new float[floats];
                skinned.ComputeWorldVertices(slot, world);
                meshUVs = skinned.uvs;
                meshColor = Tint(slot, a, r, g, b, skinned.r, skinned.g, skinned.b, skinned.a);
            }
            else
                continue;
            for (int k = 0; k < floats; k += 2, v++)
            {
                vertices[v] = new Vector3(world[k], world[k + 1], z);
                colors[v] = meshColor;
                uvs[v] = new Vector2(meshUVs[k], meshUVs[k + 1]);
            }
        }
    }

    /// The colour channels come out premultiplied by the 8-bit alpha; an
    /// additive slot then has alpha 0.
    static Color32 Tint(Slot slot, float a, float r, float g, float b, float ar, float ag, float ab, float aa)
    {
        byte alpha = (byte)(a * slot.a * aa);
        Color32 color = new Color32((byte)(r * slot.r * ar * alpha), (byte)(g * slot.g * ag * alpha),
            (byte)(b * slot.b * ab * alpha), alpha);
        if (slot.data.additiveBlending) color.a = 0;
        return color;
    }

    void AddSubmesh(Material material, int startSlot, int endSlot, int triangleCount, int firstVertex, bool lastSubmesh)
    {
        int index = materialList.Count;
        materialList.Add(material);
        if (submeshList.Count <= index)
            submeshList.Add(new SubmeshBuffer());
        else if (keepTriangles)
            return;

        SubmeshBuffer submesh = submeshList[index];
        int[] triangles = submesh.triangles;
        int capacity = triangles.Length;
        if (lastSubmesh && capacity > triangleCount)
        {
            for (int i = triangleCount; i < capacity; i++) triangles[i] = 0;
            submesh.triangleCount = triangleCount;
        }
        else if (capacity != triangleCount)
        {
            submesh.triangles = triangles = new int[triangleCount];
            submesh.triangleCount = 0;
        }

        if (!drawMeshAttachments)
        {
            if (submesh.firstVertex != firstVertex || submesh.triangleCount < triangleCount)
            {
                submesh.triangleCount = triangleCount;
                submesh.firstVertex = firstVertex;
                for (int t = 0, f = firstVertex; t < triangleCount; t += 6, f += 4)
                {
                    triangles[t] = f;
                    triangles[t + 1] = f + 2;
                    triangles[t + 2] = f + 1;
                    triangles[t + 3] = f + 2;
                    triangles[t + 4] = f + 3;
                    triangles[t + 5] = f + 1;
                }
            }
            return;
        }

        List<Slot> drawOrder = skeleton.drawOrder;
        for (int i = startSlot, t = 0, f = firstVertex; i < endSlot; i++)
        {
            Attachment attachment = drawOrder[i].Attachment;
            if (attachment is RegionAttachment)
            {
                triangles[t] = f;
                triangles[t + 1] = f + 2;
                triangles[t + 2] = f + 1;
                triangles[t + 3] = f + 2;
                triangles[t + 4] = f + 3;
                triangles[t + 5] = f + 1;
                t += 6;
                f += 4;
                continue;
            }
            int[] attachmentTriangles;
            int attachmentVertices;
            MeshAttachment mesh = attachment as MeshAttachment;
            SkinnedMeshAttachment skinned;
            if (mesh != null)
            {
                attachmentTriangles = mesh.triangles;
                attachmentVertices = mesh.vertices.Length >> 1;
            }
            else if ((skinned = attachment as SkinnedMeshAttachment) != null)
            {
                attachmentTriangles = skinned.triangles;
                attachmentVertices = skinned.uvs.Length >> 1;
            }
            else
                continue;
            for (int k = 0; k < attachmentTriangles.Length; k++) triangles[t++] = f + attachmentTriangles[k];
            f += attachmentVertices;
        }
    }
}
