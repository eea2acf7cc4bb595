/*
 * Writes crash report files, either from a fatal signal's handler or from ordinary code. Enabling
 * does the allocating work ahead of time: it encodes the fixed lines, stores the folder, provides
 * an alternate stack and then installs the handlers, keeping the earlier ones. The handler reads
 * those globals, writes one report, puts the earlier handler back and raises the signal again. The
 * mutex orders enabling, disabling and querying; the handler does not take it. Both ways of
 * writing fill a ".tmp" file first and give it the final name only when it is whole.
 */
#include "Host/CrashReporter/CrashReporter.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>

namespace HostCrashReporter
{
namespace
{
// A signal's position here is also its slot in g_Previous, for installing, restoring and
// SignalIndex alike.
constexpr int kCaughtSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP};
constexpr size_t kSignalCount = sizeof(kCaughtSignals) / sizeof(kCaughtSignals[0]);
constexpr size_t kFixedLinesCapacity = 4096;

// Everything the handler needs is prepared when the reporter is enabled: the
// handler itself may only use async-signal-safe calls and no allocation.
char g_Folder[PATH_MAX];
// Lines already in file format, without a terminating zero: only the first g_FixedLinesLength
// bytes count.
char g_FixedLines[kFixedLinesCapacity];
size_t g_FixedLinesLength = 0;
struct sigaction g_Previous[kSignalCount];
bool g_Enabled = false;
// volatile sig_atomic_t is the plain type the language lets a handler write and read back.
volatile sig_atomic_t g_Handling = 0;
alignas(16) char g_AlternateStack[64 * 1024];
std::mutex g_Lock;
// Atomic because WriteCrashReport counts without taking g_Lock.
std::atomic<unsigned> g_WrittenCount{0};

const char* SignalName(int signal)
{
    switch (signal)
    {
        case SIGSEGV: return "SIGSEGV";
        case SIGBUS: return "SIGBUS";
        case SIGILL: return "SIGILL";
        case SIGFPE: return "SIGFPE";
        case SIGABRT: return "SIGABRT";
        case SIGTRAP: return "SIGTRAP";
        default: return "UNKNOWN";
    }
}

/// A bounded text buffer the handler fills without allocating.
struct SignalSafeText
{
    char* data;
    size_t capacity;
    size_t length = 0;

    void Append(const char* text, size_t count)
    {
        // Text that does not fit is cut. length never exceeds capacity, so the subtraction cannot
        // wrap.
        if (count > capacity - length)
            count = capacity - length;
        std::memcpy(data + length, text, count);
        length += count;
    }
    void Append(const char* text) { Append(text, std::strlen(text)); }
    // Collects the digits lowest first and then appends them backwards. The value 7 with three
    // minimum digits is stored as 7, 0, 0 and comes out as "007"; zero still gives one digit
    // because the loop body runs before its test. The buffer holds any 64-bit value in the bases
    // used here, 10 and 16.
    void AppendUnsigned(unsigned long long value, unsigned base = 10, int minimumDigits = 1)
    {
        char digits[32];
        int count = 0;
        do
        {
            digits[count++] = "0123456789abcdef"[value % base];
            value /= base;
        } while (value != 0 || count < minimumDigits);
        while (count > 0)
            Append(&digits[--count], 1);
    }
};

// write may take only part of the data or be interrupted by a signal, so the loop carries on from
// what was accepted. A result of zero counts as failure, which keeps the loop from spinning.
bool WriteAll(int fd, const char* data, size_t length)
{
    while (length > 0)
    {
        const ssize_t written = write(fd, data, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

// Runs inside the handler, so the paths and the text are built in stack buffers and written with
// plain system calls. Failures are silent: the process is ending and nobody could receive an
// error.
void WriteSignalReport(int signal, const siginfo_t* info)
{
    timespec now {};
    const bool haveTime = clock_gettime(CLOCK_REALTIME, &now) == 0;
    const pid_t pid = getpid();

    char finalPath[PATH_MAX + 64];
    // Holding back eight bytes leaves room for the terminating zero written at path.length below.
    SignalSafeText path {finalPath, sizeof(finalPath) - 8};
    path.Append(g_Folder);
    path.Append("/crash-");
    path.AppendUnsigned(haveTime ? static_cast<unsigned long long>(now.tv_sec) : 0);
    path.Append("-");
    path.AppendUnsigned(static_cast<unsigned long long>(pid));
    path.Append(".report");
    char temporaryPath[sizeof(finalPath) + 8];
    std::memcpy(temporaryPath, finalPath, path.length);
    // Five bytes: ".tmp" and its terminating zero.
    std::memcpy(temporaryPath + path.length, ".tmp", 5);
    finalPath[path.length] = '\0';

    char body[kFixedLinesCapacity + 512];
    SignalSafeText text {body, sizeof(body)};
    text.Append(kCrashReportHeader.data(), kCrashReportHeader.size());
    text.Append("\n");
    if (haveTime)
    {
        text.Append("timestamp: ");
        text.AppendUnsigned(static_cast<unsigned long long>(now.tv_sec));
        text.Append(".");
        // Three digits are needed after the point: 45 milliseconds past second 12 must read
        // 12.045, not 12.45.
        text.AppendUnsigned(static_cast<unsigned long long>(now.tv_nsec / 1000000), 10, 3);
        text.Append("\n");
    }
    // These lines were escaped when the reporter was enabled and end in a line break, so "pid"
    // starts a line of its own.
    text.Append(g_FixedLines, g_FixedLinesLength);
    text.Append("pid: ");
    text.AppendUnsigned(static_cast<unsigned long long>(pid));
    text.Append("\nsignal: ");
    text.Append(SignalName(signal));
    text.Append("\nsignal-number: ");
    text.AppendUnsigned(static_cast<unsigned long long>(signal));
    text.Append("\naddress: 0x");
    // si_addr is the fault address only for certain signals; for others its storage may hold
    // something else, so the report gives zero.
    const bool hasAddress = signal == SIGSEGV || signal == SIGBUS || signal == SIGILL || signal == SIGFPE;
    text.AppendUnsigned(hasAddress && info ? reinterpret_cast<uintptr_t>(info->si_addr) : 0, 16, 16);
    text.Append("\n");

    // A file or link already of that name is removed, never written through.
    unlink(temporaryPath);
    // If the name is taken again after the unlink, O_EXCL makes this fail and no report is
    // written.
    const int fd = open(temporaryPath, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    const bool whole = WriteAll(fd, body, text.length);
    close(fd);
    if (whole)
        rename(temporaryPath, finalPath);
    else
        unlink(temporaryPath);
}

int SignalIndex(int signal)
{
    for (size_t i = 0; i < kSignalCount; ++i)
    {
        if (kCaughtSignals[i] == signal)
            return static_cast<int>(i);
    }
    return -1;
}

void HandleFatalSignal(int signal, siginfo_t* info, void*)
{
    // A second fault while reporting goes straight to the previous handler.
    if (!g_Handling)
    {
        // Set before the writing starts, so that a different fatal signal caused by the writing
        // itself skips the report.
        g_Handling = 1;
        WriteSignalReport(signal, info);
    }
    // The signal ends the process the way it would have without the reporter:
    // it is blocked while this handler runs and delivered again on return.
    const int index = SignalIndex(signal);
    // The earlier handler must be back before the raise, or the signal would come straight to this
    // handler again.
    if (index >= 0)
        sigaction(signal, &g_Previous[index], nullptr);
    else
        ::signal(signal, SIG_DFL);
    raise(signal);
}

// Encodes the lines that do not depend on the crash, since encoding allocates. The limit applies
// to the escaped text, where a line break in a name takes two bytes. Too much text fails before
// the globals are touched.
bool PrepareFixedLines(const CrashReporterConfig& config)
{
    std::string lines = EncodeCrashReportLine("process", config.processName);
    lines += EncodeCrashReportLine("model", config.hardwareModel);
    lines += EncodeCrashReportLine("os", config.operatingSystemVersion);
    if (lines.size() > kFixedLinesCapacity)
        return false;
    std::memcpy(g_FixedLines, lines.data(), lines.size());
    g_FixedLinesLength = lines.size();
    return true;
}

bool MakeFolder(const std::string& folder)
{
    if (mkdir(folder.c_str(), 0755) == 0 || errno == EEXIST)
    {
        // An existing name is accepted only if it is a folder; stat follows links, so a link to a
        // folder passes.
        struct stat info;
        return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    }
    return false;
}
} // namespace

bool EnableCrashReporter(const CrashReporterConfig& config)
{
    std::lock_guard<std::mutex> lock(g_Lock);
    // Room for "/crash-<seconds>-<pid>.report.tmp" behind the folder.
    if (config.folder.empty() || config.folder.size() >= sizeof(g_Folder) - 1 ||
        config.folder.find('\0') != std::string::npos || !MakeFolder(config.folder))
        return false;
    // The earlier handlers go back before a new installation. Otherwise the loop below would save
    // HandleFatalSignal as its own predecessor, and restoring it would never end the process. If
    // PrepareFixedLines then fails, the reporter stays off.
    if (g_Enabled)
    {
        for (size_t i = 0; i < kSignalCount; ++i)
            sigaction(kCaughtSignals[i], &g_Previous[i], nullptr);
        g_Enabled = false;
    }
    if (!PrepareFixedLines(config))
        return false;
    // The extra byte is the terminating zero, which the handler's strlen needs.
    std::memcpy(g_Folder, config.folder.c_str(), config.folder.size() + 1);

    // An alternate stack someone else installed (a sanitizer's) stays.
    stack_t current {};
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0)
    {
        stack_t alternate {};
        alternate.ss_sp = g_AlternateStack;
        alternate.ss_size = sizeof(g_AlternateStack);
        // sigaltstack works per thread, so this sets the stack of the calling thread.
        sigaltstack(&alternate, nullptr);
    }

    struct sigaction action {};
    action.sa_sigaction = &HandleFatalSignal;
    // SA_SIGINFO passes the siginfo_t that holds the fault address; SA_ONSTACK moves the handler
    // to the alternate stack, as an overflowed stack has no room for it.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    // Comes after the folder and the lines are in place, because a signal may arrive as soon as
    // the first handler is installed.
    for (size_t i = 0; i < kSignalCount; ++i)
        sigaction(kCaughtSignals[i], &action, &g_Previous[i]);
    g_Handling = 0;
    g_Enabled = true;
    return true;
}

void DisableCrashReporter()
{
    std::lock_guard<std::mutex> lock(g_Lock);
    // A second call must not put the saved handlers over ones installed in the meantime.
    if (!g_Enabled)
        return;
    for (size_t i = 0; i < kSignalCount; ++i)
        sigaction(kCaughtSignals[i], &g_Previous[i], nullptr);
    g_Enabled = false;
}

bool IsCrashReporterEnabled()
{
    std::lock_guard<std::mutex> lock(g_Lock);
    return g_Enabled;
}

// Works whether or not the reporter is enabled. It allocates, so it is meant for ordinary code and
// not for a signal handler.
std::string WriteCrashReport(const std::string& folder, const CrashReport& report)
{
    if (!MakeFolder(folder))
        return std::string();
    const std::string text = EncodeCrashReport(report);
    // Converting a double beyond the range of long long is undefined, so the range is checked
    // first; NaN fails the comparisons too. The name then uses 0, while the text keeps the
    // report's own timestamp.
    const bool plausibleTime = report.timestamp && *report.timestamp >= 0.0 && *report.timestamp < 1e15;
    const long long seconds = plausibleTime ? static_cast<long long>(*report.timestamp) : 0;
    // Each attempt takes a fresh counter value, so a name that is already taken leads on to the
    // next one.
    for (int attempt = 0; attempt < 1000; ++attempt)
    {
        char name[96];
        std::snprintf(name, sizeof(name), "crash-%lld-%d-%u.report", seconds, static_cast<int>(getpid()),
                      g_WrittenCount.fetch_add(1));
        const std::string path = folder + "/" + name;
        const std::string temporary = path + ".tmp";
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0)
        {
            if (errno == EEXIST)
                continue;
            return std::string();
        }
        const bool whole = WriteAll(fd, text.data(), text.size());
        close(fd);
        // link() never replaces an existing report, unlike rename().
        const bool linked = whole && link(temporary.c_str(), path.c_str()) == 0;
        // Saved before unlink, which may change errno.
        const int linkError = errno;
        // After a successful link the file has two names, and removing this one leaves the report
        // in place.
        unlink(temporary.c_str());
        if (linked)
            return name;
        // Only a taken final name is worth another attempt; a failed write or another link error
        // would likely repeat.
        if (!whole || linkError != EEXIST)
            return std::string();
    }
    return std::string();
}
} // namespace HostCrashReporter
