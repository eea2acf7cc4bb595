using VeltoEngine;

namespace GameProbes
{
    /// A script whose step messages do nothing: the benchmarks' baseline
    /// receiver of as many messages as the game's scripts take.
    public class EmptyStep : MonoBehaviour
    {
        void FixedUpdate() { }
        void Update() { }
    }
}
