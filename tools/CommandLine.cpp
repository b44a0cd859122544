/*
 * Turns the words of a command line into a CommandLine or throws UsageError. A lone --help or
 * --version is settled first, then --file with its path is taken off the front, and the next word
 * is looked up in kCommands. The row found there decides which option and how many arguments the
 * remaining words may hold.
 */
#include "tools/CommandLine.h"

#include <algorithm>
#include <iterator>

namespace kovtool {
namespace {

struct CommandForm {
    const char* name;
    std::size_t argumentCount;
    const char* argumentNames;
    const char* option;  // null when the command takes none
};

constexpr CommandForm kCommands[] = {
    {"init", 0, "", "--force"},
    {"set-password", 1, "1|2", nullptr},
    {"map-drive", 2, "LETTER FOLDER", nullptr},
    {"show", 0, "", "--keys"},
    {"check", 0, "", nullptr},
};

// A single - has no option name and so counts as an argument.
bool IsOption(const std::string& word) { return word.size() > 1 && word[0] == '-'; }

}  // namespace

CommandLine ParseCommandLine(std::vector<std::string> words, const std::string& defaultPath) {
    CommandLine line;
    line.settingsPath = defaultPath;
    // Holds only when it is the sole word; "--help show" goes on to the lookup and ends as an
    // unknown option.
    if (words.size() == 1 && (words[0] == "--help" || words[0] == "-h")) {
        line.command = "help";
        return line;
    }
    if (words.size() == 1 && words[0] == "--version") {
        line.command = "version";
        return line;
    }
    if (!words.empty() && words[0] == "--file") {
        if (words.size() < 2 || words[1].empty()) throw UsageError("--file needs the path of a settings file");
        line.settingsPath = words[1];
        words.erase(words.begin(), words.begin() + 2);
    }
    if (words.empty()) throw UsageError("no command given");

    const auto form = std::find_if(std::begin(kCommands), std::end(kCommands),
                                   [&](const CommandForm& c) { return words[0] == c.name; });
    if (form == std::end(kCommands))
        throw UsageError(IsOption(words[0]) ? "unknown option " + words[0] : "unknown command " + words[0]);
    line.command = form->name;
    for (auto word = words.begin() + 1; word != words.end(); ++word) {
        if (!IsOption(*word))
            line.arguments.push_back(*word);
        else if (form->option && *word == form->option)
            line.option = true;
        else
            throw UsageError(line.command + " has no option " + *word);
    }
    // Checked before the lower bound, so the index is valid: "map-drive C X Y" has three arguments
    // where two are allowed, and arguments[2] names Y.
    if (line.arguments.size() > form->argumentCount)
        throw UsageError(line.command + ": unexpected argument " + line.arguments[form->argumentCount]);
    if (line.arguments.size() < form->argumentCount)
        throw UsageError(line.command + " needs " + form->argumentNames);
    return line;
}

}  // namespace kovtool
