using System.Collections;
using VeltoEngine;

namespace BehaviourTests
{
    /// Holds assets where only the liveness walk can see them: a static field,
    /// and the local of a running coroutine.
    public class LivenessHolder : MonoBehaviour
    {
        public static TextAsset s_Held;

        public static void Hold(TextAsset asset) { s_Held = asset; }
        public static void Release() { s_Held = null; }

        public IEnumerator HoldWhileRunning(TextAsset asset)
        {
            TextAsset local = asset;
            while (local != null)
                yield return null;
        }
    }
}
