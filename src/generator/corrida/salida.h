// The script files: each engine's text goes to a temporary file beside its
// target and takes the target's place only when the engine ends well, so a
// failed, stopped or interrupted engine leaves the old file as it was.
#pragma once

#include "model/base_datos.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tarvilo {

// The character set scripts are written in: the locale's, or UTF-8 where the
// locale is the plain C one, whose ASCII would lose every accent.
const std::string& CharsetSalida();

// From UTF-8 text to one character set, with one converter for all texts:
// bytes that are not UTF-8 and characters the set cannot hold become "?".
class Conversor {
public:
    explicit Conversor(const std::string& charset);
    ~Conversor();
    Conversor(const Conversor&) = delete;
    Conversor& operator=(const Conversor&) = delete;
    void Agrego(std::string& destino, std::string_view utf8) const;

private:
    bool utf8_;
    void* iconv_;
};

// UTF-8 text in the output character set.
std::string Codifico(std::string_view utf8);
// The same, appended to `destino`.
void AgregoCodificado(std::string& destino, std::string_view utf8);

// The index file's path: "idx" before the first "." of the file name (never
// of a folder), or "Idx" after a file name without one.
std::string RutaIndice(const std::string& ruta);

// What names one file whatever the path that leads to it: relative paths,
// symbolic links and hard links give the same key for the same file.
std::string ClaveArchivo(const std::string& ruta);

// How a finished script takes its target's place.
enum class Colocacion {
    AlColocar,  // decided when it is placed: a new file, or one that another script of the run writes first
    Nuevo,      // renamed into place
    Reemplazo,  // the answer Yes: renamed over the old file, whose mode and owner it takes
    Agregado,   // the answer No, or an empty file: appended after the last byte
    Directo,    // not a regular file (a FIFO, a device): written to it as the run goes
};

class ArchivoScrip {
public:
    ArchivoScrip() = default;
    ArchivoScrip(const ArchivoScrip&) = delete;
    ArchivoScrip& operator=(const ArchivoScrip&) = delete;
    ~ArchivoScrip() { Descarto(); }

    // Checks that the target can be written and opens the temporary file
    // (or the target itself when it is written directly). With `alColocar`
    // the way it is placed is left for later even when the target has
    // content. Throws ErrorJet naming the target.
    void Abrir(const std::string& ruta, bool alColocar = false);
    bool Abierto() const { return fd_ >= 0; }
    const std::string& Ruta() const { return ruta_; }
    Colocacion Modo() const { return modo_; }
    void Decido(Colocacion modo) { modo_ = modo; }

    // The target's length now when it is a regular file; 0 otherwise.
    long long Largo() const;
    bool ExisteDestino() const;
    // A regular file, or none yet: what a rename or an append can keep whole.
    bool DestinoRegular() const;

    // Converts and writes; throws ErrorJet on a failed write.
    void Escribir(std::string_view utf8);
    // Pushes what is buffered to the file so that a failure is still reported.
    void Vaciar();
    // Whether the way it is placed waits for the user: the target has
    // content and nobody has decided yet.
    bool PorDecidir() const;
    // Puts the finished script in place as decided (an undecided one is
    // new, or appended to an empty target), with the signals that would
    // remove it held off meanwhile; throws ErrorJet. A failed append leaves
    // the target at its old length. A target written directly stays open
    // until Descarto or the end of the object.
    void Coloco();
    // Removes the temporary file, or closes the direct target; never fails.
    void Descarto();

    // Bytes of script written through this file.
    std::uintmax_t Escritos() const { return escritos_; }

private:
    // Beside the target when `alLado`, else (or when the folder takes no new
    // file but the existing target may be written) where temporary files go.
    void CreoTemporal(bool alLado, bool existe);
    void Pongo();
    void Agrego(int destino, bool regular);
    void Renombro();
    void Cierro();
    void AdelantoAlDisco();

    int fd_ = -1;
    std::string ruta_;       // as given
    std::string real_;       // the file it names, links followed
    std::string temporal_;   // empty when written directly
    bool enCarpeta_ = true;  // the temporary file sits beside the target
    Colocacion modo_ = Colocacion::AlColocar;
    int ranura_ = -1;        // its place among the files a signal removes
    std::string buffer_;
    std::uintmax_t escritos_ = 0;
    std::uintmax_t enviados_ = 0;  // escritos_ when its pages were last sent to the disk
};

// A failure of the file layer as the run reports it.
ErrorJet ErrorDeArchivo(int errnum, const std::string& ruta);

// While it lives, SIGINT, SIGTERM and SIGHUP remove the temporary files and
// end the process with 128 + the signal's number; SIGPIPE and SIGXFSZ turn
// into failed writes.
class ProtejoSenales {
public:
    ProtejoSenales();
    ~ProtejoSenales();
    ProtejoSenales(const ProtejoSenales&) = delete;
    ProtejoSenales& operator=(const ProtejoSenales&) = delete;

private:
    struct Anteriores;
    std::unique_ptr<Anteriores> anteriores_;
};

}  // namespace tarvilo
