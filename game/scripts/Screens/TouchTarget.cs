using Signals;
using Touches;
using VeltoEngine;

namespace Screens
{
    /// A touch area: turns presses and taps on its own object, as the touch
    /// input announces them by instance id, into two signals of its own.
    public class TouchTarget : MonoBehaviour
    {
        public readonly Signal Tapped;
        public readonly Signal Pressed;

        public TouchTarget()
        {
            Tapped = new Signal();
            Pressed = new Signal();
        }

        protected virtual void Start()
        {
            Register();
        }

        protected virtual void OnEnable()
        {
            Unregister();
            Register();
        }

        protected virtual void OnDisable()
        {
            Unregister();
        }

        void Register()
        {
            if (!TouchInput.BeganOnObject.HasListener(gameObject, nameof(OnObjectPressed)))
                TouchInput.BeganOnObject.AddListener(gameObject, nameof(OnObjectPressed));
            if (!TouchInput.EndedOnObject.HasListener(gameObject, nameof(OnObjectTapped)))
                TouchInput.EndedOnObject.AddListener(gameObject, nameof(OnObjectTapped));
            if (!TouchInput.TouchEnded.HasListener(gameObject, nameof(OnTouchEnded)))
                TouchInput.TouchEnded.AddListener(gameObject, nameof(OnTouchEnded));
        }

        void Unregister()
        {
            TouchInput.BeganOnObject.RemoveListener(gameObject, nameof(OnObjectPressed));
            TouchInput.EndedOnObject.RemoveListener(gameObject, nameof(OnObjectTapped));
            TouchInput.TouchEnded.RemoveListener(gameObject, nameof(OnTouchEnded));
        }

        public void OnObjectPressed(int id)
        {
            if (id == gameObject.GetInstanceID())
                Pressed.Send();
        }

        public void OnObjectTapped(int id)
        {
            if (id == gameObject.GetInstanceID())
                Tapped.Send();
        }

        public void OnTouchEnded() { }
    }
}
