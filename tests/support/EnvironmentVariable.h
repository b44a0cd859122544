#pragma once

#include <string>

namespace kovtest {

// Sets a variable in this process's environment as the system keeps it
// (Windows: in UTF-16) while the object lives, then puts back the value it
// had; an empty value removes it.
class ScopedEnvironmentVariable {
public:
    ScopedEnvironmentVariable(std::string name, const std::string& value);
    ~ScopedEnvironmentVariable();
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

private:
    std::string name_;
    std::string before_;
};

// Sets the variable, or removes it when the value is empty; each system
// gives its own.
void PutEnvironmentVariable(const std::string& name, const std::string& value);

}  // namespace kovtest
