#include "access/silencio_stderr.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace tarvilo {

SilencioStderr::SilencioStderr()
{
    std::fflush(stderr);
    guardado_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    const int nulo = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (guardado_ >= 0 && nulo >= 0) dup2(nulo, STDERR_FILENO);
    if (nulo >= 0) close(nulo);
}

SilencioStderr::~SilencioStderr()
{
    std::fflush(stderr);
    if (guardado_ < 0) return;
    dup2(guardado_, STDERR_FILENO);
    close(guardado_);
}

}  // namespace tarvilo
