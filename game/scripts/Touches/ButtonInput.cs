using Signals;
using VeltoEngine;

namespace Touches
{
    /// Two relay buttons as a second pair of action events (nothing listens yet).
    public class ButtonInput : MonoBehaviour
    {
        public static readonly Signal ButtonActionB = new Signal(typeof(bool));
        public static readonly Signal ButtonActionA = new Signal();

        public RelayButton buttonA;
        public RelayButton buttonB;

        void Start()
        {
            buttonA.RelayedPress.AddListener(gameObject, nameof(OnPressA));
            buttonB.RelayedPress.AddListener(gameObject, nameof(OnPressB));
            buttonB.RelayedRelease.AddListener(gameObject, nameof(OnReleaseB));
        }

        public void OnPressA() { ButtonActionA.Send(); }
        public void OnPressB() { ButtonActionB.Send(true); }
        public void OnReleaseB() { ButtonActionB.Send(false); }
    }
}
