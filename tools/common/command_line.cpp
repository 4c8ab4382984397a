/*
 * Turns the result of option parsing into values a program can act on: a failure becomes a
 * ParseOutcome with its message, and reportOutcome maps that to output and an exit status. The
 * number readers report failure by returning false and leave the wording of the message to their
 * caller.
 */
#include "command_line.h"

#include <getopt.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace gridfont_common {

ParseOutcome badUsage(std::string message) { return {ParseStatus::BadUsage, std::move(message)}; }

ParseOutcome badValue(std::string message) { return {ParseStatus::BadValue, std::move(message)}; }

// getopt returns ':' only when the option string starts with a colon. It has already moved optind
// past the word at fault, hence the minus one.
ParseOutcome getoptFailure(int c, char **argv) {
    // A short option is known by its letter; a long one only by the word
    // getopt stopped at.
    const std::string name = optopt != 0 ? std::string("-") + static_cast<char>(optopt)
                                         : std::string(argv[optind - 1]);
    return badUsage(c == ':' ? "option " + name + " needs an argument" : "unknown option " + name);
}

int reportOutcome(const char *program, const ParseOutcome &outcome, void (*printUsage)(std::FILE *),
                  void (*printHelp)(std::FILE *)) {
    switch (outcome.status) {
    case ParseStatus::Run: return -1;
    case ParseStatus::Help: printHelp(stdout); return 0;
    case ParseStatus::BadUsage:
        std::fprintf(stderr, "%s: %s\n", program, outcome.message.c_str());
        printUsage(stderr);
        std::fprintf(stderr, "Try '%s --help' for more information.\n", program);
        return 2;
    case ParseStatus::BadValue: std::fprintf(stderr, "%s: %s\n", program, outcome.message.c_str()); return 2;
    }
    return 2;
}

bool parseLong(const char *text, long &value) {
    if (text == nullptr || *text == '\0') return false;
    char *end = nullptr;
    // strtol reports overflow through errno, which a successful call does not reset, so a stale
    // value would reject a good number.
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0') return false;
    value = v;
    return true;
}

bool parseInt(const char *text, int &value) {
    long v = 0;
    if (!parseLong(text, v) || v < INT_MIN || v > INT_MAX) return false;
    value = static_cast<int>(v);
    return true;
}

// With parseInt, "16x32" gives 16 and 32, while "16x32x8" fails because the second part is "32x8".
// `first` may already be changed when the second part fails.
bool parsePair(const char *text, bool (*number)(const char *, int &), int &first, int &second) {
    const char *x = std::strpbrk(text, "xX");
    if (x == nullptr) return false;
    const std::string left(text, static_cast<std::size_t>(x - text));
    return number(left.c_str(), first) && number(x + 1, second);
}

}  // namespace gridfont_common
