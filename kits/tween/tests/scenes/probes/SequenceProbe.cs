using System;
using System.Collections.Generic;
using VeltoEngine;

/// Runs the sequence table: makes its tweens at the end of frame 0, then
/// its sequences from them (each item in table order), and at the end of
/// each frame logs every tween's member and makes the frame's control
/// calls. Callback items log a line when they fire, as the tweens' and
/// sequences' own callbacks do.
public class SequenceProbe : CaseProbe
{
    public TextAsset cases;
    public Material quadMaterial;

    readonly List<TweenCase> m_Tweens = new List<TweenCase>();
    readonly Dictionary<string, TweenCase> m_TweensById = new Dictionary<string, TweenCase>();
    readonly Dictionary<string, Sequence> m_Sequences = new Dictionary<string, Sequence>();
    CaseRow m_Table;
    List<CaseRow> m_SequenceRows;

    protected override int lastFrame
    {
        get { return m_Table.Int("frames", 0); }
    }

    void Awake()
    {
        StartCases();
        m_Table = new CaseRow(CaseTable.Parse(cases.text));
        foreach (CaseRow row in CaseRow.Rows(m_Table.fields, "tweens"))
        {
            TweenCase tweenCase = new TweenCase(row, quadMaterial);
            m_Tweens.Add(tweenCase);
            m_TweensById[tweenCase.id] = tweenCase;
            tweenCase.SetStart();
        }
        m_SequenceRows = CaseRow.Rows(m_Table.fields, "sequences");
        StartFrames();
    }

    protected override void Controls()
    {
        if (TweenCase.frame == 0)
            Build();
        foreach (TweenCase tweenCase in m_Tweens)
            TweenControls(tweenCase);
        foreach (CaseRow row in m_SequenceRows)
            SequenceControls(row);
    }

    void Build()
    {
        foreach (TweenCase tweenCase in m_Tweens)
            tweenCase.Create();
        foreach (CaseRow row in m_SequenceRows)
            m_Sequences[row.Text("id", null)] = MakeSequence(row);
        List<object> takeOver = m_Table.List("takeOver");
        if (takeOver.Count == 3)
        {
            int frame = (int)(double)takeOver[0];
            TweenCase taken = m_TweensById[(string)takeOver[2]];
            // A callback of one running tween hands another to a new sequence, inside the pass.
            m_TweensById[(string)takeOver[1]].onUpdate = () =>
            {
                if (TweenCase.frame != frame)
                    return;
                Sequence adopter = new Sequence(TweenCase.LogCallbacks(new SequenceParms().Id("adopter"), "adopter",
                                                                       false));
                adopter.Append(taken.tween);
                adopter.Play();
                new ProbeLog().Add("seq", "adopter").Add("duration", adopter.duration).Write();
            };
        }
    }

    Sequence MakeSequence(CaseRow row)
    {
        string id = row.Text("id", null);
        SequenceParms parameters = TweenCase.LogCallbacks(new SequenceParms().Id(id), id, row.Bool("logUpdates"))
            .Loops(row.Int("loops", 1), (LoopKind)row.Int("loopType", 0)).TimeScale(row.Float("timeScale", 1))
            .UpdateType((UpdateKind)row.Int("updateType", 0)).AutoKill(!row.Bool("keep"));
        Sequence sequence = new Sequence(parameters);
        foreach (object entry in row.List("items"))
        {
            List<object> item = (List<object>)entry;
            string kind = (string)item[0];
            switch (kind)
            {
                case "append": sequence.Append(Child(item[1])); break;
                case "prepend": sequence.Prepend(Child(item[1])); break;
                case "insert": sequence.Insert((float)(double)item[1], Child(item[2])); break;
                case "appendInterval": sequence.AppendInterval((float)(double)item[1]); break;
                case "prependInterval": sequence.PrependInterval((float)(double)item[1]); break;
                case "callback": InsertCallback(sequence, id, (float)(double)item[1], (string)item[2]); break;
                case "appendCallback":
                    string name = (string)item[1];
                    sequence.AppendCallback(() => TweenCase.Log(id, "item " + name));
                    break;
                default: throw new ArgumentException("no sequence item " + kind);
            }
        }
        new ProbeLog().Add("seq", id).Add("duration", sequence.duration).Write();
        if (!row.Bool("paused"))
            sequence.Play();
        return sequence;
    }

    static void InsertCallback(Sequence sequence, string id, float time, string name)
    {
        sequence.InsertCallback(time, () => TweenCase.Log(id, "item " + name));
    }

    ITweenComponent Child(object name)
    {
        TweenCase tweenCase;
        if (m_TweensById.TryGetValue((string)name, out tweenCase))
            return tweenCase.tween;
        return m_Sequences[(string)name];
    }

    protected override void AddValues(ProbeLog line)
    {
        line.Raw("values", ValuesOf(m_Tweens));
    }

    void TweenControls(TweenCase tweenCase)
    {
        foreach (object entry in tweenCase.row.List("controls"))
        {
            List<object> control = (List<object>)entry;
            if ((int)(double)control[0] != TweenCase.frame)
                continue;
            string name = (string)control[1];
            if (name != "killTarget")
                throw new ArgumentException("no tween control " + name + " here");
            int count = Twine.Kill(tweenCase.target);
            new ProbeLog().Add("frame", TweenCase.frame).Add("control", name).Add("id", tweenCase.id)
                .Add("result", count).Write();
        }
    }

    void SequenceControls(CaseRow row)
    {
        string id = row.Text("id", null);
        Sequence sequence = m_Sequences[id];
        foreach (object entry in row.List("controls"))
        {
            List<object> control = (List<object>)entry;
            if ((int)(double)control[0] != TweenCase.frame)
                continue;
            string name = (string)control[1];
            float argument = control.Count > 2 ? (float)(double)control[2] : 0;
            object result = null;
            switch (name)
            {
                case "play": sequence.Play(); break;
                case "pause": sequence.Pause(); break;
                case "reverse": sequence.Reverse(); break;
                case "rewind": sequence.Rewind(); break;
                case "restart": sequence.Restart(); break;
                case "complete": sequence.Complete(); break;
                case "kill": sequence.Kill(); break;
                case "goto": result = sequence.GoTo(argument); break;
                default: throw new ArgumentException("no sequence control " + name);
            }
            ProbeLog line = new ProbeLog().Add("frame", TweenCase.frame).Add("control", name).Add("id", id);
            if (result is bool)
                line.Add("result", (bool)result);
            line.Write();
        }
    }
}
