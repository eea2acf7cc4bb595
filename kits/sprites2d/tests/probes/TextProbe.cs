using System;
using System.Reflection;
using System.Text;
using VeltoEngine;
using Object = VeltoEngine.Object;

/// Checks the text meshes: cases run at Start against meshes made off
/// screen; every frame it sets the "deferred" mesh's text three times in
/// Update (the update manager switched off, so only the camera's flush can
/// apply it) and, at the camera's pre-render, reads what was applied.
/// Frames 30 to 150 count the managed bytes allocated (none expected);
/// from frame 160 every mesh is printed for the layout oracle.
public class TextProbe : MonoBehaviour
{
    static readonly string[] DeferredTexts = { "BBB", "CCC" };
    static readonly string[] DeferredFinal = { "CAB", "BAD" };
    const int StableFrom = 166;

    int frame;
    long start;
    Pix2dTextMesh deferred;
    Pix2dTextMesh tinted;
    Color tint;
    FieldInfo pendingField;
    string pendingAfterSets = "";
    int failures;

    void Start()
    {
        pendingField = typeof(Pix2dTextMesh).GetField("pendingChanges", BindingFlags.NonPublic | BindingFlags.Instance);
        foreach (Object found in Object.FindObjectsOfType(typeof(Pix2dTextMesh)))
        {
            Pix2dTextMesh mesh = (Pix2dTextMesh)found;
            if (mesh.name == "deferred")
                deferred = mesh;
            else if (mesh.name == "tinted")
                tinted = mesh;
        }
        tint = tinted.color;
        RunCases();
        ((Pix2dCamera)Object.FindObjectOfType(typeof(Pix2dCamera))).gameObject.AddComponent<TextFlushWatch>().probe = this;
        Pix2dUpdateManager.Instance.enabled = false;
    }

    void Case(string name, bool ok, string detail)
    {
        if (!ok)
            ++failures;
        ProbeLog.Line("case " + name + (ok ? " ok" : " FAILED " + detail));
    }

    Pix2dTextMesh MakeMesh(string name)
    {
        GameObject go = new GameObject(name);
        go.transform.position = new Vector3(100f, 0f, 0f);
        go.AddComponent<MeshFilter>();
        go.AddComponent<MeshRenderer>();
        return go.AddComponent<Pix2dTextMesh>();
    }

    static int VertexCount(Pix2dTextMesh mesh)
    {
        Mesh m = mesh.GetComponent<MeshFilter>().sharedMesh;
        return m == null ? -1 : m.vertices.Length;
    }

    void RunCases()
    {
        Pix2dFontData font = deferred.Font;

        // Markup command lengths: what each command takes after its caret.
        object[] commands = {
            "^^", 1, 0, "A^cF00F", 2, 5, "^cF0", 1, 5, "^cFZ0F", 1, 5, "^CFF0000FF", 1, 9, "^gF00F00FF", 1, 9,
            "^G", 1, 17, "^7x", 1, 1, "^x", 1, 0, "^", 1, 0 };
        for (int i = 0; i < commands.Length; i += 3)
        {
            string text = (string)commands[i];
            int at = (int)commands[i + 1], want = (int)commands[i + 2];
            if (text == "^^")
                continue;
            int got = Pix2dTextGeomGen.ApplyMarkupCommand(text, at);
            Case("markup-length " + text.Replace(' ', '_'), got == want, "took " + got + ", expected " + want);
        }
        Color32 parsed;
        Case("parse-colour", Pix2dTextGeomGen.TryParseColor("F00F", 0, false, out parsed) && parsed.r == 255 &&
             parsed.g == 0 && parsed.a == 255 && !Pix2dTextGeomGen.TryParseColor("F0G0", 0, false, out parsed) &&
             !Pix2dTextGeomGen.TryParseColor("FF00", 0, true, out parsed), "");

        // The update manager: made once, hidden, under its name.
        Pix2dTextMesh a = MakeMesh("case-a");
        a.Font = font;
        a.text = "AB";
        Pix2dUpdateManager manager = Pix2dUpdateManager.Instance;
        Case("manager-object", manager != null && manager.gameObject.name == "Pix2dUpdateManager" &&
             (int)manager.gameObject.hideFlags == 3 && Pix2dUpdateManager.Instance == manager &&
             Pix2dUpdateManager.QueuedCount == 1, "queued " + Pix2dUpdateManager.QueuedCount);
        a.text = "ABC";
        a.color = Color.red;
        Case("queued-once", Pix2dUpdateManager.QueuedCount == 1, "queued " + Pix2dUpdateManager.QueuedCount);
        Pix2dTextMesh.Commit();
        Case("commit-applies", a.PendingChanges == Pix2dTextMesh.ChangeFlags.None && VertexCount(a) == 64 &&
             Pix2dUpdateManager.QueuedCount == 0, "pending " + a.PendingChanges + ", vertices " + VertexCount(a));

        // A colour change leaves the positions as they are.
        Vector3[] before = a.GetComponent<MeshFilter>().sharedMesh.vertices;
        a.color = Color.green;
        Pix2dTextMesh.Commit();
        Vector3[] after = a.GetComponent<MeshFilter>().sharedMesh.vertices;
        bool same = before.Length == after.Length;
        for (int i = 0; same && i < before.Length; ++i)
            same = before[i] == after[i];
        Color32 c0 = a.GetComponent<MeshFilter>().sharedMesh.colors32[0];
        Case("colour-only", same && c0.g == 255 && c0.r == 0, "colour " + c0);

        // A null font: no exception, nothing drawn; a font again draws.
        a.Font = null;
        Pix2dTextMesh.Commit();
        Case("null-font", VertexCount(a) == 0 && a.PendingChanges != Pix2dTextMesh.ChangeFlags.None,
             "vertices " + VertexCount(a) + ", pending " + a.PendingChanges);
        a.Font = font;
        Case("font-again-queues", Pix2dUpdateManager.QueuedCount == 1, "queued " + Pix2dUpdateManager.QueuedCount);
        Pix2dTextMesh.Commit();
        Case("font-again-draws", VertexCount(a) == 64 && a.PendingChanges == Pix2dTextMesh.ChangeFlags.None,
             "vertices " + VertexCount(a));

        // A commit without a font keeps the flags and the mesh queues again.
        Pix2dTextMesh b = MakeMesh("case-b");
        b.text = "AB";
        Pix2dTextMesh.Commit();
        bool kept = b.PendingChanges != Pix2dTextMesh.ChangeFlags.None;
        b.Font = font;
        bool requeued = Pix2dUpdateManager.QueuedCount == 1;
        Pix2dTextMesh.Commit();
        Case("commit-without-font", kept && requeued && VertexCount(b) == 64 &&
             b.PendingChanges == Pix2dTextMesh.ChangeFlags.None, "kept " + kept + ", requeued " + requeued);

        // Capacity.
        b.MaxCharacters = 32;
        Pix2dTextMesh.Commit();
        Mesh bm = b.GetComponent<MeshFilter>().sharedMesh;
        Case("max-characters", bm.vertices.Length == 128 && bm.triangles.Length == 192,
             bm.vertices.Length + " vertices, " + bm.triangles.Length + " indices");
        FieldInfo gradientField = typeof(Pix2dTextMesh).GetField("gradientUvs", BindingFlags.NonPublic | BindingFlags.Instance);
        Case("no-gradient-uvs", gradientField.GetValue(b) == null, "");

        // Counting.
        b.MaxCharacters = 16;
        b.text = "ABCDEFGHABCDEFGHABCD";
        Case("count-drawn-cut", b.CountDrawnCharacters() == 16, "" + b.CountDrawnCharacters());
        b.MarkupEnabled = true;
        b.text = "AB\nCD\n^cF00FEF";
        Case("count-visible", b.CountVisibleCharacters() == 6, "" + b.CountVisibleCharacters());
        b.MarkupEnabled = false;
        Pix2dTextMesh.Commit();

        // The sorting order goes to the renderer without a rebuild.
        Renderer renderer = b.GetComponent<Renderer>();
        b.SortingOrder = renderer.sortingOrder;
        b.SortingOrder = 3;
        Case("sorting-order", renderer.sortingOrder == 3 && b.PendingChanges == Pix2dTextMesh.ChangeFlags.None &&
             Pix2dUpdateManager.QueuedCount == 0, "order " + renderer.sortingOrder);

        // The font resolves to itself and draws with its own material.
        Case("font-resolves", font.Resolved == font && font.materialInstance == font.material &&
             deferred.GetComponent<Renderer>().sharedMaterial == font.material, "");

        // A destroyed mesh left in the queue is skipped.
        Pix2dTextMesh gone = MakeMesh("case-gone");
        gone.Font = font;
        gone.text = "A";
        Object.DestroyImmediate(gone.gameObject);
        Pix2dTextMesh.Commit();
        Case("destroyed-skipped", Pix2dUpdateManager.QueuedCount == 0, "");

        // Wrapping reuses its result while the text stays.
        b.WrapEnabled = true;
        b.WrapWidth = 26;
        b.text = "ABC DEF GH";
        Pix2dTextMesh.Commit();
        string first = b.FormattedText;
        b.color = Color.blue;
        b.Anchor = 6;
        Pix2dTextMesh.Commit();
        Case("wrap-kept", ReferenceEquals(first, b.FormattedText) && first == "ABC \nDEF \nGH",
             Escape(b.FormattedText));

        Bounds bounds = b.EstimateBoundsForString("AB");
        Vector2 size = b.MeasureString("AB");
        Case("estimate-bounds", Mathf.Abs(bounds.size.x - size.x) < 1e-6f && Mathf.Abs(bounds.size.y + size.y) < 1e-6f, "");

        // A colour change after the text's own colours changed tints the new
        // ones: white text, then red markup text, then white text again.
        Pix2dTextMesh m = MakeMesh("case-tint");
        m.Font = font;
        m.MarkupEnabled = true;
        string tints = "";
        foreach (string line in new[] { "A", "^cF00FA", "A" })
        {
            m.text = line;
            Pix2dTextMesh.Commit();
            m.color = Color.green;
            Pix2dTextMesh.Commit();
            Color32 k = m.GetComponent<MeshFilter>().sharedMesh.colors32[0];
            tints += k.r + "," + k.g + "," + k.b + " ";
            m.color = Color.white;
            Pix2dTextMesh.Commit();
        }
        Case("tint-follows-text", tints == "0,255,0 0,0,0 0,255,0 ", tints);
        Object.Destroy(m.gameObject);

        Object.Destroy(a.gameObject);
        Object.Destroy(b.gameObject);
        SourceRecordCases.Run(Case);
        ProbeLog.Line("cases " + failures + " failed");
    }

    static string Escape(string s)
    {
        StringBuilder b = new StringBuilder();
        foreach (char c in s)
        {
            if (b.Length > 0)
                b.Append(',');
            b.Append((int)c);
        }
        return b.Length == 0 ? "-" : b.ToString();
    }

    void Update()
    {
        ++frame;
        // The last frames keep one text: the screenshot is of the last
        // presented frame, which may trail the last one run.
        int parity = frame >= StableFrom ? 0 : frame & 1;
        bool watch = frame >= 160;
        StringBuilder flags = watch ? new StringBuilder() : null;
        deferred.text = DeferredTexts[0];
        if (watch) flags.Append((int)(Pix2dTextMesh.ChangeFlags)pendingField.GetValue(deferred));
        deferred.text = DeferredTexts[1];
        if (watch) flags.Append(',').Append((int)(Pix2dTextMesh.ChangeFlags)pendingField.GetValue(deferred));
        deferred.text = DeferredFinal[parity];
        if (watch)
        {
            flags.Append(',').Append((int)(Pix2dTextMesh.ChangeFlags)pendingField.GetValue(deferred));
            pendingAfterSets = flags.ToString();
        }
        // A colour-only change every frame: the same tint, so nothing shows.
        tinted.color = tint;
    }

    void LateUpdate()
    {
        if (frame == 30)
            start = GC.GetAllocatedBytesForCurrentThread();
        else if (frame == 150)
        {
            long bytes = GC.GetAllocatedBytesForCurrentThread() - start;
            int meshes = Object.FindObjectsOfType(typeof(Pix2dTextMesh)).Length;
            ProbeLog.Line("garbage " + bytes + " bytes over 120 refreshes, " + meshes + " text meshes");
        }
    }

    public void BeforeRender()
    {
        if (frame < 160)
            return;
        int pending = (int)(Pix2dTextMesh.ChangeFlags)pendingField.GetValue(deferred);
        ProbeLog.Line("deferred frame " + frame + " text " + deferred.text + " flags " + pendingAfterSets + " at-render " +
                      pending + " queued " + Pix2dUpdateManager.QueuedCount);
        foreach (Object found in Object.FindObjectsOfType(typeof(Pix2dTextMesh)))
            Dump((Pix2dTextMesh)found);
    }

    static void Dump(Pix2dTextMesh text)
    {
        Mesh mesh = text.GetComponent<MeshFilter>().sharedMesh;
        StringBuilder b = new StringBuilder("text ").Append(text.name).Append(" f ").Append(Escape(text.FormattedText));
        if (mesh == null)
        {
            ProbeLog.Line(b.Append(" none").ToString());
            return;
        }
        ProbeLog.AppendMesh(b, mesh);
        ProbeLog.Line(b.ToString());
    }
}
