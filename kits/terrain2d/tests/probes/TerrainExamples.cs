using System.Collections.Generic;
using VeltoEngine;
using Object = VeltoEngine.Object;

/// The examples scene: a ground terrain, an endless terrain following a
/// drifting body, a sticky jumper with an animated visual and its shadow,
/// a spawner and a click-to-add terrain. Logs the jumper's animator offsets
/// each frame ("anim <object> <animation> <delta> <time> <x>,<y>") for the frame oracle.
public class TerrainExamples : MonoBehaviour
{
    public Material edgeMaterial;
    public Material fillMaterial;

    Ridge2D_Animator m_Animator;
    Ridge2D_Animator m_Clamp;
    Ridge2D_Animator m_Next;
    GameObject m_Drifter;
    GameObject m_Prefab;

    Ridge2DT_TerrainMaterial Material()
    {
        Ridge2DT_TerrainMaterial material = new GameObject("TerrainMaterial").AddComponent<Ridge2DT_TerrainMaterial>();
        material.edgeMaterial = edgeMaterial;
        material.fillMaterial = fillMaterial;
        for (int i = 0; i < 4; i++)
        {
            Rect[] bodies = { new Rect(0, 0, 32, 64), new Rect(32, 0, 32, 64), new Rect(64, 0, 32, 64), new Rect(96, 0, 32, 64) };
            material.segmentDescriptions[i].direction = (Ridge2DT_TerrainDirection)i;
            material.segmentDescriptions[i].bodyRects = bodies;
            material.segmentDescriptions[i].startCapRect = new Rect(128, 0, 32, 64);
            material.segmentDescriptions[i].endCapRect = new Rect(160, 0, 32, 64);
        }
        return material;
    }

    static GameObject TerrainObject(string name, Vector3 at)
    {
        GameObject terrain = new GameObject(name);
        terrain.transform.position = at;
        terrain.AddComponent<MeshFilter>();
        terrain.AddComponent<MeshRenderer>();
        terrain.AddComponent<Ridge2D_Path>();
        return terrain;
    }

    Ridge2D_Animator Animated(string name, Vector3 at, Ridge2D_AnimationWrap wrap, string next)
    {
        GameObject visual = new GameObject(name);
        visual.transform.position = at;
        visual.AddComponent<MeshFilter>();
        visual.AddComponent<MeshRenderer>().sharedMaterial = edgeMaterial;
        Ridge2D_SpriteQuad quad = visual.AddComponent<Ridge2D_SpriteQuad>();
        quad.uvRect = new Rect(0, 0, 0.125f, 1);
        quad.pixelsPerUnit = 64;
        Ridge2D_Animator animator = visual.AddComponent<Ridge2D_Animator>();
        animator.frameSize = new Vector2(0.125f, 1);
        animator.animations.Add(TerrainFaults.Sheet("idle", wrap, 0.1f, 0.15f, 0.05f));
        animator.animations.Add(TerrainFaults.Sheet("fly", Ridge2D_AnimationWrap.Loop, 0.2f, 0.2f));
        animator.animations.Add(TerrainFaults.Sheet("land", Ridge2D_AnimationWrap.Clamp, 0.3f));
        animator.animations[0].nextAnimation = next;
        return animator;
    }

    void Start()
    {
        Ridge2DT_TerrainMaterial material = Material();
        GameObject ground = TerrainObject("Ground", new Vector3(0, -2, 0));
        Ridge2D_Path path = ground.GetComponent<Ridge2D_Path>();
        foreach (Vector2 p in new[] { new Vector2(-5, -1.5f), new Vector2(-5, 0), new Vector2(-2, 0.5f), new Vector2(1, 0), new Vector2(4, 1), new Vector2(8, 0.5f), new Vector2(8, -1.5f) })
            path.Add(p);
        path.closed = true;
        Ridge2DT_PathTerrain terrain = ground.AddComponent<Ridge2DT_PathTerrain>();
        terrain.terrainMaterial = material;
        terrain.RebuildFromPath(true);
        ground.AddComponent<Ridge2DT_ClickToAddPoint>().terrain = terrain;

        GameObject endless = TerrainObject("Endless", new Vector3(0, -12, 0));
        Ridge2DT_PathTerrain endlessTerrain = endless.AddComponent<Ridge2DT_PathTerrain>();
        endlessTerrain.terrainMaterial = material;
        endlessTerrain.fillMode = Ridge2DT_FillMode.SkirtFill;
        m_Drifter = new GameObject("Drifter");
        endless.AddComponent<Ridge2DT_EndlessTerrain>().followed = m_Drifter;

        GameObject jumper = new GameObject("Jumper");
        jumper.transform.position = new Vector3(0, 2, 0);
        jumper.AddComponent<CircleCollider2D>().radius = 0.25f;
        jumper.AddComponent<Rigidbody2D>();
        m_Animator = Animated("JumperVisual", jumper.transform.position, Ridge2D_AnimationWrap.Loop, "");
        m_Animator.transform.parent = jumper.transform;
        jumper.AddComponent<Ridge2D_StickyJumper>().visual = m_Animator.gameObject;
        m_Clamp = Animated("Clamped", new Vector3(-3, 3, 0), Ridge2D_AnimationWrap.Clamp, "");
        m_Next = Animated("Chained", new Vector3(-2, 3, 0), Ridge2D_AnimationWrap.PlayNext, "FLY");

        GameObject shadow = new GameObject("Shadow");
        shadow.AddComponent<MeshFilter>();
        shadow.AddComponent<MeshRenderer>().sharedMaterial = edgeMaterial;
        shadow.AddComponent<Ridge2D_SpriteQuad>().uvRect = new Rect(0.5f, 0, 0.125f, 0.25f);
        shadow.AddComponent<Ridge2D_GroundShadow>().target = jumper;

        GameObject spawner = new GameObject("Spawner");
        spawner.transform.position = new Vector3(6, 4, 0);
        GameObject prefab = new GameObject("Drop");
        prefab.transform.position = new Vector3(0, -100, 0);
        Ridge2D_RandomSpawner spawn = spawner.AddComponent<Ridge2D_RandomSpawner>();
        spawn.prefab = prefab;
        spawn.timer = 0.5f;
        m_Prefab = prefab;
    }

    void Update()
    {
        if (m_Drifter != null)
            m_Drifter.transform.position = new Vector3(Mathf.Sin(Time.time) * 6, 0, 0);
    }

    // After every update: the offset the animator set and its clock after the end check.
    int m_LateFrames;

    void LateUpdate()
    {
        if (++m_LateFrames == 2)
            LogLaid();
        Log(m_Clamp);
        Log(m_Next);
        int copies = 0;
        foreach (Object found in Object.FindObjectsOfType(typeof(Transform)))
        {
            GameObject each = ((Transform)found).gameObject;
            if (each != m_Prefab && each.name.StartsWith("Drop"))
                copies++;
        }
        ProbeLog.Line("spawn " + ProbeLog.F(Time.deltaTime) + " " + copies);
    }

    // The builder-laid terrain's mesh, for the same oracle as the case table.
    static void LogLaid()
    {
        GameObject laid = GameObject.Find("laid-square");
        Mesh mesh = laid == null ? null : laid.GetComponent<MeshFilter>().sharedMesh;
        if (mesh == null)
        {
            ProbeLog.Line("mesh laid-square none");
            return;
        }
        System.Text.StringBuilder b = new System.Text.StringBuilder("mesh laid-square v");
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
        System.Text.StringBuilder m = new System.Text.StringBuilder("materials laid-square");
        foreach (Material material in laid.GetComponent<Renderer>().sharedMaterials)
            m.Append(' ').Append(material == null ? "none" : material.name);
        ProbeLog.Line(m.ToString());
    }

    static void Log(Ridge2D_Animator animator)
    {
        if (animator == null || animator.currentAnimation == null)
            return;
        Vector2 offset = animator.GetComponent<Renderer>().material.mainTextureOffset;
        ProbeLog.Line("anim " + animator.name + " " + animator.currentAnimation.name + " " + ProbeLog.F(Time.deltaTime) + " " +
                      ProbeLog.F(animator.time) + " " + ProbeLog.F(offset.x) + "," + ProbeLog.F(offset.y));
    }
}
