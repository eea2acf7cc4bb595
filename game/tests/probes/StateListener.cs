using System.Collections.Generic;
using Enums;
using VeltoEngine;

namespace GameProbes
{
    /// Notes what the loadout and the shop cart announce: which of the
    /// loadout's dictionaries (by its contents) and the cart's items.
    public class StateListener : MonoBehaviour
    {
        public static string Log = "";

        void Heard(Dictionary<VornSkinItemClass, VornSkinItem> items)
        {
            List<string> text = new List<string>();
            foreach (KeyValuePair<VornSkinItemClass, VornSkinItem> pair in items)
                text.Add((int)pair.Key + ":" + (int)pair.Value);
            Log += "[loadout " + string.Join(",", text.ToArray()) + "]";
        }

        void HeardItems(List<VornSkinItem> items)
        {
            Log += "[cart " + string.Join(",", items.ConvertAll(item => ((int)item).ToString()).ToArray()) + "]";
        }
    }
}
