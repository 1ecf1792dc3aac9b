/*
 * Runs SoapyDevice::Find in a forked child and collects its answer through a pipe. The constructor
 * makes a close-on-exec pipe and forks; the child silences its standard output and error,
 * searches, writes either "found", the rate and the arguments, or "fault" and the reason, then
 * leaves with _exit. Wait reads the pipe until end of file, the 10 s limit or stop, kills a child
 * that has not ended, reaps it and parses the text. The destructor kills and reaps a child that
 * Wait never reaped.
 */
#include "signal/receiver/soapysearch.h"

#include "signal/receiver/soapydevice.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <sstream>

namespace {

// Module searches that take longer than this (a network scan, a driver that
// hangs) cost the show its SDR, not its start.
const auto longestSearch = std::chrono::seconds(10);
// How often a wait looks whether it is to stop.
const int stopCheckMs = 100;

// Resumes after partial writes and retries after a signal interrupts; any other failure or a
// zero-byte write drops the rest, and the parent then parses a cut-off answer.
void WriteAll(int descriptor, const std::string& text)
{
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t count = write(descriptor, text.data() + written, text.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return;
        written += size_t(count);
    }
}

// In the child: searches, writes what it found, and ends without running
// anything of the parent's at exit.
[[noreturn]] void Search(int results)
{
    // Only the child's streams go to /dev/null, so module output is lost while the parent's stay
    // as they were; if /dev/null cannot be opened the child keeps the inherited ones.
    const int nowhere = open("/dev/null", O_WRONLY);
    if (nowhere >= 0) {
        dup2(nowhere, STDOUT_FILENO);
        dup2(nowhere, STDERR_FILENO);
    }
    SoapySDR::Kwargs found;
    double rate = 0;
    std::string fault;
    std::ostringstream answer;
    // 17 significant digits let the parent read back exactly the double the child found.
    answer.precision(17);
    if (SoapyDevice::Find(&found, &rate, &fault))
        answer << "found " << rate << ' ' << SoapySDR::KwargsToString(found);
    else
        answer << "fault " << fault;
    WriteAll(results, answer.str());
    // _exit runs none of the atexit handlers or static destructors copied from the parent; the
    // write end closes with the process, which the parent reads as end of file.
    _exit(0);
}

}

SoapySearch::SoapySearch()
    : child(-1)
    , results(-1)
{
    int ends[2];
    // On failure both members stay -1, and Wait reports that the search cannot start.
    if (pipe2(ends, O_CLOEXEC) != 0)
        return;
    child = fork();
    if (child == 0) {
        close(ends[0]);
        Search(ends[1]);
    }
    // The parent must close its write end, or Wait's read would never see end of file while a
    // writer stayed open.
    close(ends[1]);
    if (child < 0)
        close(ends[0]);
    else
        results = ends[0];
}

SoapySearch::~SoapySearch()
{
    // child is positive only while no Wait has reaped it; waitpid after SIGKILL leaves no zombie.
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    if (results >= 0)
        close(results);
}

bool SoapySearch::Wait(SoapySDR::Kwargs* found, double* sampleRate, std::string* why,
                       const std::atomic<bool>& stop)
{
    why->clear();
    if (results < 0) {
        *why = "the search for a receiver cannot start";
        return false;
    }
    using std::chrono::steady_clock;
    const auto due = steady_clock::now() + longestSearch;
    std::string answer;
    bool ended = false;
    while (!ended && !stop.load()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd ready {results, POLLIN, 0};
        // Waits at most 100 ms at a time, so a stop is seen within about that, and never past the
        // deadline: with 40 ms left it waits 40.
        const int polled = poll(&ready, 1, int(std::min<long long>(left.count(), stopCheckMs)));
        if (polled < 0 && errno != EINTR)
            break;
        // A timeout or an interrupted poll just loops back to look at stop and the deadline.
        if (polled <= 0)
            continue;
        char chunk[4096];
        const ssize_t count = read(results, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR)
            continue;
        // Zero bytes is end of file: the child has exited, having written all it had or been cut
        // off.
        if (count <= 0)
            ended = true;
        else
            answer.append(chunk, size_t(count));
    }
    close(results);
    results = -1;
    // Not ended means the deadline, stop or a poll error: the child is killed first so that
    // waitpid does not block. A stop leaves why empty.
    if (!ended) {
        kill(child, SIGKILL);
        if (!stop.load())
            *why = "the search for a receiver did not end within 10 s";
    }
    waitpid(child, nullptr, 0);
    child = -1;

    std::istringstream words(answer);
    std::string kind;
    words >> kind;
    if (kind == "found" && words >> *sampleRate) {
        std::string arguments;
        std::getline(words >> std::ws, arguments);
        *found = SoapySDR::KwargsFromString(arguments);
        return true;
    }
    // A fault's reason replaces why; an empty or unrecognised answer keeps why as set above.
    if (kind == "fault")
        std::getline(words >> std::ws, *why);
    return false;
}
