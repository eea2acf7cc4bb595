using System.Collections.Generic;
using Enums;
using VeltoEngine;

namespace Skins
{
    /// Placeholder, filled by The game IV (the skin applier): the calls the
    /// rider makes, doing nothing yet.
    public class VornSkinApplier : MonoBehaviour
    {
        public void ApplyDefaults(List<VornSkinItem> items, Color colour10, Color colour8, Color colour17,
                                  Color colour18, int mode)
        {
        }

        public void SetSkin(string skinName)
        {
        }
    }
}
