namespace VeltoEngine
{
    /// How the frictions or bouncinesses of two touching colliders combine;
    /// of two modes the higher wins.
    public enum PhysicMaterialCombine
    {
        Average = 0,
        Multiply = 1,
        Minimum = 2,
        Maximum = 3,
    }
}
