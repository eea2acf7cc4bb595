using System;
using System.Collections.Generic;
using VeltoEngine;
using Object = VeltoEngine.Object;

/// Draws many static sprites and lines of text as one mesh on its own
/// object, one submesh a run of equal materials, built once at load from
/// saved records; optionally with one collider for the whole batch.
[RequireComponent(typeof(MeshFilter))]
[RequireComponent(typeof(MeshRenderer))]
public class Pix2dStaticSpriteBatcher : MonoBehaviour, Pix2dCollectionUser
{
    [Flags]
    public enum Flags
    {
        None = 0,
        GenerateCollider = 1,
        FlattenDepth = 2,
    }

    public static readonly int CurrentVersion;
    const int OpaqueQueue = 2000;
    const int MaxMeshVertices = 65535;

    public Pix2dBatchedSprite[] batchedSprites;
    public Pix2dTextMeshData[] textMeshData;
    [SerializeField] Pix2dSpriteCollectionData spriteCollection;
    [NonSerialized] Mesh mesh;
    [NonSerialized] Mesh colliderMesh;
    public int version;
    public Flags flags = Flags.GenerateCollider;
    public Vector3 scale = Vector3.one;

    static Pix2dStaticSpriteBatcher()
    {
        CurrentVersion = 3;
    }

    /// The render mesh (for tests and tools).
    public Mesh BatchMesh { get { return mesh; } }

    public bool CheckFlag(Flags flag) { return (flags & flag) != 0; }

    public void SetFlag(Flags flag, bool value)
    {
        if (CheckFlag(flag) == value)
            return;
        if (value)
            flags |= flag;
        else
            flags &= ~flag;
        Build();
    }

    void Awake() { Build(); }

    void OnDestroy()
    {
        if (mesh != null)
            Object.Destroy(mesh);
        if (colliderMesh != null)
            Object.Destroy(colliderMesh);
    }

    public bool UsesCollection(Pix2dSpriteCollectionData collection)
    {
        // The records hold the collections since the version-3 upgrade.
        if (spriteCollection != null && spriteCollection == collection)
            return true;
        if (batchedSprites != null)
            foreach (Pix2dBatchedSprite s in batchedSprites)
                if (s != null && s.spriteCollection != null && (s.spriteCollection == collection || s.spriteCollection.Resolved == collection))
                    return true;
        return false;
    }

    public void ForceBuild() { Build(); }

    public bool UpgradeData()
    {
        if (version == CurrentVersion)
            return false;
        if (scale == Vector3.zero)
            scale = Vector3.one;
        if (version < 2 && batchedSprites != null)
            foreach (Pix2dBatchedSprite s in batchedSprites)
                s.parentId = -1;
        if (version < 3)
        {
            if (batchedSprites != null)
            {
                foreach (Pix2dBatchedSprite s in batchedSprites)
                {
                    if (s.spriteId == -1)
                        s.type = Pix2dBatchedSprite.Type.Empty;
                    else
                    {
                        s.type = Pix2dBatchedSprite.Type.Sprite;
                        if (s.spriteCollection == null)
                            s.spriteCollection = spriteCollection;
                    }
                }
                UpdateMatrices();
            }
            spriteCollection = null;
        }
        version = CurrentVersion;
        return true;
    }

    /// Every record's placement: its parents' placements (followed up the
    /// chain, whatever their order) times its own TRS. A chain that loops is
    /// logged and its record counts as a root.
    public void UpdateMatrices()
    {
        if (batchedSprites == null)
            return;
        int n = batchedSprites.Length;
        int[] state = new int[n];
        Matrix4x4[] result = new Matrix4x4[n];
        for (int i = 0; i < n; ++i)
            Resolve(i, state, result);
        for (int i = 0; i < n; ++i)
            batchedSprites[i].relativeMatrix = result[i];
    }

    Matrix4x4 Resolve(int i, int[] state, Matrix4x4[] result)
    {
        if (state[i] == 2)
            return result[i];
        state[i] = 1;
        Pix2dBatchedSprite s = batchedSprites[i];
        Matrix4x4 parent = Matrix4x4.identity;
        int p = s.parentId;
        if (p >= 0 && p < batchedSprites.Length)
        {
            if (state[p] == 1)
                Debug.LogError("Pix2d: batcher " + name + ": record " + i + " is its own ancestor; it counts as a root");
            else
                parent = Resolve(p, state, result);
        }
        else if (p != -1)
            Debug.LogError("Pix2d: batcher " + name + ": record " + i + " names the parent " + p + ", which does not exist");
        result[i] = parent * Matrix4x4.TRS(s.position, s.rotation, s.localScale);
        state[i] = 2;
        return result[i];
    }

    public Material GetMaterial(Pix2dBatchedSprite s)
    {
        switch (s.type)
        {
            case Pix2dBatchedSprite.Type.Empty:
                return null;
            case Pix2dBatchedSprite.Type.TextMesh:
                {
                    Pix2dFontData font = TextFont(s);
                    return font == null ? null : font.materialInstance;
                }
        }
        Pix2dSpriteDefinition def = s.GetSpriteDefinition();
        return def == null ? null : def.materialInstance;
    }

    Pix2dTextMeshData TextData(Pix2dBatchedSprite s)
    {
        if (textMeshData == null || s.textDataIndex < 0 || s.textDataIndex >= textMeshData.Length)
            return null;
        return textMeshData[s.textDataIndex];
    }

    Pix2dFontData TextFont(Pix2dBatchedSprite s)
    {
        Pix2dTextMeshData d = TextData(s);
        if (d == null || d.font == null)
            return null;
        Pix2dFontData font = d.font.Resolved;
        if (font != null)
            font.BuildDictionary();
        return font;
    }

    public void Build()
    {
        UpgradeData();
        if (mesh == null)
        {
            mesh = new Mesh();
            mesh.hideFlags = (HideFlags)Pix2dBaseSprite.MeshHideFlags;
            MeshFilter filter = GetComponent<MeshFilter>();
            if (filter != null)
                filter.sharedMesh = mesh;
        }
        else
            mesh.Clear();
        if (colliderMesh != null)
        {
            Object.Destroy(colliderMesh);
            colliderMesh = null;
        }
        ForgetLookups();
        if (batchedSprites != null && batchedSprites.Length > 0)
        {
            SortBatchedSprites();
            BuildRenderMesh();
            BuildPhysics();
        }
    }

    // The records of a batch mostly share a collection and a material, and
    // each comparison of an engine object is a call into the engine: a build
    // checks each distinct collection and material once.
    Pix2dSpriteCollectionData lookupCollection, lookupResolved;
    bool lookupCollectionLive;
    Material lookupMaterial;
    bool lookupMaterialLive;
    int lookupQueue;

    void ForgetLookups()
    {
        lookupCollection = lookupResolved = null;
        lookupCollectionLive = false;
        lookupMaterial = null;
        lookupMaterialLive = false;
    }

    /// The record's sprite definition, as GetSpriteDefinition gives it.
    Pix2dSpriteDefinition DefinitionOf(Pix2dBatchedSprite s)
    {
        if (s.spriteId < 0)
            return null;
        if (!ReferenceEquals(s.spriteCollection, lookupCollection))
        {
            lookupCollection = s.spriteCollection;
            lookupCollectionLive = s.spriteCollection != null;
            Pix2dSpriteCollectionData c = lookupCollectionLive ? s.spriteCollection.Resolved : null;
            lookupResolved = c == null ? null : c;
        }
        Pix2dSpriteCollectionData resolved = lookupResolved;
        if (ReferenceEquals(resolved, null) || s.spriteId >= resolved.spriteDefinitions.Length)
            return null;
        return resolved.spriteDefinitions[s.spriteId];
    }

    /// Whether the material is there (not null, not destroyed); its render
    /// queue is then lookupQueue.
    bool IsLive(Material material)
    {
        if (ReferenceEquals(material, null))
            return false;
        if (!ReferenceEquals(material, lookupMaterial))
        {
            lookupMaterial = material;
            lookupMaterialLive = material != null;
            if (lookupMaterialLive)
                lookupQueue = material.renderQueue;
        }
        return lookupMaterialLive;
    }

    Material MaterialOf(Pix2dBatchedSprite s, Pix2dSpriteDefinition def)
    {
        if (s.type == Pix2dBatchedSprite.Type.TextMesh)
            return GetMaterial(s);
        return def == null ? null : def.materialInstance;
    }

    void SortBatchedSprites()
    {
        int n = batchedSprites.Length;
        List<int> first = new List<int>(n), second = new List<int>(n), empty = new List<int>();
        for (int i = 0; i < n; ++i)
        {
            Pix2dBatchedSprite s = batchedSprites[i];
            if (!s.IsDrawn)
                empty.Add(i);
            else
            {
                Material m = MaterialOf(s, DefinitionOf(s));
                if (!IsLive(m) || lookupQueue == OpaqueQueue)
                    first.Add(i);
                else
                    second.Add(i);
            }
        }
        first.AddRange(second);
        first.AddRange(empty);
        int[] newIndex = new int[n];
        Pix2dBatchedSprite[] sorted = new Pix2dBatchedSprite[n];
        for (int k = 0; k < n; ++k)
        {
            newIndex[first[k]] = k;
            sorted[k] = batchedSprites[first[k]];
        }
        foreach (Pix2dBatchedSprite s in sorted)
            if (s.parentId >= 0 && s.parentId < n)
                s.parentId = newIndex[s.parentId];
        batchedSprites = sorted;
    }

    void Counts(Pix2dBatchedSprite s, Pix2dSpriteDefinition def, out int vertices, out int indices)
    {
        vertices = indices = 0;
        if (s.type == Pix2dBatchedSprite.Type.TextMesh)
        {
            Pix2dTextMeshData d = TextData(s);
            Pix2dFontData font = TextFont(s);
            if (d != null && font != null)
                Pix2dTextGeomGen.GetGeometryCounts(Pix2dTextGeomGen.PrepareInput(d, font, s.Text), out vertices, out indices);
            return;
        }
        if (def == null)
            return;
        switch (s.type)
        {
            case Pix2dBatchedSprite.Type.Sprite:
                Pix2dSpriteGeometry.CountSpriteGeometry(out vertices, out indices, def);
                break;
            case Pix2dBatchedSprite.Type.TiledSprite:
                Pix2dSpriteGeometry.CountTiledSpriteGeometry(out vertices, out indices, def, s.Dimensions);
                break;
            case Pix2dBatchedSprite.Type.SlicedSprite:
                Pix2dSpriteGeometry.CountSlicedSpriteGeometry(out vertices, out indices, def,
                                                             s.CheckFlag(Pix2dBatchedSprite.Flags.SlicedBorderOnly));
                break;
            case Pix2dBatchedSprite.Type.ClippedSprite:
                Pix2dSpriteGeometry.CountClippedSpriteGeometry(out vertices, out indices, def);
                break;
        }
    }

    Matrix4x4 BatchScale()
    {
        Matrix4x4 m0 = Matrix4x4.identity;
        m0.m00 = scale.x;
        m0.m11 = scale.y;
        m0.m22 = scale.z;
        return m0;
    }

    // The records drawn: up to the first empty one, skipping (with one
    // error) those that have nothing to draw with.
    int DrawnCount()
    {
        int end = 0;
        while (end < batchedSprites.Length && batchedSprites[end].IsDrawn)
            ++end;
        return end;
    }

    void BuildRenderMesh()
    {
        int end = DrawnCount();
        bool hasNormals = false, hasTangents = false, hasGradientUv = false;
        bool flatten = CheckFlag(Flags.FlattenDepth);
        int[] vertexCounts = new int[end], indexCounts = new int[end];
        bool[] skipped = new bool[end];
        // Each record's definition and material, looked up once.
        Pix2dSpriteDefinition[] defs = new Pix2dSpriteDefinition[end];
        Material[] materials = new Material[end];
        int total = 0, totalIndices = 0, missing = 0;
        for (int i = 0; i < end; ++i)
        {
            Pix2dBatchedSprite s = batchedSprites[i];
            Pix2dSpriteDefinition def = s.type == Pix2dBatchedSprite.Type.TextMesh ? null : DefinitionOf(s);
            defs[i] = def;
            Counts(s, def, out vertexCounts[i], out indexCounts[i]);
            if (vertexCounts[i] > 0 || indexCounts[i] > 0)
                materials[i] = MaterialOf(s, def);
            if (vertexCounts[i] > 0 && !IsLive(materials[i]))
            {
                skipped[i] = true;
                ++missing;
                continue;
            }
            if (def != null && def.normals != null && def.normals.Length > 0)
                hasNormals = true;
            if (def != null && def.tangents != null && def.tangents.Length > 0)
                hasTangents = true;
            if (s.type == Pix2dBatchedSprite.Type.TextMesh && TextFont(s) != null && TextFont(s).hasGradientTexture)
                hasGradientUv = true;
            total += vertexCounts[i];
            totalIndices += indexCounts[i];
        }
        if (missing > 0)
            Debug.LogError("Pix2d: batcher " + name + ": " + missing + " records have no material to draw with and are left out");
        if (total > MaxMeshVertices)
        {
            Debug.LogError("Pix2d: batcher " + name + " has " + total + " vertices; a mesh holds at most " + MaxMeshVertices);
            return;
        }
        // Every record writes its geometry straight into the mesh's arrays,
        // then its vertices are placed where they are.
        Vector3[] positions = new Vector3[total];
        Vector2[] uvs = new Vector2[total];
        Color32[] colors = new Color32[total];
        Vector3[] normals = hasNormals ? new Vector3[total] : null;
        Vector4[] tangents = hasTangents ? new Vector4[total] : null;
        Vector2[] uv2 = hasGradientUv ? new Vector2[total] : null;
        int[] indices = new int[totalIndices];
        Matrix4x4 m0 = BatchScale();
        List<Material> runMaterials = new List<Material>();
        List<int> runEnds = new List<int>();
        Material currentMaterial = null;
        bool inRun = false;
        int vertexBase = 0, indexBase = 0;
        for (int i = 0; i < end; ++i)
        {
            if (skipped[i])
                continue;
            Pix2dBatchedSprite s = batchedSprites[i];
            int n = vertexCounts[i], k = indexCounts[i];
            if (n == 0 && k == 0)
                continue;
            Material material = materials[i];
            if (!inRun || (!ReferenceEquals(material, currentMaterial) && material != currentMaterial))
            {
                if (inRun)
                {
                    runMaterials.Add(currentMaterial);
                    runEnds.Add(indexBase);
                }
                currentMaterial = material;
                inRun = true;
            }
            Vector3 boxCenter = Vector3.zero, boxExtents = Vector3.zero;
            Pix2dSpriteDefinition def = defs[i];
            int vb = vertexBase, ib = indexBase;
            switch (s.type)
            {
                case Pix2dBatchedSprite.Type.Sprite:
                    Pix2dSpriteGeometry.FillSpriteGeometry(positions, uvs, normals, tangents, vb, def, Vector3.one);
                    Pix2dSpriteGeometry.FillSpriteIndices(indices, ib, vb, def);
                    break;
                case Pix2dBatchedSprite.Type.TiledSprite:
                    Pix2dSpriteGeometry.FillTiledSpriteGeometry(positions, uvs, vb, out boxCenter, out boxExtents, def,
                                                                Vector3.one, s.Dimensions, s.anchor, s.ColliderCenterZ,
                                                                s.ColliderHalfDepth);
                    Pix2dSpriteGeometry.FillTiledSpriteIndices(indices, ib, vb, def, s.Dimensions);
                    break;
                case Pix2dBatchedSprite.Type.SlicedSprite:
                    Pix2dSpriteGeometry.FillSlicedSpriteGeometry(positions, uvs, vb, out boxCenter, out boxExtents, def,
                                                                 Vector3.one, s.Dimensions, s.SlicedBorderBottomLeft,
                                                                 s.SlicedBorderTopRight, s.anchor, s.ColliderCenterZ,
                                                                 s.ColliderHalfDepth);
                    Pix2dSpriteGeometry.FillSlicedSpriteIndices(indices, ib, vb, def,
                                                                s.CheckFlag(Pix2dBatchedSprite.Flags.SlicedBorderOnly));
                    break;
                case Pix2dBatchedSprite.Type.ClippedSprite:
                    Pix2dSpriteGeometry.FillClippedSpriteGeometry(positions, uvs, vb, out boxCenter, out boxExtents, def,
                                                                  Vector3.one, s.ClipBottomLeft, s.ClipTopRight,
                                                                  s.ColliderCenterZ, s.ColliderHalfDepth);
                    Pix2dSpriteGeometry.FillClippedSpriteIndices(indices, ib, vb, def);
                    break;
                case Pix2dBatchedSprite.Type.TextMesh:
                    {
                        Pix2dTextMeshData d = TextData(s);
                        Pix2dFontData font = TextFont(s);
                        Pix2dTextGeomGen.GeomInput input = Pix2dTextGeomGen.PrepareInput(d, font, s.Text);
                        int drawn = Pix2dTextGeomGen.BuildGeometry(positions, uvs, uv2, colors, vb, input);
                        if (!font.channelPacked)
                            TintText(colors, vb, n, d, font.premultipliedAlpha);
                        Pix2dTextGeomGen.BuildIndices(indices, ib, vb, input, drawn);
                        break;
                    }
            }
            s.BoxColliderCenter = boxCenter;
            s.BoxColliderExtents = boxExtents;
            if (s.type != Pix2dBatchedSprite.Type.TextMesh)
            {
                DefinitionOf(s);
                bool premultiplied = lookupCollectionLive && s.spriteCollection.premultipliedAlpha;
                Pix2dSpriteGeometry.FillSpriteColors(colors, vb, n, s.color, premultiplied);
            }
            Matrix4x4 m = m0 * s.relativeMatrix;
            Vector3 baseScale = s.baseScale;
            // m.MultiplyPoint(Vector3.Scale(p, baseScale)) written out, with the
            // matrix read once a record rather than once a vertex.
            float m00 = m.m00, m01 = m.m01, m02 = m.m02, m03 = m.m03;
            float m10 = m.m10, m11 = m.m11, m12 = m.m12, m13 = m.m13;
            float m20 = m.m20, m21 = m.m21, m22 = m.m22, m23 = m.m23;
            float m30 = m.m30, m31 = m.m31, m32 = m.m32, m33 = m.m33;
            for (int v = vb; v < vb + n; ++v)
            {
                Vector3 p = positions[v];
                float x = p.x * baseScale.x, y = p.y * baseScale.y, z = p.z * baseScale.z;
                float inverseW = 1f / (m30 * x + m31 * y + m32 * z + m33);
                Vector3 w;
                w.x = (m00 * x + m01 * y + m02 * z + m03) * inverseW;
                w.y = (m10 * x + m11 * y + m12 * z + m13) * inverseW;
                w.z = flatten ? 0f : (m20 * x + m21 * y + m22 * z + m23) * inverseW;
                positions[v] = w;
                // Normals turn with the whole placement, not only the record's own rotation.
                if (normals != null)
                    normals[v] = m.MultiplyVector(normals[v]).normalized;
                if (tangents != null)
                {
                    Vector4 tangent = tangents[v];
                    Vector3 t = m.MultiplyVector(new Vector3(tangent.x, tangent.y, tangent.z)).normalized;
                    tangents[v] = new Vector4(t.x, t.y, t.z, tangent.w);
                }
            }
            vertexBase += n;
            indexBase += k;
        }
        if (inRun)
        {
            runMaterials.Add(currentMaterial);
            runEnds.Add(indexBase);
        }
        mesh.vertices = positions;
        mesh.uv = uvs;
        if (uv2 != null)
            mesh.uv2 = uv2;
        mesh.colors32 = colors;
        if (normals != null)
            mesh.normals = normals;
        if (tangents != null)
            mesh.tangents = tangents;
        mesh.subMeshCount = runEnds.Count;
        int runStart = 0;
        for (int r = 0; r < runEnds.Count; ++r)
        {
            int[] triangles = indices;
            if (runStart != 0 || runEnds[r] != indices.Length)
            {
                triangles = new int[runEnds[r] - runStart];
                Array.Copy(indices, runStart, triangles, 0, triangles.Length);
            }
            mesh.SetTriangles(triangles, r);
            runStart = runEnds[r];
        }
        mesh.RecalculateBounds();
        Renderer renderer = GetComponent<Renderer>();
        if (renderer != null)
            renderer.sharedMaterials = runMaterials.ToArray();
    }

    static void TintText(Color32[] c, int start, int count, Pix2dTextMeshData d, bool premultiplied)
    {
        Color32 top = d.color, bottom = d.gradientEnabled ? d.bottomColor : d.color;
        for (int i = start; i < start + count; ++i)
        {
            Color32 t = ((i - start) & 3) < 2 ? top : bottom;
            int r = c[i].r * t.r / 255, g = c[i].g * t.g / 255, b = c[i].b * t.b / 255, a = c[i].a * t.a / 255;
            if (premultiplied)
            {
                r = r * a / 255;
                g = g * a / 255;
                b = b * a / 255;
            }
            c[i] = new Color32((byte)r, (byte)g, (byte)b, (byte)a);
        }
    }

    void DestroyEdgeColliders()
    {
        foreach (EdgeCollider2D edge in GetComponents<EdgeCollider2D>())
            Object.DestroyImmediate(edge);
    }

    void BuildPhysics()
    {
        MeshCollider meshCollider = GetComponent<MeshCollider>();
        if (meshCollider != null && GetComponent<Collider>() != meshCollider)
            return;
        if (!CheckFlag(Flags.GenerateCollider))
        {
            if (meshCollider != null)
                Object.DestroyImmediate(meshCollider);
            DestroyEdgeColliders();
            return;
        }
        int end = DrawnCount();
        int indexCount = 0, vertexCount = 0, pathCount = 0;
        bool use3D = true;
        for (int i = 0; i < end; ++i)
        {
            Pix2dBatchedSprite s = batchedSprites[i];
            bool meshKind, boxKind;
            Pix2dSpriteDefinition def = ColliderKinds(s, out meshKind, out boxKind);
            if (meshKind)
            {
                indexCount += def.colliderTriangles == null ? 0 : def.colliderTriangles.Length;
                vertexCount += def.colliderPoints == null ? 0 : def.colliderPoints.Length;
                pathCount += (def.edgePaths == null ? 0 : def.edgePaths.Length) + (def.polygonPaths == null ? 0 : def.polygonPaths.Length);
            }
            if (boxKind)
            {
                indexCount += 36;
                vertexCount += 8;
                pathCount += 1;
            }
            if ((meshKind || boxKind) && def != null && def.physicsKind == 1)
                use3D = false;
        }
        if ((use3D && indexCount == 0) || (!use3D && pathCount == 0))
        {
            if (colliderMesh != null)
            {
                Object.Destroy(colliderMesh);
                colliderMesh = null;
            }
            if (meshCollider != null)
                Object.DestroyImmediate(meshCollider);
            DestroyEdgeColliders();
            return;
        }
        if (use3D)
        {
            DestroyEdgeColliders();
            BuildPhysicsMesh3D(meshCollider, vertexCount, indexCount, end);
        }
        else
        {
            if (colliderMesh != null)
            {
                Object.Destroy(colliderMesh);
                colliderMesh = null;
            }
            if (meshCollider != null)
                Object.DestroyImmediate(meshCollider);
            BuildPhysics2D(pathCount, end);
        }
    }

    Pix2dSpriteDefinition ColliderKinds(Pix2dBatchedSprite s, out bool meshKind, out bool boxKind)
    {
        meshKind = boxKind = false;
        Pix2dSpriteDefinition def = s.GetSpriteDefinition();
        if (def == null)
            return null;
        switch (s.type)
        {
            case Pix2dBatchedSprite.Type.Sprite:
                meshKind = def.colliderKind == 3;
                boxKind = def.colliderKind == 2 && def.colliderPoints != null && def.colliderPoints.Length >= 2;
                break;
            case Pix2dBatchedSprite.Type.TiledSprite:
            case Pix2dBatchedSprite.Type.SlicedSprite:
            case Pix2dBatchedSprite.Type.ClippedSprite:
                boxKind = s.CheckFlag(Pix2dBatchedSprite.Flags.CreateBoxCollider);
                break;
        }
        return def;
    }

    void BoxOf(Pix2dBatchedSprite s, Pix2dSpriteDefinition def, out Vector3 centre, out Vector3 extents)
    {
        if (s.type == Pix2dBatchedSprite.Type.Sprite)
        {
            centre = def.colliderPoints[0];
            extents = def.colliderPoints[1];
        }
        else
        {
            centre = s.BoxColliderCenter;
            extents = s.BoxColliderExtents;
        }
    }

    void BuildPhysicsMesh3D(MeshCollider meshCollider, int vertexCount, int indexCount, int end)
    {
        if (meshCollider == null)
            meshCollider = gameObject.AddComponent<MeshCollider>();
        colliderMesh = new Mesh();
        colliderMesh.hideFlags = (HideFlags)Pix2dBaseSprite.MeshHideFlags;
        Vector3[] vertices = new Vector3[vertexCount];
        int[] indices = new int[indexCount];
        Matrix4x4 m0 = BatchScale();
        bool flatten = CheckFlag(Flags.FlattenDepth);
        int vc = 0, ic = 0;
        for (int i = 0; i < end; ++i)
        {
            Pix2dBatchedSprite s = batchedSprites[i];
            bool meshKind, boxKind;
            Pix2dSpriteDefinition def = ColliderKinds(s, out meshKind, out boxKind);
            Matrix4x4 m = m0 * s.relativeMatrix;
            if (flatten)
                m.m23 = 0f;
            if (meshKind && def.colliderPoints != null && def.colliderTriangles != null)
            {
                Pix2dSpriteGeometry.FillDefinitionColliderMesh(vertices, indices, vc, ic, vc, def, m, s.baseScale);
                vc += def.colliderPoints.Length;
                ic += def.colliderTriangles.Length;
            }
            if (boxKind)
            {
                Vector3 centre, extents;
                BoxOf(s, def, out centre, out extents);
                Pix2dSpriteGeometry.FillBoxColliderMesh(vertices, indices, vc, ic, vc, centre, extents, m, s.baseScale);
                vc += 8;
                ic += 36;
            }
        }
        colliderMesh.vertices = vertices;
        colliderMesh.triangles = indices;
        meshCollider.sharedMesh = colliderMesh;
    }

    void BuildPhysics2D(int pathCount, int end)
    {
        List<EdgeCollider2D> colliders = new List<EdgeCollider2D>(GetComponents<EdgeCollider2D>());
        for (int k = pathCount; k < colliders.Count; ++k)
            Object.DestroyImmediate(colliders[k]);
        if (colliders.Count > pathCount)
            colliders.RemoveRange(pathCount, colliders.Count - pathCount);
        while (colliders.Count < pathCount)
            colliders.Add(gameObject.AddComponent<EdgeCollider2D>());
        Matrix4x4 m0 = BatchScale();
        int cursor = 0;
        for (int i = 0; i < end; ++i)
        {
            Pix2dBatchedSprite s = batchedSprites[i];
            bool meshKind, boxKind;
            Pix2dSpriteDefinition def = ColliderKinds(s, out meshKind, out boxKind);
            Matrix4x4 m = m0 * s.relativeMatrix;
            // The points take the record's base scale, as its drawn geometry does.
            Vector3 b = s.baseScale;
            if (meshKind)
            {
                if (def.edgePaths != null)
                    foreach (Pix2dSpriteColliderPath path in def.edgePaths)
                        colliders[cursor++].points = MapPath(path.points, m, b, false);
                if (def.polygonPaths != null)
                    foreach (Pix2dSpriteColliderPath path in def.polygonPaths)
                        colliders[cursor++].points = MapPath(path.points, m, b, true);
            }
            if (boxKind)
            {
                Vector3 centre, extents;
                BoxOf(s, def, out centre, out extents);
                Vector3 lo = centre - extents, hi = centre + extents;
                Vector2[] box = { new Vector2(lo.x, lo.y), new Vector2(hi.x, lo.y), new Vector2(hi.x, hi.y), new Vector2(lo.x, hi.y) };
                colliders[cursor++].points = MapPath(box, m, b, true);
            }
        }
    }

    static Vector2[] MapPath(Vector2[] points, Matrix4x4 m, Vector3 baseScale, bool closed)
    {
        Vector2[] mapped = new Vector2[points.Length + (closed ? 1 : 0)];
        for (int i = 0; i < points.Length; ++i)
        {
            Vector3 w = m.MultiplyPoint(new Vector3(points[i].x * baseScale.x, points[i].y * baseScale.y, 0f));
            mapped[i] = new Vector2(w.x, w.y);
        }
        if (closed && points.Length > 0)
            mapped[points.Length] = mapped[0];
        return mapped;
    }
}
