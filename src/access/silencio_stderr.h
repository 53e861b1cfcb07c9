// libmdb writes its complaints about bad files straight to stderr, with no
// option to turn them off; the reader reports one failure of its own instead.
#pragma once

namespace tarvilo {

// Points file descriptor 2 at /dev/null while it lives, then restores it.
class SilencioStderr {
public:
    SilencioStderr();
    ~SilencioStderr();
    SilencioStderr(const SilencioStderr&) = delete;
    SilencioStderr& operator=(const SilencioStderr&) = delete;

private:
    int guardado_ = -1;
};

}  // namespace tarvilo
