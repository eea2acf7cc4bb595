using Scenes;
using Touches;
using VeltoEngine;

namespace Screens
{
    /// Shows a marker under the finger while the screen is touched, in every
    /// level but the play level. It survives level loads and follows the
    /// last touch point even while hidden.
    public class TouchMarker : MonoBehaviour
    {
        public Renderer marker;
        Vector3 position;
        // Off in the play level. The object itself stays active: signals do
        // not reach an inactive object, so it could never come back.
        bool inPlayLevel;

        const float kMarkerZ = -8f;
        /// The half height, in units, of a level whose camera shows 100 design pixels a unit.
        const float kDesignHalfHeight = 3.2f;

        void Start()
        {
            DontDestroyOnLoad(gameObject);
            TouchInput.TouchBegan.AddListener(gameObject, nameof(Show));
            TouchInput.TouchEnded.AddListener(gameObject, nameof(Hide));
            SceneLoader.LevelLoaded.AddListener(gameObject, nameof(OnLevelLoaded));
            Hide();
        }

        public void Show()
        {
            if (marker != null && !inPlayLevel)
                marker.enabled = true;
        }

        public void Hide()
        {
            if (marker != null)
                marker.enabled = false;
        }

        /// Inactive in the play level, active again after any other load.
        public void OnLevelLoaded(string level)
        {
            inPlayLevel = level == Names.Levels.Play;
            if (inPlayLevel)
                Hide();
        }

        void Update()
        {
            position = new Vector3(TouchInput.LastTouchPoint.x, TouchInput.LastTouchPoint.y, kMarkerZ);
            transform.position = position;
            // The marker keeps its design size on a screen built at another
            // unit (the main menu counts a unit a design pixel).
            Camera view = Camera.main;
            if (view != null && view.orthographic)
                transform.localScale = Vector3.one * (view.orthographicSize / kDesignHalfHeight);
        }
    }
}
