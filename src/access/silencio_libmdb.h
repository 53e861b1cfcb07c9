// libmdb writes its complaints about bad files to stderr, and some buffer
// dumps to stdout, with no option to turn them off. The reader reports one
// failure of its own instead.
#pragma once

#include <string>

namespace tarvilo {

// Points file descriptors 1 and 2 at an anonymous file while it lives, then
// restores them; what was written before it is flushed first, so nothing is
// lost. What libmdb wrote meanwhile can be read back: a warning in a read the
// reader relies on is damage, not noise.
class SilencioLibmdb {
public:
    SilencioLibmdb();
    ~SilencioLibmdb();
    SilencioLibmdb(const SilencioLibmdb&) = delete;
    SilencioLibmdb& operator=(const SilencioLibmdb&) = delete;

    // The first line libmdb wrote so far, without control characters; empty
    // when it wrote nothing.
    std::string Aviso();

private:
    int salida_ = -1;
    int errores_ = -1;
    int anonimo_ = -1;
};

}  // namespace tarvilo
