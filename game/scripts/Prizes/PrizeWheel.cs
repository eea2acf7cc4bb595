using Enums;
using Hud;
using Levels;
using Screens;
using Signals;
using Skins;
using VeltoEngine;

namespace Prizes
{
    /// The prize wheel: armed (kinematic, its button listening), spun by a
    /// tap, and when it has stopped it announces the segment's prize, or
    /// arms again on a spin-again segment.
    public class PrizeWheel : MonoBehaviour
    {
        public static readonly Signal PrizeWon = new Signal(typeof(PrizeKind));

        public Rigidbody2D body;
        public Object unused;
        public TouchRelay spinButton;
        public VornSkinApplier skinApplier;
        public HudElement spinButtonVisual;
        bool spinning;

        void Awake()
        {
            transform.localEulerAngles = new Vector3(0f, 0f, VeltoEngine.Random.Range(0f, 360f));
        }

        void Start()
        {
            if (skinApplier != null)
                skinApplier.SetSkin(((World)LevelOrder.CurrentWorld).ToString().ToLowerInvariant());
            Arm();
        }

        public void Arm()
        {
            spinning = false;
            body.isKinematic = true;
            spinButton.touched.AddListener(gameObject, nameof(Spin));
        }

        public void Spin()
        {
            if (spinButtonVisual != null)
                spinButtonVisual.Show(false);
            body.isKinematic = false;
            spinButton.touched.Clear();
            body.angularVelocity = VeltoEngine.Random.Range(600, 1000);
            spinning = true;
        }

        void Update()
        {
            if (body.angularVelocity < 1f && spinning)
            {
                OnStopped(WheelPointer.Current);
                spinning = false;
            }
        }

        public void OnStopped(WheelSegment segment)
        {
            Debug.Log(Literals.WheelStopped + (segment == null ? "nothing" : segment.name));
            if (segment == null)
                return;
            if (segment.Kind() == PrizeKind.SpinAgain)
            {
                if (spinButtonVisual != null)
                    spinButtonVisual.Show(true);
                Arm();
                return;
            }
            Debug.Log(Literals.PrizeAnnounced);
            PrizeWon.Send(segment.Kind());
        }
    }
}
