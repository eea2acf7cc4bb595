using Signals;
using VeltoEngine;

namespace Screens
{
    /// The previous and next buttons of the skin shop: a step of -1 or +1.
    public class StepArrows : MonoBehaviour
    {
        public readonly Signal stepped = new Signal(typeof(int));
        public MenuButton previousButton;
        public MenuButton nextButton;

        void Start()
        {
            previousButton.Clicked.AddListener(gameObject, nameof(OnPrevious));
            nextButton.Clicked.AddListener(gameObject, nameof(OnNext));
        }

        public void OnNext() { stepped.Send(1); }
        public void OnPrevious() { stepped.Send(-1); }
    }
}
