using Course;
using Game;
using Levels;
using VeltoEngine;

namespace GameProbes
{
    /// Picks its mountain before the first level loads (the
    /// content check loads the race scene in its place) and logs the run:
    /// "ContentRun EVENT frame=N x=X y=Y" for the start, the finish, a
    /// death and the rider's place every second, "ContentCountdown NAME
    /// frames=N" each start sign's clip length once the level is built, and
    /// "ContentView frame=N x0= y0= x1= y1=" after every frame's late update:
    /// the screen pixels where the follow camera shows the world's points
    /// (0, 0) and (1, 1) (the content check reads the last against the
    /// screenshot).
    public class ContentRun : MonoBehaviour
    {
        /// The mountain ridden: CONTENT_RUN_MOUNTAIN's number, else the tutorial.
        const string MountainVariable = "CONTENT_RUN_MOUNTAIN";
        const int Tutorial = 10;
        const int EverySecond = 60;
        GameObject m_Rider;

        void Awake()
        {
            string chosen = System.Environment.GetEnvironmentVariable(MountainVariable);
            int mountain;
            if (string.IsNullOrEmpty(chosen) || !int.TryParse(chosen, out mountain))
                mountain = Tutorial;
            LevelOrder.SetCurrent(mountain);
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

        public void OnBuilt()
        {
            Note("built");
            // Every start sign's clip, for the check of its length.
            foreach (CountdownSprite sign in FindObjectsOfType<CountdownSprite>())
            {
                Pix2dSpriteAnimationClip clip = sign.GetComponent<Pix2dSpriteAnimator>().DefaultClip;
                Debug.Log("ContentCountdown " + sign.gameObject.name + " frames=" +
                          (clip == null ? 0 : clip.frames.Count));
            }
        }
        public void OnStarted() { Note("started"); }
        public void OnFinished() { Note("finished"); }
        public void OnDied(Enums.Death kind) { Note("died-" + kind); }

        void Update()
        {
            if (Time.frameCount % EverySecond == 0)
                Note("at");
        }

        void LateUpdate()
        {
            Cameras.FollowCamera view = Cameras.FollowCamera.current;
            if (view == null)
                return;
            // Where the world's origin and the point (1, 1) show, in screen pixels from the bottom left.
            Camera engine = view.GetComponent<Camera>();
            Vector3 origin = engine.WorldToScreenPoint(Vector3.zero);
            Vector3 unit = engine.WorldToScreenPoint(new Vector3(1f, 1f, 0f));
            Debug.Log("ContentView frame=" + Time.frameCount + " x0=" + origin.x.ToString("F3") + " y0=" +
                      origin.y.ToString("F3") + " x1=" + unit.x.ToString("F3") + " y1=" + unit.y.ToString("F3"));
        }
    }
}
