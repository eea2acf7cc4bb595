using Enums;
using Profile;
using Util;
using VeltoEngine;
using Worlds;

namespace Menus
{
    /// The chosen mountain's picture, name, best time and medal times.
    public class MountainInfoPanel : MonoBehaviour
    {
        public Pix2dTextMesh titleText;
        public Pix2dTextMesh bestTimeText;
        public MountainIcon icon;
        public Pix2dTextMesh medal1Text;
        public Pix2dTextMesh medal2Text;
        public Pix2dTextMesh medal3Text;

        public void Show(Mountain mountain)
        {
            icon.SetMountain(mountain);
            View.TextFit.Show(titleText, MountainTitles.Of(mountain));
            float best = StateModel.HasCurrent ? StateModel.GetBestTime((int)mountain) : 0f;
            bestTimeText.text = best > 0f ? Literals.BestTimePrefix + Helpers.TimeToText(best) : Literals.NoTime;
            medal1Text.text = Helpers.TimeToText(MedalRules.GetThreshold(mountain, Medal.Bronze));
            medal2Text.text = Helpers.TimeToText(MedalRules.GetThreshold(mountain, Medal.Silver));
            medal3Text.text = Helpers.TimeToText(MedalRules.GetThreshold(mountain, Medal.Gold));
        }
    }
}
