namespace Enums
{
    /// A skin class (slot group). 8, 10, 17 and 18 are colour classes: tinted, never dressed.
    public enum VornSkinItemClass
    {
        Class00 = 0,
        Class01 = 1,
        Class02 = 2,
        Class03 = 3,
        Class04 = 4,
        Class05 = 5,
        Class06 = 6,
        Class07 = 7,
        Class08 = 8,
        Class09 = 9,
        Class10 = 10,
        Class11 = 11,
        Class12 = 12,
        Class13 = 13,
        Class14 = 14,
        Class15 = 15,
        Class16 = 16,
        Class17 = 17,
        Class18 = 18,
        Class19 = 19,
        Class20 = 20,
    }
}
