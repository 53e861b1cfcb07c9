/*
 * Writes the column list of one table's CREATE TABLE statement for one dialect, and gives the type
 * and nullability rules that foreign keys reuse. EscriboColumnas opens the statement and loops
 * over the fields that are not complex, skipping complex ones. For each field, AgregoColumna
 * writes the name and asks TipoDeColumna for the type, reusing one TipoColumna across the loop. It
 * then writes one of four shapes: the unknown-type marker, an autonumber clause, a generated
 * column, or the plain type followed by NuloDefecto's nullability and default. TipoEnClave and
 * ColumnaNoNula apply the same rules when comparing keys.
 */
#include "generator/escritores/escritores.h"
#include "generator/expresiones/expresiones.h"
#include "model/texto.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace tarvilo {

namespace {

bool EsNumerico(int type)
{
    // Boolean counts as numeric, so with the NotNull option yes/no columns are written NOT NULL as
    // well.
    return type == tipo::Boolean || type == tipo::Integer || type == tipo::Long || type == tipo::Currency ||
           type == tipo::Single || type == tipo::Double || type == tipo::BigInt;
}

bool EsTexto(int type) { return type == tipo::Text || type == tipo::Memo; }

void AgregoNumero(std::string& s, long long n)
{
    // Twenty-four bytes hold any long long in decimal (at most 19 digits and a sign), so to_chars
    // cannot run out of room here.
    char cifras[24];
    const auto fin = std::to_chars(cifras, cifras + sizeof cifras, n).ptr;
    s.append(cifras, fin);
}

// Decimal precision and scale as the engine can hold them.
std::pair<int, int> PrecisionEscala(const Dialecto& d, const Field& campo)
{
    // A precision of 0 is read as 18, and the result is capped at the engine's maximum. The scale
    // is then capped at that precision. For example, Precision 40 and Scale 10 on an engine whose
    // maximum is 38 give {38, 10}.
    const int precision = campo.Precision == 0 ? 18 : campo.Precision;  // Access's own default
    const int p = std::min(precision, d.PrecisionMaxima());
    return {p, std::min<int>(campo.Scale, p)};
}

// A whole type with the field's size, precision and scale.
std::string TipoCompleto(const Contexto& c, const Field& campo, std::string_view plantilla)
{
    // A size of 0 or less fills %n with 255. %p and %s come from PrecisionEscala.
    const std::string largo = std::to_string(campo.Size > 0 ? campo.Size : 255);
    const auto [p, e] = PrecisionEscala(c.D, campo);
    const std::string precision = std::to_string(p), escala = std::to_string(e);
    return Relleno(plantilla, {{'n', largo}, {'p', precision}, {'s', escala}});
}

// The very type of every other Long column, so that keys and the columns
// that refer to them match.
std::string TipoLong(const Contexto& c, const Field& campo)
{
    // The Long row is assumed to exist, since the optional is dereferenced without a check. A
    // Completo row is filled from this field's own size, precision and scale.
    const TipoFila fila = c.D.Tipo(*FilaDeTipo(tipo::Long));
    return fila.Origen == OrigenTipo::Completo ? TipoCompleto(c, campo, fila.Nombre) : std::string(fila.Nombre);
}

// The equivalence table's name as the column carries it, with its suffixes.
void AgregoTipoPredeterminado(std::string& s, const Contexto& c, const TablaPreparada& t, std::size_t i, int fila,
                              std::string_view nombreTipo)
{
    const Field& campo = t.Tdf.Fields[i];
    const RasgosMotor& r = c.D.R;
    // A DateTime column may get a type of the engine's own, looked up by the upper-cased table and
    // column names. An empty answer falls back to the equivalence name.
    const std::string_view propio = campo.Type == tipo::DateTime && r.TipoDeFecha != nullptr
                                        ? r.TipoDeFecha(t.Tabla.Mayusculas, t.Campos[i].Mayusculas)
                                        : std::string_view();
    s += propio.empty() ? nombreTipo : propio;
    // The Boolean and Memo suffixes are added only when Aplica accepts them for this row, so they
    // depend on the equivalence name currently chosen.
    if (campo.Type == tipo::Boolean && c.D.Aplica(r.SufijoBooleano, fila)) s += r.SufijoBooleano.Texto;
    // A Text column always gets its Size in parentheses as is. For example, Size 50 gives the name
    // followed by (50).
    if (campo.Type == tipo::Text) {
        s += '(';
        AgregoNumero(s, campo.Size);
        s += ')';
    }
    if (campo.Type == tipo::Memo && c.D.Aplica(r.SufijoMemo, fila)) s += r.SufijoMemo.Texto;
}

// The autonumber clause; %s, the sequence, only where the engine's clause names it.
void AgregoAutoIncremento(std::string& s, const Contexto& c, const TablaPreparada& t, const NombresTabla& n,
                          std::size_t i, const TipoColumna& tipo)
{
    const RasgosMotor& r = c.D.R;
    // Where the key lives in the autonumber clause, every autonumber other than that key's column
    // takes the other template. With no such key column (nullopt), every autonumber does.
    const bool fueraDeClave = r.ClaveEnAutonumerico && AutonumericoClave(c, t) != i;
    std::string secuencia;
    // %s stays empty when the field has no sequence. Otherwise the sequence name is written as an
    // identifier and then escaped for a '...' literal, because the clause places it inside one.
    if (!n.Secuencias[i].empty()) {
        std::string nombre;
        c.D.AgregoIdentificador(nombre, n.Secuencias[i], n.SecuenciasEscritas[i]);
        c.D.AgregoDentroDeLiteral(secuencia, nombre);
    }
    Relleno(s, fueraDeClave ? r.AutoIncrementoFueraDeClave : r.AutoIncremento, {{'t', tipo.Nombre}, {'s', secuencia}});
}

void AgregoDefecto(std::string& s, const Contexto& c, const Field& Campo, const TipoColumna& tipo)
{
    const RasgosMotor& r = c.D.R;
    // MySQL takes a default for a large text column only as an expression.
    const bool entreParentesis = tipo.TextoLargo && r.DefectoTextoLargoEntreParentesis;
    // A default that is blank after trimming counts as none.
    if (!Recortar(Campo.DefaultValue).empty()) {
        // ValorDefaultValue always yields text here. On the other path, TraduzcoDefecto may return
        // an empty Valor, and then no DEFAULT is written at all.
        if (!r.ConservaAccess) {
            s += r.PalabraDefault;
            s += ValorDefaultValue(c.D, Campo, tipo.Nombre);
        } else if (const DefectoTraducido d = TraduzcoDefecto(c.D, Campo, tipo.Nombre); !d.Valor.empty()) {
            s += r.PalabraDefault;
            const bool expresion = d.Expresion && r.DefectoExpresionEntreParentesis;
            // Parentheses go around the value for a large text on engines that want it, or around
            // an expression on engines that want expressions bracketed.
            s += entreParentesis || expresion ? "(" + d.Valor + ")" : d.Valor;
        }
    } else if (Campo.Type == tipo::Memo && c.D.Aplica(r.DefectoMemo, *FilaDeTipo(tipo::Memo))) {
        s += r.DefectoMemo.Texto;
    } else if (c.Opciones.Default && EsTexto(Campo.Type)) {
        s += r.PalabraDefault;
        s += entreParentesis ? "('')" : "''";
    }
}

// `tipo`: storage for the column's type, reused from one column to the next.
void AgregoColumna(std::string& s, const Contexto& c, const TablaPreparada& t, const NombresTabla& n, std::size_t i,
                   bool aTexto, TipoColumna& tipo)
{
    const Field& campo = t.Tdf.Fields[i];
    c.D.AgregoIdentificador(s, n.Columnas[i], n.ColumnasEscritas[i]);
    TipoDeColumna(c, t, i, aTexto, tipo);
    // An unknown type gets only the marker: no nullability, default or case suffix.
    if (tipo.Origen == OrigenTipo::Ninguno) {
        s += ' ';
        s += tipo.Nombre;
    } else if (tipo.Autonumerico) {
        AgregoAutoIncremento(s, c, t, n, i, tipo);
    } else if (ExpresionTraducida x; ConColumnaGenerada(c, campo) && !(x = ColumnaGenerada(c, t, n, i)).Texto.empty()) {
        Relleno(s, c.D.R.ColumnaGenerada, {{'t', tipo.Nombre}, {'X', x.Texto}});
    } else {
        s += ' ';
        s += tipo.Nombre;
        NuloDefecto(s, c, campo, t.EnClave[i], tipo);
        // The case suffix goes after nullability and default, and only on Text and Memo columns.
        if (EsTexto(campo.Type)) s += c.D.R.SufijoCase;
    }
    // Autonumbers and computed columns are described as much as any other.
    if (c.Opciones.Comentarios) AgregoDescripcion(s, c, c.D.R.DescripcionEnColumna, campo.Description, false);
}

// The type row of a field, Decimal and Replication ID included.
std::optional<int> FilaActual(const Field& campo)
{
    // Decimal, Guid, BigInt and DateTimeExt have rows of their own. Other types go through
    // FilaDeTipo, whose nullopt makes the type unknown.
    switch (campo.Type) {
    case tipo::Decimal: return FilaDecimal;
    case tipo::Guid: return FilaGuid;
    case tipo::BigInt: return FilaBigInt;
    case tipo::DateTimeExt: return FilaFechaExtendida;
    default: return FilaDeTipo(campo.Type);
    }
}

}  // namespace

void TipoDeColumna(const Contexto& c, const TablaPreparada& t, std::size_t i, bool aTexto, TipoColumna& tipo)
{
    // Every member of `tipo` is reset below, because the caller reuses the same object from one
    // column to the next.
    const Field& campo = t.Tdf.Fields[i];
    const auto fila = FilaActual(campo);
    const TipoFila tf = fila ? c.D.Tipo(*fila) : TipoFila{};
    tipo.Origen = tf.Origen;
    // A field is treated as an autonumber only when its type is known.
    tipo.Autonumerico = tf.Origen != OrigenTipo::Ninguno && EsAutonumerico(campo);
    tipo.TextoLargo = false;
    tipo.Nombre.clear();
    if (tf.Origen == OrigenTipo::Ninguno) {
        tipo.Nombre = "*** Desconocido ***";
    } else if (tipo.Autonumerico) {
        // An autonumber takes the Long type, whatever its own row is, so that keys and the columns
        // that refer to them match.
        tipo.Nombre = TipoLong(c, campo);
    } else if (tf.Origen == OrigenTipo::Completo) {
        // `aTexto` affects only Completo rows: the type becomes the out-of-row text type, and the
        // column counts as large text.
        tipo.Nombre = aTexto ? std::string(c.D.R.FueraDeFila.Tipo) : TipoCompleto(c, campo, tf.Nombre);
        tipo.TextoLargo = aTexto || campo.Type == tipo::Memo;
    } else {
        AgregoTipoPredeterminado(tipo.Nombre, c, t, i, *fila, tf.Nombre);
    }
}

TipoColumna TipoDeColumna(const Contexto& c, const TablaPreparada& t, std::size_t i, bool aTexto)
{
    TipoColumna tipo;
    TipoDeColumna(c, t, i, aTexto, tipo);
    return tipo;
}

std::string TipoEnClave(const Contexto& c, const TablaPreparada& t, std::size_t i)
{
    // ColumnasATexto is computed for the whole table to read column i's flag. An empty vector
    // means no column moves.
    const std::vector<bool> aTexto = ColumnasATexto(c, t);
    const TipoColumna tipo = TipoDeColumna(c, t, i, !aTexto.empty() && aTexto[i]);
    // An autonumber's type is wrapped in the foreign-key template through %t.
    if (tipo.Autonumerico) return Relleno(c.D.F.TipoAutonumerico, {{'t', tipo.Nombre}});
    return tipo.Nombre;
}

bool ColumnaNoNula(const Contexto& c, const TablaPreparada& t, std::size_t i)
{
    const Field& campo = t.Tdf.Fields.at(i);
    // at() throws for an index past the fields. Autonumbers aside, this matches the NOT NULL
    // condition in NuloDefecto.
    return EsAutonumerico(campo) || (c.Opciones.NotNull && EsNumerico(campo.Type)) || t.EnClave[i] || campo.Required;
}

void NuloDefecto(std::string& s, const Contexto& c, const Field& Campo, bool clave, const TipoColumna& tipo)
{
    const RasgosMotor& r = c.D.R;
    const bool noNulo = (c.Opciones.NotNull && EsNumerico(Campo.Type)) || clave || Campo.Required;
    // The nullable form is the engine's NuloPermitido text, whatever it holds.
    const std::string_view nulo = noNulo ? std::string_view(" NOT NULL") : r.NuloPermitido;
    // The engine's DefaultAntesQueNulo decides whether nullability goes before or after the
    // default.
    if (!r.DefaultAntesQueNulo) s += nulo;
    AgregoDefecto(s, c, Campo, tipo);
    if (r.DefaultAntesQueNulo) s += nulo;
}

void EscriboColumnas(const Contexto& c, std::string& datos, const TablaPreparada& t, const NombresTabla& n,
                     std::string_view tabla)
{
    const RasgosMotor& r = c.D.R;
    const TableDef& tdf = t.Tdf;
    // RECREATE is used only where the engine has it and the Drop option is on.
    datos += r.Recrea && c.Opciones.Drop ? "RECREATE TABLE " : "CREATE TABLE ";
    datos += tabla;
    datos += '(';
    if (c.Opciones.Comentarios && r.DescripcionAlAbrir)
        AgregoDescripcion(datos, c, r.DescripcionEnTabla, tdf.Description, true);
    Linea(datos, "");
    // A key clause follows only when the table has a primary index and no autonumber clause
    // already holds it.
    const bool conClave = t.Primaria < tdf.Indexes.size() && !AutonumericoClave(c, t);
    // Complex columns keep their values out of the table's row.
    std::size_t cuantos = tdf.Fields.size();
    while (cuantos > 0 && t.Complejas[cuantos - 1]) --cuantos;
    const std::vector<bool> aTexto = ColumnasATexto(c, t);
    TipoColumna tipo;
    for (std::size_t i = 0; i < cuantos; ++i) {
        // Complex columns between written ones are skipped here as well.
        if (t.Complejas[i]) continue;
        datos += Sangria;
        AgregoColumna(datos, c, t, n, i, !aTexto.empty() && aTexto[i], tipo);
        const bool ultima = i + 1 == cuantos;
        // Every column but the last gets a comma. The last gets one only where the engine wants it
        // before a key clause that actually follows.
        if (!ultima || (r.ComaTrasUltimaColumna && conClave))
            Linea(datos, ",");
        else if (!r.ClaveEnLinea)
            Linea(datos, "");
        // Without a key clause to come, the last column line stays open for
        // the text that closes the statement, as a key clause line would.
    }
    // With ClaveEnLinea, the statement stays open for the key writer to close.
    if (r.ClaveEnLinea) return;
    // The closing line carries the dialect's storage clause, if any.
    Linea(datos, c.D.CierreColumnas());
    Linea(datos, "");
}

}  // namespace tarvilo
