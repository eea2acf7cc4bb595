using Screens;
using Signals;

namespace Touches
{
    /// An on-screen button that re-announces its base's press and release.
    public class RelayButton : TouchTarget
    {
        public readonly Signal RelayedPress = new Signal();
        public readonly Signal RelayedRelease = new Signal();

        protected override void Start()
        {
            base.Start();
            Pressed.AddListener(gameObject, nameof(OnPressed));
            // A touch that ends on the button is its release.
            Tapped.AddListener(gameObject, nameof(OnReleased));
        }

        public void OnPressed() { RelayedPress.Send(); }
        public void OnReleased() { RelayedRelease.Send(); }
    }
}
