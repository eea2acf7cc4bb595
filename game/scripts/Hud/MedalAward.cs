using VeltoEngine;

namespace Hud
{
    /// The results' badge of the run's final race place: the place number
    /// and a ribbon and rim for the first three places, an intro and then
    /// a looping idle animation.
    public class MedalAward : MonoBehaviour
    {
        public SkeletonAnimation skeleton;

        void Start()
        {
            GetComponent<Renderer>().enabled = false;
            skeleton = GetComponent<SkeletonAnimation>();
        }

        public static void LooksOf(int place, out string ribbon, out string rim)
        {
            switch (place)
            {
                case 1: ribbon = Literals.RibbonFirst; rim = Literals.RimFirst; break;
                case 2: ribbon = Literals.RibbonSecond; rim = Literals.RimPlain; break;
                case 3: ribbon = Literals.RibbonThird; rim = Literals.RimPlain; break;
                default: ribbon = Literals.RimFirst; rim = Literals.RimNone; break;
            }
        }

        public void ShowMedal(int place)
        {
            string number = place.ToString(System.Globalization.CultureInfo.InvariantCulture);
            Debug.Log(Literals.AwardShown + number);
            string ribbon, rim;
            LooksOf(place, out ribbon, out rim);
            Sinew.Skeleton pose = skeleton.skeleton;
            pose.SetAttachment(Literals.PlaceSlot, number);
            pose.SetAttachment(Literals.RibbonSlot, ribbon);
            pose.SetAttachment(Literals.RimSlot, rim);
            GetComponent<Renderer>().enabled = true;
            skeleton.state.SetAnimation(0, Literals.AwardIntro, false);
            skeleton.state.AddAnimation(0, Literals.AwardIdle, true, 0f);
        }
    }
}
