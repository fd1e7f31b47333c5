#pragma once

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// The one option parser of the host and the tools: CLI11, with the checks and messages they share.
// Every program defines its options once on a CLI::App; --help prints the help CLI11 writes from
// those definitions, and a bad command line prints "PROGRAM: what is wrong" and the usage, and makes
// the program exit with 2.
namespace cli {

// A whole number written in digits only (no sign, no spaces, no leading '+'), from low to high.
inline bool wholeNumber(const std::string& text, long long low, long long high, long long& out) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < low || value > high) {
        return false;
    }
    out = value;
    return true;
}

// Passes a whole number from low to high; otherwise fails with "MESSAGE, not 'TEXT'".
inline CLI::Validator whole(long long low, long long high, const std::string& message) {
    return CLI::Validator(
        [low, high, message](std::string& text) {
            long long value = 0;
            return wholeNumber(text, low, high, value) ? std::string() : message + ", not '" + text + "'";
        },
        "");
}

// An option NAME taking a whole number from low to high, shown as TYPE in the help; a good value is
// handed to set, a bad one fails with "MESSAGE, not 'TEXT'".
template <class Set>
CLI::Option* wholeOption(CLI::App& app, const std::string& name, const std::string& type, long long low,
                         long long high, const std::string& help, const std::string& message, Set set) {
    return app
        .add_option_function<std::string>(
            name,
            [low, high, set](const std::string& text) {
                long long value = 0;
                wholeNumber(text, low, high, value);
                set(value);
            },
            help)
        ->type_name(type)
        ->check(whole(low, high, message));
}

// Passes any value but the empty one; otherwise fails with message.
inline CLI::Validator nonEmpty(const std::string& message) {
    return CLI::Validator([message](std::string& text) { return text.empty() ? message : std::string(); },
                          "");
}

// Passes what parse accepts; otherwise fails with "MESSAGE, not 'TEXT'".
template <class Parse> CLI::Validator accepted(Parse parse, const std::string& message) {
    return CLI::Validator(
        [parse, message](std::string& text) {
            return parse(text) ? std::string() : message + ", not '" + text + "'";
        },
        "");
}

// Sets what the help shows above and below the options. Unknown options are left for parse(),
// which reports them in the house's words.
inline void describe(CLI::App& app, const std::string& description, const std::string& footer = "") {
    app.allow_extras(true);
    app.description(description);
    if (!footer.empty()) {
        app.footer(footer);
    }
}

// The parse's outcome: go on, the help was asked for, or the command line is bad (error says why).
enum class Parsed { Ok, Help, Bad };

inline Parsed parse(CLI::App& app, int argc, char** argv, std::string& error) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return Parsed::Help;
    } catch (const CLI::ArgumentMismatch& e) {
        const std::string what = e.what();
        error = "option " + what.substr(0, what.find(':')) + " needs a value";
        return Parsed::Bad;
    } catch (const CLI::ValidationError& e) {
        const std::string what = e.what();
        const std::size_t colon = what.find(": ");
        error = colon == std::string::npos ? what : what.substr(colon + 2);
        return Parsed::Bad;
    } catch (const CLI::ParseError& e) {
        error = e.what();
        return Parsed::Bad;
    }
    const std::vector<std::string> unknown = app.remaining();
    if (!unknown.empty()) {
        error = "unknown option '" + unknown.front() + "'";
        return Parsed::Bad;
    }
    return Parsed::Ok;
}

// Parses argv for a program's main: -1 to go on; 0 after printing the help; 2 after printing
// "NAME: what is wrong" and the usage line to stderr.
inline int parseOrExit(CLI::App& app, int argc, char** argv) {
    std::string error;
    switch (parse(app, argc, argv, error)) {
    case Parsed::Ok:
        return -1;
    case Parsed::Help:
        std::fputs(app.help().c_str(), stdout);
        return 0;
    case Parsed::Bad:
        break;
    }
    std::fprintf(stderr, "%s: %s\nRun with --help for the options.\n", app.get_name().c_str(), error.c_str());
    return 2;
}

} // namespace cli
