using System;
using System.Collections.Generic;
using System.Reflection;
using System.Text;
using VeltoEngine;
using Object = VeltoEngine.Object;
using Random = VeltoEngine.Random;

/// Builds every terrain of the case table, prints its mesh and collider
/// paths, runs the tessellator table and the document round trips, drops a
/// ball on the ground and prints where it rests. The oracles recompute all
/// of it from cases.json and the documents.
public class TerrainProbe : MonoBehaviour
{
    public Material edgeMaterial;
    public Material fillMaterial;
    public TextAsset cases;
    public TextAsset documents;

    Rigidbody2D m_Ball;
    int m_FixedSteps;
    readonly List<GameObject> m_Hidden = new List<GameObject>();

    void Start()
    {
        Ridge2D_JsonValue table = Ridge2D_Json.Parse(cases.text);
        Ridge2DT_TerrainMaterial material = MakeMaterial(table.Get("material"));
        m_Material = material;
        object[] show = table.GetArray("show", new object[0]);
        bool reduced = false;
        foreach (object entry in table.GetArray("cases", new object[0]))
        {
            Ridge2D_JsonValue c = (Ridge2D_JsonValue)entry;
            GameObject terrain = Build(c, material);
            Print(terrain);
            if (!reduced)
                reduced = PrintReduced(terrain);
            bool shown = false;
            foreach (object name in show)
                shown |= ((Ridge2D_JsonValue)name).value as string == terrain.name;
            if (!shown)
                m_Hidden.Add(terrain);
        }
        foreach (GameObject hidden in m_Hidden)
            hidden.GetComponent<MeshRenderer>().enabled = false;
        TessellatorTable();
        Documents();
        DropBall();
        MakeShadow();
        MakeConverted();
        // A terrain the scenario's finger (world 3.25, 1) adds a point to, at its end.
        GameObject clicked = new GameObject("Clicked");
        clicked.AddComponent<MeshFilter>();
        clicked.AddComponent<MeshRenderer>().enabled = false;
        Ridge2D_Path clickedPath = clicked.AddComponent<Ridge2D_Path>();
        clickedPath.Add(new Vector2(0, 0));
        clickedPath.Add(new Vector2(1, 0));
        clickedPath.Add(new Vector2(2, 0));
        m_Clicked = clicked.AddComponent<Ridge2DT_PathTerrain>();
        m_Clicked.terrainMaterial = material;
        m_Clicked.fillMode = Ridge2DT_FillMode.EdgeOnly;
        m_Clicked.createCollider = false;
        clicked.AddComponent<Ridge2DT_ClickToAddPoint>().terrain = m_Clicked;
        // A pushed 3D body just left of x 30: it destroys itself within a few frames.
        m_Pushed = new GameObject("Pushed");
        m_Pushed.transform.position = new Vector3(29.95f, 50, 0);
        m_Pushed.AddComponent<Rigidbody>().useGravity = false;
        m_Pushed.AddComponent<Ridge2D_PushedBody>();
        // A scroller following a still target 10 units in front of it.
        m_ScrollTarget = new GameObject("ScrollTarget");
        m_ScrollTarget.transform.position = new Vector3(5, 1, 0);
        GameObject scroller = new GameObject("Scroller");
        scroller.transform.position = new Vector3(0, 0, -10);
        m_Scroller = scroller.AddComponent<Ridge2D_ScrollingCamera>();
        m_Scroller.target = m_ScrollTarget;
        GameObject sway = new GameObject("Sway");
        sway.transform.position = new Vector3(1, 2, 0);
        m_Sway = sway.AddComponent<Ridge2D_MouseSway>();
        TerrainFaults.Run(edgeMaterial, fillMaterial);
        ProbeLog.Line("built");
    }

    static Rect PixelRect(Ridge2D_JsonValue r)
    {
        return new Rect(r.GetFloat(0, 0), r.GetFloat(1, 0), r.GetFloat(2, 0), r.GetFloat(3, 0));
    }

    Ridge2DT_TerrainMaterial MakeMaterial(Ridge2D_JsonValue descriptions)
    {
        GameObject holder = new GameObject("TerrainMaterial");
        Ridge2DT_TerrainMaterial material = holder.AddComponent<Ridge2DT_TerrainMaterial>();
        material.edgeMaterial = edgeMaterial;
        material.fillMaterial = fillMaterial;
        for (int i = 0; i < descriptions.Count; i++)
        {
            Ridge2D_JsonValue d = descriptions.GetAt(i);
            Ridge2DT_SegmentDescription description = new Ridge2DT_SegmentDescription();
            description.direction = (Ridge2DT_TerrainDirection)(int)d.GetFloat("direction", 0);
            description.depthOffset = d.GetFloat("depthOffset", 0);
            description.normalOffset = d.GetFloat("normalOffset", 0);
            description.capShift = d.GetFloat("capShift", 0);
            description.startCapRect = PixelRect(d.Get("startCap"));
            description.endCapRect = PixelRect(d.Get("endCap"));
            Ridge2D_JsonValue bodies = d.Get("bodies");
            description.bodyRects = new Rect[bodies.Count];
            for (int k = 0; k < bodies.Count; k++)
                description.bodyRects[k] = PixelRect(bodies.GetAt(k));
            material.segmentDescriptions[i] = description;
        }
        material.rectsInPixels = true;
        return material;
    }

    static void SetField(Ridge2DT_PathTerrain terrain, string name, Ridge2D_JsonValue value)
    {
        FieldInfo field = typeof(Ridge2DT_PathTerrain).GetField(name);
        Type type = field.FieldType;
        object v;
        if (type == typeof(bool))
            v = (bool)value.value;
        else if (type == typeof(float))
            v = (float)value.value;
        else if (type == typeof(int))
            v = (int)(float)value.value;
        else if (type.IsEnum)
            v = Enum.ToObject(type, (int)(float)value.value);
        else if (type == typeof(Vector2))
            v = new Vector2(value.GetFloat(0, 0), value.GetFloat(1, 0));
        else if (type == typeof(float[]))
        {
            float[] list = new float[value.Count];
            for (int i = 0; i < list.Length; i++)
                list[i] = value.GetFloat(i, 0);
            v = list;
        }
        else
            throw new ArgumentException("the probe sets no field of type " + type.Name);
        field.SetValue(terrain, v);
    }

    GameObject Build(Ridge2D_JsonValue c, Ridge2DT_TerrainMaterial material)
    {
        GameObject terrain = new GameObject(c.GetString("name", "terrain"));
        Ridge2D_JsonValue at = c.Get("at");
        if (at != null)
            terrain.transform.position = new Vector3(at.GetFloat(0, 0), at.GetFloat(1, 0), at.GetFloat(2, 0));
        terrain.AddComponent<MeshFilter>();
        terrain.AddComponent<MeshRenderer>();
        Ridge2D_Path path = terrain.AddComponent<Ridge2D_Path>();
        foreach (object p in c.GetArray("points", new object[0]))
            path.Add(new Vector2(((Ridge2D_JsonValue)p).GetFloat(0, 0), ((Ridge2D_JsonValue)p).GetFloat(1, 0)));
        path.closed = c.GetBool("closed", false);
        Ridge2DT_PathTerrain t = terrain.AddComponent<Ridge2DT_PathTerrain>();
        Ridge2D_JsonValue fields = c.Get("fields");
        if (fields != null && fields.value != null)
            foreach (Ridge2D_JsonMember member in (Ridge2D_JsonMember[])fields.value)
                SetField(t, member.name, member.value);
        Ridge2D_JsonValue overrides = c.Get("overrides");
        if (overrides != null)
        {
            t.directionOverrides = new List<Ridge2DT_TerrainDirection>();
            for (int i = 0; i < overrides.Count; i++)
                t.directionOverrides.Add((Ridge2DT_TerrainDirection)(int)overrides.GetFloat(i, 100));
        }
        Ridge2D_JsonValue scales = c.Get("scales");
        if (scales != null)
        {
            t.vertexScales = new List<float>();
            for (int i = 0; i < scales.Count; i++)
                t.vertexScales.Add(scales.GetFloat(i, 1));
        }
        t.terrainMaterial = material;
        t.RebuildFromPath(true);
        t.RecreateCollider();
        return terrain;
    }

    /// The terrain's mesh through the reduced builder: its vertices in their
    /// colours, its triangles, and each again wound the other way; then the
    /// faces within 45 degrees of -z removed. Printed as "reduced NAME" (v, uv,
    /// c, s0 and the tangent count); false for a terrain without triangles.
    static bool PrintReduced(GameObject terrain)
    {
        Mesh full = terrain.GetComponent<MeshFilter>().sharedMesh;
        List<int> triangles = new List<int>();
        for (int s = 0; s < full.subMeshCount; s++)
            triangles.AddRange(full.GetTriangles(s));
        if (triangles.Count == 0)
            return false;
        Ridge2DT_DynamicMesh builder = new Ridge2DT_DynamicMesh();
        Vector3[] vertices = full.vertices;
        Vector2[] uvs = full.uv;
        Color[] colors = full.colors;
        for (int i = 0; i < vertices.Length; i++)
        {
            builder.color = colors[i];
            builder.AddVertex(vertices[i], uvs[i]);
        }
        for (int k = 0; k + 2 < triangles.Count; k += 3)
            builder.AddFace(triangles[k], triangles[k + 1], triangles[k + 2]);
        for (int k = 0; k + 2 < triangles.Count; k += 3)
            builder.AddFace(triangles[k], triangles[k + 2], triangles[k + 1]);
        builder.RemoveFaces(new Vector3(0, 0, -1), 45f);
        Mesh mesh = new Mesh();
        builder.Build(ref mesh, false);
        StringBuilder b = new StringBuilder("reduced ").Append(terrain.name);
        b.Append(" v");
        foreach (Vector3 v in mesh.vertices) { b.Append(' '); ProbeLog.Append(b, v); }
        b.Append(" uv");
        foreach (Vector2 v in mesh.uv) { b.Append(' '); ProbeLog.Append(b, v); }
        b.Append(" c");
        foreach (Color c in mesh.colors) b.Append(' ').Append(ProbeLog.F(c.r)).Append(',').Append(ProbeLog.F(c.g)).Append(',').Append(ProbeLog.F(c.b)).Append(',').Append(ProbeLog.F(c.a));
        b.Append(" s0");
        foreach (int i in mesh.triangles) b.Append(' ').Append(i);
        ProbeLog.Line(b.ToString());
        ProbeLog.Line("reduced-tangents " + terrain.name + " " + mesh.tangents.Length + " normals " + mesh.normals.Length);
        return true;
    }

    static void Print(GameObject terrain)
    {
        Mesh mesh = terrain.GetComponent<MeshFilter>().sharedMesh;
        StringBuilder b = new StringBuilder("mesh ").Append(terrain.name);
        b.Append(" v");
        foreach (Vector3 v in mesh.vertices) { b.Append(' '); ProbeLog.Append(b, v); }
        b.Append(" uv");
        foreach (Vector2 v in mesh.uv) { b.Append(' '); ProbeLog.Append(b, v); }
        b.Append(" c");
        foreach (Color c in mesh.colors) b.Append(' ').Append(ProbeLog.F(c.r)).Append(',').Append(ProbeLog.F(c.g)).Append(',').Append(ProbeLog.F(c.b)).Append(',').Append(ProbeLog.F(c.a));
        for (int s = 0; s < mesh.subMeshCount; s++)
        {
            b.Append(" s").Append(s);
            foreach (int i in mesh.GetTriangles(s)) b.Append(' ').Append(i);
        }
        ProbeLog.Line(b.ToString());
        Renderer renderer = terrain.GetComponent<Renderer>();
        StringBuilder m = new StringBuilder("materials ").Append(terrain.name);
        foreach (Material material in renderer.sharedMaterials)
            m.Append(' ').Append(material == null ? "none" : material.name);
        ProbeLog.Line(m.ToString());
        MeshCollider slab = terrain.GetComponent<MeshCollider>();
        if (slab != null && slab.sharedMesh != null)
        {
            StringBuilder s = new StringBuilder("slab ").Append(terrain.name).Append(' ').Append(slab.sharedMesh.name).Append(" v");
            foreach (Vector3 v in slab.sharedMesh.vertices) { s.Append(' '); ProbeLog.Append(s, v); }
            s.Append(" i");
            foreach (int i in slab.sharedMesh.triangles) s.Append(' ').Append(i);
            ProbeLog.Line(s.ToString());
        }
        PolygonCollider2D collider = terrain.GetComponent<PolygonCollider2D>();
        if (collider == null)
            return;
        for (int p = 0; p < collider.pathCount; p++)
        {
            StringBuilder c = new StringBuilder("collider ").Append(terrain.name).Append(' ').Append(p);
            foreach (Vector2 v in collider.GetPath(p)) { c.Append(' '); ProbeLog.Append(c, v); }
            ProbeLog.Line(c.ToString());
        }
    }

    static List<Vector2> Points(params float[] xy)
    {
        List<Vector2> points = new List<Vector2>();
        for (int i = 0; i + 1 < xy.Length; i += 2)
            points.Add(new Vector2(xy[i], xy[i + 1]));
        return points;
    }

    // Each row: a name, the outline, invert; printed as the points after the
    // call and the triangles.
    static void TessellatorTable()
    {
        object[][] rows =
        {
            new object[] { "square", Points(0, 0, 1, 0, 1, 1, 0, 1), false },
            new object[] { "square-inverted", Points(0, 0, 1, 0, 1, 1, 0, 1), true },
            new object[] { "repeated", Points(0, 0, 2, 0, 2, 2, 2, 2, 0, 2), false },
            new object[] { "bow-tie", Points(0, 0, 2, 2, 2, 0, 0, 2), false },
            new object[] { "concave", Points(0, 0, 4, 0, 4, 3, 2, 1, 0, 3), false },
            new object[] { "empty", Points(), false },
            new object[] { "empty-inverted", Points(), true },
        };
        foreach (object[] row in rows)
        {
            List<Vector2> points = (List<Vector2>)row[1];
            List<int> indices = Ridge2D_Triangulator.GetIndices(ref points, true, (bool)row[2]);
            StringBuilder b = new StringBuilder("tess ").Append((string)row[0]).Append(" p");
            foreach (Vector2 p in points) { b.Append(' '); ProbeLog.Append(b, p); }
            b.Append(" i");
            foreach (int i in indices) b.Append(' ').Append(i);
            ProbeLog.Line(b.ToString());
        }
    }

    void Documents()
    {
        Ridge2D_JsonValue given = Ridge2D_Json.Parse(documents.text);
        // Python-written documents read into fresh components, written back.
        GameObject holder = new GameObject("Documents");
        holder.AddComponent<MeshFilter>();
        holder.AddComponent<MeshRenderer>();
        Ridge2D_Path path = holder.AddComponent<Ridge2D_Path>();
        Ridge2DT_PathTerrain terrain = holder.AddComponent<Ridge2DT_PathTerrain>();
        terrain.createCollider = false;
        path.FromDocument(given.Get("path"));
        ProbeLog.Line("document path " + path.ToDocument());
        terrain.FromDocument(given.Get("settings"));
        ProbeLog.Line("document settings " + terrain.ToDocument());
        ProbeLog.Line("document fields " + Ridge2D_Json.FromObject(terrain));
        Ridge2DT_TerrainMaterial material = holder.AddComponent<Ridge2DT_TerrainMaterial>();
        material.edgeMaterial = edgeMaterial;
        material.fillMaterial = fillMaterial;
        material.rectsInPixels = false;
        material.FromDocument(given.Get("material"));
        ProbeLog.Line("document material " + material.ToDocument());
        // Text to fields to text again, through FromText.
        Ridge2DT_TerrainMaterial again = holder.AddComponent<Ridge2DT_TerrainMaterial>();
        again.edgeMaterial = edgeMaterial;
        again.fillMaterial = fillMaterial;
        again.rectsInPixels = false;
        again.FromText(material.ToDocument().ToString());
        ProbeLog.Line("document material-again " + again.ToDocument());
        StringBuilder rects = new StringBuilder("document rects");
        foreach (Ridge2DT_SegmentDescription d in again.segmentDescriptions)
            foreach (Rect r in d.bodyRects)
                rects.Append(' ').Append(ProbeLog.F(r.x)).Append(',').Append(ProbeLog.F(r.y)).Append(',')
                     .Append(ProbeLog.F(r.width)).Append(',').Append(ProbeLog.F(r.height));
        ProbeLog.Line(rects.ToString());
        // Faults a text must end in: a managed exception each, never a crash.
        string[] bad = { "", "[1,,2]", "{\"a\":1:2}", new string('[', 300) + new string(']', 300), "{\"fillMode\":\"Sideways\"}" };
        foreach (string text in bad)
        {
            string outcome;
            try
            {
                terrain.FromText(text);
                outcome = "accepted";
            }
            catch (Exception e)
            {
                outcome = "refused " + e.GetType().Name.Replace("Exception", "");
            }
            ProbeLog.Line("document bad " + outcome);
        }
        Destroy(holder);
    }

    void DropBall()
    {
        GameObject ball = new GameObject("Ball");
        ball.transform.position = new Vector3(20.5f, 0, 0);
        CircleCollider2D circle = ball.AddComponent<CircleCollider2D>();
        circle.radius = 0.25f;
        m_Ball = ball.AddComponent<Rigidbody2D>();
    }

    Ridge2D_GroundShadow m_Shadow;
    int m_Frames;

    Ridge2D_GroundShadow m_Shadow3D;
    GameObject m_Converted;

    // A 3D body with a box, handed to the 2D world at its start.
    void MakeConverted()
    {
        m_Converted = new GameObject("Converted");
        m_Converted.transform.position = new Vector3(-30, 0, 0);
        Rigidbody body = m_Converted.AddComponent<Rigidbody>();
        body.isKinematic = true;
        body.constraints = RigidbodyConstraints.FreezeRotationZ;
        body.collisionDetectionMode = CollisionDetectionMode.Continuous;
        BoxCollider box = m_Converted.AddComponent<BoxCollider>();
        box.center = new Vector3(0.5f, 0.25f, 3);
        box.size = new Vector3(2, 3, 4);
        m_Converted.AddComponent<Ridge2D_PhysicsTo2D>();
    }

    // A shadow 3 units above the ground's top; read once physics has run.
    void MakeShadow()
    {
        GameObject target3D = new GameObject("ShadowTarget3D");
        target3D.transform.position = new Vector3(0.5f, 5, 0);
        GameObject blob3D = new GameObject("Shadow3D");
        blob3D.AddComponent<MeshFilter>();
        blob3D.AddComponent<MeshRenderer>().sharedMaterial = edgeMaterial;
        m_Shadow3D = blob3D.AddComponent<Ridge2D_GroundShadow>();
        m_Shadow3D.target = target3D;
        m_Shadow3D.use3D = true;
        GameObject target = new GameObject("ShadowTarget");
        target.transform.position = new Vector3(22, 1, 0);
        GameObject blob = new GameObject("Shadow");
        blob.AddComponent<MeshFilter>();
        blob.AddComponent<MeshRenderer>().sharedMaterial = edgeMaterial;
        m_Shadow = blob.AddComponent<Ridge2D_GroundShadow>();
        m_Shadow.target = target;
    }

    Ridge2D_MouseSway m_Sway;
    Ridge2DT_PathTerrain m_Clicked;
    GameObject m_Pushed;
    GameObject m_ScrollTarget;
    Ridge2D_ScrollingCamera m_Scroller;
    Ridge2DT_EndlessTerrain m_Endless;
    GameObject m_Followed;
    Ridge2DT_TerrainMaterial m_Material;
    public const int EndlessSeed = 4245;

    // An endless terrain made at frame 30 with the seed set just before, so
    // that nothing else draws from the generator before its start.
    void EndlessSteps()
    {
        if (m_Frames == 30)
        {
            m_Followed = new GameObject("Followed");
            GameObject holder = new GameObject("Endless");
            holder.transform.position = new Vector3(0, -40, 0);
            holder.AddComponent<MeshFilter>();
            holder.AddComponent<MeshRenderer>();
            holder.AddComponent<Ridge2D_Path>();
            Ridge2DT_PathTerrain terrain = holder.AddComponent<Ridge2DT_PathTerrain>();
            terrain.terrainMaterial = m_Material;
            terrain.fillMode = Ridge2DT_FillMode.EdgeOnly;
            Random.seed = EndlessSeed;
            m_Endless = holder.AddComponent<Ridge2DT_EndlessTerrain>();
            m_Endless.followed = m_Followed;
        }
        else if (m_Frames == 34 && m_Endless != null)
        {
            LogEndless("start");
            m_Followed.transform.position = new Vector3(3.5f, 0, 0);
        }
        else if (m_Frames == 38 && m_Endless != null)
            LogEndless("jump");
    }

    void LogEndless(string step)
    {
        StringBuilder b = new StringBuilder("endless ").Append(step).Append(' ').Append(m_Endless.centerIndex).Append(" first");
        foreach (float h in m_Endless.firstHeights) b.Append(' ').Append(ProbeLog.F(h));
        b.Append(" second");
        foreach (float h in m_Endless.secondHeights) b.Append(' ').Append(ProbeLog.F(h));
        b.Append(" points");
        foreach (Vector2 p in m_Endless.GetComponent<Ridge2D_Path>().pathVerts) { b.Append(' '); ProbeLog.Append(b, p); }
        ProbeLog.Line(b.ToString());
    }

    void Update()
    {
        EndlessSteps();
        // The scenario holds a finger 100 pixels right of the screen's centre from frame 12.
        if (++m_Frames == 24 && m_Sway != null)
        {
            Vector3 p = m_Sway.transform.position;
            bool ok = Mathf.Abs(p.x - 2) < 1e-4f && Mathf.Abs(p.y - 2) < 1e-4f;
            ProbeLog.Line("case mouse-sway " + (ok ? "ok" : "FAIL at " + p + " pointer " + Input.mousePosition));
            List<Vector2> points = m_Clicked.GetComponent<Ridge2D_Path>().pathVerts;
            bool added = points.Count == 4 && (points[3] - new Vector2(3.25f, 1)).magnitude < 1e-3f &&
                         m_Clicked.GetComponent<MeshFilter>().sharedMesh != null;
            ProbeLog.Line("case pushed-body-gone-past-30 " + (m_Pushed == null ? "ok" : "FAIL at " + m_Pushed.transform.position));
            // 2 d tan(30 degrees) times the 3:2 screen.
            float width = 2 * 10 * Mathf.Tan(30 * 0.017453292f) * Camera.main.aspect;
            Vector3 s = m_Scroller.transform.position;
            bool scrolled = Mathf.Abs(m_Scroller.viewWidth - width) < 1e-3f && s.x >= 5 && s.y == 1 && s.z == -10 &&
                            m_Scroller.scrollX == s.x;
            ProbeLog.Line("case scrolling-camera " + (scrolled ? "ok" : "FAIL width " + m_Scroller.viewWidth + " at " + s));
            ProbeLog.Line("case click-to-add-point " + (added ? "ok" : "FAIL " + points.Count + " points, last " + points[points.Count - 1]));
            ProbeLog.Line("late done");
        }
        if (m_Frames != 10)
            return;
        if (m_Shadow != null)
        {
            float scale = m_Shadow.transform.localScale.x;
            float alpha = m_Shadow.GetComponent<Renderer>().material.color.a;
            bool ok = Mathf.Abs(scale - 1.3f) < 1e-3f && Mathf.Abs(alpha - 0.4f) < 1e-3f &&
                      Mathf.Abs(m_Shadow.transform.position.y + 2) < 1e-3f;
            ProbeLog.Line("case ground-shadow " + (ok ? "ok" : "FAIL scale " + scale + " alpha " + alpha + " at " + m_Shadow.transform.position));
        }
        if (m_Shadow3D != null)
        {
            // Over the notched slab: its sloped top lies at y 1.75 under x 0.5.
            float scale = m_Shadow3D.transform.localScale.x;
            float alpha = m_Shadow3D.GetComponent<Renderer>().material.color.a;
            bool ok = Mathf.Abs(m_Shadow3D.transform.position.y - 1.75f) < 1e-3f && Mathf.Abs(scale - 1.325f) < 1e-3f &&
                      Mathf.Abs(alpha - 0.35f) < 1e-3f;
            ProbeLog.Line("case ground-shadow-3d " + (ok ? "ok" : "FAIL scale " + scale + " alpha " + alpha + " at " + m_Shadow3D.transform.position));
        }
        if (m_Converted != null)
        {
            Rigidbody2D body2D = m_Converted.GetComponent<Rigidbody2D>();
            BoxCollider2D box2D = m_Converted.GetComponent<BoxCollider2D>();
            bool ok = m_Converted.GetComponent<Rigidbody>() == null && m_Converted.GetComponent<BoxCollider>() == null &&
                      m_Converted.GetComponent<Ridge2D_PhysicsTo2D>() == null && body2D != null && box2D != null &&
                      body2D.fixedAngle && body2D.collisionDetectionMode == CollisionDetectionMode2D.Continuous &&
                      box2D.center == new Vector2(0.5f, 0.25f) && box2D.size == new Vector2(2, 3);
            ProbeLog.Line("case physics-to-2d " + (ok ? "ok" : "FAIL body " + (body2D != null) + " box " + (box2D != null ? box2D.center + " " + box2D.size : "none")));
        }
        GameObject jumper = new GameObject("Jumper");
        jumper.AddComponent<Rigidbody2D>().gravityScale = 0;
        Ridge2D_StickyJumper sticky = jumper.AddComponent<Ridge2D_StickyJumper>();
        Camera camera = Camera.main;
        Vector3 right = camera.WorldToScreenPoint(jumper.transform.position + new Vector3(1, 0, 0));
        Vector2 force = sticky.LaunchForce(right);
        ProbeLog.Line("case jumper-force " + (Mathf.Abs(force.x - 100) < 0.05f && Mathf.Abs(force.y) < 0.05f ? "ok" : "FAIL force " + force));
    }

    void FixedUpdate()
    {
        if (m_Ball == null || ++m_FixedSteps != 150)
            return;
        Vector3 p = m_Ball.transform.position;
        ProbeLog.Line("ball " + ProbeLog.F(p.x) + "," + ProbeLog.F(p.y));
    }
}
