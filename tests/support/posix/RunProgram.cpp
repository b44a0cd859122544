/*
 * Runs other programs as child processes in two ways. RunProgram gives the child temporary files
 * as its three standard streams, waits for it and then reads the files back, so a large output
 * cannot block on a full pipe. Coprocess keeps a child running on two pipes for an exchange line
 * by line, in which the caller must know where an answer ends. Both use execv, which takes a path
 * and does not search PATH; a child that execv cannot start exits with 127.
 */
#include "tests/support/RunProgram.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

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
    // The child shares this descriptor's position, which the write leaves at the end; without
    // going back to 0 it would find no input.
    if (::write(inFd, input.data(), input.size()) != static_cast<ssize_t>(input.size())) throw std::runtime_error("write");
    ::lseek(inFd, 0, SEEK_SET);

    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(inFd, 0);
        ::dup2(outFd, 1);
        ::dup2(errFd, 2);
        // Set after the fork, so that this process's own environment stays as it was.
        for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        // execv finds the end of the list by this null pointer.
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(outFd);
    ::close(errFd);
    ::close(inFd);
    // A child that exits with 3 gives 3; one ended by a signal has no exit status and gives -1.
    // The files are read here, before they are unlinked.
    ProgramResult result{WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                         WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, Slurp(outName), Slurp(errName)};
    ::unlink(outName);
    ::unlink(errName);
    ::unlink(inName);
    return result;
}

Coprocess::Coprocess(const std::string& program, const std::vector<std::string>& arguments) {
    int toChild[2];
    int fromChild[2];
    // O_CLOEXEC closes the child's extra copies of the pipe ends at execv, while the copies dup2
    // makes stay open. If the child kept the writing end of its own input, it would never see that
    // input end.
    if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(toChild[0], 0);
        ::dup2(fromChild[1], 1);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    input_ = ::fdopen(toChild[1], "w");
    output_ = ::fdopen(fromChild[0], "r");
}

Coprocess::~Coprocess() {
    // The end of its input is what lets a child that reads to the end finish, so this comes before
    // the wait.
    std::fclose(input_);
    std::fclose(output_);
    ::waitpid(pid_, nullptr, 0);
}

void Coprocess::WriteLine(const std::string& line) {
    std::fputs((line + "\n").c_str(), input_);
    // Without this the line could stay in the stdio buffer while the caller waits for its answer.
    std::fflush(input_);
}

bool Coprocess::ReadLine(std::string& line) {
    char* buffer = nullptr;
    std::size_t size = 0;
    const ssize_t got = ::getline(&buffer, &size, output_);
    // At the end of the output got is -1, which gives an empty line and false; an empty line from
    // the child has got = 1 and gives true.
    line.assign(buffer, got > 0 ? static_cast<std::size_t>(got) : 0);
    std::free(buffer);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    return got > 0;
}

}  // namespace kovtest
