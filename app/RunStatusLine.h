#pragma once

#include <string>

#include "run/Outcome.h"

// The main dialog's status line after a run it started: the run's name (its
// button's text), how it ended and what it did, for the operator to read at
// a glance ("AUTO RUN done: files 3, archives 1, errors 0, skipped 0").
std::string RunStatusLine(const std::string& runName, const kov::Outcome& outcome);
