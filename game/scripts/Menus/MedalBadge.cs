using VeltoEngine;

namespace Menus
{
    /// A medal ghost's badge on the race bar: two sprites per medal.
    public class MedalBadge : MonoBehaviour
    {
        public Pix2dBaseSprite spriteA;
        public Pix2dBaseSprite spriteB;

        /// A value outside 1-3 keeps the sprites shown before.
        public void Show(int medal)
        {
            if (medal >= 1 && medal <= 3)
            {
                spriteA.SetSprite(Literals.BadgeA + medal);
                spriteB.SetSprite(Literals.BadgeB + medal);
            }
            spriteA.GetComponent<Renderer>().enabled = true;
            spriteB.GetComponent<Renderer>().enabled = true;
        }

        public void Hide()
        {
            spriteA.GetComponent<Renderer>().enabled = false;
            spriteB.GetComponent<Renderer>().enabled = false;
        }
    }
}
