// Runs a program of the build with arguments and collects what it printed.
#ifndef GRIDFONT_TESTS_TOOLS_PROCESS_H
#define GRIDFONT_TESTS_TOOLS_PROCESS_H

#include <string>
#include <vector>

namespace tooltest {

struct Outcome {
    int exitCode = -1;  // -1 when it did not exit normally
    std::string out;
    std::string err;
};

Outcome run(const std::string &program, const std::vector<std::string> &args);

// A fresh empty directory, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::string &path() const { return path_; }
    std::string operator/(const std::string &name) const { return path_ + "/" + name; }
    std::vector<std::string> entries() const;  // names in the directory, sorted

private:
    std::string path_;
};

bool exists(const std::string &path);
std::string readFile(const std::string &path);
void writeFile(const std::string &path, const std::string &bytes);

}  // namespace tooltest

#endif
