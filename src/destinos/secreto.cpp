/*
 * Holds a password in a Secreto whose whole buffer is wiped with OPENSSL_cleanse when it is
 * cleared or replaced. The password comes from the first line of a password file or else from
 * TARVILO_DB_PASSWORD, and PreguntaPara builds the prompt text a caller shows when neither gives
 * one.
 */
#include "destinos/secreto.h"

#include <openssl/crypto.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace tarvilo::destinos {

void Secreto::Borro()
{
    // The whole buffer: a shorter text may have left longer ones' bytes behind.
    if (texto_.capacity() > 0) OPENSSL_cleanse(texto_.data(), texto_.capacity());
    texto_.clear();
}

Secreto& Secreto::operator=(Secreto&& otro) noexcept
{
    if (this != &otro) {
        // The target's old text is wiped before it takes the other's buffer, and the source is
        // wiped afterwards. The self-check keeps self-assignment from wiping the value being kept.
        Borro();
        texto_ = std::move(otro.texto_);
        otro.Borro();
    }
    return *this;
}

namespace {

Secreto PrimeraLinea(const std::string& archivo, const Destino& destino)
{
    // The file is closed by the unique_ptr on every exit, the throws included.
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(archivo.c_str(), "rb"), &std::fclose);
    const auto NoSeLee = [&] {
        return ErrorDestino(Falla::Uso, destino.Texto, {},
                            "no se puede leer el archivo de contraseña «" + archivo + "»: " + std::strerror(errno));
    };
    if (!f) throw NoSeLee();
    std::string linea;
    linea.reserve(256);
    // Only the first line is read, byte by byte, so the rest of the file never enters memory.
    for (int c = std::fgetc(f.get()); c != EOF && c != '\n'; c = std::fgetc(f.get())) linea += static_cast<char>(c);
    if (std::ferror(f.get())) {
        // The partial line is handed to a Secreto before throwing, so it does not stay in a plain
        // string.
        Secreto tirado(std::move(linea));
        throw NoSeLee();
    }
    // A CRLF line ending leaves a trailing \r, which is dropped.
    if (!linea.empty() && linea.back() == '\r') linea.pop_back();
    return Secreto(std::move(linea));
}

}  // namespace

std::optional<Secreto> ContrasenaDada(const FuentesContrasena& fuentes, const Destino& destino)
{
    // A named file takes priority, and a file that cannot be read throws instead of falling back
    // to the environment variable.
    if (!fuentes.Archivo.empty()) return PrimeraLinea(fuentes.Archivo, destino);
    if (const char* variable = std::getenv("TARVILO_DB_PASSWORD")) return Secreto(variable);
    return std::nullopt;
}

std::string PreguntaPara(const Destino& destino, const std::string& usuario)
{
    return "Contraseña de " + (usuario.empty() ? std::string("su usuario") : usuario) + " en " + destino.Texto + ": ";
}

}  // namespace tarvilo::destinos
