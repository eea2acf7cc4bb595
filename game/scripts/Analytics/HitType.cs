namespace Analytics
{
    /// The kind of a hit; the member's name in lower case is the protocol's word for it.
    public enum HitType
    {
        Pageview = 0,
        Screenview = 1,
        Event = 2,
        Transaction = 3,
        Item = 4,
        Social = 5,
        Exception = 6,
        Timing = 7,
    }
}
