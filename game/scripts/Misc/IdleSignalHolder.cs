using Signals;
using VeltoEngine;

namespace Misc
{
    /// Holds a signal nothing uses.
    public class IdleSignalHolder : MonoBehaviour
    {
        public static readonly Signal Unused = new Signal();

        void Start() { }
        void Update() { }
    }
}
