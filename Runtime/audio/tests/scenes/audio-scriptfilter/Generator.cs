using VeltoEngine;

namespace AudioScriptFilter
{
    /// A source without clip plays this filter: a constant 0.1 on both
    /// channels, until the script destroys itself at frame 100, which stops
    /// the source.
    public class Generator : MonoBehaviour
    {
        void OnAudioFilterRead(float[] data, int channels)
        {
            for (int i = 0; i < data.Length; ++i)
                data[i] = 0.1f;
        }

        void Update()
        {
            if (Time.frameCount == 100)
            {
                Debug.Log("generator destroyed " + Time.frameCount);
                Destroy(this);
            }
        }
    }
}
