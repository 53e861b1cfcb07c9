/*
 * Keeps each engine's quoting, name folding and drop statements in one table read through
 * RasgosDe, and converts names between the dialect's written form and the engine's kept form.
 * NombreGuardado strips quotes or folds a bare name, Cito quotes a kept name back, and Relleno
 * fills the drop templates with names that are already quoted.
 */
#include "destinos/rasgos_destino.h"

namespace tarvilo::destinos {

namespace {

// RasgosDe indexes this array by the integer value of MotorDestino, so the rows must stay in the
// enum's order.
constexpr RasgosDestino Rasgos[] = {
    // PostgreSQL
    {'"', '"', Pliegue::Minusculas, true, "DROP TABLE %N", "DROP VIEW %N", "DROP SEQUENCE %N",
     "ALTER TABLE %T DROP CONSTRAINT %N"},
    // MariaDB: its foreign keys go by another word.
    {'`', '`', Pliegue::Igual, false, "DROP TABLE %N", "DROP VIEW %N", "DROP SEQUENCE %N",
     "ALTER TABLE %T DROP FOREIGN KEY %N"},
    // Firebird
    {'"', '"', Pliegue::Mayusculas, false, "DROP TABLE %N", "DROP VIEW %N", "DROP SEQUENCE %N",
     "ALTER TABLE %T DROP CONSTRAINT %N"},
    // SQLite: its foreign keys live inside their table.
    {'"', '"', Pliegue::Igual, true, "DROP TABLE %N", "DROP VIEW %N", "", ""},
};

// Bytes at or above 0x80 are accepted, so UTF-8 names pass as bare names.
bool DeNombreSuelto(unsigned char c)
{
    return c >= 0x80 || c == '_' || c == '$' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
           (c >= 'A' && c <= 'Z');
}

}  // namespace

const RasgosDestino& RasgosDe(MotorDestino m) { return Rasgos[static_cast<int>(m)]; }

std::string NombreGuardado(const RasgosDestino& r, std::string_view escrito, const std::string& destino)
{
    const auto Mal = [&] {
        return ErrorDestino(Falla::Uso, destino, {}, "el nombre «" + std::string(escrito) + "» no es un nombre válido");
    };
    // Inside quotes a doubled closing quote becomes one: "a""b" is kept as a"b. A lone closing
    // quote, or one that would pair with the final quote, is rejected, as is an empty name or one
    // holding a NUL.
    if (escrito.size() >= 2 && escrito.front() == r.Abre && escrito.back() == r.Cierra) {
        std::string n;
        for (std::size_t i = 1; i + 1 < escrito.size(); ++i) {
            n += escrito[i];
            if (escrito[i] == r.Cierra) {
                if (escrito[i + 1] != r.Cierra || i + 2 >= escrito.size()) throw Mal();
                ++i;
            }
        }
        if (n.empty() || n.find('\0') != std::string::npos) throw Mal();
        return n;
    }
    if (escrito.empty()) throw Mal();
    std::string n(escrito);
    for (char& c : n) {
        if (!DeNombreSuelto(static_cast<unsigned char>(c))) throw Mal();
        // Only ASCII letters are folded: MiTabla is kept as mitabla on PostgreSQL, as MITABLA on
        // Firebird, and unchanged on the others.
        if (r.Suelto == Pliegue::Minusculas && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (r.Suelto == Pliegue::Mayusculas && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return n;
}

// The inverse of the quoted branch of NombreGuardado: a"b becomes "a""b".
std::string Cito(const RasgosDestino& r, std::string_view guardado)
{
    std::string s(1, r.Abre);
    for (char c : guardado) {
        s += c;
        if (c == r.Cierra) s += c;
    }
    return s + r.Cierra;
}

// Only %N and %T are replaced, and any other % is copied as is. The values are inserted verbatim,
// so "ALTER TABLE %T DROP CONSTRAINT %N" with t = "t" and n = "fk" gives ALTER TABLE t DROP
// CONSTRAINT fk.
std::string Relleno(std::string_view plantilla, std::string_view n, std::string_view t)
{
    std::string s;
    for (std::size_t i = 0; i < plantilla.size(); ++i) {
        if (plantilla[i] == '%' && i + 1 < plantilla.size() && (plantilla[i + 1] == 'N' || plantilla[i + 1] == 'T')) {
            s += plantilla[i + 1] == 'N' ? n : t;
            ++i;
        } else
            s += plantilla[i];
    }
    return s;
}

}  // namespace tarvilo::destinos
