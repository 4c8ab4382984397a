/*
 * Runs a program in a forked child whose stdout and stderr go to files in a scratch directory,
 * then reads both back once it has ended. Files, unlike pipes, need no reader meanwhile, so long
 * output cannot block the child. The other helpers handle whole files and fill in argument lists.
 */
#include "process.h"

#include "temp_dir.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tooltest {
Outcome run(const std::string &program, const std::vector<std::string> &args) {
    gridfont_support::TempDir scratch;
    const std::string outPath = scratch.file("stdout");
    const std::string errPath = scratch.file("stderr");
    // The pointers borrow from program and args, which outlive the exec; execv needs the closing
    // null.
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(program.c_str()));
    for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);

    Outcome o;
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // _exit skips the parent's atexit handlers and stdio buffers copied by fork; a failed
        // setup or exec shows as exit code 127.
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(127);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
    }
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.out = readFile(outPath);
    o.err = readFile(errPath);
    return o;
}

bool exists(const std::string &path) {
    struct stat st {};
    // lstat does not follow links, so a dangling symlink counts as existing.
    return ::lstat(path.c_str(), &st) == 0;
}

// A file that cannot be opened reads as empty.
std::string readFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::string &path, const std::string &bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<std::string> withTokens(std::vector<std::string> args, const Tokens &tokens) {
    for (std::string &a : args) {
        // Tokens apply in order, so a later one also matches inside values already inserted.
        for (const auto &[token, value] : tokens) {
            const std::size_t at = a.find(token);
            if (at != std::string::npos) a.replace(at, token.size(), value);
        }
    }
    return args;
}

}  // namespace tooltest
