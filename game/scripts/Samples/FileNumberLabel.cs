using System.Globalization;
using System.IO;
using VeltoEngine;

namespace Samples
{
    /// Shows the integer on the first line of a file beside the game.
    public class FileNumberLabel : MonoBehaviour
    {
        public static string NumberPath { get { return Path.Combine(Application.persistentDataPath, Literals.NumberFile); } }

        void Start()
        {
            Pix2dTextMesh label = GetComponent<Pix2dTextMesh>();
            int number;
            try
            {
                using (StreamReader reader = new StreamReader(NumberPath))
                {
                    string line = reader.ReadLine();
                    if (line == null || !int.TryParse(line.Trim(), NumberStyles.Integer, CultureInfo.InvariantCulture, out number))
                    {
                        Debug.LogWarning(Literals.NoNumber + NumberPath);
                        return;
                    }
                }
            }
            catch (IOException error)
            {
                Debug.LogWarning(Literals.NoNumber + NumberPath + ": " + error.Message);
                return;
            }
            if (label != null)
                label.text = number.ToString(CultureInfo.InvariantCulture);
        }
    }
}
