using Signals;
using Touches;
using VeltoEngine;

namespace Screens
{
    /// Sends touched when the player's trigger enters it or when a touch ends
    /// on its own object (its button).
    public class TouchRelay : MonoBehaviour
    {
        public readonly Signal touched = new Signal();

        void Start()
        {
            TouchInput.EndedOnObject.AddListener(gameObject, nameof(OnObjectTapped));
        }

        public void OnObjectTapped(int id)
        {
            if (id == gameObject.GetInstanceID())
                touched.Send();
        }

        void OnTriggerEnter2D(Collider2D other)
        {
            if (other.gameObject.CompareTag(Names.Tags.Player))
                touched.Send();
        }
    }
}
