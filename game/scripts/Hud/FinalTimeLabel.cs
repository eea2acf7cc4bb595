using VeltoEngine;

namespace Hud
{
    /// Shows the time the run timer announced.
    public class FinalTimeLabel : MonoBehaviour
    {
        void Awake()
        {
            Timer.timeSignal.AddListener(gameObject, nameof(ShowTime));
        }

        public void ShowTime(float seconds)
        {
            TextMeshSeam.SetText(gameObject, TimeText.Final(seconds));
        }
    }
}
