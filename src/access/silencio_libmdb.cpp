#include "access/silencio_libmdb.h"

#include <fcntl.h>
#include <sys/mman.h>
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

constexpr std::size_t LargoAviso = 200;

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
    // A file rather than a pipe, which could fill and block libmdb.
    anonimo_ = memfd_create("libmdb", MFD_CLOEXEC);
    const int destino = anonimo_ >= 0 ? anonimo_ : open("/dev/null", O_WRONLY | O_CLOEXEC);
    salida_ = Desvio(STDOUT_FILENO, destino);
    errores_ = Desvio(STDERR_FILENO, destino);
    if (anonimo_ < 0 && destino >= 0) close(destino);
}

std::string SilencioLibmdb::Aviso()
{
    std::fflush(stdout);
    std::fflush(stderr);
    if (anonimo_ < 0) return {};
    char texto[LargoAviso];
    const ssize_t n = pread(anonimo_, texto, sizeof texto, 0);
    if (n <= 0) return {};
    std::string linea;
    for (ssize_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(texto[i]);
        if (c == '\n' && !linea.empty()) break;
        if (c >= 0x20 && c != 0x7F) linea += static_cast<char>(c);
    }
    // Something was written even when none of it is printable.
    return linea.empty() ? "?" : linea;
}

SilencioLibmdb::~SilencioLibmdb()
{
    // libmdb's own buffered output must go to /dev/null, not after the restore.
    std::fflush(stdout);
    std::fflush(stderr);
    Restauro(STDOUT_FILENO, salida_);
    Restauro(STDERR_FILENO, errores_);
    if (anonimo_ >= 0) close(anonimo_);
}

}  // namespace tarvilo
