using Screens;
using Signals;

namespace Touches
{
    /// An on-screen button that re-announces its base's press and release.
    public class RelayButton : TouchTarget
    {
        public readonly Signal RelayedPress = new Signal();
        public readonly Signal RelayedRelease = new Signal();

        void Start()
        {
            Pressed.AddListener(gameObject, nameof(OnPressed));
            Released.AddListener(gameObject, nameof(OnReleased));
        }

        public void OnPressed() { RelayedPress.Send(); }
        public void OnReleased() { RelayedRelease.Send(); }
    }
}
