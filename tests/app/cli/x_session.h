#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/command_output.h"
#include "tests/support/wait_until.h"

extern char** environ;

// The real program on a virtual X display of its own (Xvfb), driven with xdotool and captured
// with ImageMagick, as a user would see it.

namespace xsession {

// A command's standard output; nothing when it cannot be run or fails.
inline std::optional<std::string> Output(const std::string& command) {
  TCommandRun run = RunCommand(command);
  if (run.status != 0) return std::nullopt;
  return std::move(run.output);
}

inline bool OnPath(const std::string& program) {
  return Output("command -v " + program + " >/dev/null 2>&1").has_value();
}

// A child process with the current environment plus the given changes (an empty value
// removes the variable); ended with SIGTERM when still running at destruction.
class TProcess {
 public:
  TProcess(const std::vector<std::string>& args, const std::map<std::string, std::string>& env) {
    std::vector<std::string> vars;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string var = *e;
      if (env.count(var.substr(0, var.find('='))) == 0) vars.push_back(var);
    }
    for (const auto& [name, value] : env) {
      if (!value.empty()) vars.push_back(name + "=" + value);
    }
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    for (const std::string& v : vars) envp.push_back(const_cast<char*>(v.c_str()));
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    if (posix_spawnp(&pid_, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
  }
  ~TProcess() {
    if (pid_ <= 0 || status_) return;
    kill(pid_, SIGTERM);
    Wait(std::chrono::seconds(5));
  }
  TProcess(const TProcess&) = delete;
  TProcess& operator=(const TProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  // The exit status once the process has ended within the time; nothing otherwise.
  std::optional<int> Wait(std::chrono::milliseconds limit) {
    WaitUntil([this] { return Ended(); }, limit);
    return status_;
  }

 private:
  bool Ended() {
    int status = 0;
    if (status_ || waitpid(pid_, &status, WNOHANG) != pid_) return status_.has_value();
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
  }

  pid_t pid_ = -1;
  std::optional<int> status_;
};

// An Xvfb server on the first free display number.
class TDisplay {
 public:
  explicit TDisplay(const std::string& screen = "1280x1024x24") {
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string fd = std::to_string(fds[1]);
    server_.emplace(std::vector<std::string>{"Xvfb", "-displayfd", fd, "-screen", "0", screen,
                                             "-nolisten", "tcp"},
                    std::map<std::string, std::string>{});
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) name_ = ":" + number;
  }
  const std::string& Name() const { return name_; }  // empty when the server did not start

  // A command run against this display.
  std::optional<std::string> Run(const std::string& command) const {
    return Output("DISPLAY=" + name_ + " " + command + " 2>/dev/null");
  }
  // The id of the window whose title is exactly `title`; empty while there is none.
  std::string Window(const std::string& title) const {
    const auto ids = Run("xdotool search --name '^" + Escaped(title) + "$'");
    return ids && !ids->empty() ? ids->substr(0, ids->find('\n')) : std::string();
  }
  // The windows shown on the display, the root window and menus included.
  int VisibleWindows() const {
    std::istringstream ids(Run("xdotool search --onlyvisible --name ''").value_or(""));
    int count = 0;
    for (std::string id; std::getline(ids, id);) count += !id.empty();
    return count;
  }

 private:
  static std::string Escaped(const std::string& title) {
    std::string out;
    for (const char ch : title) {
      if (std::string("[]().*+?^$\\|{}").find(ch) != std::string::npos) out += '\\';
      out += ch;
    }
    return out;
  }

  std::optional<TProcess> server_;
  std::string name_;
};

// An RGB picture of a window, read from ImageMagick's portable pixmap.
struct TPicture {
  int width = 0;
  int height = 0;
  std::string rgb;  // three bytes per pixel, rows from the top

  // Pixels of a pure red curve in the columns [x0, x1).
  int RedPixels(int x0, int x1) const {
    int count = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = x0; x < x1 && x < width; ++x) {
        const auto* p = reinterpret_cast<const unsigned char*>(&rgb[3 * (y * width + x)]);
        if (p[0] > 200 && p[1] < 60 && p[2] < 60) ++count;
      }
    }
    return count;
  }
};

inline std::optional<TPicture> Capture(const TDisplay& display, const std::string& window) {
  const auto ppm = display.Run("import -window " + window + " -depth 8 ppm:-");
  if (!ppm) return std::nullopt;
  TPicture picture;
  int max = 0, used = 0;
  if (std::sscanf(ppm->c_str(), "P6 %d %d %d%n", &picture.width, &picture.height, &max, &used) !=
      3) {
    return std::nullopt;
  }
  picture.rgb = ppm->substr(used + 1);
  if (picture.rgb.size() < std::size_t(3) * picture.width * picture.height) return std::nullopt;
  return picture;
}

}  // namespace xsession
