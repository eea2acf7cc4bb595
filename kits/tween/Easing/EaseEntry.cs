/// One entry of the ease table: the ease of a kind and its mirror (the
/// inverse), which mirrored ping-pong loops run on the way back; in-out
/// eases and the linear one have none.
public class EaseEntry
{
    public EaseFunction ease;
    public EaseFunction inverse;

    // The 34 entries, by family in the order of the kinds, the linear one last.
    static readonly EaseEntry[] s_Entries = BuildTable();

    public EaseEntry(EaseFunction ease, EaseFunction inverse)
    {
        this.ease = ease;
        this.inverse = inverse;
    }

    /// The entry of a kind; 0, 31 (the curve ease, which plug-ins make
    /// themselves) and any value outside 1-34 give the linear entry.
    public static EaseEntry Get(EaseKind kind)
    {
        int value = (int)kind;
        if (value >= 1 && value <= 30)
            return s_Entries[value - 1];
        if (value >= 32 && value <= 34)
            return s_Entries[value - 2];
        return s_Entries[s_Entries.Length - 1];
    }

    static EaseEntry[] BuildTable()
    {
        EaseEntry[] entries = new EaseEntry[34];
        int next = 0;
        next = AddFamily(entries, next, SineEase.In, SineEase.Out, SineEase.InOut);
        next = AddFamily(entries, next, QuadraticEase.In, QuadraticEase.Out, QuadraticEase.InOut);
        next = AddFamily(entries, next, CubicEase.In, CubicEase.Out, CubicEase.InOut);
        next = AddFamily(entries, next, QuarticEase.In, QuarticEase.Out, QuarticEase.InOut);
        next = AddFamily(entries, next, QuinticEase.In, QuinticEase.Out, QuinticEase.InOut);
        next = AddFamily(entries, next, ExponentialEase.In, ExponentialEase.Out, ExponentialEase.InOut);
        next = AddFamily(entries, next, CircularEase.In, CircularEase.Out, CircularEase.InOut);
        next = AddFamily(entries, next, ElasticEase.In, ElasticEase.Out, ElasticEase.InOut);
        next = AddFamily(entries, next, BackEase.In, BackEase.Out, BackEase.InOut);
        next = AddFamily(entries, next, BounceEase.In, BounceEase.Out, BounceEase.InOut);
        next = AddFamily(entries, next, FifthPowerEase.In, FifthPowerEase.Out, FifthPowerEase.InOut);
        entries[next] = new EaseEntry(LinearEase.Apply, null);
        return entries;
    }

    static int AddFamily(EaseEntry[] entries, int next, EaseFunction easeIn, EaseFunction easeOut,
                         EaseFunction easeInOut)
    {
        entries[next] = new EaseEntry(easeIn, easeOut);
        entries[next + 1] = new EaseEntry(easeOut, easeIn);
        entries[next + 2] = new EaseEntry(easeInOut, null);
        return next + 3;
    }
}
