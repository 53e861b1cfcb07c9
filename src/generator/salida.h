// The script files: opening for appending with the overwrite question,
// buffered writing in the host's character set, closing.
#pragma once

#include "generator/corrida.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace tarvilo {

// The character set scripts are written in: the locale's, or UTF-8 where the
// locale is the plain C one, whose ASCII would lose every accent.
const std::string& CharsetSalida();

// UTF-8 text in the output character set; what the set cannot hold becomes "?".
std::string Codifico(std::string_view utf8);

// The index file's path: "idx" before the first "." of the whole path, or
// "Idx" after it when there is none.
std::string RutaIndice(const std::string& ruta);

class ArchivoScrip {
public:
    ArchivoScrip() = default;
    ArchivoScrip(const ArchivoScrip&) = delete;
    ArchivoScrip& operator=(const ArchivoScrip&) = delete;
    ~ArchivoScrip() { Cerrar(); }

    // Opens for appending, creating a missing file; throws ErrorJet.
    void Abrir(const std::string& ruta);
    bool Abierto() const { return f_ != nullptr; }
    long long Largo() const;
    const std::string& Ruta() const { return ruta_; }

    // Converts and writes; throws ErrorJet on a failed write.
    void Escribir(std::string_view utf8);
    // Pushes the buffer to the file so that a failure is still reported.
    void Vaciar();
    // Closes, ignoring failures.
    void Cerrar();

private:
    std::FILE* f_ = nullptr;
    std::string ruta_;
};

// Opens the data file ("D") or the index file ("I") of engine Cual, asking
// whether to delete one that has content. Reports its own failure.
bool AbroArchivoScrip(int Cual, std::string_view Tipo, const std::string& rutaDatos, ArchivoScrip& Nfile,
                      InterfazUsuario& interfaz);

// A failure of the file layer as the run reports it.
ErrorJet ErrorDeArchivo(int errnum, const std::string& ruta);

}  // namespace tarvilo
