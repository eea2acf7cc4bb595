using System.Collections;
using System.Collections.Generic;
using VeltoEngine;

/// Applies the pending changes of queued text meshes together, once a
/// frame (LateUpdate, every kit camera before it culls, and Commit), so
/// many setter calls cost one rebuild. Lives on a hidden object of its own
/// that survives scene loads.
public class Pix2dUpdateManager : MonoBehaviour
{
    public const string ObjectName = "Pix2dUpdateManager";

    static Pix2dUpdateManager instance;

    List<Pix2dTextMesh> textMeshes = new List<Pix2dTextMesh>(64);
    bool flushing;

    public static Pix2dUpdateManager Instance
    {
        get
        {
            if (instance == null)
            {
                instance = (Pix2dUpdateManager)Object.FindObjectOfType(typeof(Pix2dUpdateManager));
                if (instance == null)
                {
                    GameObject go = new GameObject(ObjectName);
                    go.hideFlags = (HideFlags)3;
                    instance = go.AddComponent<Pix2dUpdateManager>();
                    Object.DontDestroyOnLoad(go);
                }
            }
            return instance;
        }
    }

    /// The meshes queued and not yet applied (for tests and tools).
    public static int QueuedCount { get { return instance == null ? 0 : instance.textMeshes.Count; } }

    public static void QueueCommit(Pix2dTextMesh textMesh)
    {
        Instance.textMeshes.Add(textMesh);
    }

    /// Applies the queue now. Without a manager nothing can be queued, so
    /// none is created here (cameras call this every frame).
    public static void FlushQueues()
    {
        if (instance != null)
            instance.Flush();
    }

    void Awake()
    {
        if (instance != null && instance != this)
        {
            Destroy(this);
            return;
        }
        instance = this;
    }

    void Flush()
    {
        if (flushing || textMeshes.Count == 0)
            return;
        flushing = true;
        int count = textMeshes.Count;
        for (int i = 0; i < count; ++i)
        {
            Pix2dTextMesh textMesh = textMeshes[i];
            if (textMesh != null)
                textMesh.ApplyChanges();
        }
        // Meshes changed while this ran queued themselves again behind the
        // entries applied; they wait for the next flush.
        textMeshes.RemoveRange(0, count);
        flushing = false;
    }

    void LateUpdate()
    {
        Flush();
    }

    void OnEnable()
    {
        StartCoroutine(FlushOnce());
    }

    IEnumerator FlushOnce()
    {
        yield return null;
        Flush();
    }
}
