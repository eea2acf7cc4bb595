using System;
using System.Globalization;
using System.Text;
using VeltoEngine;

/// Watches the rider scene's SkeletonAnimation and logs, prefixed "sinew":
/// the mesh the renderer handed over (read in the next frame's update, so
/// the order of components within a pass does not matter), the freeze from
/// FreezeFrame to ThawFrame, the managed bytes of steady frames, the events
/// and frame times, the live mesh count around 100 re-initialisations, and
/// ("shown") the mesh held still for the screenshot taken at exit.
public class RiderProbe : MonoBehaviour
{
    const int FreezeFrame = 20, ThawFrame = 40, GarbageFrom = 60, GarbageTo = 90, ReinitFrame = 95, Frames = 100;
    static readonly int[] MeshFrames = { 5, 12, 42, 45 };

    SkeletonAnimation rider;
    MeshFilter filter;
    int frame;
    readonly float[] deltas = new float[Frames + 1];
    readonly long[] garbage = new long[GarbageTo - GarbageFrom + 1];
    readonly int[] eventFrames = new int[256];
    readonly string[] eventNames = new string[256];
    int eventCount;
    long lastBytes;
    string frozenMesh;
    int frozenChanges;

    static string F(float v) { return v.ToString("R", CultureInfo.InvariantCulture); }

    static void Line(string text) { Debug.Log("sinew " + text); }

    void Start()
    {
        rider = (SkeletonAnimation)FindObjectOfType(typeof(SkeletonAnimation));
        filter = rider.GetComponent<MeshFilter>();
        Pix2dSpriteCollectionData c = rider.dataAsset.spriteCollection;
        Line("scale " + F(1 / (c.orthoSizeReciprocal * c.targetHalfHeight) * rider.dataAsset.scale) + " valid " + rider.valid
            + " skin " + (rider.skeleton.skin == null ? "null" : rider.skeleton.skin.name) + " animation " + rider.AnimationName);
        rider.state.Event += OnEvent;
    }

    void OnEvent(Sinew.AnimationState state, int track, Sinew.Event e)
    {
        if (eventCount == eventFrames.Length) return;
        eventFrames[eventCount] = frame;
        eventNames[eventCount] = e.data.name;
        eventCount++;
    }

    void Update()
    {
        frame++;
        if (frame <= Frames) deltas[frame] = Time.deltaTime;
        if (frame >= GarbageFrom && frame <= GarbageTo)
        {
            long bytes = GC.GetAllocatedBytesForCurrentThread();
            garbage[frame - GarbageFrom] = frame == GarbageFrom ? 0 : bytes - lastBytes;
            lastBytes = GC.GetAllocatedBytesForCurrentThread();
            return;
        }
        if (Array.IndexOf(MeshFrames, frame) >= 0) Line("mesh " + frame + " " + MeshText());
        if (frame == FreezeFrame)
        {
            frozenMesh = MeshText();
            rider.skipPoseUpdate = true;
            rider.skipMeshUpdate = true;
        }
        else if (frame > FreezeFrame && frame <= ThawFrame)
        {
            if (MeshText() != frozenMesh) frozenChanges++;
            if (frame == ThawFrame)
            {
                rider.skipPoseUpdate = false;
                rider.skipMeshUpdate = false;
                Line("frozen changes " + frozenChanges);
            }
        }
        else if (frame == GarbageTo + 1)
        {
            StringBuilder b = new StringBuilder("garbage");
            for (int i = 1; i < garbage.Length; i++) b.Append(' ').Append(garbage[i]);
            Line(b.ToString());
        }
        else if (frame == ReinitFrame)
        {
            int before = Resources.FindObjectsOfTypeAll(typeof(Mesh)).Length;
            for (int i = 0; i < 100; i++) rider.Initialize();
            int after = Resources.FindObjectsOfTypeAll(typeof(Mesh)).Length;
            Line("meshes " + before + " " + after + " valid " + rider.valid);
        }
        else if (frame == Frames)
        {
            StringBuilder b = new StringBuilder("deltas");
            for (int i = 1; i <= Frames; i++) b.Append(' ').Append(F(deltas[i]));
            Line(b.ToString());
            b.Length = 0;
            b.Append("events");
            for (int i = 0; i < eventCount; i++) b.Append(' ').Append(eventFrames[i]).Append(':').Append(eventNames[i]);
            Line(b.ToString());
            // Held still from here, so the screenshot at exit shows this mesh.
            rider.timeScale = 0;
        }
        else if (frame == Frames + 3)
            Line("shown " + MeshText());
        // The checked run has quit by now; played at length, the rider runs on.
        else if (frame == Frames + 30)
            rider.timeScale = 1;
    }

    /// The mesh as one JSON object: vertices, colours, uvs, the triangles of
    /// each submesh and the renderer's material names.
    string MeshText()
    {
        Mesh mesh = filter.sharedMesh;
        StringBuilder b = new StringBuilder("{\"vertices\":[");
        Vector3[] vertices = mesh.vertices;
        for (int i = 0; i < vertices.Length; i++)
            b.Append(i == 0 ? "" : ",").Append('[').Append(F(vertices[i].x)).Append(',').Append(F(vertices[i].y)).Append(',').Append(F(vertices[i].z)).Append(']');
        b.Append("],\"colors\":[");
        Color32[] colors = mesh.colors32;
        for (int i = 0; i < colors.Length; i++)
            b.Append(i == 0 ? "" : ",").Append('[').Append(colors[i].r).Append(',').Append(colors[i].g).Append(',').Append(colors[i].b).Append(',').Append(colors[i].a).Append(']');
        b.Append("],\"uv\":[");
        Vector2[] uv = mesh.uv;
        for (int i = 0; i < uv.Length; i++)
            b.Append(i == 0 ? "" : ",").Append('[').Append(F(uv[i].x)).Append(',').Append(F(uv[i].y)).Append(']');
        b.Append("],\"submeshes\":[");
        for (int s = 0; s < mesh.subMeshCount; s++)
        {
            int[] triangles = mesh.GetTriangles(s);
            b.Append(s == 0 ? "[" : ",[");
            for (int i = 0; i < triangles.Length; i++) b.Append(i == 0 ? "" : ",").Append(triangles[i]);
            b.Append(']');
        }
        b.Append("],\"materials\":[");
        Material[] materials = rider.renderer.sharedMaterials;
        for (int i = 0; i < materials.Length; i++)
            b.Append(i == 0 ? "\"" : ",\"").Append(materials[i] == null ? "null" : materials[i].name).Append('"');
        b.Append("]}");
        return b.ToString();
    }
}
