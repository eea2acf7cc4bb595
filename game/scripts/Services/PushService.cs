using System.Collections;
using RestKit;
using Util;
using VeltoEngine;

namespace Services
{
    /// Signs the device up for remote notifications when it starts: hands
    /// the push service's credentials (settings, never the data) to the
    /// utility plug-in, registers for badge, sound and alert, and logs every
    /// notification's payload. Each instance that starts attaches one more
    /// handler, which stays for the life of the process.
    public class PushService : MonoBehaviour
    {
        /// Badge (1), sound (2) and alert (4).
        public const int NotificationTypes = 7;

        void Start()
        {
            Register();
        }

        public void Register()
        {
            string key = GameSettings.Get(GameSettings.PushAppKeySetting);
            string secret = GameSettings.Get(GameSettings.PushAppSecretSetting);
            // Without credentials the plug-in would be handed empty texts.
            if (key == null || secret == null)
            {
                Debug.LogWarning(Literals.PushNoCredentials);
                return;
            }
            Debug.Log(Literals.PushRegistering);
            SundryBinding.SetUrbanAirshipCredentials(key, secret);
            SundryBinding.RegisterForRemoteNotifications(NotificationTypes);
            SundryManager.remoteNotificationWasReceivedEvent += OnNotification;
        }

        public void OnNotification(IDictionary payload)
        {
            Debug.Log(Literals.PushReceived);
            KitUtils.LogObject(payload);
        }
    }
}
