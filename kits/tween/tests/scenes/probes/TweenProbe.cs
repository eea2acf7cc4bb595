using System;
using System.Collections.Generic;
using System.Reflection;
using VeltoEngine;

/// Runs the tween table: sets every member, makes the tweens at the end of
/// frame 0, and at the end of each frame logs the frame's clocks and every
/// member, then makes that frame's control calls. Callbacks are logged as
/// they fire. With TWINE_PROBE_ROAD=accessors in the environment the
/// plug-ins take the member accessors instead of reflection.
public class TweenProbe : CaseProbe
{
    public TextAsset cases;
    public Material quadMaterial;

    readonly List<TweenCase> m_Cases = new List<TweenCase>();
    object m_Table;
    CaseRow m_TableRow;
    int m_LastFrame;

    protected override int lastFrame
    {
        get { return m_LastFrame; }
    }

    void Awake()
    {
        StartCases();
        if (Environment.GetEnvironmentVariable("TWINE_PROBE_ROAD") == "accessors")
            typeof(Twine).GetField("isIOS", BindingFlags.NonPublic | BindingFlags.Static).SetValue(null, false);
        RunChecks();
        m_Table = CaseTable.Parse(cases.text);
        foreach (CaseRow row in CaseRow.Rows(m_Table, "tweens"))
            m_Cases.Add(new TweenCase(row, quadMaterial));
        foreach (TweenCase tweenCase in m_Cases)
            tweenCase.SetStart();
        m_TableRow = new CaseRow(m_Table);
        m_LastFrame = m_TableRow.Int("frames", 0);
        StartFrames();
    }

    static void Check(string name, bool ok)
    {
        new ProbeLog().Add("check", name).Add("ok", ok).Write();
    }

    /// Parameters that leave nothing to tween give no tween, and raise nothing.
    void RunChecks()
    {
        Members spare = GameObject.Find("Members7").GetComponent<Members>();
        Check("null target", Twine.To(null, 1, new TweenParms().Prop("position", Vector3.one)) == null);
        Check("no property", Twine.To(spare, 1, new TweenParms()) == null);
        Check("null end value", Twine.To(spare, 1, new TweenParms().Prop("vector3Field", null)) == null);
        Check("unknown member", Twine.To(spare, 1, new TweenParms().Prop("nothing", 1f)) == null);
        Check("wrong value type", Twine.To(spare, 1, new TweenParms().Prop("vector3Field", 3)) == null);
        // A speed of 0 gives a duration of 0: the tween ends at its first step.
        spare.floatField = 1;
        Tweener stalled = Twine.To(spare, 0, new TweenParms().Prop("floatField", 4f).SpeedBased());
        Check("speed 0 ends at once", stalled != null && stalled.Update(0.01f) && stalled.duration == 0 &&
                                          spare.floatField == 4);
        Tweener endless = Twine.To(spare, 2, new TweenParms()
            .Prop("vector2Field", new Vector2(float.PositiveInfinity, 0)).SpeedBased());
        Check("infinite change ends at once", endless != null && endless.Update(0.01f) && endless.duration == 0);
        Twine.Kill(spare);
    }

    protected override void Controls()
    {
        if (TweenCase.frame == 0)
        {
            foreach (TweenCase tweenCase in m_Cases)
                tweenCase.Create();
        }
        foreach (TweenCase tweenCase in m_Cases)
            RunControls(tweenCase);
        foreach (object change in m_TableRow.List("engineTimeScale"))
        {
            List<object> pair = (List<object>)change;
            if ((int)(double)pair[0] == TweenCase.frame)
                Time.timeScale = (float)(double)pair[1];
        }
        foreach (object shot in m_TableRow.List("screenshots"))
        {
            if ((int)(double)shot == TweenCase.frame)
                Application.CaptureScreenshot("tween-" + TweenCase.frame + ".png");
        }
    }

    protected override void AddValues(ProbeLog line)
    {
        line.Raw("values", ValuesOf(m_Cases));
    }

    void RunControls(TweenCase tweenCase)
    {
        foreach (object entry in tweenCase.row.List("controls"))
        {
            List<object> control = (List<object>)entry;
            if ((int)(double)control[0] != TweenCase.frame)
                continue;
            string name = (string)control[1];
            float argument = control.Count > 2 ? (float)(double)control[2] : 0;
            Tweener tween = tweenCase.tween;
            object result = null;
            switch (name)
            {
                case "pause": tween.Pause(); break;
                case "play": tween.Play(); break;
                case "playForward": tween.PlayForward(); break;
                case "playBackwards": tween.PlayBackwards(); break;
                case "reverse": tween.Reverse(); break;
                case "rewind": tween.Rewind(); break;
                case "restart": tween.Restart(); break;
                case "complete": tween.Complete(); break;
                case "kill": tween.Kill(); break;
                case "goto": result = tween.GoTo(argument); break;
                case "easeType": tween.easeType = (EaseKind)(int)argument; break;
                case "update": result = tween.Update(argument); break;
                case "killTarget": result = Twine.Kill(tweenCase.target); break;
                default: throw new ArgumentException("no control " + name);
            }
            ProbeLog line = new ProbeLog().Add("frame", TweenCase.frame).Add("control", name).Add("id", tweenCase.id);
            if (result is bool)
                line.Add("result", (bool)result);
            else if (result is int)
                line.Add("result", (int)result);
            line.Write();
        }
    }
}
