// One engine at one release: everything the writers and the naming step of
// its script read, built once per engine for a run. Per-engine syntax lives
// here as data (RasgosMotor and its neighbours) and as the few small
// functions below, never as a branch on the engine inside a writer.
#pragma once

#include "equivalences/equivalencias.h"
#include "generator/escritores/formas.h"
#include "generator/motores/registro.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tarvilo {

// Where the type of a field comes from on one release.
enum class OrigenTipo : std::uint8_t {
    Ninguno,       // the release has no type for it: the unknown-type marker
    Equivalencia,  // the equivalence table's name, with the suffixes of the traits
    Completo,      // a whole type of the built-in tables, %n, %p and %s to fill
};

struct TipoFila {
    OrigenTipo Origen = OrigenTipo::Ninguno;
    std::string_view Nombre;
};

class Dialecto {
public:
    // `config`: the type names and Oracle's settings as the user left them;
    // it must outlive the dialect.
    Dialecto(int cual, Version version, const Configuracion& config);
    Dialecto(const Dialecto&) = delete;
    Dialecto& operator=(const Dialecto&) = delete;

    const int Cual;
    const Motor& M;
    const RasgosMotor& R;
    const RasgosForanea& F;
    const ReglasNombres& Reglas;
    // How the engine writes a translated Access expression (motores/sintaxis.h).
    const SintaxisExpresion& Expresiones;
    // How the engine loads rows: statements and literals (motores/literales.h).
    const FormatosLiteral& Literales;

    // The engine as the script's header names it.
    std::string_view Titulo() const { return titulo_; }

    // Names. Identificador and Citado upper-case what they get; the Agrego
    // forms write a name the naming step has settled, already upper-cased.
    Escritura EscrituraDe(const FormaNombre& f) const
    {
        const bool forma = Reglas.SoloAscii ? f.SimpleAscii : f.Simple;
        return forma && ((f.Reservada >> Cual) & 1u) == 0 ? Escritura::Desnudo : Escritura::Citado;
    }
    std::string Identificador(std::string_view nombre) const;
    std::string Citado(std::string_view nombre) const;
    void AgregoCitado(std::string& s, std::string_view nombre) const;
    void AgregoIdentificador(std::string& s, std::string_view nombre, Escritura e) const
    {
        if (e == Escritura::Desnudo)
            s += nombre;
        else
            AgregoNoDesnudo(s, nombre, e);
    }
    // Length of a name as the engine counts it against its limits.
    std::size_t LargoNombre(std::string_view nombre) const;
    std::size_t LargoNombre(const FormaNombre& f) const;
    // `nombre` cut to fit `limite` with room for a short hash of `semilla`:
    // a prefix, "_" and six hexadecimal digits.
    std::string AcortoNombre(std::string_view nombre, std::size_t limite, std::string_view semilla) const;

    // A settled name of a table, sequence or index: under the schema when
    // there is one, else as AgregoIdentificador writes it.
    void AgregoObjeto(std::string& s, std::string_view nombre, Escritura e) const;
    // Always in quotes, under the schema when there is one.
    void AgregoCalificado(std::string& s, std::string_view nombre) const;
    // In key and index statements: AgregoCalificado where the engine's
    // statements quote (RasgosMotor::CitaEnClaves), else AgregoIdentificador.
    void AgregoEnClave(std::string& s, std::string_view nombre, Escritura e) const;

    // Text inside a '...' literal: apostrophes doubled, and a backslash as
    // the engine needs it to stay itself.
    void AgregoDentroDeLiteral(std::string& s, std::string_view texto) const;
    // The whole literal of a text, with the engine's prefix for any text.
    void AgregoLiteral(std::string& s, std::string_view texto) const;
    // A comment line, nothing where the engine's scripts carry none. The
    // text cannot end the comment early; `inicio` is a fixed opening.
    void Comentario(std::string& s, std::string_view texto) const { Comentario(s, "", texto); }
    void Comentario(std::string& s, std::string_view inicio, std::string_view texto) const;

    // Types: the release's whole type of row `fila`, or the equivalence
    // table's name where the release takes it or the user chose one.
    TipoFila Tipo(int fila) const;
    // The name the equivalence table gives row `fila` now.
    const std::string& NombreEquivalencia(int fila) const { return config_.Equivalencias.Actual(Cual, fila); }
    // Whether a suffix of the traits applies to a field of row `fila`.
    bool Aplica(const SufijoTipo& sufijo, int fila) const;
    // The largest precision the engine gives a decimal type.
    int PrecisionMaxima() const;

    // Storage clauses: the line that closes a table statement after its
    // columns, and the line after an index; both empty where the engine has none.
    const std::string& CierreColumnas() const { return cierreColumnas_; }
    const std::string& AlmacenamientoIndices() const { return almacenamientoIndices_; }

private:
    void AgregoNoDesnudo(std::string& s, std::string_view nombre, Escritura e) const;

    const Configuracion& config_;
    const TablaTipos& tipos_;
    std::string_view titulo_;
    std::string esquema_;  // quoted, with its dot; empty for none
    std::string cierreColumnas_;
    std::string almacenamientoIndices_;
};

}  // namespace tarvilo
