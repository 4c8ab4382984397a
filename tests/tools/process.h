// Runs a program of the build with arguments and collects what it printed.
#ifndef GRIDFONT_TESTS_TOOLS_PROCESS_H
#define GRIDFONT_TESTS_TOOLS_PROCESS_H

#include <string>
#include <utility>
#include <vector>

namespace tooltest {

struct Outcome {
    int exitCode = -1;  // -1 when it did not exit normally
    std::string out;
    std::string err;
};

Outcome run(const std::string &program, const std::vector<std::string> &args);

// `args` with each token (e.g. "@DIR") replaced by its value wherever it
// appears, for tables of command lines.
using Tokens = std::vector<std::pair<std::string, std::string>>;
std::vector<std::string> withTokens(std::vector<std::string> args, const Tokens &tokens);

bool exists(const std::string &path);
std::string readFile(const std::string &path);
void writeFile(const std::string &path, const std::string &bytes);

}  // namespace tooltest

#endif
