// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <string>
#include <vector>

namespace {

/// Pointers to the strings, ending in the null pointer exec wants.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    // The pointers point into the strings' own buffers, so `strings` must stay alive and unchanged
    // until posix_spawn has used them.
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ProgramRun RunProgram(const QString& program, const QStringList& arguments,
                      const ProgramSetting& setting) {
    ProgramRun run;
    // A name without a slash is looked up on PATH; if it is not found, the run comes back with
    // finished false and status -1.
    const QString path = program.contains('/') ? program : QStandardPaths::findExecutable(program);
    if (path.isEmpty()) return run;

    std::vector<std::string> argv{path.toStdString()};
    for (const QString& a : arguments) argv.push_back(a.toStdString());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& entry : setting.environment)
        environment.insert(entry.section('=', 0, 0), entry.section('=', 1));
    std::vector<std::string> envp;
    for (const QString& entry : environment.toStringList()) envp.push_back(entry.toStdString());

    // outPipe stays at -1 when output goes to a file, and the later closes and the poll list check
    // for that.
    int outPipe[2] = {-1, -1};
    int errPipe[2];
    // O_CLOEXEC keeps the parent's pipe ends from staying open in the child after exec; the child
    // gets its ends only through the dup2 actions.
    if (pipe2(errPipe, O_CLOEXEC) != 0) return run;
    if (setting.output.isEmpty() && pipe2(outPipe, O_CLOEXEC) != 0) {
        close(errPipe[0]);
        close(errPipe[1]);
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string input = setting.input.isEmpty() ? "/dev/null" : setting.input.toStdString();
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    const std::string output = setting.output.toStdString();
    if (setting.output.isEmpty())
        posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    // The actions run in order, so duplicating 1 onto 2 copies whatever descriptor 1 was just
    // made: the pipe or the output file.
    if (setting.errorToOutput)
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    else
        posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);

    pid_t pid = -1;
    std::vector<char*> argPointers = Pointers(argv);
    std::vector<char*> envPointers = Pointers(envp);
    const int spawned = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, argPointers.data(),
                                    envPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must close its write ends, or read would never see end of file and the loop below
    // would run until the deadline.
    close(errPipe[1]);
    if (outPipe[1] >= 0) close(outPipe[1]);

    // Both pipes are read as they fill, so a child that prints much never blocks on a full one.
    const QDeadlineTimer deadline(setting.timeoutMs);
    std::vector<pollfd> open;
    if (outPipe[0] >= 0) open.push_back({outPipe[0], POLLIN, 0});
    open.push_back({errPipe[0], POLLIN, 0});
    bool timedOut = false;
    // Nothing is read if the spawn failed; the loop ends once every pipe has reached end of file
    // or failed.
    while (spawned == 0 && !open.empty()) {
        const int left = static_cast<int>(deadline.remainingTime());
        // A zero from poll means the remaining time ran out with nothing to read.
        if (left <= 0 || poll(open.data(), open.size(), left) == 0) {
            timedOut = true;
            break;
        }
        for (size_t i = 0; i < open.size();) {
            char buffer[65536];
            const ssize_t n =
                open[i].revents ? read(open[i].fd, buffer, sizeof buffer) : ssize_t(-2);
            if (n > 0) (open[i].fd == errPipe[0] ? run.err : run.out).append(buffer, n);
            if (n == 0 || (n == -1 && errno != EINTR)) {
                // Erasing without advancing i keeps the entry that slides into place from being
                // skipped.
                open.erase(open.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            ++i;
        }
    }
    close(errPipe[0]);
    if (outPipe[0] >= 0) close(outPipe[0]);
    if (spawned != 0) return run;

    // A child that closed its output may still run: it too is given until the deadline.
    int wstatus = 0;
    pid_t waited = 0;
    // Checks without blocking every 2 ms, so the deadline still holds for a child that keeps
    // running after closing its output.
    while (!timedOut && (waited = waitpid(pid, &wstatus, WNOHANG)) == 0) {
        if (deadline.hasExpired())
            timedOut = true;
        else
            usleep(2000);
    }
    if (timedOut) {
        // Killing and then waiting reaps the child, so no zombie outlives the test; the wait is
        // retried only when a signal interrupts it.
        kill(pid, SIGKILL);
        while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
        }
    } else if (waited < 0) {
        return run;
    }
    // A child ended by a signal, or killed on the timeout, counts as not finished and keeps status
    // -1.
    run.finished = !timedOut && WIFEXITED(wstatus);
    if (run.finished) run.status = WEXITSTATUS(wstatus);
    return run;
}
