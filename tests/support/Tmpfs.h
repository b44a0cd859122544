#pragma once

#include <string>

namespace kovtest {

// A tmpfs of its own size mounted on a fresh folder, for what a full file
// system does to the program; unmounted and removed at the end. Mounting
// needs root: Mounted says whether it worked, so that a test can skip. POSIX
// only.
class Tmpfs {
public:
    // name makes the folder's name unique among the tests; size as mount
    // takes it ("48m").
    Tmpfs(const std::string& name, const std::string& size);
    ~Tmpfs();
    Tmpfs(const Tmpfs&) = delete;
    Tmpfs& operator=(const Tmpfs&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Root() const { return root_; }

private:
    std::string root_;
    bool mounted_ = false;
};

}  // namespace kovtest
