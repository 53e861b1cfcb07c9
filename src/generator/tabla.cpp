/*
 * Writes the text pieces of a generated script for one table: comments, quoted or bare names,
 * names qualified by a schema, and GRANT lines. Every comment goes through Comentario, which
 * writes nothing on an engine without comments and keeps the text from closing the comment early.
 * Names are quoted by the engine's traits, and on engine number 2 with a configured schema,
 * objects are written qualified by it. EscriboTabla writes a table's comments and statements into
 * d.Datos in a fixed order, and EscriboPermisos appends grants to the text it is given.
 */
#include "generator/escritores.h"
#include "generator/nombres.h"

namespace tarvilo {

namespace {

// A name in a comment must not end the comment early: within /* */ the marks
// are broken up (some engines nest them), within "--" the line cannot break.
void AgregoDeComentario(std::string& s, const RasgosMotor& r, std::string_view texto)
{
    // An engine whose comments have a closing mark is handled as a block comment; otherwise the
    // comment runs to the end of the line.
    const bool deBloque = !r.ComentarioCierra.empty();
    // find_first_of looks for either single character, so the text is copied untouched only when
    // it has no '*' and no '/' (block) or no CR and no LF (line).
    if (texto.find_first_of(deBloque ? std::string_view("*/") : std::string_view("\r\n")) == std::string_view::npos) {
        s += texto;
        return;
    }
    for (std::size_t i = 0; i < texto.size(); ++i) {
        const char x = texto[i];
        if (!deBloque) {
            s += x == '\r' || x == '\n' ? ' ' : x;
            continue;
        }
        s += x;
        const char sig = i + 1 < texto.size() ? texto[i + 1] : '\0';
        if ((x == '*' && sig == '/') || (x == '/' && sig == '*')) s += ' ';
    }
}

// A comment of a fixed opening, which cannot end in a mark, and a text.
void Comentario(std::string& s, int Scrip, std::string_view inicio, std::string_view Comen)
{
    const RasgosMotor& r = Rasgos(Scrip);
    // An engine without comments gets no line at all, not even the opening or the line end.
    if (!r.Comentarios) return;
    s += r.ComentarioAbre;
    s += inicio;
    AgregoDeComentario(s, r, Comen);
    s += r.ComentarioCierra;
    s += FinLinea;
}

}  // namespace

// This form has no fixed opening, so the whole text passes through the escaping.
void Comentario(std::string& s, int Scrip, std::string_view Comen) { Comentario(s, Scrip, "", Comen); }

void AgregoCitado(std::string& s, int cual, std::string_view nombre, Escritura e)
{
    // PorVer leaves the quoting to Citado; the other path writes the engine's own quotes.
    if (e == Escritura::PorVer) {
        s += Citado(cual, nombre);
        return;
    }
    // A name of the table as prepared is already in upper case.
    const RasgosMotor& r = Rasgos(cual);
    s += r.ComillaAbre;
    // Each closing quote inside the name is written twice: with " quotes, a"b gives "a" then a
    // doubled quote, leaving b, and ends as "a""b".
    for (auto p = nombre.find(r.ComillaCierra); p != std::string_view::npos; p = nombre.find(r.ComillaCierra)) {
        s += nombre.substr(0, p + 1);
        s += r.ComillaCierra;
        nombre.remove_prefix(p + 1);
    }
    s += nombre;
    s += r.ComillaCierra;
}

void AgregoIdentificador(std::string& s, int cual, std::string_view nombre, Escritura e)
{
    switch (e) {
    case Escritura::Desnudo: s += nombre; return;
    case Escritura::Citado: AgregoCitado(s, cual, nombre, e); return;
    case Escritura::PorVer: s += Identificador(cual, nombre); return;
    }
}

// A schema applies only on engine number 2, and only when the configuration names one.
bool UsaEsquema(const Contexto& c) { return c.Cual == 2 && !c.Config.Esquema.empty(); }

std::string ConEsquema(const Contexto& c, std::string_view nombre)
{
    // The schema is put in double quotes as configured, and the object name goes through Citado.
    return "\"" + c.Config.Esquema + "\"." + Citado(c.Cual, nombre);
}

std::string NombreObjeto(const Contexto& c, std::string_view nombre)
{
    return UsaEsquema(c) ? ConEsquema(c, nombre) : Identificador(c.Cual, nombre);
}

std::string NombreTabla(const Contexto& c, std::string_view nombreLista)
{
    return NombreObjeto(c, c.Nombres.Tabla(nombreLista));
}

std::string Calificado(const Contexto& c, std::string_view nombre)
{
    // Without a schema this falls back to Citado, where NombreObjeto uses Identificador.
    return UsaEsquema(c) ? ConEsquema(c, nombre) : Citado(c.Cual, nombre);
}

std::string ConstruyoListaCamposPK(const TableDef& tabla)
{
    std::string lista;
    // The fields of every primary index are joined with nothing between them and one ';' is added,
    // so a table with no primary index gives just ";".
    for (const Index& i : tabla.Indexes)
        if (i.Primary) lista += i.Fields;
    return lista + ";";
}

void EscriboTabla(const Contexto& c, const TableDef& tdf, std::string_view nombreLista, Destino& d)
{
    // Prepares the table from its definition and list name, then writes it through the other
    // overload.
    EscriboTabla(c, TablaPreparada(tdf, nombreLista), d);
}

void EscriboTabla(const Contexto& c, const TablaPreparada& t, Destino& d)
{
    // The comments come first, then the statements; all go into d.Datos except what EscriboIndices
    // writes through d.
    Comentario(d.Datos, c.Cual, "Tabla ", t.NombreLista);
    const NombresTabla& nombres = c.Nombres.De(t);
    for (const auto& [escrito, original] : nombres.Acortados)
        Comentario(d.Datos, c.Cual, "Nombre acortado: " + escrito + " (en Access: " + original + ")");
    if (c.R.Moderno)
        for (const std::string& nota : NotasActuales(c, t.Tdf, nombres)) Comentario(d.Datos, c.Cual, nota);
    if (const auto i = AutonumericoSinIndice(c, t))
        Comentario(d.Datos, c.Cual,
                   "Índice añadido en " + nombres.Columnas[*i] + ": este motor exige que un autonumérico encabece un índice");
    std::string tabla;
    if (UsaEsquema(c))
        tabla = ConEsquema(c, nombres.Tabla);
    else
        AgregoIdentificador(tabla, c.Cual, nombres.Tabla, nombres.TablaEscrita);
    // Autonumeradores sets HayAutonumerico, which EscriboDropComo reads, so the call order cannot
    // change.
    bool HayAutonumerico = false;
    Autonumeradores(c, t, nombres, tabla, d.Datos, HayAutonumerico);
    EscriboDropComo(c, d.Datos, tabla, HayAutonumerico);
    EscriboColumnas(c, d.Datos, t, nombres, tabla);
    EscriboClavePrimaria(c, t, nombres, d.Datos);
    EscriboIndices(c, t, nombres, d);
}

void EscriboPermisos(const Contexto& c, const std::vector<EntradaLista>& lista, std::string& indices)
{
    // An empty list writes nothing, while a list with no selected entry still gets the header
    // comment.
    if (lista.empty()) return;
    Comentario(indices, c.Cual, "Permisos");
    for (const EntradaLista& e : lista) {
        if (!e.Seleccionada) continue;
        // One GRANT per selected entry, its name resolved as NombreTabla does, ended by the
        // engine's terminator.
        Linea(indices, "GRANT SELECT,INSERT,UPDATE,DELETE ON " + NombreTabla(c, e.Nombre) + " TO " + c.Opciones.UsrPermisos +
                           std::string(c.R.Terminador));
    }
}

}  // namespace tarvilo
