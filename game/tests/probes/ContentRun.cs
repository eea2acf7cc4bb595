using Course;
using Game;
using Levels;
using VeltoEngine;

namespace GameProbes
{
    /// Picks the tutorial mountain before the first level loads (the
    /// content check loads the race scene in its place) and logs the run:
    /// "ContentRun EVENT frame=N x=X y=Y" for the start, the finish, a
    /// death and the rider's place every second.
    public class ContentRun : MonoBehaviour
    {
        const int Mountain = 10;
        const int EverySecond = 60;
        GameObject m_Rider;

        void Awake()
        {
            LevelOrder.SetCurrent(Mountain);
            GameObject me = gameObject;
            GameController.RunStarted.AddListener(me, nameof(OnStarted));
            GameController.RunFinished.AddListener(me, nameof(OnFinished));
            GameController.PlayerDied.AddListener(me, nameof(OnDied));
            LevelBuilder.LevelBuilt.AddListener(me, nameof(OnBuilt));
        }

        void Note(string what)
        {
            if (m_Rider == null)
                m_Rider = GameObject.Find("Rider");
            Vector3 p = m_Rider != null ? m_Rider.transform.position : Vector3.zero;
            Debug.Log("ContentRun " + what + " frame=" + Time.frameCount + " x=" + p.x.ToString("F2") + " y=" +
                      p.y.ToString("F2"));
        }

        public void OnBuilt() { Note("built"); }
        public void OnStarted() { Note("started"); }
        public void OnFinished() { Note("finished"); }
        public void OnDied(Enums.Death kind) { Note("died-" + kind); }

        void Update()
        {
            if (Time.frameCount % EverySecond == 0)
                Note("at");
        }
    }
}
