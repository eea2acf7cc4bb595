using Course;
using Game;
using Levels;
using VeltoEngine;

namespace GameProbes
{
    /// Picks its mountain before the first level loads (the content check
    /// loads the race scene in its place), rides it by its jump plan and
    /// logs the run: "ContentRun EVENT frame=N x=X y=Y" for the start sign's
    /// count, the start, each jump, the finish, a death, the run resumed
    /// after a restart and the rider's place every second;
    /// "ContentCountdown NAME frames=N" each start sign's clip length once
    /// the level is built; "ContentTime time=T bits=B medal=M" the finished
    /// run's time and the medal the game's rule gives it; and "ContentView
    /// frame=N x0= y0= x1= y1=" after every frame's late update, the screen
    /// pixels where the follow camera shows the world's points (0, 0) and
    /// (1, 1) (the content check reads the last against the screenshot);
    /// "ContentRun landed|airborne" at each grounded change; on the
    /// tutorial, the rider's skeleton audit (ContentRider). A hint that
    /// stops the race is resumed at once.
    public class ContentRun : MonoBehaviour
    {
        /// The mountain ridden: CONTENT_RUN_MOUNTAIN's number, else the tutorial.
        const string MountainVariable = "CONTENT_RUN_MOUNTAIN";
        const int Tutorial = 10;
        /// The bot's plan: CONTENT_RUN_JUMPS, stretches "from:to" of x
        /// (comma separated, in course order) over which it presses the jump
        /// zone whenever the rider is on the ground and not already jumping.
        const string JumpsVariable = "CONTENT_RUN_JUMPS";
        float[] m_From = new float[0], m_To = new float[0];
        /// CONTENT_RUN_BOOSTS, when set: stretches alike over which the bot
        /// presses the boost zone whenever the rider is on the ground, not
        /// boosting, with the meter ready (into a mine or an obstacle).
        const string BoostsVariable = "CONTENT_RUN_BOOSTS";
        float[] m_BoostFrom = new float[0], m_BoostTo = new float[0];
        /// CONTENT_RUN_CAPTURE, when set: the frames per second of game time
        /// each refresh covers (25 makes every refresh two fixed steps), for
        /// rides that need fewer refreshes; the fixed steps stay the same.
        const string CaptureVariable = "CONTENT_RUN_CAPTURE";
        /// CONTENT_RUN_QUIT, when set: the player quits this many refreshes
        /// after the run's time is announced, so a ride costs no more than it needs.
        const string QuitVariable = "CONTENT_RUN_QUIT";
        int m_QuitAfter = -1, m_QuitAt = -1;
        /// CONTENT_RUN_WHOLE_GROUND, when set: the course ground is drawn by
        /// its own renderer, whole, as the path terrain built it (its pieces
        /// are removed as soon as they are made), for the check that the
        /// pieces draw the same pixels; each piece's x range is logged,
        /// "ContentRun ground piece x0=A x1=B".
        const string WholeGroundVariable = "CONTENT_RUN_WHOLE_GROUND";
        bool m_WholeGround;
        /// CONTENT_RUN_TRICKS, when set: the bot also boosts whenever the
        /// rider is on the ground with the meter ready (but for the last
        /// boost before a boost stretch), and starts a spin once in each
        /// flight (the flips refill the meter).
        const string TricksVariable = "CONTENT_RUN_TRICKS";
        bool m_Tricks, m_SpunThisFlight;
        int m_AirSteps;
        const int SpinAfterSteps = 10;
        /// CONTENT_RUN_RESTART, when set: the bot taps the jump zone this many
        /// refreshes after each death, which clears the dummies and restarts.
        const string RestartVariable = "CONTENT_RUN_RESTART";
        int m_RestartAfter = -1, m_RestartAt = -1;
        /// CONTENT_RUN_MASH, when set: the bot also taps the jump zone every
        /// this many refreshes of a 60 Hz display, counted in game time (so
        /// the capture rate does not change it), on the ground or in the air.
        const string MashVariable = "CONTENT_RUN_MASH";
        float m_MashEvery = -1f, m_MashClock;
        /// CONTENT_RUN_CARELESS, when set: a careless player seeded by its
        /// number taps the boost or the jump zone, either by a coin's throw,
        /// after a wait drawn between CarelessLeast and CarelessMost seconds of
        /// game time, from the start on (a right-half tap after a death
        /// restarts the run).
        const string CarelessVariable = "CONTENT_RUN_CARELESS";
        const float CarelessLeast = 0.1f, CarelessMost = 1.0f;
        System.Random m_Careless;
        float m_CarelessClock;
        /// CONTENT_RUN_TRACE, when set: the board's place every fixed step of
        /// the run, "ContentTrace x=X y=Y angle=A", for placing pieces against a ride.
        const string TraceVariable = "CONTENT_RUN_TRACE";
        bool m_Trace;
        /// CONTENT_RUN_THROW, when set: "x:y:vx:vy", the whole rig moved at
        /// the run's first fixed step so that the board stands at (x, y),
        /// every body of it moving at (vx, vy): a rider thrown where the
        /// course would rarely put one (under a pit's far lip).
        const string ThrowVariable = "CONTENT_RUN_THROW";
        float[] m_Throw;
        bool m_Started;
        const float DisplayRate = 60f;
        int m_NextJump;
        int m_Mountain;
        const int EverySecond = 60;
        GameObject m_Rider;

        void Awake()
        {
            string chosen = System.Environment.GetEnvironmentVariable(MountainVariable);
            int mountain;
            if (string.IsNullOrEmpty(chosen) || !int.TryParse(chosen, out mountain))
                mountain = Tutorial;
            LevelOrder.SetCurrent(mountain);
            m_Mountain = mountain;
            int quit;
            if (int.TryParse(System.Environment.GetEnvironmentVariable(QuitVariable), out quit) && quit >= 0)
                m_QuitAfter = quit;
            m_WholeGround = !string.IsNullOrEmpty(System.Environment.GetEnvironmentVariable(WholeGroundVariable));
            m_Tricks = !string.IsNullOrEmpty(System.Environment.GetEnvironmentVariable(TricksVariable));
            int restart;
            if (int.TryParse(System.Environment.GetEnvironmentVariable(RestartVariable), out restart) && restart >= 0)
                m_RestartAfter = restart;
            int mash;
            if (int.TryParse(System.Environment.GetEnvironmentVariable(MashVariable), out mash) && mash > 0)
                m_MashEvery = mash / DisplayRate;
            m_Trace = !string.IsNullOrEmpty(System.Environment.GetEnvironmentVariable(TraceVariable));
            string thrown = System.Environment.GetEnvironmentVariable(ThrowVariable);
            if (!string.IsNullOrEmpty(thrown))
                m_Throw = System.Array.ConvertAll(thrown.Split(':'),
                    v => float.Parse(v, System.Globalization.CultureInfo.InvariantCulture));
            int careless;
            if (int.TryParse(System.Environment.GetEnvironmentVariable(CarelessVariable), out careless))
            {
                m_Careless = new System.Random(careless);
                m_CarelessClock = CarelessWait();
            }
            Stretches(System.Environment.GetEnvironmentVariable(JumpsVariable), out m_From, out m_To);
            Stretches(System.Environment.GetEnvironmentVariable(BoostsVariable), out m_BoostFrom, out m_BoostTo);
            GameObject me = gameObject;
            GameController.RunStarted.AddListener(me, nameof(OnStarted));
            GameController.RunFinished.AddListener(me, nameof(OnFinished));
            GameController.PlayerDied.AddListener(me, nameof(OnDied));
            GameController.RunResumed.AddListener(me, nameof(OnResumed));
            LevelBuilder.LevelBuilt.AddListener(me, nameof(OnBuilt));
            Hud.Timer.timeSignal.AddListener(me, nameof(OnTime));
            CountdownSprite.shownSignal.AddListener(me, nameof(OnCounting));
            Rider.VornController.GroundedChanged.AddListener(me, nameof(OnGrounded));
        }

        float CarelessWait()
        {
            return CarelessLeast + (float)m_Careless.NextDouble() * (CarelessMost - CarelessLeast);
        }

        /// "from:to" stretches of x, comma separated, in course order.
        static void Stretches(string text, out float[] from, out float[] to)
        {
            string[] stretches = string.IsNullOrEmpty(text) ? new string[0] : text.Split(',');
            from = new float[stretches.Length];
            to = new float[stretches.Length];
            for (int i = 0; i < stretches.Length; i++)
            {
                string[] ends = stretches[i].Split(':');
                from[i] = float.Parse(ends[0], System.Globalization.CultureInfo.InvariantCulture);
                to[i] = float.Parse(ends[1], System.Globalization.CultureInfo.InvariantCulture);
            }
        }

        static bool Within(float x, float[] from, float[] to)
        {
            for (int i = 0; i < from.Length; i++)
                if (x >= from[i] && x <= to[i])
                    return true;
            return false;
        }

        /// Where the rider leaves the ground and lands: the plans are read against these.
        public void OnGrounded(bool grounded) { Note(grounded ? "landed" : "airborne"); }

        /// The capture frame rate is set once the player has started its
        /// clocks (their restart after the main data clears it).
        void Start()
        {
            int capture;
            if (int.TryParse(System.Environment.GetEnvironmentVariable(CaptureVariable), out capture) && capture > 0)
                Time.captureFramerate = capture;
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
            if (m_Mountain == Tutorial)
                ContentRider.Audit(GameObject.Find("Rider"));
            // Every start sign's clip, for the check of its length.
            foreach (CountdownSprite sign in FindObjectsOfType<CountdownSprite>())
            {
                Pix2dSpriteAnimationClip clip = sign.GetComponent<Pix2dSpriteAnimator>().DefaultClip;
                Debug.Log("ContentCountdown " + sign.gameObject.name + " frames=" +
                          (clip == null ? 0 : clip.frames.Count));
            }
        }
        public void OnStarted() { Note("started"); m_Started = true; }
        public void OnCounting() { Note("counting"); }

        /// The finished run's time (its bits too) and the medal the game's rule
        /// gives it (-1 on the tutorial, which has no medal times).
        public void OnTime(float time)
        {
            Debug.Log("ContentTime time=" + time.ToString("R", System.Globalization.CultureInfo.InvariantCulture) +
                      " bits=" + System.BitConverter.ToInt32(System.BitConverter.GetBytes(time), 0) + " medal=" +
                      (m_Mountain == Tutorial ? -1 : Worlds.MedalRules.MedalForTime((Enums.Mountain)m_Mountain, time)));
            if (m_QuitAfter >= 0)
                m_QuitAt = Time.frameCount + m_QuitAfter;
        }
        public void OnFinished() { Note("finished"); }
        public void OnDied(Enums.Death kind)
        {
            Note("died-" + kind);
            if (m_RestartAfter >= 0)
                m_RestartAt = Time.frameCount + m_RestartAfter;
        }
        /// The run going again after a restart: the rider stands where the restart put it.
        public void OnResumed()
        {
            Note("resumed");
            // The plan is read by place: the stretches ahead of the restart count again.
            m_NextJump = 0;
        }

        void Update()
        {
            if (m_QuitAt >= 0 && Time.frameCount >= m_QuitAt)
            {
                Note("quitting");
                m_QuitAt = -1;
                Application.Quit();
            }
            if (Time.frameCount % EverySecond == 0)
                Note("at");
            if (m_RestartAt >= 0 && Time.frameCount >= m_RestartAt)
            {
                m_RestartAt = -1;
                Note("restarting");
                Touches.TouchZones.ActionB.Send(true);
            }
            // A hint stops the game until its panel's resume: the bot rides on.
            if (Hud.HintPanel.PanelOpen)
            {
                Note("resuming-hint");
                FindObjectOfType<Hud.HintPanel>().Resume();
            }
            if (m_WholeGround)
                foreach (CourseGround ground in FindObjectsOfType<CourseGround>())
                {
                    MeshRenderer whole = ground.GetComponent<MeshRenderer>();
                    if (whole == null || whole.enabled)
                        continue;
                    whole.enabled = true;
                    foreach (Transform piece in ground.transform)
                        if (piece.name == CourseGround.ChunkName)
                        {
                            Bounds b = piece.GetComponent<MeshRenderer>().bounds;
                            Debug.Log("ContentRun ground piece x0=" + b.min.x.ToString("F2") + " x1=" + b.max.x.ToString("F2"));
                            Destroy(piece.gameObject);
                        }
                    Debug.Log("ContentRun whole ground " + ground.gameObject.name);
                }
        }

        /// The bot's finger: looked at every fixed step, so a refresh that
        /// covers several steps misses no moment on the ground.
        void FixedUpdate()
        {
            if (m_Rider == null)
                return;
            float x = m_Rider.transform.position.x;
            if (m_Trace && m_Started)
                Debug.Log("ContentTrace x=" + x.ToString("F2") + " y=" + m_Rider.transform.position.y.ToString("F2") +
                          " angle=" + m_Rider.transform.eulerAngles.z.ToString("F1"));
            while (m_NextJump < m_To.Length && x > m_To[m_NextJump])
                m_NextJump++;
            Rider.BodyMotion motion = m_Rider.GetComponent<Rider.BodyMotion>();
            if (m_Throw != null && m_Started)
                Throw(motion);
            // Pressed in the air, the jump zone would start a spin: the bot
            // presses only on the ground, and again at every landing in the
            // stretch, since a bump may throw the rider back down before the mine.
            if (m_NextJump < m_From.Length && x >= m_From[m_NextJump] && motion.Grounded && !motion.JumpHeld)
            {
                Touches.TouchZones.ActionB.Send(true);
                if (motion.JumpHeld)
                    Note("jumped");
            }
            if (Within(x, m_BoostFrom, m_BoostTo) && motion.Grounded && !motion.Boosting && !motion.JumpHeld &&
                Hud.BoostMeter.IsReady() && Rider.BodyMotion.ZoneMode == 0)
                Touches.TouchZones.ActionA.Send();
            if (m_Tricks)
                Tricks(motion);
            if (m_MashEvery > 0f && m_Started)
            {
                m_MashClock += Time.fixedDeltaTime;
                if (m_MashClock >= m_MashEvery)
                {
                    m_MashClock -= m_MashEvery;
                    Touches.TouchZones.ActionB.Send(true);
                }
            }
            if (m_Careless != null && m_Started)
            {
                m_CarelessClock -= Time.fixedDeltaTime;
                if (m_CarelessClock <= 0f)
                {
                    m_CarelessClock = CarelessWait();
                    if (m_Careless.Next(2) == 0)
                        Touches.TouchZones.ActionA.Send();
                    else
                        Touches.TouchZones.ActionB.Send(true);
                }
            }
        }

        void Throw(Rider.BodyMotion motion)
        {
            Vector2 by = new Vector2(m_Throw[0], m_Throw[1]) - motion.Body.position;
            Vector2 velocity = new Vector2(m_Throw[2], m_Throw[3]);
            foreach (Rigidbody2D body in m_Rider.GetComponentsInChildren<Rigidbody2D>())
            {
                body.position += by;
                body.velocity = velocity;
            }
            m_Throw = null;
            Note("thrown");
        }

        /// A trick boost keeps the meter's last boost while a boost stretch
        /// (a breakable) lies within SaveAhead metres.
        const float SaveAhead = 300f, LastBoostAbove = -0.61f;
        bool SavingBoost(float x)
        {
            if (Hud.BoostMeter.current.level > LastBoostAbove + 0.2f)
                return false;
            for (int i = 0; i < m_BoostFrom.Length; i++)
                if (m_BoostTo[i] >= x && m_BoostFrom[i] - x <= SaveAhead)
                    return true;
            return false;
        }

        void Tricks(Rider.BodyMotion motion)
        {
            if (motion.Grounded)
            {
                m_AirSteps = 0;
                m_SpunThisFlight = false;
                if (!motion.Boosting && !motion.JumpHeld && Hud.BoostMeter.IsReady() && Rider.BodyMotion.ZoneMode == 0 &&
                    !SavingBoost(motion.Body.position.x))
                {
                    Touches.TouchZones.ActionA.Send();
                    if (motion.Boosting)
                        Note("boosted");
                }
                return;
            }
            m_AirSteps++;
            if (!m_SpunThisFlight && !motion.JumpHeld && m_AirSteps >= SpinAfterSteps)
            {
                m_SpunThisFlight = true;
                Touches.TouchZones.ActionB.Send(true);
                Note("spun");
            }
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
