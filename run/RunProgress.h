#pragma once

namespace kov {

// What a window that shows the automatic run is told. The run handles no
// window message meanwhile, so each call is the window's one chance to
// show itself.
class RunProgress {
public:
    virtual ~RunProgress() = default;
    // Before the start line.
    virtual void Started() = 0;
    // After the totals block, before the pause that lets it be read.
    virtual void Finished() = 0;
    // After the pause.
    virtual void PauseOver() = 0;
};

}  // namespace kov
