using Signals;
using Touches;
using VeltoEngine;

namespace Screens
{
    /// A button made of the touch input's per-object reports: pressed when
    /// a touch that began on it also ends on it.
    public class TouchButton : MonoBehaviour
    {
        public readonly Signal pressed = new Signal();
        public bool armed;

        void OnEnable() { Register(); }
        void OnDisable() { Unregister(); }

        void Register()
        {
            TouchInput.BeganOnObject.AddListener(gameObject, nameof(OnTouchDown));
            TouchInput.EndedOnObject.AddListener(gameObject, nameof(OnTouchUp));
            TouchInput.TouchEnded.AddListener(gameObject, nameof(Disarm));
        }

        void Unregister()
        {
            TouchInput.BeganOnObject.RemoveListener(gameObject, nameof(OnTouchDown));
            TouchInput.EndedOnObject.RemoveListener(gameObject, nameof(OnTouchUp));
            TouchInput.TouchEnded.RemoveListener(gameObject, nameof(Disarm));
        }

        public void OnTouchDown(int id)
        {
            if (id == gameObject.GetInstanceID())
                armed = true;
        }

        public void OnTouchUp(int id)
        {
            if (id == gameObject.GetInstanceID() && armed)
            {
                Debug.Log(Literals.TouchButtonPressed + name);
                pressed.Send();
            }
            armed = false;
        }

        public void Disarm() { armed = false; }
    }
}
