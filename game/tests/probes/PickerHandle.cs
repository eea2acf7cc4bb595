using System.Collections.Generic;
using VeltoEngine;

namespace GameProbes
{
    /// Stands in for a picker part's handle: records each position it is set to.
    public class PickerHandle : MonoBehaviour
    {
        readonly List<string> m_Positions = new List<string>();

        public void SetHandlePosition(Vector3 at)
        {
            m_Positions.Add(ProbeFiles.FloatBits(at.x) + ":" + ProbeFiles.FloatBits(at.y) + ":" + ProbeFiles.FloatBits(at.z));
        }

        public string Positions() { return m_Positions.Count == 0 ? "-" : string.Join(",", m_Positions.ToArray()); }
    }
}
