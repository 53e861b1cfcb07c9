// The rows of one table as one engine's script loads them: INSERT
// statements (or the engine's bulk form) in transactions, the autonumber
// set to continue after them, and for the values a column cannot hold,
// which go in as NULL, a comment line for each of its first hundred and
// one line after the rows that counts the rest. Text only: the run moves it
// to the files.
#pragma once

#include "generator/escritores/escritores.h"
#include "generator/escritores/valores.h"
#include "model/filas.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarvilo {

// A table that takes rows: the table itself, or the table that holds one of
// its multi-value or attachment columns (hijas.h).
struct TablaDeFilas {
    const TablaPreparada& T;
    // Its table and column names as the script wrote them.
    NombresTabla Nombres;
    // The table of a complex column: the parent's fields that its key
    // repeats, in its column order, and the complex column of the parent.
    std::vector<std::size_t> ClavePadre{};
    std::optional<std::size_t> Compleja{};
};

// The sequence or generator of a table's autonumber as the script named it;
// an empty name where the engine has none.
struct SecuenciaEscrita {
    std::string Nombre;
    Escritura Forma = Escritura::PorVer;
};

// One column of a table's rows as the statements that load it write it.
struct ColumnaFila {
    std::size_t Campo;  // the field of the table's record
    Capacidad Tipo;     // what the written type holds; its Nombre is that type
    std::string Nombre; // as the statements write it
};

// The columns that take values, in the table's order: neither complex
// columns (their values go to tables of their own) nor columns the engine
// computes itself.
std::vector<ColumnaFila> ColumnasDeFilas(const Contexto& c, const TablaPreparada& t, const NombresTabla& n);

// The autonumber column of a table's rows: the first written column of an
// autonumber field.
std::optional<std::size_t> AutonumericoDeFilas(const TablaPreparada& t, const std::vector<ColumnaFila>& columnas);

// The statement that makes the autonumber `campo` of a table (as its
// statements write it, `tabla`) continue after `maximo`, the largest value
// loaded; nothing where the engine needs none.
void ContinuoAutonumerico(const Contexto& c, std::string_view tabla, const NombresTabla& n, std::size_t campo,
                          const SecuenciaEscrita& secuencia, std::int64_t maximo, std::string& salida);

class CargaTabla {
public:
    // `salida`: the engine's text, which the run empties into its file.
    CargaTabla(const Contexto& c, TablaDeFilas tabla, std::vector<TablaDeFilas> hijas, SecuenciaEscrita secuencia,
               std::string& salida);
    CargaTabla(const CargaTabla&) = delete;
    CargaTabla& operator=(const CargaTabla&) = delete;
    ~CargaTabla();

    // One row of the table, one value per field of its record; the values
    // of its complex columns go to their tables.
    void Fila(const std::vector<Valor>& fila);
    // After the last row: the open statements and transaction are ended
    // and the autonumber continues after the largest value loaded.
    void Termino();

    // Rows written, the tables of complex columns included, and values
    // written as NULL because the column cannot hold them.
    std::uint64_t Filas() const { return filas_; }
    std::uint64_t Nulos() const { return nulos_; }

private:
    struct Grupo;
    void EscriboFila(Grupo& g, const std::vector<Valor>& valores);
    void CierroSentencia(Grupo& g);
    void AbroTransaccion();
    void CierroTransaccion();
    void Linea(std::string_view plantilla);
    void AgregoClave(std::string& s, const Grupo& g, const std::vector<Valor>& valores) const;
    std::string CondicionClave(const Grupo& g, const std::vector<Valor>& valores);
    bool Anexo(Grupo& g, std::size_t k, const std::vector<Valor>& valores);

    const Contexto& c_;
    const FormatosLiteral& f_;
    std::string& salida_;
    std::vector<Grupo> grupos_;  // the table first, then its complex columns' tables
    SecuenciaEscrita secuencia_;
    std::optional<std::size_t> autonumerico_;  // its field, where the script writes it
    std::optional<std::int64_t> maximo_;
    std::vector<Valor> hija_;  // a row of a complex column's table, reused
    ValorListo listo_;
    std::string valor_, nota_;
    bool empezada_ = false, transaccion_ = false;
    std::uint64_t filasTransaccion_ = 0;
    std::uint64_t filas_ = 0, nulos_ = 0;
};

}  // namespace tarvilo
