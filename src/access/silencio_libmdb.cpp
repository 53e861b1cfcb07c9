#include "access/silencio_libmdb.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

namespace tarvilo {

namespace {

int Desvio(int fd, int nulo)
{
    const int guardado = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (guardado >= 0 && nulo >= 0) dup2(nulo, fd);
    return guardado;
}

void Restauro(int fd, int guardado)
{
    if (guardado < 0) return;
    dup2(guardado, fd);
    close(guardado);
}

void Vacio()
{
    std::cout.flush();
    std::cerr.flush();
    std::fflush(stdout);
    std::fflush(stderr);
}

}  // namespace

SilencioLibmdb::SilencioLibmdb()
{
    Vacio();
    const int nulo = open("/dev/null", O_WRONLY | O_CLOEXEC);
    salida_ = Desvio(STDOUT_FILENO, nulo);
    errores_ = Desvio(STDERR_FILENO, nulo);
    if (nulo >= 0) close(nulo);
}

SilencioLibmdb::~SilencioLibmdb()
{
    // libmdb's own buffered output must go to /dev/null, not after the restore.
    std::fflush(stdout);
    std::fflush(stderr);
    Restauro(STDOUT_FILENO, salida_);
    Restauro(STDERR_FILENO, errores_);
}

}  // namespace tarvilo
