#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace kovtool {

// A command line that is not one of the documented forms; the message names
// the word that does not fit.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What kov_pci_settings was asked to do: the command ("help" and "version"
// for --help and --version), its arguments and whether its one option
// (init --force, show --keys) was given.
struct CommandLine {
    std::string settingsPath;
    std::string command;
    std::vector<std::string> arguments;
    bool option = false;
};

// Takes exactly the documented forms, [--file PATH] COMMAND..., --help, -h
// and --version, and throws UsageError for anything else. settingsPath
// holds defaultPath unless --file names another.
CommandLine ParseCommandLine(std::vector<std::string> words, const std::string& defaultPath);

}  // namespace kovtool
