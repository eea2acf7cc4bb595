using System;
using System.Collections.Generic;
using VeltoEngine;
using Random = VeltoEngine.Random;

/// Turns the Ridge2D_Path on its game object into a terrain mesh: an edge
/// strip of tiles chosen per surface direction, caps where a run ends, and a
/// triangulated fill. Colliders are in Ridge2DT_PathTerrainColliders.cs,
/// point editing and the settings document in Ridge2DT_PathTerrainEditing.cs.
public partial class Ridge2DT_PathTerrain : MonoBehaviour, Ridge2D_IPathDependent
{
    public const string MeshNameSuffix = "_terrain";
    /// Shorter body tiles are refused: a run would need millions of them.
    public const float MinTileLength = 1e-4f;

    public float[] colliderOffsets = new float[4];
    public PhysicMaterial physicsMaterial;
    public PhysicsMaterial2D physicsMaterial2D;
    public List<Ridge2DT_TerrainDirection> directionOverrides;
    public List<float> vertexScales;
    public Ridge2DT_TerrainMaterial terrainMaterial;
    Ridge2D_Path m_Path;
    Ridge2D_DynamicMesh m_Builder;
    public Ridge2DT_FillMode fillMode = Ridge2DT_FillMode.ClosedFill;
    public float fillBaseY;
    public float fillZ = 0.05f;
    public bool splitCorners = true;
    public bool smoothPath;
    public int edgeSubdivisions = 4;
    public float fillSpacing = 1;
    public bool centerRow = true;
    public float pixelsPerUnit = 64;
    public Color vertexColor = Color.white;
    public float tileRounding = 0.5f;
    public bool createTangents;
    public bool randomByWorldPosition;
    public Vector2 fillUVOffset = Vector2.zero;
    public float edgeSlant;
    public bool createCollider = true;
    public bool use3DCollider;
    public bool isTrigger;
    public float colliderDepth = 4;
    public bool smoothSphereCollisions;
    public bool fitColliderCorners;
    public float cornerFitLimit = 2;
    public bool collidersLeft = true;
    public bool collidersRight = true;
    public bool collidersTop = true;
    public bool collidersBottom = true;
    public float colliderThickness = 0.1f;
    /// The edge texture's size in local units; kept while there is no edge texture.
    public Vector2 textureUnits = new Vector2(1, 1);

    Ridge2D_Path Path
    {
        get
        {
            if (m_Path == null)
                m_Path = GetComponent<Ridge2D_Path>();
            return m_Path;
        }
    }

    Ridge2D_DynamicMesh Builder
    {
        get
        {
            if (m_Builder == null)
                m_Builder = new Ridge2D_DynamicMesh();
            return m_Builder;
        }
    }

    bool Inverted
    {
        get { return fillMode == Ridge2DT_FillMode.InvertedFill; }
    }

    public Ridge2DT_TerrainMaterial TerrainMaterial
    {
        get { return terrainMaterial; }
    }

    void Start()
    {
        if (createCollider)
            RecreateCollider();
        for (int i = 0; i < Camera.allCameras.Length; i++)
            Camera.allCameras[i].transparencySortMode = (TransparencySortMode)2;
    }

    public void SetMaterial(Ridge2DT_TerrainMaterial material)
    {
        ApplyMaterial(material, false, true);
    }

    public void ApplyMaterial(Ridge2DT_TerrainMaterial material, bool force, bool rebuild)
    {
        if (material == terrainMaterial && !force)
            return;
        terrainMaterial = material;
        Renderer renderer = GetComponent<Renderer>();
        if (renderer != null)
        {
            switch (fillMode)
            {
                case Ridge2DT_FillMode.ClosedFill:
                case Ridge2DT_FillMode.SkirtFill:
                case Ridge2DT_FillMode.InvertedFill:
                    renderer.sharedMaterials = new Material[] { material.fillMaterial, material.edgeMaterial };
                    break;
                case Ridge2DT_FillMode.EdgeOnly:
                    renderer.sharedMaterials = new Material[] { material.edgeMaterial };
                    break;
                case Ridge2DT_FillMode.ClosedFillOnly:
                case Ridge2DT_FillMode.SkirtFillOnly:
                    renderer.sharedMaterials = new Material[] { material.fillMaterial };
                    break;
                default:
                    renderer.sharedMaterials = new Material[0];
                    break;
            }
        }
        if (material.edgeMaterial != null && material.edgeMaterial.mainTexture != null)
        {
            Texture texture = material.edgeMaterial.mainTexture;
            textureUnits = new Vector2(texture.width / pixelsPerUnit, texture.height / pixelsPerUnit);
        }
        if (rebuild)
            RebuildFromPath(true);
    }

    public string GetMeshName()
    {
        return gameObject.name + GetInstanceID().ToString(System.Globalization.CultureInfo.InvariantCulture) + MeshNameSuffix;
    }

    public Mesh GetMesh()
    {
        MeshFilter filter = GetComponent<MeshFilter>();
        string name = GetMeshName();
        Mesh mesh = filter == null ? null : filter.sharedMesh;
        if (mesh == null || mesh.name != name)
            mesh = new Mesh();
        mesh.name = name;
        return mesh;
    }

    public void RebuildFromPath(bool fullBuild)
    {
        if (terrainMaterial == null)
        {
            Debug.LogWarning("Ridge2DT_PathTerrain on " + gameObject.name + " has no terrain material; nothing is built", this);
            return;
        }
        MeshFilter filter = GetComponent<MeshFilter>();
        if (Path == null || Path.Count < 2)
        {
            if (filter != null)
                filter.sharedMesh = null;
            return;
        }
        MatchOverrides();
        ApplyMaterial(terrainMaterial, true, false);
        Ridge2D_DynamicMesh builder = Builder;
        builder.Clear();
        builder.color = vertexColor;
        if (fillMode != Ridge2DT_FillMode.ClosedFillOnly && fillMode != Ridge2DT_FillMode.SkirtFillOnly)
            AddEdge();
        int[] edgeTriangles = builder.GetIndices(0);
        bool hasFill = terrainMaterial.fillMaterial != null;
        if ((fillMode == Ridge2DT_FillMode.SkirtFill || fillMode == Ridge2DT_FillMode.SkirtFillOnly) && hasFill)
            AddFill(true);
        else if ((fillMode == Ridge2DT_FillMode.ClosedFill || fillMode == Ridge2DT_FillMode.InvertedFill ||
                  fillMode == Ridge2DT_FillMode.ClosedFillOnly) && hasFill)
            AddFill(false);
        int[] fillTriangles = builder.GetIndices(edgeTriangles.Length);
        Mesh mesh = GetMesh();
        if (filter != null)
            filter.sharedMesh = mesh;
        builder.Build(ref mesh, createTangents && fullBuild);
        if (edgeTriangles.Length > 0 && fillTriangles.Length > 0)
        {
            mesh.subMeshCount = 2;
            mesh.SetTriangles(edgeTriangles, 1);
            mesh.SetTriangles(fillTriangles, 0);
        }
        else if (edgeTriangles.Length > 0 || fillTriangles.Length > 0)
        {
            mesh.subMeshCount = 1;
            mesh.SetTriangles(edgeTriangles.Length > 0 ? edgeTriangles : fillTriangles, 0);
        }
    }

    /// The direction runs of the outline, with the closing run of a closed path.
    List<List<int>> GetSegments(List<Vector2> points, out List<Ridge2DT_TerrainDirection> directions)
    {
        List<List<int>> runs;
        if (splitCorners)
            runs = Ridge2D_Path.GetSegments(points, out directions, directionOverrides, Inverted, Path.closed);
        else
        {
            List<int> all = new List<int>(points.Count);
            for (int i = 0; i < points.Count; i++)
                all.Add(i);
            runs = new List<List<int>> { all };
            directions = new List<Ridge2DT_TerrainDirection> { Ridge2DT_TerrainDirection.Top };
        }
        if (Path.closed)
            Ridge2D_Path.CloseEnds(points, ref runs, ref directions, splitCorners, Inverted);
        return runs;
    }

    Ridge2DT_TerrainDirection Resolved(Ridge2DT_TerrainDirection direction, List<Vector2> points, List<int> indices)
    {
        if (direction != Ridge2DT_TerrainDirection.None)
            return direction;
        return Ridge2D_Path.GetDirection(points, indices, 0, Inverted, false, null);
    }

    void AddEdge()
    {
        List<Vector2> points = Path.GetVerts();
        List<Ridge2DT_TerrainDirection> directions;
        List<List<int>> runs = GetSegments(points, out directions);
        if (directions.Count < runs.Count)
            directions.Add(directionOverrides[directionOverrides.Count - 1]);
        int[] order = new int[runs.Count];
        float[] depth = new float[runs.Count];
        for (int r = 0; r < runs.Count; r++)
        {
            order[r] = r;
            depth[r] = -terrainMaterial.GetDescription(Resolved(directions[r], points, runs[r])).depthOffset;
        }
        Array.Sort(depth, order);
        foreach (int r in order)
        {
            List<Vector2> runPoints = Ridge2D_Path.IndicesToPath(points, runs[r]);
            List<float> scales = new List<float>(runs[r].Count);
            foreach (int index in runs[r])
                scales.Add(vertexScales[index]);
            bool closedRun = Path.closed && runs.Count == 1;
            AddSegment(runPoints, scales, closedRun, smoothPath, directions[r]);
        }
    }

    void AddSegment(List<Vector2> points, List<float> scales, bool closed, bool smooth, Ridge2DT_TerrainDirection direction)
    {
        if (direction == Ridge2DT_TerrainDirection.None)
            direction = Ridge2D_Path.GetDirection(points, 0, Inverted, false, null);
        Ridge2DT_SegmentDescription desc = terrainMaterial.GetDescription(direction);
        if (desc.bodyRects == null || desc.bodyRects.Length == 0)
        {
            Debug.LogError("Ridge2DT_PathTerrain on " + gameObject.name + ": the " + direction +
                           " description has no body rectangles; its run is skipped", this);
            return;
        }
        if (scales.Count < points.Count)
        {
            Debug.LogError("Ridge2DT_PathTerrain on " + gameObject.name + ": fewer vertex scales than points; the run is skipped", this);
            return;
        }
        int savedSeed = Random.seed;
        try
        {
            float tileLength = terrainMaterial.ToUV(desc.bodyRects[0]).width * textureUnits.x;
            if (!(tileLength > MinTileLength) || float.IsInfinity(tileLength))
            {
                // A zero-width tile would ask for an endless number of tiles.
                Debug.LogError("Ridge2DT_PathTerrain on " + gameObject.name + ": the " + direction +
                               " description's first body tile is " + tileLength + " units long; its run is skipped", this);
                return;
            }
            Random.seed = (int)((double)points[0].x * 100000 + (double)points[0].y * 10000);
            int n = points.Count;
            Vector2 startDir = Normalised(points[1] - points[0]);
            Vector2 endDir = Normalised(points[n - 1] - points[n - 2]);
            points[0] -= startDir * desc.capShift;
            points[n - 1] -= endDir * desc.capShift;
            int columns = Math.Max(2, edgeSubdivisions + 2);
            for (int i = 0; i < n - 1; i++)
            {
                float length = Vector2.Distance(points[i], points[i + 1]);
                int tiles = Math.Max(1, Mathf.FloorToInt(length / tileLength + tileRounding));
                for (int t = 0; t < tiles; t++)
                {
                    float from = (float)t / tiles, to = (float)(t + 1) / tiles;
                    AddEdgeQuad(points, i, from, to, columns, smooth, closed, desc,
                                Mathf.Lerp(scales[i], scales[i + 1], from), Mathf.Lerp(scales[i], scales[i + 1], to));
                }
            }
            if (!closed)
            {
                AddCap(points, desc, -1, scales[0], smooth);
                AddCap(points, desc, 1, scales[n - 1], smooth);
            }
        }
        finally
        {
            Random.seed = savedSeed;
        }
    }

    static Vector2 Normalised(Vector2 v)
    {
        float length = v.magnitude;
        return length > 1e-5f ? v / length : Vector2.zero;
    }

    void AddEdgeQuad(List<Vector2> points, int i, float from, float to, int columns, bool smooth, bool closed,
                     Ridge2DT_SegmentDescription desc, float scaleFrom, float scaleTo)
    {
        Ridge2D_DynamicMesh builder = Builder;
        Vector2 nI = Ridge2D_Path.GetNormal(points, i, closed);
        Vector2 nJ = Ridge2D_Path.GetNormal(points, i + 1, closed);
        Vector2[] p = new Vector2[columns];
        Vector2[] normal = new Vector2[columns];
        float[] scale = new float[columns];
        for (int k = 0; k < columns; k++)
        {
            float c = (float)k / (columns - 1);
            float t = from + c * (to - from);
            p[k] = smooth ? Ridge2D_Path.HermiteGetPt(points, i, t, closed, 0, 0) : Vector2.Lerp(points[i], points[i + 1], t);
            normal[k] = smooth ? Ridge2D_Path.HermiteGetNormal(points, i, t, closed, 0, 0) : Vector2.Lerp(nI, nJ, t);
            scale[k] = Mathf.Lerp(scaleFrom, scaleTo, c);
        }
        int savedSeed = 0;
        if (randomByWorldPosition)
        {
            savedSeed = Random.seed;
            Random.seed = (int)((double)p[0].x * 700000 + (double)p[0].y * 30000);
        }
        Rect body = desc.bodyRects[Random.Range(0, desc.bodyRects.Length)];
        if (randomByWorldPosition)
            Random.seed = savedSeed;
        Rect uv = terrainMaterial.ToUV(body);
        float half = uv.height / 2 * textureUnits.y;
        float offset = Inverted ? -desc.normalOffset : desc.normalOffset;
        float vInner = Inverted ? uv.y + uv.height : uv.y;
        float vOuter = Inverted ? uv.y : uv.y + uv.height;
        int prevInner = 0, prevOuter = 0, prevMiddle = 0;
        for (int k = 0; k < columns; k++)
        {
            float c = (float)k / (columns - 1);
            float u = Mathf.Lerp(uv.x, uv.x + uv.width, c);
            Vector2 inner = p[k] + normal[k] * (half * scale[k] + offset);
            Vector2 outer = p[k] - normal[k] * (half * scale[k] - offset);
            int innerIndex = builder.AddVertex(inner.x, inner.y, desc.depthOffset - edgeSlant, u, vInner);
            int outerIndex = builder.AddVertex(outer.x, outer.y, desc.depthOffset + edgeSlant, u, vOuter);
            int middleIndex = 0;
            if (centerRow)
            {
                Vector2 middle = p[k] + normal[k] * offset;
                middleIndex = builder.AddVertex(middle.x, middle.y, desc.depthOffset, u, Mathf.Lerp(uv.y, uv.y + uv.height, 0.5f));
            }
            if (k > 0)
            {
                if (centerRow)
                {
                    builder.AddFace(outerIndex, prevOuter, prevMiddle, middleIndex);
                    builder.AddFace(middleIndex, prevMiddle, prevInner, innerIndex);
                }
                else
                    builder.AddFace(outerIndex, prevOuter, prevInner, innerIndex);
            }
            prevInner = innerIndex;
            prevOuter = outerIndex;
            prevMiddle = middleIndex;
        }
    }

    void AddCap(List<Vector2> points, Ridge2DT_SegmentDescription desc, int side, float scale, bool smooth)
    {
        Ridge2D_DynamicMesh builder = Builder;
        int n = points.Count;
        bool start = side < 0;
        int e = start ? 0 : n - 1;
        Vector2 d = start ? Normalised(points[0] - points[1]) : Normalised(points[n - 1] - points[n - 2]);
        Vector2 normal = smooth ? Ridge2D_Path.HermiteGetNormal(points, e, 0, false, 0, 0) : Ridge2D_Path.GetNormal(points, e, false);
        Vector2 p = points[e];
        float offset = Inverted ? -desc.normalOffset : desc.normalOffset;
        Rect rect = start != Inverted ? desc.startCapRect : desc.endCapRect;
        Rect uv = terrainMaterial.ToUV(rect);
        float width = uv.width * textureUnits.x;
        float half = uv.height / 2 * textureUnits.y * scale;
        float uOuter = uv.x, uInner = uv.x + uv.width, vInner = uv.y, vOuter = uv.y + uv.height;
        if (Inverted)
        {
            uOuter = uv.x + uv.width;
            uInner = uv.x;
            vInner = uv.y + uv.height;
            vOuter = uv.y;
        }
        if (!start)
        {
            float swap = uOuter;
            uOuter = uInner;
            uInner = swap;
        }
        Vector2 q = p + d * width;
        float zInner = desc.depthOffset - edgeSlant, zOuter = desc.depthOffset + edgeSlant;
        Vector2 a = q + normal * (half + offset), b = p + normal * (half + offset);
        int A = builder.AddVertex(a.x, a.y, zInner, uOuter, vInner);
        int B = builder.AddVertex(b.x, b.y, zInner, uInner, vInner);
        int C = 0, D = 0;
        if (centerRow)
        {
            Vector2 c = q + normal * offset, dd = p + normal * offset;
            float vMiddle = uv.y + uv.height / 2;
            C = builder.AddVertex(c.x, c.y, desc.depthOffset, uOuter, vMiddle);
            D = builder.AddVertex(dd.x, dd.y, desc.depthOffset, uInner, vMiddle);
        }
        Vector2 ee = p - normal * (half - offset), f = q - normal * (half - offset);
        int E = builder.AddVertex(ee.x, ee.y, zOuter, uInner, vOuter);
        int F = builder.AddVertex(f.x, f.y, zOuter, uOuter, vOuter);
        if (centerRow)
        {
            if (start)
            {
                builder.AddFace(A, B, D, C);
                builder.AddFace(C, D, E, F);
            }
            else
            {
                builder.AddFace(B, A, C, D);
                builder.AddFace(D, C, F, E);
            }
        }
        else if (start)
            builder.AddFace(A, B, E, F);
        else
            builder.AddFace(B, A, F, E);
    }

    /// The fill spacing: a body tile's length over the subdivisions. Reads
    /// textureUnits, the edge texture's width while there is one.
    float FillSpacing()
    {
        float tileLength = terrainMaterial.ToUV(terrainMaterial.GetBody(Ridge2DT_TerrainDirection.Top, 0)).width * textureUnits.x;
        return tileLength / Math.Max(1, edgeSubdivisions) * fillSpacing;
    }

    void AddFill(bool skirt)
    {
        Ridge2D_DynamicMesh builder = Builder;
        List<Vector2> outline = GetFillPoints(FillSpacing());
        Vector2 fillUnits = new Vector2(1, 1);
        Material fill = terrainMaterial.fillMaterial;
        if (fill != null && fill.mainTexture != null)
            fillUnits = new Vector2(fill.mainTexture.width / pixelsPerUnit, fill.mainTexture.height / pixelsPerUnit);
        if (skirt)
        {
            Vector2 first = outline[0], last = outline[outline.Count - 1];
            outline.Add(new Vector2(last.x, fillBaseY));
            outline.Add(new Vector2(Mathf.Lerp(last.x, first.x, 0.33f), fillBaseY));
            outline.Add(new Vector2(Mathf.Lerp(last.x, first.x, 0.66f), fillBaseY));
            outline.Add(new Vector2(first.x, fillBaseY));
        }
        int start = builder.VertCount;
        List<int> indices = Ridge2D_Triangulator.GetIndices(ref outline, true, Inverted);
        foreach (Vector2 v in outline)
        {
            Vector3 world = transform.position;
            builder.AddVertex(v.x, v.y, fillZ, (v.x + fillUVOffset.x + world.x) / fillUnits.x,
                              (v.y + fillUVOffset.y + world.y) / fillUnits.y);
        }
        for (int k = 0; k + 2 < indices.Count; k += 3)
            builder.AddFace(indices[k] + start, indices[k + 1] + start, indices[k + 2] + start);
    }

    List<Vector2> GetFillPoints(float spacing)
    {
        List<Vector2> points = Path.GetVerts();
        List<Ridge2DT_TerrainDirection> directions;
        List<List<int>> runs = GetSegments(points, out directions);
        List<Vector2> result = new List<Vector2>();
        foreach (List<int> run in runs)
        {
            List<Vector2> runPoints = Ridge2D_Path.IndicesToPath(points, run);
            if (smoothPath && run.Count > 2)
                runPoints = Ridge2D_Path.SmoothSegment(runPoints, spacing, false);
            result.AddRange(runPoints);
        }
        return result;
    }
}
