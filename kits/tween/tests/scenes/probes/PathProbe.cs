using System;
using System.Collections.Generic;
using VeltoEngine;

/// Runs the path table: one path tween per row on a transform, made at the
/// end of frame 0; at the end of each frame logs every transform's position
/// and the forward vector of those that turn, then makes the frame's
/// control calls (partial paths, a point on the path).
public class PathProbe : CaseProbe
{
    public TextAsset cases;
    public Material quadMaterial;

    class PathCase
    {
        public CaseRow row;
        public string id;
        public Transform target;
        public Vector3PathPlugin plugin;
        public Tweener tween;
    }

    readonly List<PathCase> m_Cases = new List<PathCase>();
    CaseRow m_Table;

    protected override int lastFrame
    {
        get { return m_Table.Int("frames", 0); }
    }

    void Awake()
    {
        StartCases();
        m_Table = new CaseRow(CaseTable.Parse(cases.text));
        foreach (CaseRow row in CaseRow.Rows(m_Table.fields, "paths"))
        {
            PathCase pathCase = new PathCase();
            pathCase.row = row;
            pathCase.id = row.Text("id", null);
            pathCase.target = GameObject.Find(row.Text("target", null)).transform;
            CaseValues.Write(pathCase.target, row.Text("member", "position"), CaseValues.Make("Vector3", row.Get("set")));
            m_Cases.Add(pathCase);
        }
        StartFrames();
    }

    protected override void Controls()
    {
        if (TweenCase.frame == 0)
        {
            foreach (PathCase pathCase in m_Cases)
                Create(pathCase);
        }
        if (TweenCase.frame == 2)
        {
            foreach (PathCase pathCase in m_Cases)
                new ProbeLog().Add("path", pathCase.id).Add("extra", pathCase.plugin.hasExtraStartPoint).Write();
        }
        foreach (PathCase pathCase in m_Cases)
            Controls(pathCase);
    }

    static void Create(PathCase pathCase)
    {
        CaseRow row = pathCase.row;
        Vector3[] points = (Vector3[])CaseValues.Make("Vector3[]", row.Get("points"));
        PathKind kind = (PathKind)row.Int("kind", 0);
        Vector3PathPlugin plugin = new Vector3PathPlugin(points, row.Bool("relative"), kind);
        if (row.Bool("closed"))
            plugin.SetClosed();
        if (row.Has("lockPosition"))
            plugin.LockPositionAxes((AxisFlags)row.Int("lockPosition", 0));
        switch (row.Text("orient", null))
        {
            case "path":
                plugin.OrientAlongPath(row.Float("lookAhead", 0.0001f), (AxisFlags)row.Int("lockRotation", 0));
                break;
            case "position":
                plugin.FacePosition((Vector3)CaseValues.Make("Vector3", row.Get("lookPosition")));
                break;
            case "transform":
                plugin.FaceTransform(GameObject.Find(row.Text("lookTarget", null)).transform);
                break;
        }
        pathCase.plugin = plugin;
        TweenParms parameters = TweenCase.LogCallbacks(new TweenParms(), pathCase.id, false)
            .Prop(row.Text("member", "position"), plugin).Id(pathCase.id)
            .Loops(row.Int("loops", 1), (LoopKind)row.Int("loopType", 0));
        if (row.Has("ease"))
            parameters.Ease((EaseKind)row.Int("ease", 0), row.Float("overshoot", Twine.defaultEaseOvershootOrAmplitude));
        if (row.Bool("speedBased"))
            parameters.SpeedBased();
        float duration = row.Float("duration", 1);
        pathCase.tween = row.Bool("from")
            ? Twine.From(pathCase.target, duration, parameters)
            : Twine.To(pathCase.target, duration, parameters);
    }

    protected override void AddValues(ProbeLog line)
    {
        System.Text.StringBuilder values = new System.Text.StringBuilder("{");
        System.Text.StringBuilder forwards = new System.Text.StringBuilder("{");
        foreach (PathCase pathCase in m_Cases)
        {
            if (values.Length > 1)
                values.Append(", ");
            values.Append(ProbeLog.Quoted(pathCase.id)).Append(": ")
                .Append(CaseValues.Json(CaseValues.Read(pathCase.target, pathCase.row.Text("member", "position"))));
            if (!pathCase.row.Has("orient"))
                continue;
            if (forwards.Length > 1)
                forwards.Append(", ");
            forwards.Append(ProbeLog.Quoted(pathCase.id)).Append(": ").Append(CaseValues.Json(pathCase.target.forward));
        }
        line.Raw("values", values.Append('}').ToString()).Raw("forward", forwards.Append('}').ToString());
    }

    static void Controls(PathCase pathCase)
    {
        foreach (object entry in pathCase.row.List("controls"))
        {
            List<object> control = (List<object>)entry;
            if ((int)(double)control[0] != TweenCase.frame)
                continue;
            string name = (string)control[1];
            ProbeLog line = new ProbeLog().Add("frame", TweenCase.frame).Add("control", name).Add("id", pathCase.id);
            switch (name)
            {
                case "partial":
                    int start = (int)(double)control[2];
                    int end = (int)(double)control[3];
                    if (control.Count > 4)
                        pathCase.tween.UsePartialPath(start, end, (float)(double)control[4]);
                    else
                        pathCase.tween.UsePartialPath(start, end);
                    break;
                case "resetPath":
                    pathCase.tween.ResetPath();
                    break;
                case "pointOnPath":
                    line.Raw("result", CaseValues.Json(pathCase.tween.GetPointOnPath((float)(double)control[2])));
                    break;
                default:
                    throw new ArgumentException("no path control " + name);
            }
            line.Write();
        }
    }
}
