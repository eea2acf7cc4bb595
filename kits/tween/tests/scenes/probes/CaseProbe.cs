using System.Collections;
using System.Collections.Generic;
using System.Text;
using VeltoEngine;

/// What the table-driven probes share: the library set up as every scene
/// wants it, and the loop at the end of each frame: the frame's line (clocks,
/// fixed steps since the last line, tween count and the probe's values),
/// then the probe's controls of the frame in the "control" phase, and the
/// "done" line after the table's last frame.
public abstract class CaseProbe : MonoBehaviour
{
    int m_FixedSteps;

    /// The table's last frame.
    protected abstract int lastFrame { get; }

    /// The probe's values for the frame's line.
    protected abstract void AddValues(ProbeLog line);

    /// The frame's controls; frame 0 makes the tweens.
    protected abstract void Controls();

    /// One display refresh a frame (1/60 s on the virtual clock), a
    /// permanent host, no overwriting unless a case asks; then the loop.
    protected void StartCases()
    {
        Application.targetFrameRate = 60;
        Twine.Init(true, true, true);
        Twine.EnableOverwriteManager(false);
    }

    protected void StartFrames()
    {
        StartCoroutine(EndOfFrames());
    }

    protected void FixedUpdate()
    {
        ++m_FixedSteps;
    }

    IEnumerator EndOfFrames()
    {
        while (true)
        {
            yield return new WaitForEndOfFrame();
            ProbeLog line = new ProbeLog().Add("frame", TweenCase.frame).Add("dt", Time.deltaTime)
                .Add("rt", Time.realtimeSinceStartup).Add("fixed", m_FixedSteps).Add("fixedDt", Time.fixedDeltaTime)
                .Add("tweens", Twine.totalTweens);
            m_FixedSteps = 0;
            AddValues(line);
            line.Write();
            TweenCase.phase = "control";
            Controls();
            TweenCase.phase = "pass";
            if (TweenCase.frame == lastFrame)
                new ProbeLog().Add("done", TweenCase.frame).Write();
            ++TweenCase.frame;
        }
    }

    /// {"id": value, ...} over the cases, in their order.
    protected static string ValuesOf(List<TweenCase> cases)
    {
        StringBuilder values = new StringBuilder("{");
        for (int i = 0; i < cases.Count; ++i)
        {
            if (i > 0)
                values.Append(", ");
            values.Append(ProbeLog.Quoted(cases[i].id)).Append(": ").Append(cases[i].ReadJson());
        }
        return values.Append('}').ToString();
    }
}
