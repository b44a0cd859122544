/*
 * Saves the old value, sets the new one and restores the old on destruction.
 */
#include "tests/support/EnvironmentVariable.h"

#include <utility>

#include "platform/Environment.h"

namespace kovtest {

// name has been moved from, so the rest uses name_.
ScopedEnvironmentVariable::ScopedEnvironmentVariable(std::string name, const std::string& value)
    : name_(std::move(name)), before_(kov::EnvironmentVariable(name_)) {
    PutEnvironmentVariable(name_, value);
}

ScopedEnvironmentVariable::~ScopedEnvironmentVariable() { PutEnvironmentVariable(name_, before_); }

}  // namespace kovtest
