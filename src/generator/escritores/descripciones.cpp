// The descriptions Access keeps for tables and columns, as each engine keeps
// them: a statement after the table, a clause inside it, or a comment line.
#include "generator/escritores/escritores.h"

#include <glib.h>

namespace tarvilo {

namespace {

// The longest prefix of a text within `limite` characters or bytes, cut
// between characters; the whole text when the limit is 0.
std::string_view Cabe(std::string_view texto, std::size_t limite, bool enBytes)
{
    // A limit of 0 never cuts. Text that is not valid UTF-8 is cut at a byte count instead.
    if (limite == 0 || texto.size() <= limite) return texto;
    if (!g_utf8_validate(texto.data(), static_cast<gssize>(texto.size()), nullptr)) return texto.substr(0, limite);
    std::size_t unidades = 0;
    const char* p = texto.data();
    const char* const fin = p + texto.size();
    // Characters are counted until the next one would pass the limit. For "ñandú" with limit 3,
    // counting bytes gives "ña" (2 + 1 bytes) and counting characters gives "ñan".
    while (p < fin) {
        const char* sig = g_utf8_next_char(p);
        unidades += enBytes ? static_cast<std::size_t>(sig - p) : 1;
        if (unidades > limite) break;
        p = sig;
    }
    return texto.substr(0, static_cast<std::size_t>(p - texto.data()));
}

// A text within /* */: no mark in it may end or open the comment.
std::string EnComentario(std::string_view texto)
{
    std::string s;
    for (std::size_t i = 0; i < texto.size(); ++i) {
        s += texto[i];
        const char sig = i + 1 < texto.size() ? texto[i + 1] : '\0';
        if ((texto[i] == '*' && sig == '/') || (texto[i] == '/' && sig == '*')) s += ' ';
    }
    return s;
}

std::size_t Limite(const RasgosMotor& r, bool deTabla)
{
    return deTabla ? r.LargoDescripcionTabla : r.LargoDescripcionColumna;
}

// Where the engine keeps a table's or a column's description at all.
bool Guarda(const RasgosMotor& r, bool deTabla)
{
    // True when the engine has either a separate statement or a clause within the table statement
    // for this kind of description.
    return !(deTabla ? r.DescripcionTabla : r.DescripcionColumna).empty() ||
           !(deTabla ? r.DescripcionEnTabla : r.DescripcionEnColumna).empty();
}

void Sentencia(std::string& s, const Contexto& c, std::string_view plantilla, std::string_view tabla,
               std::string_view columna, std::string_view nombreTabla, std::string_view nombreColumna,
               std::string_view texto, bool deTabla)
{
    std::string valor, t, col;
    // The template gets the cut text as a literal (%V), the quoted table and column (%T, %C), and
    // their plain names as literals (%t, %c).
    c.D.AgregoLiteral(valor, Cabe(texto, Limite(c.D.R, deTabla), c.D.R.DescripcionEnBytes));
    c.D.AgregoLiteral(t, nombreTabla);
    c.D.AgregoLiteral(col, nombreColumna);
    Relleno(s, plantilla, {{'T', tabla}, {'C', columna}, {'V', valor}, {'t', t}, {'c', col}});
    Linea(s, c.D.R.Terminador);
}

}  // namespace

void AgregoDescripcion(std::string& s, const Contexto& c, std::string_view clausula, std::string_view texto,
                       bool deTabla)
{
    // An empty clause or text writes nothing.
    if (clausula.empty() || texto.empty()) return;
    const std::string_view cabe = Cabe(texto, Limite(c.D.R, deTabla), c.D.R.DescripcionEnBytes);
    std::string valor;
    // The literal and the comment form are each built only when the clause holds their mark.
    if (clausula.find("%V") != std::string_view::npos) c.D.AgregoLiteral(valor, cabe);
    const std::string comentario = clausula.find("%D") != std::string_view::npos ? EnComentario(cabe) : std::string();
    Relleno(s, clausula, {{'V', valor}, {'D', comentario}});
}

void EscriboDescripciones(const Contexto& c, const TablaPreparada& t, const NombresTabla& n, std::string& datos)
{
    const RasgosMotor& r = c.D.R;
    const TableDef& tdf = t.Tdf;
    std::string tabla;
    c.D.AgregoObjeto(tabla, n.Tabla, n.TablaEscrita);
    const auto comentario = [&](const std::string& que, std::string_view texto) {
        c.D.Comentario(datos, "Descripción de " + que + ": ", texto);
    };
    if (!tdf.Description.empty()) {
        // A separate statement comes first. A comment line is written only where the engine keeps
        // no description at all. Where a clause exists, CREATE TABLE already carries the text.
        if (!r.DescripcionTabla.empty())
            Sentencia(datos, c, r.DescripcionTabla, tabla, "", n.Tabla, "", tdf.Description, true);
        else if (!Guarda(r, true))
            comentario(n.Tabla, tdf.Description);
    }
    for (std::size_t i = 0; i < tdf.Fields.size(); ++i) {
        const std::string_view texto = tdf.Fields[i].Description;
        // Complex columns are skipped, as EscriboColumnas leaves them out of the statement.
        if (texto.empty() || t.Complejas[i]) continue;
        if (!r.DescripcionColumna.empty()) {
            std::string columna;
            c.D.AgregoIdentificador(columna, n.Columnas[i], n.ColumnasEscritas[i]);
            Sentencia(datos, c, r.DescripcionColumna, tabla, columna, n.Tabla, n.Columnas[i], texto, false);
        } else if (!Guarda(r, false)) {
            comentario(n.Tabla + "." + n.Columnas[i], texto);
        }
    }
}

std::vector<std::string> NotasDescripciones(const Contexto& c, const TablaPreparada& t, const NombresTabla& n)
{
    std::vector<std::string> notas;
    const RasgosMotor& r = c.D.R;
    const auto nota = [&](std::string_view texto, bool deTabla, const std::string& que) {
        const std::size_t limite = Limite(r, deTabla);
        // No note is made where the engine keeps nothing, or where the text fits. A limit of 0
        // never cuts, so it never gives a note.
        if (!Guarda(r, deTabla) || Cabe(texto, limite, r.DescripcionEnBytes).size() == texto.size()) return;
        notas.push_back("Descripción de " + que + " cortada a " + std::to_string(limite) +
                        (r.DescripcionEnBytes ? " bytes" : " caracteres") + ": este motor no guarda más");
    };
    nota(t.Tdf.Description, true, n.Tabla);
    for (std::size_t i = 0; i < t.Tdf.Fields.size(); ++i)
        if (!t.Complejas[i]) nota(t.Tdf.Fields[i].Description, false, n.Columnas[i]);
    return notas;
}

}  // namespace tarvilo
