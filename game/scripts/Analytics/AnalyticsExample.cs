using VeltoEngine;

namespace Analytics
{
    /// Shows how scripts use the analytics client: eight example hits, one a
    /// button in two columns of four (150 by 50 pixels at x 10 and 190, rows
    /// at y 10, 70, 130 and 190), and two hits built by hand.
    public class AnalyticsExample : MonoBehaviour
    {
        public const int ButtonCount = 8;

        void Start()
        {
            AnalyticsClient.EnsureInstance();
        }

        void OnGUI()
        {
            for (int i = 0; i < ButtonCount; i++)
                if (GUI.Button(ButtonRect(i), Literals.ExampleButtons[i]))
                    SendExample(i);
        }

        /// Where button i sits: the left column holds 0-3, the right 4-7.
        public static Rect ButtonRect(int index)
        {
            return new Rect(index < 4 ? 10 : 190, 10 + 60 * (index % 4), 150, 50);
        }

        /// Sends the example hit of button i.
        public static void SendExample(int index)
        {
            AnalyticsTracker tracker = AnalyticsClient.Tracker;
            switch (index)
            {
                case 0:
                    tracker.SendPageView(Literals.ExampleHostName, Literals.ExamplePath, Literals.ExampleTitle, "", "");
                    break;
                case 1:
                    tracker.SendEvent(Literals.ExampleCategory, Literals.ExampleAction, Literals.ExampleLabel, 300);
                    break;
                case 2:
                    tracker.SendTransaction(Literals.ExampleTransactionId, Literals.ExampleAffiliation,
                                            Literals.ExampleCurrency, 50, 32, 12);
                    break;
                case 3:
                    tracker.SendItem(Literals.ExampleTransactionId, Literals.ExampleItemName, Literals.ExampleItemCode,
                                     300, 2, Literals.ExampleItemCategory, Literals.ExampleCurrency);
                    break;
                case 4:
                    tracker.SendSocial(Literals.ExampleSocialAction, Literals.ExampleSocialNetwork,
                                       Literals.ExampleSocialTarget);
                    break;
                case 5:
                    tracker.SendException(Literals.ExampleException, true);
                    break;
                case 6:
                    tracker.SendTiming(Literals.ExampleTimingCategory, Literals.ExampleTimingVariable, 136,
                                       Literals.ExampleTimingLabel);
                    break;
                case 7:
                    tracker.SendScreenView(Literals.ExampleScreenName);
                    break;
            }
        }

        /// Two hits built parameter by parameter; nothing in the game calls it.
        public static void SendManualHits()
        {
            AnalyticsTracker tracker = AnalyticsClient.Tracker;
            tracker.BeginHit(HitType.Social);
            tracker.SetSocialAction(Literals.ExampleSocialAction);
            tracker.SetSocialNetwork(Literals.ExampleSocialNetwork);
            tracker.SetSocialTarget(Literals.ExampleSocialTarget);
            tracker.SendHit();
            tracker.BeginHit(HitType.Event);
            tracker.AddParameter(Literals.ExampleParameterName, Literals.ExampleParameterValue);
            tracker.SendHit();
        }
    }
}
