using System;
using System.Collections.Generic;
using System.Diagnostics;
using VeltoEngine;

/// The bench-tweens probe: every "Bench" transform of the scene tweened on
/// its position (quadratic out, endless), with a material colour, a
/// material float and a float property of this script beside them. Each
/// frame it notes the managed bytes the main thread allocated since the
/// last frame and the frame's time; after the steady frames it logs them
/// with one transform's position, in one line.
///
/// With TWINE_BENCH_BASELINE set it tweens nothing and runs one empty
/// coroutine instead, as the library runs its real-time loop: the engine's
/// own bytes per frame (a coroutine step's boxed result), which a frame
/// with the tweens must not exceed.
public class BenchProbe : MonoBehaviour
{
    public const int SettleFrames = 10;
    public const int SteadyFrames = 120;
    public static readonly Vector3 Change = new Vector3(4f, 3f, 0f);

    public Material quadMaterial;

    public float Level { get; set; }

    readonly long[] m_Bytes = new long[SteadyFrames];
    readonly double[] m_Milliseconds = new double[SteadyFrames];
    readonly Stopwatch m_Clock = new Stopwatch();
    Transform m_Sampled;
    int m_Transforms;
    long m_LastBytes;
    int m_Frame;

    void Start()
    {
        Application.targetFrameRate = 60;
        if (!string.IsNullOrEmpty(Environment.GetEnvironmentVariable("TWINE_BENCH_BASELINE")))
        {
            StartCoroutine(EveryFrame());
            return;
        }
        List<Transform> movers = new List<Transform>();
        foreach (Transform transform in FindObjectsOfType(typeof(Transform)))
        {
            if (transform.name.StartsWith("Bench", StringComparison.Ordinal))
                movers.Add(transform);
        }
        movers.Sort((a, b) => string.CompareOrdinal(a.name, b.name));
        foreach (Transform mover in movers)
            Twine.To(mover, 1f, new TweenParms().Prop("position", Change).Ease(EaseKind.QuadraticOut).Loops(-1));
        Twine.To(quadMaterial, 1f, new TweenParms().Prop("color", new MaterialColorPlugin(Color.red)).Loops(-1));
        Twine.To(quadMaterial, 1f, new TweenParms()
            .Prop("mainTextureOffset", new MaterialFloatPlugin(2f).ShaderProperty("_Glow")).Loops(-1));
        Twine.To(this, 1f, new TweenParms().Prop("Level", 5f).Loops(-1));
        m_Transforms = movers.Count;
        m_Sampled = movers.Count > 0 ? movers[0] : null;
    }

    System.Collections.IEnumerator EveryFrame()
    {
        while (true)
            yield return null;
    }

    void Update()
    {
        long bytes = GC.GetAllocatedBytesForCurrentThread();
        int steady = m_Frame - SettleFrames;
        if (steady >= 0 && steady < SteadyFrames)
        {
            m_Bytes[steady] = bytes - m_LastBytes;
            m_Milliseconds[steady] = m_Clock.Elapsed.TotalMilliseconds;
        }
        else if (steady == SteadyFrames)
            Report();
        ++m_Frame;
        m_LastBytes = GC.GetAllocatedBytesForCurrentThread();
        m_Clock.Reset();
        m_Clock.Start();
    }

    void Report()
    {
        string bytes = "[";
        string milliseconds = "[";
        for (int i = 0; i < SteadyFrames; ++i)
        {
            bytes += (i > 0 ? ", " : "") + m_Bytes[i];
            milliseconds += (i > 0 ? ", " : "") + ProbeLog.R((float)m_Milliseconds[i]);
        }
        Vector3 sampled = m_Sampled != null ? m_Sampled.position : Vector3.zero;
        new ProbeLog().Add("frame", m_Frame).Add("transforms", m_Transforms).Add("tweens", Twine.totalTweens)
            .Raw("bytes", bytes + "]").Raw("ms", milliseconds + "]").Add("x", sampled.x).Add("y", sampled.y)
            .Add("level", Level).Write();
    }
}
