#include "access/archivo_jet.h"

#include "access/errores_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace tarvilo {

namespace {

// Reads up to `largo` bytes at `posicion`; fewer only at the end of the file.
ssize_t LeoTodo(int fd, std::uint8_t* destino, std::size_t largo, off_t posicion)
{
    std::size_t leidos = 0;
    while (leidos < largo) {
        const ssize_t n = pread(fd, destino + leidos, largo - leidos, posicion + static_cast<off_t>(leidos));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        leidos += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(leidos);
}

}  // namespace

ArchivoJet::ArchivoJet(const std::string& ruta) : ruta_(ruta)
{
    // O_NONBLOCK: opening a FIFO must not wait for a writer.
    fd_ = open(ruta.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        const int e = errno;
        if (e == ENOENT || e == ENOTDIR) throw ErrorArchivoNoEncontrado(ruta);
        throw ErrorNoSePuedeAbrir(ruta, MotivoSistema(e));
    }
    try {
        struct stat st {};
        if (fstat(fd_, &st) != 0) throw ErrorNoSePuedeAbrir(ruta, MotivoSistema(errno));
        if (S_ISDIR(st.st_mode)) throw ErrorNoSePuedeAbrir(ruta, MotivoSistema(EISDIR));
        if (!S_ISREG(st.st_mode)) throw ErrorNoSePuedeAbrir(ruta, "no es un archivo común");

        std::array<std::uint8_t, TamPaginaJet4> inicio{};
        const ssize_t n = LeoTodo(fd_, inicio.data(), inicio.size(), 0);
        if (n < 0) throw ErrorNoSePuedeAbrir(ruta, MotivoSistema(errno));
        const auto cabecera = LeoCabecera(std::span(inicio.data(), static_cast<std::size_t>(n)),
                                          static_cast<std::uint64_t>(st.st_size));
        if (!cabecera) throw ErrorFormato(ruta);
        cabecera_ = *cabecera;
    } catch (...) {
        close(fd_);
        throw;
    }
}

ArchivoJet::~ArchivoJet() { close(fd_); }

std::vector<std::uint8_t> ArchivoJet::Pagina(std::uint64_t numero) const
{
    if (!PaginaValida(numero)) throw ErrorFormato(ruta_);
    std::vector<std::uint8_t> pagina(TamPagina());
    const ssize_t n = LeoTodo(fd_, pagina.data(), pagina.size(), static_cast<off_t>(numero * TamPagina()));
    if (n != static_cast<ssize_t>(pagina.size())) throw ErrorFormato(ruta_);
    if (cabecera_.ClaveCifrado != 0) {
        const auto clave = static_cast<std::uint32_t>(cabecera_.ClaveCifrado ^ numero);
        const std::array<std::uint8_t, 4> bytes{static_cast<std::uint8_t>(clave), static_cast<std::uint8_t>(clave >> 8),
                                                static_cast<std::uint8_t>(clave >> 16),
                                                static_cast<std::uint8_t>(clave >> 24)};
        Rc4(bytes, pagina);
    }
    return pagina;
}

}  // namespace tarvilo
