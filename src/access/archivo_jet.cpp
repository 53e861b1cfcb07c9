#include "access/archivo_jet.h"

#include "access/errores_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace tarvilo {

namespace {

// 32 blocks of 8 pages: 1 MB of Jet 4 pages.
constexpr std::size_t PaginasBloque = 8;
constexpr std::size_t Bloques = 32;
constexpr std::uint64_t SinBloque = ~std::uint64_t{0};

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
        largo_ = static_cast<std::uint64_t>(st.st_size);
        const auto cabecera = LeoCabecera(std::span(inicio.data(), static_cast<std::size_t>(n)), largo_);
        if (!cabecera) throw ErrorFormato(ruta);
        cabecera_ = *cabecera;
        guardadas_.resize(Bloques * PaginasBloque * cabecera_.TamPagina);
        bloques_.assign(Bloques, SinBloque);
        leidas_.assign(Bloques, 0);
    } catch (...) {
        close(fd_);
        throw;
    }
}

ArchivoJet::~ArchivoJet() { close(fd_); }

std::span<const std::uint8_t> ArchivoJet::Cruda(std::uint64_t numero) const
{
    const std::size_t tam = TamPagina();
    const std::uint64_t bloque = numero / PaginasBloque;
    const std::size_t lugar = bloque % Bloques;
    std::uint8_t* inicio = guardadas_.data() + lugar * PaginasBloque * tam;
    if (bloques_[lugar] != bloque) {
        bloques_[lugar] = SinBloque;
        // The whole block at once, as far as the file's whole pages go.
        const std::uint64_t primera = bloque * PaginasBloque;
        const std::uint64_t paginas = std::min<std::uint64_t>(PaginasBloque, cabecera_.Paginas - primera);
        const ssize_t n = LeoTodo(fd_, inicio, paginas * tam, static_cast<off_t>(primera * tam));
        if (n < 0) throw ErrorNoSePuedeAbrir(ruta_, MotivoSistema(errno));
        const std::size_t leidas = static_cast<std::size_t>(n) / tam;
        if (cifrado_) {
            // The header page is not encrypted.
            for (std::size_t i = primera == 0 ? 1 : 0; i < leidas; ++i)
                cifrado_->Descifro(primera + i, std::span(inicio + i * tam, tam));
        }
        bloques_[lugar] = bloque;
        leidas_[lugar] = leidas;
    }
    // A file cut short since it was opened.
    if (numero % PaginasBloque >= leidas_[lugar])
        throw ErrorDanio(ruta_, "el archivo se acortó mientras se leía y ya no tiene la página " + std::to_string(numero));
    return {inicio + (numero % PaginasBloque) * tam, tam};
}

void ArchivoJet::Descifro(std::unique_ptr<const CifradoOffice> cifrado)
{
    cifrado_ = std::move(cifrado);
    // The pages read so far are as the file holds them.
    bloques_.assign(Bloques, SinBloque);
}

std::vector<std::uint8_t> ArchivoJet::Pagina(std::uint64_t numero) const
{
    if (!PaginaValida(numero)) throw ErrorDanio(ruta_, "una de sus estructuras apunta a la página " + std::to_string(numero) + ", que no existe");
    const auto cruda = Cruda(numero);
    std::vector<std::uint8_t> pagina(cruda.begin(), cruda.end());
    if (cabecera_.ClaveCifrado != 0 && !cabecera_.CifradaPorOffice()) {
        const auto clave = static_cast<std::uint32_t>(cabecera_.ClaveCifrado ^ numero);
        const std::array<std::uint8_t, 4> bytes{static_cast<std::uint8_t>(clave), static_cast<std::uint8_t>(clave >> 8),
                                                static_cast<std::uint8_t>(clave >> 16),
                                                static_cast<std::uint8_t>(clave >> 24)};
        Rc4(bytes, pagina);
    }
    return pagina;
}

std::size_t ArchivoJet::LeoBytes(std::uint64_t posicion, std::uint8_t* destino, std::size_t largo) const
{
    const std::size_t tam = TamPagina();
    std::size_t leidos = 0;
    while (leidos < largo && posicion < largo_) {
        const std::uint64_t numero = posicion / tam;
        const std::size_t dentro = posicion % tam;
        std::size_t n = std::min<std::uint64_t>(largo - leidos, largo_ - posicion);
        n = std::min(n, tam - dentro);
        if (numero < cabecera_.Paginas) {
            std::memcpy(destino + leidos, Cruda(numero).data() + dentro, n);
        } else {
            // The bytes after the last whole page.
            const ssize_t r = LeoTodo(fd_, destino + leidos, n, static_cast<off_t>(posicion));
            if (r <= 0) break;
            n = static_cast<std::size_t>(r);
        }
        leidos += n;
        posicion += n;
    }
    return leidos;
}

struct FlujoJet {
    const ArchivoJet* Archivo;
    std::uint64_t Posicion = 0;

    static ssize_t Leo(void* cookie, char* destino, std::size_t largo)
    {
        auto* f = static_cast<FlujoJet*>(cookie);
        try {
            const std::size_t n = f->Archivo->LeoBytes(f->Posicion, reinterpret_cast<std::uint8_t*>(destino), largo);
            f->Posicion += n;
            return static_cast<ssize_t>(n);
        } catch (const ErrorJet&) {
            errno = EIO;
            return -1;
        }
    }

    static int Busco(void* cookie, off64_t* posicion, int desde)
    {
        auto* f = static_cast<FlujoJet*>(cookie);
        const auto base = desde == SEEK_SET   ? std::int64_t{0}
                          : desde == SEEK_CUR ? static_cast<std::int64_t>(f->Posicion)
                                              : static_cast<std::int64_t>(f->Archivo->largo_);
        const std::int64_t nueva = base + *posicion;
        if (nueva < 0) {
            errno = EINVAL;
            return -1;
        }
        f->Posicion = static_cast<std::uint64_t>(nueva);
        *posicion = nueva;
        return 0;
    }

    static int Cierro(void* cookie)
    {
        delete static_cast<FlujoJet*>(cookie);
        return 0;
    }
};

std::FILE* ArchivoJet::Flujo() const
{
    auto* f = new FlujoJet{this};
    std::FILE* flujo = fopencookie(f, "rb", {FlujoJet::Leo, nullptr, FlujoJet::Busco, FlujoJet::Cierro});
    if (flujo == nullptr) {
        delete f;
        return nullptr;
    }
    // A buffer of one page: a read of a whole page goes straight to it, and
    // asks for that page alone.
    std::setvbuf(flujo, nullptr, _IOFBF, TamPagina());
    return flujo;
}

}  // namespace tarvilo
