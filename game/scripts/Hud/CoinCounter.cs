using Enums;
using Game;
using Pickups;
using Prizes;
using Profile;
using Signals;
using VeltoEngine;

namespace Hud
{
    /// Counts the run's coins: a panel slides up from below the screen's
    /// edge on every change, pulses its label and slides back 2 s later.
    /// At the run's end it sends the counts and adds the coins to the
    /// saved total.
    public class CoinCounter : MonoBehaviour
    {
        public struct Stats
        {
            public int coins;
            public int extraCount;

            public Stats(int coins, int extraCount)
            {
                this.coins = coins;
                this.extraCount = extraCount;
            }
        }

        // Shown, the panel's bottom edge sits 10 design pixels above the view's (320 below its centre).
        public static readonly Vector3 ShownPosition = new Vector3(-459f, -310f, 1f);
        public static readonly Vector3 HiddenPosition = new Vector3(-459f, -430f, 1f);
        public static readonly Vector3 PulseScale = new Vector3(1.4f, 1.4f, 1f);
        public static readonly Vector3 NormalScale = new Vector3(1f, 1f, 1f);
        public static readonly Signal StatsSignal = new Signal(typeof(Stats));

        public Pix2dTextMesh label;
        public Object unused;
        public int coins;
        public int extraCount;

        void Start()
        {
            transform.localPosition = HiddenPosition;
            Coin.Collected.AddListener(gameObject, nameof(OnCoin));
            Coin.SecondSignal.AddListener(gameObject, nameof(OnExtra));
            GameController.RunFinished.AddListener(gameObject, nameof(SendStats));
            PrizeHandler.EffectStarted.AddListener(gameObject, nameof(OnPrizeActivated));
        }

        public void OnExtra() { extraCount += 1; }

        public void OnCoin()
        {
            coins += PrizeHandler.ActiveKind == PrizeKind.DoubleCoins ? 2 : 1;
            Debug.Log(Literals.CoinsShown + coins.ToString(System.Globalization.CultureInfo.InvariantCulture));
            ShowCount();
        }

        /// A race with no player (the tutorial from the menu) keeps no coins.
        public void SendStats()
        {
            StatsSignal.Send(new Stats(coins, extraCount));
            if (StateModel.HasCurrent)
                StateModel.AddCoins(coins);
        }

        public void OnPrizeActivated(PrizeKind kind)
        {
            if (kind != PrizeKind.HundredCoins)
                return;
            coins += 100;
            ShowCount();
            PrizeHandler.EffectStarted.RemoveListener(gameObject, nameof(OnPrizeActivated));
        }

        public void ShowCount()
        {
            Twine.Kill(transform);
            Twine.To(transform, 0.6f, new TweenParms().Prop(Literals.PositionMember, ShownPosition)
                .Ease(EaseKind.QuadraticOut).OnComplete(OnShown));
        }

        public void OnShown()
        {
            label.text = coins.ToString(System.Globalization.CultureInfo.InvariantCulture);
            Transform labelTransform = label.transform;
            labelTransform.localScale = NormalScale;
            Twine.Kill(labelTransform);
            Twine.To(labelTransform, 0.25f, new TweenParms().Prop(Literals.ScaleMember, PulseScale)
                .Loops(2, LoopKind.PingPong));
            Twine.Kill(transform);
            Twine.To(transform, 0.6f, new TweenParms().Prop(Literals.PositionMember, HiddenPosition)
                .Ease(EaseKind.QuadraticIn).Delay(2f));
        }
    }
}
