using System.Collections.Generic;
using Enums;
using Json;
using Services;
using VeltoEngine;

namespace GameProbes
{
    /// Loads the roster, logs how many players it holds, then stores one new
    /// local player a frame (named after its place, "p0", "p1", ...) and
    /// selects it: two saves of the preferences a frame, for a kill to cut.
    public class RosterSaveLoop : MonoBehaviour
    {
        int m_Next;

        void Start()
        {
            new PlayerRoster();
            m_Next = PlayerRoster.Records.Count < 0 ? 0 : PlayerRoster.Records.Count;
            Debug.Log("RosterLoop read players=" + m_Next);
        }

        void Update()
        {
            JSONObject record = PlayerRoster.BuildRecord("p" + m_Next, "", 0, new List<VornSkinItem>(),
                                                         new List<VornSkinItem>(), null);
            int id = PlayerRoster.NewLocalId();
            record.SetField("id", id);
            PlayerRoster.StoreRecord(record, false, -1);
            PlayerRoster.AddPlayer(id, record);
            PlayerRoster.SelectPlayer(id);
            m_Next++;
        }
    }
}
