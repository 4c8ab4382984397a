// What the command lines of gridfont-make, gridfont-demo and the figure
// programs have in common: the outcome of parsing, getopt's errors as
// messages, reporting the outcome the same way, and reading numbers and
// "AxB" pairs.
#ifndef GRIDFONT_COMMON_COMMAND_LINE_H
#define GRIDFONT_COMMON_COMMAND_LINE_H

#include <cstdio>
#include <string>
#include <utility>

namespace gridfont_common {

enum class ParseStatus {
    Run,       // options are complete and consistent
    Help,      // --help was given
    BadUsage,  // unknown option, missing argument: print usage, exit 2
    BadValue,  // an argument that cannot work: print the message, exit 2
};

struct ParseOutcome {
    ParseStatus status = ParseStatus::Run;
    std::string message;  // what is wrong, for BadUsage and BadValue
};

// A parse outcome with the options read so far.
template <class Options>
struct ParseResult : ParseOutcome {
    ParseResult() = default;
    ParseResult(ParseOutcome outcome) : ParseOutcome(std::move(outcome)) {}  // NOLINT: a failure converts
    Options options;
};

ParseOutcome badUsage(std::string message);
ParseOutcome badValue(std::string message);

// getopt_long's ':' (missing argument) or '?' (unknown option) for the
// option it just read, as a BadUsage outcome naming that option.
ParseOutcome getoptFailure(int c, char **argv);

// Prints what the outcome asks for, as `program`: the help on stdout; the
// message on stderr, for BadUsage followed by the usage line and a hint
// about --help. Returns the exit status (0 after help, 2 after an error),
// or -1 when the program should run.
int reportOutcome(const char *program, const ParseOutcome &outcome, void (*printUsage)(std::FILE *),
                  void (*printHelp)(std::FILE *));

// A whole decimal number as strtol reads it, with nothing after it.
bool parseLong(const char *text, long &value);
bool parseInt(const char *text, int &value);

// "AxB" (or "AXB"): the text before the first x read by `number` into
// `first`, the text after it into `second`.
bool parsePair(const char *text, bool (*number)(const char *, int &), int &first, int &second);

}  // namespace gridfont_common

#endif
