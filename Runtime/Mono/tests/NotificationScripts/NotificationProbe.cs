using System;
using System.Collections;
using System.Collections.Generic;
using System.Reflection;
using System.Runtime.CompilerServices;
using System.Text;
using System.Threading;
using VeltoEngine;

namespace VeltoEngine
{
    /// The engine's internal call, declared here as the engine module's own
    /// class would (that one is internal to the engine module).
    static class UnhandledExceptionHandler
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void NativeUnhandledExceptionHandler();
    }
}

namespace VeltoTests
{
    /// What a game does with notifications, each call answering a text the
    /// test compares.
    public static class NotificationProbe
    {
        static LocalNotification s_Kept;
        static LocalNotification s_Cancelled;

        static string Describe(object value)
        {
            if (value == null)
                return "null";
            if (value is IDictionary)
            {
                var keys = new ArrayList(((IDictionary)value).Keys);
                keys.Sort();
                var text = new StringBuilder("{");
                foreach (object key in keys)
                    text.Append(key).Append('=').Append(Describe(((IDictionary)value)[key])).Append(';');
                return text.Append('}').ToString();
            }
            if (value is IList && !(value is string))
            {
                var text = new StringBuilder("[");
                foreach (object element in (IList)value)
                    text.Append(Describe(element)).Append(',');
                return text.Append(']').ToString();
            }
            if (value is DateTime)
                return "DateTime:" + ((DateTime)value).Ticks + ":" + ((DateTime)value).Kind;
            return value.GetType().Name + ":" + value;
        }

        public static void ScheduleTwo(double secondsAhead)
        {
            s_Kept = new LocalNotification();
            s_Kept.fireDate = DateTime.Now.AddSeconds(secondsAhead);
            s_Kept.alertBody = "kept";
            s_Kept.applicationIconBadgeNumber = 2;
            s_Kept.soundName = LocalNotification.defaultSoundName;
            s_Kept.repeatCalendar = CalendarIdentifier.JapaneseCalendar;
            var userInfo = new Hashtable();
            userInfo["level"] = 3;
            userInfo["big"] = 0x7123456789abcdefL;
            userInfo["name"] = "boss";
            s_Kept.userInfo = userInfo;
            NotificationServices.ScheduleLocalNotification(s_Kept);

            s_Cancelled = new LocalNotification();
            s_Cancelled.fireDate = DateTime.Now.AddSeconds(secondsAhead);
            s_Cancelled.alertBody = "cancelled";
            NotificationServices.ScheduleLocalNotification(s_Cancelled);
        }

        public static string Scheduled()
        {
            var text = new StringBuilder();
            foreach (LocalNotification notification in NotificationServices.scheduledLocalNotifications)
                text.Append(notification.alertBody).Append(';');
            return text.ToString();
        }

        public static void CancelOne()
        {
            NotificationServices.CancelLocalNotification(s_Cancelled);
        }

        public static void CancelAll()
        {
            NotificationServices.CancelAllLocalNotifications();
        }

        public static string Received()
        {
            var text = new StringBuilder("count=" + NotificationServices.localNotificationCount);
            foreach (LocalNotification notification in NotificationServices.localNotifications)
                text.Append('|').Append(notification.alertBody).Append(',').Append(notification.applicationIconBadgeNumber)
                    .Append(',').Append(notification.soundName).Append(',').Append(notification.repeatCalendar)
                    .Append(',').Append(Describe(notification.userInfo));
            return text.ToString();
        }

        /// A changed copy leaves the stored notification as it was.
        public static string ChangeCopy()
        {
            LocalNotification copy = NotificationServices.GetLocalNotification(NotificationServices.localNotificationCount - 1);
            copy.alertBody = "changed";
            return NotificationServices.GetLocalNotification(NotificationServices.localNotificationCount - 1).alertBody;
        }

        public static void ClearLocal()
        {
            NotificationServices.ClearLocalNotifications();
        }

        public static string Register()
        {
            NotificationServices.RegisterForRemoteNotificationTypes(RemoteNotificationType.Alert | RemoteNotificationType.Badge);
            return Describe(NotificationServices.deviceToken) + ";" + Describe(NotificationServices.registrationError);
        }

        public static string Registration()
        {
            byte[] token = NotificationServices.deviceToken;
            string hex = token == null ? "null" : BitConverter.ToString(token);
            return hex + ";" + Describe(NotificationServices.registrationError) + ";" +
                   NotificationServices.enabledRemoteNotificationTypes;
        }

        public static string Remote()
        {
            var text = new StringBuilder("count=" + NotificationServices.remoteNotificationCount);
            foreach (RemoteNotification notification in NotificationServices.remoteNotifications)
                text.Append('|').Append(notification.alertBody).Append(',').Append(notification.hasAction).Append(',')
                    .Append(notification.applicationIconBadgeNumber).Append(',').Append(notification.soundName)
                    .Append(',').Append(Describe(notification.userInfo));
            return text.ToString();
        }

        /// How many dictionaries deep the last remote notification's user info goes.
        public static int RemoteDepth()
        {
            RemoteNotification notification = NotificationServices.GetRemoteNotification(NotificationServices.remoteNotificationCount - 1);
            int depth = 0;
            object value = notification.userInfo;
            while (value is IDictionary && ((IDictionary)value).Contains("k"))
            {
                ++depth;
                value = ((IDictionary)value)["k"];
            }
            return depth;
        }

        static string Try(Action action)
        {
            try
            {
                action();
                return "no exception";
            }
            catch (Exception e)
            {
                return e.GetType().Name + ":" + e.Message;
            }
        }

        public static string Refusals()
        {
            var text = new StringBuilder();
            text.Append(Try(() => NotificationServices.GetLocalNotification(NotificationServices.localNotificationCount))).Append('\n');
            text.Append(Try(() => NotificationServices.GetRemoteNotification(-1))).Append('\n');
            text.Append(Try(() => NotificationServices.ScheduleLocalNotification(null))).Append('\n');
            var notification = new LocalNotification();
            text.Append(Try(() => notification.userInfo = new Hashtable { { "x", new object() } })).Append('\n');
            text.Append(Try(() => notification.userInfo = new Hashtable { { 1, "not a string key" } })).Append('\n');
            text.Append(Try(() => notification.userInfo = new Hashtable { { "b", new ArrayList { (byte)1, 2 } } })).Append('\n');
            var selfContaining = new Hashtable();
            selfContaining["self"] = selfContaining;
            text.Append(Try(() => notification.userInfo = selfContaining)).Append('\n');
            // A handle the engine never gave out.
            FieldInfo field = typeof(LocalNotification).GetField("notificationWrapper", BindingFlags.NonPublic | BindingFlags.Instance);
            var forged = new LocalNotification();
            field.SetValue(forged, new IntPtr(0x1234));
            text.Append(Try(() => { string body = forged.alertBody; })).Append('\n');
            text.Append(Try(() => NotificationServices.ScheduleLocalNotification(forged))).Append('\n');
            field.SetValue(forged, IntPtr.Zero);
            return text.ToString();
        }

        /// Values through a local notification's user info and back.
        public static string UserInfoRoundTrip()
        {
            var notification = new LocalNotification();
            var nested = new Hashtable();
            nested["list"] = new ArrayList { 1, "two", 3.5, 2.5f, true };
            nested["bytes"] = new byte[] { 1, 2, 255 };
            nested["when"] = new DateTime(2020, 5, 17, 10, 30, 15, 250, DateTimeKind.Utc);
            nested["big"] = long.MinValue + 1;
            var userInfo = new Hashtable();
            userInfo["nested"] = nested;
            userInfo["skipped"] = null;
            notification.userInfo = userInfo;
            string first = Describe(notification.userInfo);
            notification.userInfo = null;
            return first + "\n" + Describe(notification.userInfo);
        }

        /// Generic collections (value-type enumerators, explicit interface members).
        public static string GenericCollections()
        {
            var notification = new LocalNotification();
            var userInfo = new Dictionary<string, object>();
            userInfo["longs"] = new List<long> { long.MaxValue, -1 };
            userInfo["bytes"] = new List<byte> { 7 };
            userInfo["empty"] = new List<byte>();
            notification.userInfo = userInfo;
            return Describe(notification.userInfo);
        }

        public static string DestroyTwice()
        {
            var notification = new LocalNotification();
            notification.alertBody = "x";
            MethodInfo destroy = typeof(LocalNotification).GetMethod("Destroy", BindingFlags.NonPublic | BindingFlags.Instance);
            destroy.Invoke(notification, null);
            destroy.Invoke(notification, null);
            notification.alertBody = "ignored";
            return Describe(notification.alertBody) + "," + notification.hasAction + "," + notification.applicationIconBadgeNumber
                   + "," + Describe(notification.userInfo);
        }

        public static string HandlerOnWorkerThread()
        {
            var worker = new Thread(() => UnhandledExceptionHandler.NativeUnhandledExceptionHandler());
            worker.Start();
            worker.Join();
            return "alive";
        }

        public static void HandlerOnMainThread()
        {
            UnhandledExceptionHandler.NativeUnhandledExceptionHandler();
        }
    }
}
