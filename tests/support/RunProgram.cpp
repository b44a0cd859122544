#include "tests/support/RunProgram.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/SettingsFile.h"
#include "platform/HostFiles.h"
#include "tests/support/TempDrive.h"

namespace kovtest {
namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

}  // namespace

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::map<std::string, std::string>& environment, const std::string& input) {
    char outName[] = "/tmp/kovrun-out-XXXXXX";
    char errName[] = "/tmp/kovrun-err-XXXXXX";
    char inName[] = "/tmp/kovrun-in-XXXXXX";
    const int outFd = ::mkstemp(outName);
    const int errFd = ::mkstemp(errName);
    const int inFd = ::mkstemp(inName);
    if (::write(inFd, input.data(), input.size()) != static_cast<ssize_t>(input.size())) throw std::runtime_error("write");
    ::lseek(inFd, 0, SEEK_SET);

    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(inFd, 0);
        ::dup2(outFd, 1);
        ::dup2(errFd, 2);
        for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(outFd);
    ::close(errFd);
    ::close(inFd);
    ProgramResult result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(outName), Slurp(errName)};
    ::unlink(outName);
    ::unlink(errName);
    ::unlink(inName);
    return result;
}

std::string WriteSettingsFile(const std::string& folder, const std::string& driveC) {
    const kov::Settings settings = TestSettings(driveC);
    kov::SettingsFile file;
    file.Set("drives", "C", driveC);
    for (int i = 0; i < 5; ++i) file.Set("CardFieldKeys", std::to_string(i + 1), settings.cardFieldKeys[i]);
    for (int i = 0; i < 2; ++i) file.Set("LogonPasswords", std::to_string(i + 1), settings.logonPasswordHashes[i]);
    const std::string path = folder + "/settings.ini";
    kov::WritePrivateFile(path, file.Format());
    return path;
}

}  // namespace kovtest
