// DrivenProgram.h — the storekeeper binary run as a child with its standard input and output on
// pipes, for tests that drive the real program through the automation protocol; standard error
// goes to a file, for the failure message.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

class DrivenProgram {
public:
    // `patience`: how long an answer line (or the exit) may take; a whole day of autoplay under
    // the sanitizers takes about a minute.
    DrivenProgram(const std::vector<std::string>& args, const std::filesystem::path& errorFile,
                  std::chrono::seconds patience = std::chrono::seconds(60))
        : patience_(patience) {
        std::signal(SIGPIPE, SIG_IGN); // a child that died must fail the test, not kill it
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], STDIN_FILENO);
            ::dup2(out[1], STDOUT_FILENO);
            const int err = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (err >= 0) ::dup2(err, STDERR_FILENO);
            std::vector<char*> argv;
            for (const std::string& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        toChild_ = in[1];
        fromChild_ = out[0];
    }
    ~DrivenProgram() {
        closeInput();
        if (fromChild_ >= 0) ::close(fromChild_);
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // Sends one line without waiting for its answer.
    bool send(const std::string& line) {
        const std::string sent = line + "\n";
        return ::write(toChild_, sent.data(), sent.size()) == ssize_t(sent.size());
    }
    // Ends the child at once, as a crash or the system would: no quit callbacks, no final sync.
    void killNow() {
        if (pid_ <= 0 || exited_) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        exited_ = true;
    }

    // Sends one line and reads one answer line; an empty string when none came in time.
    std::string exchange(const std::string& line) {
        const std::string sent = line + "\n";
        if (::write(toChild_, sent.data(), sent.size()) != ssize_t(sent.size())) return {};
        return readLine();
    }
    std::string readLine() {
        const auto deadline = std::chrono::steady_clock::now() + patience_;
        for (;;) {
            if (const size_t newline = buffer_.find('\n'); newline != std::string::npos) {
                std::string line = buffer_.substr(0, newline);
                buffer_.erase(0, newline + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd p{fromChild_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, int(left.count())) <= 0) return {};
            char chunk[4096];
            const ssize_t got = ::read(fromChild_, chunk, sizeof chunk);
            if (got <= 0) return {};
            buffer_.append(chunk, size_t(got));
        }
    }
    // Everything the child still writes to standard output until it closes it.
    std::string rest() {
        std::string all = buffer_;
        buffer_.clear();
        for (std::string line; !(line = readLine()).empty() || !buffer_.empty();)
            all += line + "\n";
        return all;
    }
    void closeInput() {
        if (toChild_ >= 0) ::close(toChild_);
        toChild_ = -1;
    }
    // The exit status, or -1 when the child did not exit in time (it is then killed).
    int wait() {
        const auto deadline = std::chrono::steady_clock::now() + patience_;
        int status = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            ::usleep(10000);
        }
        return -1;
    }

private:
    std::chrono::seconds patience_;
    pid_t pid_ = -1;
    int toChild_ = -1, fromChild_ = -1;
    bool exited_ = false;
    std::string buffer_;
};
