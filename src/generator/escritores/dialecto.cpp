/*
 * Binds one engine release's data tables (traits, foreign-key traits, expression syntax, literal
 * formats, type cells) to the user's configuration, which must outlive it. The constructor works
 * out the quoted schema prefix and the storage clauses once, and later calls only read them. The
 * methods write names (bare, quoted with the closing quote doubled, or schema-qualified), text
 * literals, and comments that their text cannot end. Types are found by row, with the equivalence
 * table taking over where the release or the user says so.
 */
#include "generator/escritores/dialecto.h"

#include "model/esquema.h"

#include <glib.h>

#include <algorithm>
#include <cstdio>

namespace tarvilo {

namespace {

// A text inside a comment must not end the comment early: within /* */ the
// marks are broken up (some engines nest them), within "--" the line cannot break.
void AgregoDeComentario(std::string& s, const RasgosMotor& r, std::string_view texto)
{
    const bool deBloque = !r.ComentarioCierra.empty();
    // Block comments watch for '*' and '/', and line comments watch for line breaks. Text with
    // none of these is copied whole.
    const auto marca = [deBloque](char x) { return deBloque ? x == '*' || x == '/' : x == '\r' || x == '\n'; };
    if (std::none_of(texto.begin(), texto.end(), marca)) {
        s += texto;
        return;
    }
    for (std::size_t i = 0; i < texto.size(); ++i) {
        const char x = texto[i];
        if (!deBloque) {
            // Within a line comment, each CR or LF becomes a space, so the text stays on one line.
            s += x == '\r' || x == '\n' ? ' ' : x;
            continue;
        }
        s += x;
        const char sig = i + 1 < texto.size() ? texto[i + 1] : '\0';
        if ((x == '*' && sig == '/') || (x == '/' && sig == '*')) s += ' ';
    }
}

// The longest prefix of `nombre` within `limite` units, cut between characters.
std::string Prefijo(std::string_view nombre, std::size_t limite, bool enBytes)
{
    const bool valido = g_utf8_validate(nombre.data(), static_cast<gssize>(nombre.size()), nullptr);
    // Text that is not valid UTF-8 is cut at `limite` bytes.
    if (!valido) return std::string(nombre.substr(0, limite));
    std::size_t unidades = 0;
    const char* ini = nombre.data();
    const char* p = ini;
    const char* fin = ini + nombre.size();
    while (p < fin) {
        const char* sig = g_utf8_next_char(p);
        unidades += enBytes ? static_cast<std::size_t>(sig - p) : 1;
        if (unidades > limite) break;
        p = sig;
    }
    return std::string(ini, p);
}

}  // namespace

Dialecto::Dialecto(int cual, Version version, const Configuracion& config)
    : Cual(cual), M(MotorDe(cual)), R(M.De(version).Rasgos), F(M.De(version).Foraneas), Reglas(M.Nombres),
      Expresiones(M.De(version).Sintaxis), Literales(M.De(version).Literales), config_(config),
      tipos_(M.De(version).Tipos), titulo_(M.De(version).Titulo)
{
    // The schema prefix is built only when the engine takes schemas and the user gave one. It is
    // stored quoted, with its dot.
    if (R.AdmiteEsquema && !config.Esquema.empty()) {
        AgregoCitado(esquema_, config.Esquema);
        esquema_ += '.';
    }
    cierreColumnas_ = R.CierreColumnas;
    // With no storage trait, the columns' closing line is the bare trait, and indices get no
    // storage clause.
    if (R.Almacenamiento.empty()) return;
    const auto almacenamiento = [&](const std::string& tablespace) {
        std::string s;
        if (!tablespace.empty()) {
            // A tablespace, when given, goes before the storage text as "TABLESPACE name ".
            s += "TABLESPACE ";
            AgregoCitado(s, tablespace);
            s += ' ';
        }
        s += R.Almacenamiento;
        return s;
    };
    cierreColumnas_ += almacenamiento(config.TablespaceTablas);
    almacenamientoIndices_ = almacenamiento(config.TablespaceIndices);
}

std::string Dialecto::Identificador(std::string_view nombre) const
{
    std::string s;
    const FormaNombre f = FormaDe(nombre);
    // FormaDe supplies the upper-cased name and decides whether it may stand bare.
    AgregoIdentificador(s, f.Mayusculas, EscrituraDe(f));
    return s;
}

std::string Dialecto::Citado(std::string_view nombre) const
{
    std::string s;
    AgregoCitado(s, Mayusculas(nombre));
    return s;
}

void Dialecto::AgregoCitado(std::string& s, std::string_view nombre) const
{
    s += R.ComillaAbre;
    // Each closing quote inside the name is written twice. With '"' as the closing quote, a"b
    // becomes "a""b".
    for (auto p = nombre.find(R.ComillaCierra); p != std::string_view::npos; p = nombre.find(R.ComillaCierra)) {
        s += nombre.substr(0, p + 1);
        s += R.ComillaCierra;
        nombre.remove_prefix(p + 1);
    }
    s += nombre;
    s += R.ComillaCierra;
}

void Dialecto::AgregoNoDesnudo(std::string& s, std::string_view nombre, Escritura e) const
{
    if (e == Escritura::Citado)
        AgregoCitado(s, nombre);
    else
        s += Identificador(nombre);
}

std::size_t Dialecto::LargoNombre(std::string_view nombre) const
{
    // Length is counted in bytes or in characters, as the engine's naming rules count it.
    return Reglas.EnBytes ? nombre.size() : Caracteres(nombre);
}

std::size_t Dialecto::LargoNombre(const FormaNombre& f) const
{
    return Reglas.EnBytes ? f.Mayusculas.size() : f.Caracteres;
}

std::string Dialecto::AcortoNombre(std::string_view nombre, std::size_t limite, std::string_view semilla) const
{
    char cola[8];
    // The low 24 bits of the seed's hash become "_" and six hex digits, seven units in all. For a
    // limit of 30, a 23-unit prefix is kept. A limit of 7 or less leaves only the tail.
    std::snprintf(cola, sizeof cola, "_%06X", static_cast<unsigned>(Hash(semilla) & 0xFFFFFFu));
    return Prefijo(nombre, limite > 7 ? limite - 7 : 0, Reglas.EnBytes) + cola;
}

void Dialecto::AgregoObjeto(std::string& s, std::string_view nombre, Escritura e) const
{
    // With a schema, the name is always quoted under it, whatever `e` says.
    if (esquema_.empty()) return AgregoIdentificador(s, nombre, e);
    AgregoCalificado(s, nombre);
}

void Dialecto::AgregoCalificado(std::string& s, std::string_view nombre) const
{
    s += esquema_;
    AgregoCitado(s, nombre);
}

void Dialecto::AgregoEnClave(std::string& s, std::string_view nombre, Escritura e) const
{
    if (R.CitaEnClaves) return AgregoCalificado(s, nombre);
    AgregoIdentificador(s, nombre, e);
}

void Dialecto::AgregoDentroDeLiteral(std::string& s, std::string_view texto) const
{
    // Backslashes become the engine's BarraInvertida text, and each apostrophe is doubled.
    for (char x : texto) {
        if (x == '\\')
            s += R.BarraInvertida;
        else
            s += x;
        if (x == '\'') s += x;
    }
}

void Dialecto::AgregoLiteral(std::string& s, std::string_view texto) const
{
    s += R.PrefijoTexto;
    s += '\'';
    AgregoDentroDeLiteral(s, texto);
    s += '\'';
}

void Dialecto::Comentario(std::string& s, std::string_view inicio, std::string_view texto) const
{
    // Engines without comments get nothing, not even the line end.
    if (!R.Comentarios) return;
    s += R.ComentarioAbre;
    s += inicio;
    AgregoDeComentario(s, R, texto);
    s += R.ComentarioCierra;
    s += "\r\n";
}

TipoFila Dialecto::Tipo(int fila) const
{
    // Rows outside the modern table give Ninguno, the unknown-type marker.
    if (fila < 0 || fila >= FilasModernas) return {};
    const CeldaTipo& celda = tipos_[fila];
    // A user's choice counts only for rows that the equivalence table has.
    const bool elegida = fila < FilasEquivalencia && config_.Equivalencias.Propia(Cual, fila);
    if (celda.DeEquivalencia || elegida) return {OrigenTipo::Equivalencia, NombreEquivalencia(fila)};
    // An empty cell means the release has no type for this row.
    if (celda.Nombre.empty()) return {};
    return {OrigenTipo::Completo, celda.Nombre};
}

bool Dialecto::Aplica(const SufijoTipo& sufijo, int fila) const
{
    switch (sufijo.Cuando) {
    case Condicion::Nunca: return false;
    case Condicion::Siempre: return true;
    // SoloSi and SalvoSi compare against the equivalence name currently chosen for the row.
    case Condicion::SoloSi: return NombreEquivalencia(fila) == sufijo.Nombre;
    case Condicion::SalvoSi: return NombreEquivalencia(fila) != sufijo.Nombre;
    }
    return false;
}

int Dialecto::PrecisionMaxima() const { return M.PrecisionMaxima; }

}  // namespace tarvilo
