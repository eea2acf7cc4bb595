using System.Collections.Generic;
using VeltoEngine;

/// One row of the tween table: its target, its member, and the tween made
/// from it with TweenParms as a game makes one.
public class TweenCase
{
    public readonly CaseRow row;
    public readonly string id;
    public readonly object target;
    public readonly string member;
    public readonly string type;
    public readonly string plugin;
    public Tweener tween;
    /// Run by the tween's update callback after its line, when set.
    public System.Action onUpdate;

    // The probe's frame and whether a pass or the probe's controls run, for the callback lines.
    public static int frame;
    public static string phase = "pass";

    public TweenCase(CaseRow row, Material quadMaterial)
    {
        this.row = row;
        id = row.Text("id", null);
        member = row.Text("member", null);
        type = row.Text("type", null);
        plugin = row.Text("plugin", null);
        target = FindTarget(row.Text("target", null), quadMaterial);
    }

    public static object FindTarget(string name, Material quadMaterial)
    {
        if (name == "QuadMaterial")
            return quadMaterial;
        if (name == "null")
            return null;
        GameObject found = GameObject.Find(name);
        if (found == null)
            throw new System.ArgumentException("no object " + name + " in the scene");
        Members members = found.GetComponent<Members>();
        return members != null ? (object)members : found.transform;
    }

    /// The member's value as the table writes it.
    public string ReadJson()
    {
        if (target == null)
            return "null";
        Material material = target as Material;
        if (material != null)
        {
            if (plugin == "MaterialFloat")
                return CaseValues.Json(material.GetFloat(row.Text("shaderProperty", null)));
            return CaseValues.Json(material.GetColor(row.Text("colorName", "_Color")));
        }
        return CaseValues.Json(CaseValues.Read(target, member));
    }

    /// Puts the member on the row's "set" value before any tween runs.
    public void SetStart()
    {
        foreach (object extra in row.List("extraProps"))
        {
            CaseRow prop = new CaseRow(extra);
            if (prop.Has("set"))
                CaseValues.Write(target, prop.Text("member", null), CaseValues.Make(prop.Text("type", null), prop.Get("set")));
        }
        if (!row.Has("set") || target == null)
            return;
        object value = CaseValues.Make(type, row.Get("set"));
        Material material = target as Material;
        if (material == null)
            CaseValues.Write(target, member, value);
        else if (plugin == "MaterialFloat")
            material.SetFloat(row.Text("shaderProperty", null), (float)value);
        else
            material.SetColor(row.Text("colorName", "_Color"), (Color)value);
    }

    object EndValue()
    {
        bool relative = row.Bool("relative");
        object end = CaseValues.Make(row.Text("endType", type), row.Get("end"));
        switch (plugin)
        {
            case null:
                return end;
            case "Vector3X":
                return new Vector3XPlugin((float)end, relative);
            case "Vector3Y":
                return new Vector3YPlugin((float)end, relative);
            case "Vector3Z":
                return new Vector3ZPlugin((float)end, relative);
            case "Integer":
                return new IntegerPlugin((float)end, relative);
            case "MaterialColor":
                MaterialColorPlugin color = new MaterialColorPlugin((Color)end, relative);
                return row.Has("colorName") ? color.ColorProperty(row.Text("colorName", null)) : color;
            case "MaterialFloat":
                return new MaterialFloatPlugin((float)end, relative).ShaderProperty(row.Text("shaderProperty", null));
            case "Quaternion":
                QuaternionPlugin rotation = end is Vector3
                    ? new QuaternionPlugin((Vector3)end, relative)
                    : new QuaternionPlugin((Quaternion)end, relative);
                return rotation.KeepFullTurns(row.Bool("keepFullTurns"));
        }
        throw new System.ArgumentException("no plug-in " + plugin);
    }

    public TweenParms Parameters()
    {
        TweenParms parameters = new TweenParms().Prop(member, EndValue(), row.Bool("relative"))
            .Id(id).Loops(row.Int("loops", 1), (LoopKind)row.Int("loopType", 0))
            .TimeScale(row.Float("timeScale", 1)).UpdateType((UpdateKind)row.Int("updateType", 0))
            .Delay(row.Float("delay", 0)).AutoKill(!row.Bool("keep"));
        // Further properties of the same target, plain end values in the row's units.
        foreach (object extra in row.List("extraProps"))
        {
            CaseRow prop = new CaseRow(extra);
            parameters.Prop(prop.Text("member", null), CaseValues.Make(prop.Text("type", null), prop.Get("end")));
        }
        if (row.Has("ease"))
            parameters.Ease((EaseKind)row.Int("ease", 0), row.Float("overshoot", Twine.defaultEaseOvershootOrAmplitude),
                            row.Float("period", Twine.defaultEasePeriod));
        if (row.Bool("speedBased"))
            parameters.SpeedBased();
        if (row.Bool("wholeNumbers"))
            parameters.WholeNumbers();
        if (row.Bool("paused"))
            parameters.Pause();
        return parameters;
    }

    public void Create()
    {
        TweenParms parameters = Parameters();
        LogCallbacks(parameters, id, row.Bool("logUpdates")).OnPluginOverwritten(() => Log(id, "overwritten"));
        if (row.Bool("logUpdates"))
            parameters.OnUpdate(() =>
            {
                Log(id, "update");
                if (onUpdate != null)
                    onUpdate();
            });
        float duration = row.Float("duration", 1);
        tween = row.Bool("from") ? Twine.From(target, duration, parameters) : Twine.To(target, duration, parameters);
    }

    public static void Log(string id, string kind)
    {
        ProbeLog line = new ProbeLog().Add("frame", frame).Add("cb", kind).Add("id", id).Add("phase", phase);
        if (kind == "complete")
            line.Add("listed", Twine.GetTweensById(id, false).Count > 0);
        line.Write();
    }

    /// Every callback of the tween or sequence logs a line.
    public static TParms LogCallbacks<TParms>(TParms parameters, string id, bool updates)
        where TParms : TweenParmsSetters<TParms>
    {
        parameters.OnStart(() => Log(id, "start"))
            .OnLoopComplete(() => Log(id, "loop"))
            .OnComplete(() => Log(id, "complete"))
            .OnPause(() => Log(id, "pause"))
            .OnPlay(() => Log(id, "play"))
            .OnRewound(() => Log(id, "rewound"));
        if (updates)
            parameters.OnUpdate(() => Log(id, "update"));
        return parameters;
    }
}
