using System.Collections;
using VeltoEngine;

namespace BridgeTests
{
    public class PlainBehaviour : MonoBehaviour
    {
        void Update() { }
        void LateUpdate() { }
        void FixedUpdate() { }
        void Awake() { }
        void Start() { }
        void OnEnable() { }
        void OnDisable() { }
        void OnDestroy() { }
        void OnGUI() { }
        void OnApplicationQuit() { }
        void Helper(int unused) { }
    }

    public class CoroutineBehaviour : MonoBehaviour
    {
        IEnumerator Start() { yield break; }
        IEnumerator Main() { yield break; }
        IEnumerator Update() { yield break; }
    }

    public class CoroutineStartBase : MonoBehaviour
    {
        IEnumerator Start() { yield break; }
        protected void Awake() { }
    }

    public class PlainStartDerived : CoroutineStartBase
    {
        void Start() { }
    }

    public class BadSignatures : MonoBehaviour
    {
        void Update(int frame) { }
        void OnRenderImage(int source, int destination) { }
        void OnAudioFilterRead(float[] data, int channels) { }
        void OnNetworkInstantiate() { }
    }

    public class MessageReceivers : MonoBehaviour
    {
        void OnTriggerEnter(Component other) { }
        void OnTriggerExit(TextAsset other) { }
        void OnTriggerStay(object other) { }
        void OnCollisionEnter(object collision) { }
        void OnBecameVisible(int unexpected) { }
        void OnLevelWasLoaded(int level, int extra) { }
        void OnApplicationPause(int paused) { }
        void OnApplicationFocus(bool focused) { }
        void OnJointBreak(float force) { }
        void OnBecameInvisible() { }
        void OnTransformChanged() { }
    }

    public class Settings : ScriptableObject
    {
    }

    public abstract class AbstractBehaviour : MonoBehaviour
    {
    }

    public interface IScriptLike
    {
    }

    public class GenericBehaviour<T> : MonoBehaviour
    {
    }

    public class HoldsGeneric
    {
        public GenericBehaviour<int> instance;
    }

    public class NotAScript
    {
    }

    public class RemoteCallBase : MonoBehaviour
    {
        [RPC] public virtual void Shadowed() { }
        [RPC] void Inherited() { }
    }

    /// Remote calls of its own and of its base; the override of Shadowed
    /// carries no attribute, so that name is no remote call.
    public class RemoteCalls : RemoteCallBase
    {
        [RPC] void Hit() { }
        [RPC] void Aim(int target) { }
        public override void Shadowed() { }
        void Plain() { }
    }

    /// Named like an engine class, but a script.
    public class Transform : MonoBehaviour
    {
    }
}
