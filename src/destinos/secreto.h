// The password of a target: where Tarvilo takes it from, and how long it
// stays in memory. It is never taken from the command line, never written
// to a message, and wiped once the connection no longer needs it.
#pragma once

#include "destinos/destino.h"

#include <functional>
#include <optional>
#include <string>

namespace tarvilo::destinos {

class Secreto {
public:
    Secreto() = default;
    explicit Secreto(std::string texto) : texto_(std::move(texto)) {}
    ~Secreto() { Borro(); }
    Secreto(Secreto&& otro) noexcept : texto_(std::move(otro.texto_)) { otro.Borro(); }
    Secreto& operator=(Secreto&& otro) noexcept;
    Secreto(const Secreto&) = delete;
    Secreto& operator=(const Secreto&) = delete;

    const std::string& Texto() const { return texto_; }

private:
    void Borro();
    std::string texto_;
};

// Asks the user for a password without echo; `pregunta` is the prompt.
// Nothing when the user gives none (end of input).
using PreguntaSecreto = std::function<std::optional<std::string>(const std::string& pregunta)>;

struct FuentesContrasena {
    std::string Archivo;        // --db-password-file: its first line is the password
    PreguntaSecreto Pregunta;   // empty when there is no terminal to ask on
};

// The password given to Tarvilo for the target: the first line of the file,
// else the variable TARVILO_DB_PASSWORD. Nothing when neither is given:
// then the engine's own means are used (libpq's ~/.pgpass and PGPASSWORD,
// MariaDB's option files, Firebird's ISC_PASSWORD), and the prompt once
// the server asks for a password that none of them gave. A file that
// cannot be read is ErrorDestino (Falla::Uso).
std::optional<Secreto> ContrasenaDada(const FuentesContrasena& fuentes, const Destino& destino);

// The prompt for the target's password: "Contraseña de USUARIO en DESTINO: ".
std::string PreguntaPara(const Destino& destino, const std::string& usuario);

}  // namespace tarvilo::destinos
