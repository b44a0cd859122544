#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "tests/support/TempDrive.h"

namespace kovtest {

// f.que opened for its rewrite and ~f.que written with content and closed,
// as a file processor leaves them before the replace.
struct Rewrite {
    std::unique_ptr<kov::File> original;
    std::unique_ptr<kov::File> work;
};
Rewrite StartRewrite(TempDrive& drive, const std::string& content);

// The calls that refuse a path and say why.
enum class RefusingCall { OpenRead, CreateWrite, OpenAppend, DeleteFile };

// The reason the call gives for the path, in the words the log shows; empty
// when it succeeded.
std::string WhyRefused(kov::Platform& platform, RefusingCall call, const std::string& path);

// One refused call and the reason it must give.
struct RefusalCase {
    const char* name;
    RefusingCall call;
    const char* path;
    const char* reason;
};

// Expects each call to give its reason, naming the case that does not.
void ExpectRefusals(kov::Platform& platform, const std::vector<RefusalCase>& cases);

}  // namespace kovtest
