using System.Collections.Generic;
using Cameras;
using Catalogue;
using Enums;
using Profile;
using Skins;
using VeltoEngine;

namespace Screens
{
    /// Re-dresses the player's character twice a second of fixed steps: a
    /// random catalogue item of each of ten classes into the worn items (not
    /// saved) and random colours from four palettes of its own. At start it
    /// hides one object and widens the camera follower's zoom range.
    public class RandomLookShowcase : MonoBehaviour
    {
        public static readonly VornSkinItemClass[] Classes =
        {
            VornSkinItemClass.Class04, VornSkinItemClass.Class05, VornSkinItemClass.Class06, VornSkinItemClass.Class00,
            VornSkinItemClass.Class01, VornSkinItemClass.Class03, VornSkinItemClass.Class02, VornSkinItemClass.Class12,
            VornSkinItemClass.Class13, VornSkinItemClass.Class19,
        };

        public GameObject hiddenObject;
        public FollowCamera cameraFollower;
        public VornSkinApplier lookApplier;
        public List<VornSkinItem> classItems;
        public Color[] palette18;
        public Color[] palette17;
        public Color[] palette8;
        public Color[] palette10;
        public float elapsed;
        public float interval = 0.5f;

        void Start()
        {
            if (hiddenObject != null)
                hiddenObject.SetActive(false);
            if (cameraFollower != null)
            {
                cameraFollower.zoomAtRest = 18f;
                cameraFollower.zoomAtSpeed = 50f;
            }
            classItems = new List<VornSkinItem>();
            palette18 = new[]
            {
                new Color(1.000000f, 0.830882f, 0.661765f, 1f),
                new Color(0.904412f, 0.525850f, 0.199503f, 1f),
                new Color(0.988235f, 0.721569f, 0.423529f, 1f),
                new Color(0.862745f, 0.552941f, 0.250980f, 1f),
                new Color(0.807843f, 0.458824f, 0.215686f, 1f),
                new Color(0.737255f, 0.345098f, 0.117647f, 1f),
                new Color(0.650980f, 0.301961f, 0.141177f, 1f),
                new Color(0.533333f, 0.352941f, 0.278431f, 1f),
                new Color(0.382353f, 0.195329f, 0.118080f, 1f),
                new Color(0.654412f, 0.644196f, 0.639976f, 1f),
                new Color(0.426471f, 0.426471f, 0.426471f, 1f),
                new Color(0.183823f, 0.181910f, 0.181120f, 1f),
            };
            palette17 = new[]
            {
                new Color(0.854902f, 0.345098f, 0.196078f, 1f),
                new Color(0.674510f, 0.219608f, 0.125490f, 1f),
                new Color(0.525490f, 0.066667f, 0.031373f, 1f),
                new Color(0.540171f, 0.658498f, 0.757353f, 1f),
                new Color(0.386029f, 0.424544f, 0.500000f, 1f),
                new Color(0.292872f, 0.289414f, 0.389706f, 1f),
                new Color(0.541176f, 0.309804f, 0.164706f, 1f),
                new Color(0.756863f, 0.423529f, 0.137255f, 1f),
                new Color(0.505882f, 0.360784f, 0.125490f, 1f),
                new Color(0.637543f, 0.641809f, 0.647059f, 1f),
                new Color(0.191068f, 0.203853f, 0.455882f, 1f),
                new Color(0.262745f, 0.125490f, 0.101961f, 1f),
                new Color(0.625000f, 0.363052f, 0.617774f, 1f),
                new Color(0.727941f, 0.171280f, 0.251900f, 1f),
                new Color(0.101961f, 0.262745f, 0.142989f, 1f),
            };
            palette8 = new[]
            {
                new Color(0.968628f, 0.776471f, 0.584314f, 1f),
                new Color(0.921569f, 0.694118f, 0.498039f, 1f),
                new Color(0.988235f, 0.721569f, 0.423529f, 1f),
                new Color(0.862745f, 0.552941f, 0.250980f, 1f),
                new Color(0.807843f, 0.458824f, 0.215686f, 1f),
                new Color(0.737255f, 0.345098f, 0.117647f, 1f),
                new Color(0.650980f, 0.301961f, 0.141177f, 1f),
                new Color(0.533333f, 0.352941f, 0.278431f, 1f),
                new Color(0.458824f, 0.278431f, 0.203922f, 1f),
                new Color(0.970588f, 0.839031f, 0.727941f, 1f),
                new Color(0.852941f, 0.545675f, 0.156791f, 1f),
                new Color(0.933824f, 0.565030f, 0.480644f, 1f),
            };
            palette10 = new[]
            {
                new Color(1.000000f, 0.385504f, 0.205882f, 1f),
                new Color(0.674510f, 0.219608f, 0.125490f, 1f),
                new Color(0.525490f, 0.066667f, 0.031373f, 1f),
                new Color(0.448529f, 0.219124f, 0.042874f, 1f),
                new Color(0.985294f, 0.783405f, 0.507137f, 1f),
                new Color(0.948529f, 0.655948f, 0.083694f, 1f),
                new Color(0.213802f, 0.448529f, 0.052768f, 1f),
                new Color(0.756863f, 0.423529f, 0.137255f, 1f),
                new Color(0.192042f, 0.301897f, 0.705882f, 1f),
                new Color(0.788235f, 0.839216f, 0.901961f, 1f),
                new Color(0.406791f, 0.453893f, 0.485294f, 1f),
                new Color(0.262745f, 0.125490f, 0.101961f, 1f),
                new Color(0.742647f, 0.087370f, 0.155157f, 1f),
                new Color(0.830882f, 0.568177f, 0.812765f, 1f),
                new Color(0.319252f, 0.137165f, 0.433823f, 1f),
            };
        }

        void FixedUpdate()
        {
            elapsed = elapsed + Time.fixedDeltaTime;
            if (elapsed > interval)
            {
                Redress();
                elapsed = 0f;
            }
        }

        static Color Pick(Color[] palette) { return palette[Random.Range(0, palette.Length)]; }

        /// A class the catalogue has no items of keeps its worn item.
        public void Redress()
        {
            if (!StateModel.HasCurrent)
                return;
            foreach (VornSkinItemClass itemClass in Classes)
            {
                if (!CatalogueItems.Products.ContainsKey(itemClass))
                    continue;
                classItems = CatalogueItems.GetItemsOfClass(itemClass, 9999);
                if (classItems.Count > 0)
                    StateModel.Equip(classItems[Random.Range(0, classItems.Count)], false);
            }
            Color c10 = Pick(palette10), c8 = Pick(palette8), c17 = Pick(palette17), c18 = Pick(palette18);
            if (lookApplier != null)
                lookApplier.ApplyDefaults(StateModel.GetEquippedItems(), c10, c8, c17, c18, 0);
        }
    }
}
