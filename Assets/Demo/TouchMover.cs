using System.Collections;
using System.Globalization;
using VeltoEngine;

namespace Demo
{
    /// Moves its object to the right by one step for every finger that
    /// touches down, counts the runs of the game in the preferences, and
    /// quits the application after a while through a coroutine. The
    /// environment variable VELTO_DEMO_QUIT_AFTER (seconds) overrides the
    /// scene's quit time, for long runs such as the memory benchmark.
    public class TouchMover : MonoBehaviour
    {
        public float step = 0.5f;
        public float quitAfterSeconds = 4f;
        public string runCounterKey = "Demo.Runs";

        void Start()
        {
            float overridden;
            string quitAfter = System.Environment.GetEnvironmentVariable("VELTO_DEMO_QUIT_AFTER");
            if (quitAfter != null &&
                float.TryParse(quitAfter, NumberStyles.Float, CultureInfo.InvariantCulture, out overridden))
                quitAfterSeconds = overridden;

            int runs = PlayerPrefs.GetInt(runCounterKey, 0) + 1;
            PlayerPrefs.SetInt(runCounterKey, runs);
            Debug.Log("Demo: run " + runs.ToString(CultureInfo.InvariantCulture));
            StartCoroutine(QuitLater());
        }

        void Update()
        {
            for (int i = 0; i < Input.touchCount; ++i)
            {
                Touch touch = Input.GetTouch(i);
                if (touch.phase != TouchPhase.Began)
                    continue;
                Vector3 position = transform.position;
                position.x += step;
                transform.position = position;
                Debug.Log("Demo: touch " + touch.fingerId.ToString(CultureInfo.InvariantCulture) + " moved the mover to " +
                          Format(transform.position));
            }
        }

        IEnumerator QuitLater()
        {
            Debug.Log("Demo: quitting in " + quitAfterSeconds.ToString(CultureInfo.InvariantCulture) + " s");
            yield return new WaitForSeconds(quitAfterSeconds);
            Debug.Log("Demo: quitting at " + Time.time.ToString("0.00", CultureInfo.InvariantCulture) + " s");
            Application.Quit();
        }

        static string Format(Vector3 value)
        {
            return "(" + value.x.ToString("0.00", CultureInfo.InvariantCulture) + ", " +
                   value.y.ToString("0.00", CultureInfo.InvariantCulture) + ", " +
                   value.z.ToString("0.00", CultureInfo.InvariantCulture) + ")";
        }
    }
}
