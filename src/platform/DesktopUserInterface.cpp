/*
 * Serves the Linux desktop's file choosers and message boxes. ChooseFile takes a path from the
 * kDialogAnswerVariable environment variable as given. Otherwise, with DISPLAY or WAYLAND_DISPLAY
 * set, it runs zenity or else kdialog from PATH with arguments built by ChooserCommand, and
 * failing that it prompts on a terminal stdin; answers from those two pass through
 * WithDefaultExtension. The result is copied into the caller's buffer only when it fits. Messages
 * become one sanitised line on stderr, built by MessageLine, and every box answers IDOK.
 */
#include "platform/DesktopUserInterface.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/MessageBox.h"

extern char** environ;

namespace veltrane::platform {

namespace {

// A chooser answers one path; anything longer than this is not a path we can use.
constexpr size_t kMaxChooserOutput = 64 * 1024;

bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// The program's full path when `name` is an executable file on PATH, else "".
std::string FindOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) {
        return "";
    }
    std::string dirs = path;
    size_t start = 0;
    // The <= lets the entry after a final ':' be visited; with PATH "/usr/bin::/bin" the
    // candidates are /usr/bin/NAME and /bin/NAME, and the empty middle entry is skipped.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) {
            end = dirs.size();
        }
        // An empty entry means the current directory; we do not run programs from there.
        if (end > start) {
            std::string candidate = dirs.substr(start, end - start) + "/" + name;
            if (access(candidate.c_str(), X_OK) == 0) {
                return candidate;
            }
        }
        start = end + 1;
    }
    return "";
}

// Runs the command with stdin from /dev/null and answers what it printed when it exits
// with status 0; false otherwise (cancelled, failed, or too much output).
bool RunChooser(const std::vector<std::string>& command, std::string& output) {
    int pipeEnds[2];
    // Both ends are close-on-exec, so the child holds only the copy dup'ed to its stdout. Once the
    // parent closes its write end below, read sees end of file when the child's stdout closes.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    std::vector<char*> argv;
    for (const std::string& arg : command) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    // command[0] must be a full path, because posix_spawn does not search PATH.
    const int spawned =
        posix_spawn(&child, command[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    bool fits = true;
    if (spawned == 0) {
        char chunk[4096];
        for (;;) {
            // A read interrupted by a signal is retried; 0 (end of file) or any other error ends
            // the loop.
            const ssize_t got = read(pipeEnds[0], chunk, sizeof chunk);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                break;
            }
            // Once the total would pass kMaxChooserOutput, this chunk and all later ones are
            // dropped, and the call fails after the child exits.
            if (output.size() + static_cast<size_t>(got) > kMaxChooserOutput) {
                fits = false;
                continue; // keep draining so the chooser can exit
            }
            output.append(chunk, static_cast<size_t>(got));
        }
    }
    close(pipeEnds[0]);
    if (spawned != 0) {
        return false;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The chooser ends its path with a newline; that and any carriage return are stripped so the
    // path is exact.
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) {
        output.pop_back();
    }
    return fits && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool AskDesktopChooser(const FileDialogRequest& request, std::string& chosen) {
    if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) {
        return false;
    }
    // zenity is tried before kdialog, and only the first one found is run: if the user cancels it,
    // false is returned without trying the other.
    for (const char* program : {"zenity", "kdialog"}) {
        const std::string found = FindOnPath(program);
        if (!found.empty()) {
            std::vector<std::string> command =
                DesktopUserInterface::ChooserCommand(program, request);
            command[0] = found;
            return RunChooser(command, chosen);
        }
    }
    return false;
}

bool AskOnTerminal(const FileDialogRequest& request, std::string& chosen) {
    // The prompt shows the pattern string of the first filter pair, read as ChooserCommand reads
    // pairs; e.g. "Images" and "*.png" with no title give "Open file [*.png]".
    std::string prompt = request.title != nullptr ? request.title
                         : request.save           ? "Save file"
                                                  : "Open file";
    const std::vector<std::string> filter = FilterStrings(request.filter);
    if (filter.size() >= 2) {
        prompt += " [" + filter[1] + "]";
    }
    std::fprintf(stderr, "%s (empty to cancel): ", prompt.c_str());
    std::fflush(stderr);
    char line[4096];
    // fgets returns at most 4095 bytes at a time, so pieces are joined until the newline arrives
    // or input ends; an empty line cancels.
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        chosen += line;
        if (!chosen.empty() && chosen.back() == '\n') {
            break;
        }
    }
    while (!chosen.empty() && (chosen.back() == '\n' || chosen.back() == '\r')) {
        chosen.pop_back();
    }
    return !chosen.empty();
}

} // namespace

bool DesktopUserInterface::ChooseFile(const FileDialogRequest& request, char* path,
                                      size_t size) noexcept {
    if (path == nullptr || size == 0) {
        return false;
    }
    // The buffer is cleared first so every failure leaves an empty string in it.
    path[0] = '\0';
    try {
        std::string chosen;
        bool answered = false;
        if (const char* answer = std::getenv(kDialogAnswerVariable);
            answer != nullptr && *answer != '\0') {
            // The host's own answer is taken as given: it named the file it wants.
            chosen = answer;
            answered = true;
        } else if (AskDesktopChooser(request, chosen) ||
                   (isatty(STDIN_FILENO) && AskOnTerminal(request, chosen))) {
            chosen = WithDefaultExtension(chosen, request.defaultExtension);
            answered = true;
        }
        // The path must leave room for its terminator: size 10 takes at most 9 characters, and a
        // longer path is refused, not cut.
        if (!answered || chosen.size() >= size) {
            return false;
        }
        std::memcpy(path, chosen.c_str(), chosen.size() + 1);
        return true;
    } catch (...) {
        // An exception from string handling becomes an empty result, as noexcept requires.
        path[0] = '\0';
        return false;
    }
}

int DesktopUserInterface::ShowMessage(HWND, const char* text, const char* title, UINT) noexcept {
    try {
        const std::string line = MessageLine(text, title) + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fflush(stderr);
    } catch (...) {
        // Nothing more can be shown; the box is still answered.
    }
    // Every kind of box, whatever its buttons, answers IDOK.
    return IDOK;
}

HWND DesktopUserInterface::ForegroundWindow() noexcept {
    return nullptr; // no window of ours is shown on this desktop
}

std::vector<std::string> DesktopUserInterface::ChooserCommand(const std::string& program,
                                                              const FileDialogRequest& request) {
    const std::vector<std::string> filter = FilterStrings(request.filter);
    const std::string title = request.title != nullptr ? request.title : "";
    std::vector<std::string> command{program};
    // For kdialog, the filter pair "Images", "*.png;*.jpg" becomes the line "*.png *.jpg|Images",
    // with lines joined by newlines after the start folder "."; an unpaired last string is
    // dropped.
    if (program == "kdialog") {
        if (!title.empty()) {
            command.insert(command.end(), {"--title", title});
        }
        command.push_back(request.save ? "--getsavefilename" : "--getopenfilename");
        command.push_back(".");
        std::string kdialogFilter;
        for (size_t i = 0; i + 1 < filter.size(); i += 2) {
            std::string patterns = filter[i + 1];
            for (char& c : patterns) {
                c = c == ';' ? ' ' : c;
            }
            kdialogFilter += (kdialogFilter.empty() ? "" : "\n") + patterns + "|" + filter[i];
        }
        if (!kdialogFilter.empty()) {
            command.push_back(kdialogFilter);
        }
        return command;
    }
    // For zenity the same pair becomes --file-filter=Images | *.png *.jpg, and an empty title adds
    // no option.
    command.push_back("--file-selection");
    if (!title.empty()) {
        command.push_back("--title=" + title);
    }
    if (request.save) {
        command.push_back("--save");
    }
    for (size_t i = 0; i + 1 < filter.size(); i += 2) {
        std::string patterns = filter[i + 1];
        for (char& c : patterns) {
            c = c == ';' ? ' ' : c;
        }
        command.push_back("--file-filter=" + filter[i] + " | " + patterns);
    }
    return command;
}

std::string DesktopUserInterface::MessageLine(const char* text, const char* title) {
    std::string line = title != nullptr ? title : "";
    line += ": ";
    line += text != nullptr ? text : "";
    // Keeps the message to one line: newline, carriage return and tab become spaces and other
    // control bytes become '?'. Title "E" with text "a\nb" gives "E: a b"; bytes from 128 up are
    // kept.
    for (char& c : line) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '\n' || c == '\r' || c == '\t') {
            c = ' ';
        } else if (byte < 32 || byte == 127) {
            c = '?';
        }
    }
    return line;
}

std::string DesktopUserInterface::WithDefaultExtension(const std::string& chosen,
                                                       const char* extension) {
    if (extension == nullptr || *extension == '\0' || chosen.empty()) {
        return chosen;
    }
    // Only a plain extension is appended; anything else could name another folder.
    for (const char* c = extension; *c != '\0'; ++c) {
        if (!std::isalnum(static_cast<unsigned char>(*c))) {
            return chosen;
        }
    }
    const size_t slash = chosen.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // Only the name after the last '/' is searched, so "/a.b/c" with "png" becomes "/a.b/c.png". A
    // name with any dot, a leading one included, keeps its form, and so does a path ending in '/'.
    if (chosen.find('.', nameStart) != std::string::npos || nameStart == chosen.size()) {
        return chosen;
    }
    return chosen + "." + extension;
}

} // namespace veltrane::platform
