using Enums;
using VeltoEngine;

namespace Screens
{
    /// The skin shop's title: the name of the class being browsed.
    public class ClassLabel : MonoBehaviour
    {
        public Pix2dTextMesh label;

        void Start()
        {
            label = GetComponent<Pix2dTextMesh>();
            SkinShop.classChanged.AddListener(gameObject, nameof(OnClass));
        }

        public static string LabelOf(int itemClass)
        {
            return itemClass >= 0 && itemClass < Literals.ClassLabels.Length ? Literals.ClassLabels[itemClass]
                                                                               : Literals.DefaultClassLabel;
        }

        public void OnClass(VornSkinItemClass itemClass) { label.text = LabelOf((int)itemClass); }
    }
}
