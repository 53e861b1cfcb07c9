// libmdb writes its complaints about bad files to stderr, and some buffer
// dumps to stdout, with no option to turn them off. The reader reports one
// failure of its own instead.
#pragma once

namespace tarvilo {

// Points file descriptors 1 and 2 at /dev/null while it lives, then restores
// them; what was written before it is flushed first, so nothing is lost.
class SilencioLibmdb {
public:
    SilencioLibmdb();
    ~SilencioLibmdb();
    SilencioLibmdb(const SilencioLibmdb&) = delete;
    SilencioLibmdb& operator=(const SilencioLibmdb&) = delete;

private:
    int salida_ = -1;
    int errores_ = -1;
};

}  // namespace tarvilo
