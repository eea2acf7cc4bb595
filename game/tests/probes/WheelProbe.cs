using System.Collections.Generic;
using System.Globalization;
using System.IO;
using Enums;
using Prizes;
using Screens;
using VeltoEngine;

namespace GameProbes
{
    /// A prize wheel of eight wedges of unequal arcs, a pointer above its
    /// centre and a prize handler. The probe taps the spin button whenever
    /// the wheel is armed, and logs each rest angle, the announced prize and
    /// the frames of the prize's effect starting and ending (the overlay
    /// stands in as hidden at once). Lines go to wheel.txt:
    ///   segment NAME KIND START END    (degrees, the wheel's own frame)
    ///   pointer X Y RADIUS
    ///   spin FRAME
    ///   rest FRAME ANGLEBITS
    ///   won FRAME KIND
    ///   started FRAME KIND / ended FRAME KIND
    public class WheelProbe : MonoBehaviour
    {
        const float WheelRadius = 5f;
        const float PointerHeight = 4f;
        const float PointerRadius = 0.05f;

        static readonly PrizeKind[] Kinds =
        {
            PrizeKind.SpinAgain, PrizeKind.Shield, PrizeKind.SlowTime, PrizeKind.BreakThrough,
            PrizeKind.CheckpointTime, PrizeKind.Magnet, PrizeKind.DoubleCoins, PrizeKind.SpinAgain,
        };
        static readonly float[] Arcs = { 60f, 30f, 45f, 25f, 50f, 40f, 70f, 40f };

        StreamWriter m_Log;
        Rigidbody2D m_Wheel;
        TouchRelay m_Button;
        bool m_WasArmed;
        bool m_Won;
        bool m_OverlayDue;

        void Put(string line)
        {
            m_Log.WriteLine(line);
            m_Log.Flush();
        }

        static string Number(float value)
        {
            return value.ToString("R", CultureInfo.InvariantCulture);
        }

        void Awake()
        {
            m_Log = new StreamWriter(ProbeFiles.PathOf("wheel.txt"));
            Time.fixedDeltaTime = 0.02f;
            Application.targetFrameRate = 60;

            GameObject wheel = new GameObject("Wheel");
            wheel.SetActive(false);
            m_Wheel = wheel.AddComponent<Rigidbody2D>();
            m_Wheel.gravityScale = 0f;
            m_Wheel.angularDrag = 1.5f;
            float start = 0f;
            for (int i = 0; i < Kinds.Length; i++)
            {
                GameObject segment = new GameObject("Segment" + i);
                segment.transform.parent = wheel.transform;
                PolygonCollider2D wedge = segment.AddComponent<PolygonCollider2D>();
                wedge.isTrigger = true;
                wedge.points = Wedge(start, start + Arcs[i]);
                segment.AddComponent<WheelSegment>().kind = Kinds[i];
                Put("segment " + segment.name + " " + (int)Kinds[i] + " " + Number(start) + " " + Number(start + Arcs[i]));
                start += Arcs[i];
            }

            GameObject pointer = new GameObject("Pointer");
            pointer.transform.position = new Vector3(0f, PointerHeight, 0f);
            Rigidbody2D pin = pointer.AddComponent<Rigidbody2D>();
            pin.isKinematic = true;
            pointer.AddComponent<CircleCollider2D>().radius = PointerRadius;
            pointer.AddComponent<WheelPointer>();
            Put("pointer 0 " + Number(PointerHeight) + " " + Number(PointerRadius));

            m_Button = new GameObject("SpinButton").AddComponent<TouchRelay>();
            PrizeWheel prizes = wheel.AddComponent<PrizeWheel>();
            prizes.body = m_Wheel;
            prizes.spinButton = m_Button;
            wheel.SetActive(true);

            new GameObject("Prizes").AddComponent<PrizeHandler>();
            PrizeWheel.PrizeWon.AddListener(gameObject, nameof(OnWon));
            PrizeHandler.EffectStarted.AddListener(gameObject, nameof(OnStarted));
            PrizeHandler.EffectEnded.AddListener(gameObject, nameof(OnEnded));
        }

        /// A convex wedge from the centre, its arc in six points.
        static Vector2[] Wedge(float from, float to)
        {
            List<Vector2> points = new List<Vector2> { Vector2.zero };
            for (int k = 0; k <= 5; k++)
            {
                float angle = (from + (to - from) * k / 5f) * (float)(System.Math.PI / 180.0);
                points.Add(new Vector2((float)System.Math.Cos(angle) * WheelRadius, (float)System.Math.Sin(angle) * WheelRadius));
            }
            return points.ToArray();
        }

        void Update()
        {
            if (m_OverlayDue)
            {
                // A frame after the prize: the overlay has been shown and hidden, the effect begins.
                m_OverlayDue = false;
                FindObjectOfType<PrizeHandler>().OnOverlayHidden();
            }
            if (m_Won || m_Wheel == null)
                return;
            bool armed = m_Wheel.isKinematic;
            if (armed && !m_WasArmed && Time.frameCount > 2)
                Put("rest " + Time.frameCount + " " + ProbeFiles.FloatBits(m_Wheel.transform.eulerAngles.z));
            if (armed && Time.frameCount > 2)
            {
                Put("spin " + Time.frameCount);
                m_Button.touched.Send();
                armed = m_Wheel.isKinematic;
            }
            m_WasArmed = armed;
        }

        public void OnWon(PrizeKind kind)
        {
            m_Won = true;
            Put("rest " + Time.frameCount + " " + ProbeFiles.FloatBits(m_Wheel.transform.eulerAngles.z));
            Put("won " + Time.frameCount + " " + (int)kind);
            m_OverlayDue = true;
        }

        public void OnStarted(PrizeKind kind) { Put("started " + Time.frameCount + " " + (int)kind); }

        public void OnEnded(PrizeKind kind) { Put("ended " + Time.frameCount + " " + (int)kind); }

        void OnApplicationQuit()
        {
            if (m_Log != null)
                m_Log.Close();
        }
    }
}
