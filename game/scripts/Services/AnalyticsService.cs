using System.Globalization;
using Analytics;
using Catalogue;
using Enums;
using Game;
using Hazards;
using Hud;
using Levels;
using Rider;
using Scenes;
using Screens;
using VeltoEngine;

namespace Services
{
    /// Turns game signals into analytics events: each delivery is at most
    /// one event with a category, an action, a label and a value. Shares
    /// three listener names with the achievement service, so a signal both
    /// register reaches both on the services object.
    public class AnalyticsService : MonoBehaviour
    {
        static string MountainName { get { return ((Mountain)LevelOrder.CurrentMountain).ToString(); } }

        /// The rider's last position in invariant form, whatever the device's culture.
        public static string PositionText()
        {
            Vector3 p = BodyMotion.BodyPosition;
            return string.Format(CultureInfo.InvariantCulture, Literals.PositionFormat, p.x, p.y, p.z);
        }

        public static void Report(EventCategory category, string action, string label, int value)
        {
            AnalyticsClient.Tracker.SendEvent(category.ToString(), action, label, value);
        }

        void Start() { RegisterListeners(); }

        public void RegisterListeners()
        {
            SceneLoader.LevelLoaded.AddListener(gameObject, nameof(OnLevelLoaded));
            RunResults.MedalImproved.AddListener(gameObject, nameof(OnMedalRecorded));
            GameController.PlayerDied.AddListener(gameObject, nameof(OnDeath));
            Mine.hitSignal.AddListener(gameObject, nameof(OnHazardHit));
            GameController.RunFinished.AddListener(gameObject, nameof(OnMountainEvent));
            SkinShop.productBought.AddListener(gameObject, nameof(OnProductChosen));
            SkinShop.newlyEquipped.AddListener(gameObject, nameof(OnItemChosen));
            AnalyticsClient.EnsureInstance();
        }

        public void OnLevelLoaded(string level)
        {
            if (level != Names.Levels.Play)
                return;
            if (SceneLoader.LastLevel != level)
                Report(EventCategory.Play, Literals.PlayStarted, MountainName, LevelOrder.CurrentMountain);
            else
                Report(EventCategory.Play, Literals.PlayRepeated, MountainName, LevelOrder.CurrentMountain);
        }

        public void OnMedalRecorded(Medal medal)
        {
            Report(EventCategory.Play, Literals.MedalWon, MountainName, (int)medal);
        }

        public void OnDeath(Death death)
        {
            Report(EventCategory.Play, Literals.Died, PositionText(), LevelOrder.CurrentMountain);
        }

        public void OnHazardHit()
        {
            if (BoostMeter.current != null && BoostMeter.IsReady())
                return;
            Report(EventCategory.Play, Literals.HazardHit, PositionText(), LevelOrder.CurrentMountain);
        }

        public void OnMountainEvent()
        {
            Report(EventCategory.Play, Literals.MountainEvent, MountainName, LevelOrder.CurrentMountain);
        }

        static string ProductLabel(Product product)
        {
            return product.ItemClass + Literals.ProductSeparator + product.Key;
        }

        public void OnProductChosen(Product product)
        {
            Report(EventCategory.Skins, Literals.ProductChosen, ProductLabel(product), product.Value);
        }

        /// An item without a product sends nothing: a warning, not a runtime error.
        public void OnItemChosen(VornSkinItem item)
        {
            Product product = CatalogueItems.FindProduct(item);
            if (product == null)
            {
                Debug.LogWarning(Literals.NoProductEvent + item);
                return;
            }
            Report(EventCategory.Skins, Literals.ItemChosen, ProductLabel(product), product.Value);
        }
    }
}
