using System.Collections.Generic;
using Enums;
using Levels;
using Profile;
using VeltoEngine;

namespace GameProbes
{
    /// Reads profile 42, logs what it holds, then collects one new coin a
    /// frame (each collection saves and flushes the preferences), so every
    /// save keeps coins equal to the number of coin keys, 0 to coins − 1.
    /// After each save it logs the refresh and the document saved, so a
    /// kill's check knows the last save that completed.
    public class SaveLoop : MonoBehaviour
    {
        int m_Next;

        void Start()
        {
            LevelOrder.SetCurrent(11);
            PlayerObj player = new PlayerObj(42, "Saver", "", 0, new List<VornSkinItem>(), new List<VornSkinItem>(),
                                             Color.black, Color.black, Color.black, Color.black);
            new StateModel(player);
            m_Next = player.CollectedCoins.Count;
            Debug.Log("SaveLoop read coins=" + player.Coins + " keys=" + player.CollectedCoins.Count);
        }

        void Update()
        {
            StateModel.CollectCoins(new List<float> { m_Next });
            m_Next++;
            Debug.Log("SaveLoop saved refresh=" + Time.frameCount + " " + PlayerPrefs.GetString("42", string.Empty));
        }
    }
}
