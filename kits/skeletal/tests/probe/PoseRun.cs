using System;
using System.Collections.Generic;
using System.Globalization;
using Sinew;

/// Poses one document over a list of times and prints a line per time.
class PoseRun
{
    readonly string[] m_Args;
    Skeleton m_Skeleton;
    AnimationState m_State;
    readonly List<string> m_Events = new List<string>();
    readonly List<string> m_Callbacks = new List<string>();

    public PoseRun(string[] args) { m_Args = args; }

    public int Run()
    {
        string doc = null, skin = null, times = null;
        float scale = 1, defaultMix = 0;
        List<string> mixes = new List<string>(), start = new List<string>(), at = new List<string>();
        for (int i = 0; i + 1 < m_Args.Length; i += 2)
        {
            string value = m_Args[i + 1];
            switch (m_Args[i])
            {
                case "--doc": doc = value; break;
                case "--scale": scale = SinewProbe.ParseFloat(value); break;
                case "--skin": skin = value; break;
                case "--default-mix": defaultMix = SinewProbe.ParseFloat(value); break;
                case "--mix": mixes.Add(value); break;
                case "--set": start.Add("set:" + value); break;
                case "--add": start.Add("add:" + value); break;
                case "--at": at.Add(value); break;
                case "--times": times = value; break;
                default: throw new ArgumentException("unknown option " + m_Args[i]);
            }
        }
        SkeletonJson json = new SkeletonJson(new ProbeAttachmentLoader());
        json.Scale = scale;
        SkeletonData data = json.ReadSkeletonData(doc);
        AnimationStateData stateData = new AnimationStateData(data);
        stateData.defaultMix = defaultMix;
        foreach (string mix in mixes)
        {
            string[] p = mix.Split(':');
            stateData.SetMix(p[0], p[1], SinewProbe.ParseFloat(p[2]));
        }
        m_Skeleton = new Skeleton(data);
        if (skin != null) m_Skeleton.SetSkin(skin);
        m_Skeleton.SetSlotsToSetupPose();
        m_State = new AnimationState(stateData);
        m_State.Start += (s, track) => m_Callbacks.Add("start " + track + " " + s.GetCurrent(track));
        m_State.End += (s, track) => m_Callbacks.Add("end " + track + " " + s.GetCurrent(track));
        m_State.Complete += (s, track, count) => m_Callbacks.Add("complete " + track + " " + count);
        m_State.Event += (s, track, e) =>
        {
            m_Callbacks.Add("event " + track + " " + e);
            m_Events.Add(e + " " + e.intValue + " " + e.floatValue.ToString("R", CultureInfo.InvariantCulture) + " " + (e.stringValue ?? "null"));
        };
        foreach (string command in start) Command(command);

        PoseWriter writer = new PoseWriter();
        float previous = 0;
        foreach (float time in Times(times))
        {
            float delta = time - previous;
            previous = time;
            m_Skeleton.Update(delta);
            m_State.Update(delta);
            m_State.Apply(m_Skeleton);
            m_Skeleton.UpdateWorldTransform();
            Console.WriteLine(writer.Write(time, m_Skeleton, m_Events, m_Callbacks));
            m_Events.Clear();
            m_Callbacks.Clear();
            foreach (string command in at)
            {
                int colon = command.IndexOf(':');
                if (Math.Abs(SinewProbe.ParseFloat(command.Substring(0, colon)) - time) < 1e-6f)
                    Command(command.Substring(colon + 1));
            }
        }
        return 0;
    }

    void Command(string command)
    {
        string[] p = command.Split(':');
        TrackEntry entry = null;
        switch (p[0])
        {
            case "set":
                entry = m_State.SetAnimation(0, p[1], !(p.Length > 2 && p[2] == "once"));
                break;
            case "add":
                entry = m_State.AddAnimation(0, p[1], !(p.Length > 3 && p[3] == "once"), SinewProbe.ParseFloat(p[2]));
                break;
            case "skin": m_Skeleton.SetSkin(p[1]); break;
            case "clear": m_State.ClearTracks(); break;
            case "attach": m_Skeleton.SetAttachment(p[1], p[2] == "null" ? null : p[2]); break;
            case "setup": m_Skeleton.SetToSetupPose(); break;
            case "mix": m_State.GetCurrent(0).Mix = SinewProbe.ParseFloat(p[1]); break;
            case "x": m_Skeleton.FindBone(p[1]).x = SinewProbe.ParseFloat(p[2]); break;
            default: throw new ArgumentException("unknown command " + command);
        }
        if (entry == null) return;
        string name = entry.Animation.name;
        entry.Start += (s, track) => m_Callbacks.Add("entry-start " + track + " " + name);
        entry.End += (s, track) => m_Callbacks.Add("entry-end " + track + " " + name);
        entry.Complete += (s, track, count) => m_Callbacks.Add("entry-complete " + track + " " + name + " " + count);
        entry.Event += (s, track, e) => m_Callbacks.Add("entry-event " + track + " " + name + " " + e);
    }

    /// "0,0.05,...,3" is 0 to 3 by 0.05; the n-th time is first + n * step,
    /// so no rounding accumulates.
    static List<float> Times(string text)
    {
        List<float> times = new List<float>();
        string[] parts = text.Split(',');
        for (int i = 0; i < parts.Length; i++)
        {
            if (parts[i] == "..." && i >= 2 && i + 1 < parts.Length)
            {
                double first = double.Parse(parts[i - 2], CultureInfo.InvariantCulture);
                double step = double.Parse(parts[i - 1], CultureInfo.InvariantCulture) - first;
                double last = double.Parse(parts[i + 1], CultureInfo.InvariantCulture);
                for (int n = 2; first + n * step < last - step * 1e-3; n++) times.Add((float)(first + n * step));
                continue;
            }
            times.Add(SinewProbe.ParseFloat(parts[i]));
        }
        return times;
    }
}
