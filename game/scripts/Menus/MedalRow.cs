using System.Collections.Generic;
using VeltoEngine;

namespace Menus
{
    /// Up to three medal sprites, in medal order.
    public class MedalRow : MonoBehaviour
    {
        public List<Pix2dBaseSprite> medals = new List<Pix2dBaseSprite>(3);

        public void Show(int count)
        {
            for (int i = 0; i < medals.Count; i++)
                medals[i].GetComponent<Renderer>().enabled = i < count;
        }
    }
}
