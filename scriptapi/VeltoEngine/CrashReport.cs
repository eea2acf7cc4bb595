using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    /// A crash report an earlier run left. The list is read once per run, at
    /// the first use of reports or lastReport, oldest first; only Remove
    /// shrinks it afterwards.
    public sealed class CrashReport
    {
        static List<CrashReport> s_Reports;
        static readonly object s_ReportsLock;

        readonly string m_Id;
        public readonly string text;
        public readonly DateTime time;

        static CrashReport()
        {
            s_ReportsLock = new object();
        }

        CrashReport(string id, DateTime time, string text)
        {
            m_Id = id;
            this.time = time;
            this.text = text;
        }

        static int CompareByTime(CrashReport a, CrashReport b)
        {
            long left = a.time.Ticks;
            long right = b.time.Ticks;
            if (left < right)
                return -1;
            return left > right ? 1 : 0;
        }

        static DateTime TimeOfReport(double secondsSinceUnixEpoch)
        {
            DateTime epoch = new DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind.Unspecified);
            try
            {
                return epoch.AddSeconds(secondsSinceUnixEpoch);
            }
            catch (ArgumentException)
            {
                // A damaged report's time stamp no DateTime holds must not hide the other reports.
                return epoch;
            }
        }

        static void PopulateReports()
        {
            lock (s_ReportsLock)
            {
                if (s_Reports != null)
                    return;
                string[] ids = GetReports();
                var reports = new List<CrashReport>(ids.Length);
                foreach (string id in ids)
                {
                    double seconds;
                    string reportText;
                    GetReportData(id, out seconds, out reportText);
                    reports.Add(new CrashReport(id, TimeOfReport(seconds), reportText));
                }
                reports.Sort(CompareByTime);
                s_Reports = reports;
            }
        }

        public static CrashReport[] reports
        {
            get
            {
                PopulateReports();
                lock (s_ReportsLock)
                    return s_Reports.ToArray();
            }
        }

        /// The newest report; null when there is none.
        public static CrashReport lastReport
        {
            get
            {
                PopulateReports();
                lock (s_ReportsLock)
                    return s_Reports.Count > 0 ? s_Reports[s_Reports.Count - 1] : null;
            }
        }

        public static void RemoveAll()
        {
            foreach (CrashReport report in reports)
                report.Remove();
        }

        /// Deletes the report's file; a report whose file stays stays listed.
        public void Remove()
        {
            if (RemoveReport(m_Id))
            {
                lock (s_ReportsLock)
                    s_Reports.Remove(this);
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string[] GetReports();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetReportData(string id, out double secondsSinceUnixEpoch, out string text);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool RemoveReport(string id);
    }
}
