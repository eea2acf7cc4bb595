using VeltoEngine;
using Random = VeltoEngine.Random;

/// Copies a prefab at its own position at random intervals of up to 5 s.
public class Ridge2D_RandomSpawner : MonoBehaviour
{
    public Object prefab;
    public float timer;

    void Update()
    {
        timer -= Time.deltaTime;
        if (timer > 0)
            return;
        timer = Random.value * 5;
        if (prefab != null)
            Instantiate(prefab, transform.position, Quaternion.identity);
    }
}
