using VeltoEngine;

namespace Misc
{
    /// The seam to the animator's parameters: a float parameter and a
    /// trigger by name. Empty until the animator's parameters land (the
    /// Animator and avatars issue fills these calls); the values are kept
    /// so that a test can read what was set.
    public static class AnimatorSeam
    {
        public static float LastFloat;
        public static int Triggers;

        public static void SetFloat(Animator animator, string parameter, float value)
        {
            LastFloat = value;
        }

        public static void SetTrigger(Animator animator, string trigger)
        {
            Triggers++;
        }
    }
}
