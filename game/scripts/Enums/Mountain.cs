namespace Enums
{
    /// The mountains in playing order: tens digit the world plus one, units the place in the world.
    public enum Mountain
    {
        Mountain11 = 11,
        Mountain12 = 12,
        Mountain13 = 13,
        Mountain14 = 14,
        Mountain15 = 15,
        Mountain21 = 21,
        Mountain22 = 22,
        Mountain23 = 23,
        Mountain24 = 24,
        Mountain31 = 31,
        Mountain32 = 32,
        Mountain33 = 33,
        Mountain34 = 34,
        Mountain41 = 41,
        Mountain42 = 42,
        Mountain43 = 43,
        Mountain44 = 44,
    }
}
