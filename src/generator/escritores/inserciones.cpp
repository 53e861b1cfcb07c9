/*
 * Turns a table's rows into one engine's load script, appended to a single output string.
 * CargaTabla keeps one Grupo per table: the parent first, then the table of each complex column.
 * Each Grupo builds a statement of several rows, its NULL notes, and the statements that complete
 * long values. CierroSentencia flushes those three into salida_ in that order, and opens a
 * transaction first if none is open. Fila writes the parent row, then one child row for each entry
 * of its complex values. Termino must follow the last row: it flushes, counts the unnamed NULLs
 * and continues the autonumber.
 */
#include "generator/escritores/inserciones.h"

#include "generator/expresiones/expresiones.h"
#include "model/texto.h"

#include <algorithm>
#include <charconv>

namespace tarvilo {

// One table that takes rows, with the statement being built for it.
struct CargaTabla::Grupo {
    explicit Grupo(TablaDeFilas t) : Tabla(std::move(t)) {}
    TablaDeFilas Tabla;
    std::vector<std::size_t> Campos;  // the field of each column written
    std::vector<Capacidad> Tipos;     // what each column holds
    std::string Nombre;               // the table as its statements write it
    std::string Cabeza;               // the statement up to its rows
    std::string Sentencia;
    std::string Notas;                // the comment lines of its rows
    std::string Despues;              // the statements that complete its long values
    std::size_t Filas = 0;            // rows in the statement
    std::size_t InicioLinea = 0;      // where the statement's last line starts
    std::uint64_t Ordinal = 0;        // rows of the table so far, for a table without a key
    // Counts every NULL of each column, beyond the notes too, so Termino can report the rest.
    std::vector<std::uint64_t> Nulos; // each column's values written as NULL
};

namespace {

// The values of a column that go in as NULL each named in a comment line,
// with its row's key; the rest only counted, in one line after the rows:
// millions of lines would make the script mostly comments.
constexpr std::uint64_t NotasPorColumna = 100;

}  // namespace

namespace {

void Fin(std::string& s) { s += FinLinea; }

// Keeps a line under the engine's limit: a line break before `pieza` where
// its first line would pass it, else a blank where `blanco` asks.
void AgregoCorto(std::string& s, std::size_t& inicio, std::string_view pieza, std::uint32_t maxima,
                 bool blanco = false)
{
    // With no line limit, pieces join on one line, with a blank only where asked.
    if (maxima == 0) {
        if (blanco) s += ' ';
        s += pieza;
        return;
    }
    const auto salto = pieza.find('\n');
    const std::size_t primera = salto == std::string_view::npos ? pieza.size() : salto;
    // Only the piece's first line is measured. Example: limit 80, 70 bytes already since inicio,
    // first line of 15 gives 70 + 15 + 1 = 86 > 80, so a break goes first and takes the place of
    // the blank. The s.size() > inicio test leaves an empty line unbroken, so a piece over the
    // limit still goes on its own line.
    if (s.size() > inicio && s.size() - inicio + primera + 1 > maxima) {
        Fin(s);
        inicio = s.size();
    } else if (blanco) {
        s += ' ';
    }
    s += pieza;
    const auto ultimo = pieza.rfind('\n');
    // For a piece with line breaks, inicio moves just past the last one, so the next check
    // measures only the tail. Example: "ab\ncd" leaves inicio two bytes before the end.
    if (ultimo != std::string_view::npos) inicio = s.size() - (pieza.size() - ultimo - 1);
}

}  // namespace

std::vector<ColumnaFila> ColumnasDeFilas(const Contexto& c, const TablaPreparada& t, const NombresTabla& n)
{
    std::vector<ColumnaFila> columnas;
    // An empty result means no column is forced to text; it is checked before being indexed below.
    const std::vector<bool> aTexto = ColumnasATexto(c, t);
    TipoColumna tipo;
    for (std::size_t i = 0; i < t.Tdf.Fields.size(); ++i) {
        if (t.Complejas[i]) continue;
        // A column the engine computes itself takes no value of ours.
        if (ConColumnaGenerada(c, t.Tdf.Fields[i]) && !ColumnaGenerada(c, t, n, i).Texto.empty()) continue;
        TipoDeColumna(c, t, i, !aTexto.empty() && aTexto[i], tipo);
        ColumnaFila& col = columnas.emplace_back(ColumnaFila{i, CapacidadDe(c.D.Literales, tipo.Nombre), {}});
        c.D.AgregoIdentificador(col.Nombre, n.Columnas[i], n.ColumnasEscritas[i]);
    }
    return columnas;
}

std::optional<std::size_t> AutonumericoDeFilas(const TablaPreparada& t, const std::vector<ColumnaFila>& columnas)
{
    for (const ColumnaFila& col : columnas)
        if (EsAutonumerico(t.Tdf.Fields[col.Campo])) return col.Campo;
    return std::nullopt;
}

void ContinuoAutonumerico(const Contexto& c, std::string_view tabla, const NombresTabla& n, std::size_t campo,
                          const SecuenciaEscrita& secuencia, std::int64_t maximo, std::string& salida)
{
    const std::string_view plantilla = c.D.Literales.Continua;
    // Engines with no Continua template get no statement at all.
    if (plantilla.empty()) return;
    std::string tablaLiteral, columna, escritaSecuencia, secuenciaLiteral, escrita;
    c.D.AgregoDentroDeLiteral(tablaLiteral, tabla);
    c.D.AgregoIdentificador(columna, n.Columnas[campo], n.ColumnasEscritas[campo]);
    if (!secuencia.Nombre.empty()) {
        c.D.AgregoObjeto(escritaSecuencia, secuencia.Nombre, secuencia.Forma);
        c.D.AgregoIdentificador(escrita, secuencia.Nombre, secuencia.Forma);
        c.D.AgregoDentroDeLiteral(secuenciaLiteral, escrita);
    }
    // Example: maximo 41 fills V with "41" and W with "42".
    const std::string mayor = std::to_string(maximo), siguiente = std::to_string(maximo + 1);
    // T is the table as written, L the table inside a literal, C the column, S the sequence as an
    // object, Q the sequence name inside a literal, E the terminator.
    Relleno(salida, plantilla,
            {{'T', tabla}, {'L', tablaLiteral}, {'C', columna}, {'S', escritaSecuencia}, {'Q', secuenciaLiteral},
             {'V', mayor}, {'W', siguiente}, {'E', c.D.R.Terminador}},
            true);
    salida += FinLinea;
}

CargaTabla::CargaTabla(const Contexto& c, TablaDeFilas tabla, std::vector<TablaDeFilas> hijas,
                       SecuenciaEscrita secuencia, std::string& salida)
    : c_(c), f_(c.D.Literales), salida_(salida), secuencia_(std::move(secuencia))
{
    grupos_.reserve(1 + hijas.size());
    grupos_.emplace_back(std::move(tabla));
    for (TablaDeFilas& h : hijas) grupos_.emplace_back(std::move(h));
    // Any Volcado template selects the bulk form, which replaces Inserta in every group's header.
    const bool volcado = !f_.Volcado.empty();
    for (Grupo& g : grupos_) {
        const TablaPreparada& t = g.Tabla.T;
        const NombresTabla& n = g.Tabla.Nombres;
        std::string columnas;
        std::size_t inicio = 0;
        std::vector<ColumnaFila> escritas = ColumnasDeFilas(c_, t, n);
        for (ColumnaFila& col : escritas) {
            g.Campos.push_back(col.Campo);
            const bool otra = !columnas.empty();
            if (otra) columnas += ',';
            // The column list obeys the same line limit as the values, counted from the start of
            // its own text. The comma goes before the blank or the line break.
            AgregoCorto(columnas, inicio, col.Nombre, f_.LineaMaxima, otra);
            g.Tipos.push_back(std::move(col.Tipo));
        }
        // Only the parent's autonumber is tracked and continued; child tables' autonumbers never
        // are.
        if (&g == &grupos_.front()) autonumerico_ = AutonumericoDeFilas(t, escritas);
        // Sized only once Campos is known, with one counter per written column.
        g.Nulos.assign(g.Campos.size(), 0);
        c_.D.AgregoObjeto(g.Nombre, n.Tabla, n.TablaEscrita);
        Relleno(g.Cabeza, volcado ? f_.Volcado : f_.Inserta, {{'T', g.Nombre}, {'C', columnas}}, true);
    }
}

CargaTabla::~CargaTabla() = default;

void CargaTabla::Linea(std::string_view plantilla)
{
    // An empty template writes nothing, so engines without an identity toggle or transaction
    // statements skip the line.
    if (plantilla.empty()) return;
    Relleno(salida_, plantilla, {{'T', grupos_.front().Nombre}, {'E', c_.D.R.Terminador}}, true);
    salida_ += c_.D.R.Terminador;
    Fin(salida_);
}

void CargaTabla::AbroTransaccion()
{
    if (transaccion_) return;
    // The first opening writes the table's heading comment and, once, the identity-open line,
    // ahead of any Empieza.
    if (!empezada_) {
        empezada_ = true;
        c_.D.Comentario(salida_, "Filas de ", grupos_.front().Tabla.T.NombreLista);
        if (autonumerico_) Linea(f_.IdentidadAbre);
    }
    Linea(f_.Empieza);
    transaccion_ = true;
}

void CargaTabla::CierroTransaccion()
{
    // Flushing may itself open a transaction, so any group with pending rows is committed here.
    for (Grupo& g : grupos_) CierroSentencia(g);
    if (!transaccion_) return;
    Linea(f_.Confirma);
    // Lote is a batch separator line written after each commit.
    if (!f_.Lote.empty()) {
        salida_ += f_.Lote;
        Fin(salida_);
    }
    transaccion_ = false;
    filasTransaccion_ = 0;
}

void CargaTabla::CierroSentencia(Grupo& g)
{
    if (g.Filas == 0) return;
    // The bulk form's rows end their own lines.
    g.Sentencia += f_.Volcado.empty() ? c_.D.R.Terminador : f_.FinVolcado;
    Fin(g.Sentencia);
    // Transactions open only when a statement is actually flushed, so a table with no rows writes
    // no transaction lines.
    AbroTransaccion();
    // Notes come first and the completing statements come last, because those need the row already
    // inserted.
    salida_ += g.Notas;
    salida_ += g.Sentencia;
    salida_ += g.Despues;
    g.Notas.clear();
    g.Sentencia.clear();
    g.Despues.clear();
    g.Filas = 0;
}

// The row's key as a note names it: its key columns and their values, or
// its place in the table when it has no key.
void CargaTabla::AgregoClave(std::string& s, const Grupo& g, const std::vector<Valor>& valores) const
{
    const TablaPreparada& t = g.Tabla.T;
    bool primera = true;
    // valores is indexed by field, so the loop is bounded by both sizes.
    for (std::size_t i = 0; i < t.Tdf.Fields.size() && i < valores.size(); ++i) {
        if (!t.EnClave[i]) continue;
        s += primera ? "la fila con " : ", ";
        primera = false;
        s += g.Tabla.Nombres.Columnas[i];
        s += " = ";
        s += Mostrado(valores[i]);
    }
    // Ordinal was already incremented for the current row, so the first row is named "la fila 1".
    if (primera) {
        s += "la fila ";
        s += std::to_string(g.Ordinal);
    }
}

namespace {

// The first piece of `resto` whose literal takes about `largo` bytes,
// never inside a character: an apostrophe counts twice, and a line break
// as the function call that writes it (`control` bytes).
std::string_view Corte(std::string_view resto, std::size_t largo, std::size_t control)
{
    // Example: largo 4, control 1, resto "ab'cd". The weights run 1, 2, 4, 5; the loop stops at
    // 'c' and returns "ab'".
    std::size_t peso = 0, n = 0;
    for (; n < resto.size(); ++n) {
        const char x = resto[n];
        peso += x == '\'' ? 2 : (x == '\r' || x == '\n') ? control : 1;
        if (peso > largo) break;
    }
    if (n >= resto.size()) return resto;
    while (n > 0 && (static_cast<unsigned char>(resto[n]) & 0xC0) == 0x80) --n;
    // At least one byte is returned, so each call in Anexo consumes something.
    return resto.substr(0, n == 0 ? 1 : n);
}

// Other forms count zero, so they never exceed LargoAnexo and are never split.
std::size_t LargoListo(const ValorListo& v)
{
    if (v.F == ValorListo::Forma::Texto) return v.Texto.size();
    if (v.F == ValorListo::Forma::Binario) return v.Bytes.size();
    return 0;
}

}  // namespace

// "A = 1 AND B = 'x'": the row's primary key as the statements that
// complete its long values find it; empty when a key value is missing.
std::string CargaTabla::CondicionClave(const Grupo& g, const std::vector<Valor>& valores)
{
    const TablaPreparada& t = g.Tabla.T;
    const NombresTabla& n = g.Tabla.Nombres;
    std::string s, literal;
    ValorListo listo;
    // Only written key columns go in the condition. It is abandoned when a key value is missing,
    // cannot be prepared, is NULL, or is itself longer than LargoAnexo.
    for (std::size_t k = 0; k < g.Campos.size(); ++k) {
        const std::size_t i = g.Campos[k];
        if (!t.EnClave[i]) continue;
        if (i >= valores.size() || !Preparo(f_, g.Tipos[k], valores[i], listo).empty() ||
            listo.F == ValorListo::Forma::Nulo || LargoListo(listo) > f_.LargoAnexo)
            return {};
        if (!s.empty()) s += " AND ";
        c_.D.AgregoIdentificador(s, n.Columnas[i], n.ColumnasEscritas[i]);
        s += " = ";
        literal.clear();
        AgregoLiteral(literal, c_.D, g.Tipos[k], listo);
        s += literal;
    }
    return s;
}

// A value past what one statement takes keeps its first piece in the row
// (listo_), and each further piece goes after the row's statement; false
// when the row has no key to find it by.
bool CargaTabla::Anexo(Grupo& g, std::size_t k, const std::vector<Valor>& valores)
{
    // LargoAnexo 0 turns splitting off.
    if (f_.LargoAnexo == 0 || LargoListo(listo_) <= f_.LargoAnexo) return true;
    const std::string clave = CondicionClave(g, valores);
    if (clave.empty()) return false;
    const std::size_t i = g.Campos[k];
    std::string columna;
    c_.D.AgregoIdentificador(columna, g.Tabla.Nombres.Columnas[i], g.Tabla.Nombres.ColumnasEscritas[i]);
    ValorListo pieza = listo_;
    const auto agrego = [&] {
        valor_.clear();
        AgregoLiteral(valor_, c_.D, g.Tipos[k], pieza);
        Relleno(g.Despues, f_.Anexa,
                {{'T', g.Nombre}, {'C', columna}, {'V', valor_}, {'K', clave}, {'E', c_.D.R.Terminador}}, true);
        Fin(g.Despues);
    };
    if (listo_.F == ValorListo::Forma::Texto) {
        // Without a Control form a line break weighs 1; with one it weighs the lengths of Control
        // and Une together.
        const std::size_t control = f_.Control.empty() ? 1 : f_.Control.size() + f_.Une.size();
        std::string_view resto = listo_.Texto;
        // The first piece stays in listo_ and is written in the row itself; only the remaining
        // pieces become Anexa statements.
        listo_.Texto = Corte(resto, f_.LargoAnexo, control);
        resto.remove_prefix(listo_.Texto.size());
        while (!resto.empty()) {
            pieza.Texto = Corte(resto, f_.LargoAnexo, control);
            resto.remove_prefix(pieza.Texto.size());
            agrego();
        }
    } else {
        std::span<const std::uint8_t> resto = listo_.Bytes;
        // Example: LargoAnexo 1000 and 2500 bytes. The row keeps bytes 0 to 999, and two Anexa
        // statements carry 1000 to 1999 and 2000 to 2499.
        listo_.Bytes = resto.first(f_.LargoAnexo);
        resto = resto.subspan(f_.LargoAnexo);
        while (!resto.empty()) {
            pieza.Bytes = resto.first(std::min<std::size_t>(f_.LargoAnexo, resto.size()));
            resto = resto.subspan(pieza.Bytes.size());
            agrego();
        }
    }
    return true;
}

void CargaTabla::EscriboFila(Grupo& g, const std::vector<Valor>& valores)
{
    // Counted before any note, so AgregoClave names this row's place.
    ++g.Ordinal;
    const bool volcado = !f_.Volcado.empty();
    std::string& s = g.Sentencia;
    if (g.Filas == 0) {
        // The bulk form and multi-row statements put each row on its own line. A single-row
        // statement continues the header's line after a blank.
        s = g.Cabeza;
        if (volcado || f_.FilasPorSentencia > 1) Fin(s);
        else s += ' ';
        // For a single-row statement the header's last line counts toward the limit. With no line
        // break in it, rfind's npos plus one wraps to 0.
        g.InicioLinea = volcado || f_.FilasPorSentencia > 1 ? s.size() : s.rfind('\n') + 1;
    } else if (!volcado) {
        s += ',';
        Fin(s);
        g.InicioLinea = s.size();
    }
    if (!volcado) s += '(';
    // Fields past the row's end are written as a default Valor.
    static const Valor nulo;
    for (std::size_t k = 0; k < g.Campos.size(); ++k) {
        const std::size_t i = g.Campos[k];
        const Valor& v = i < valores.size() ? valores[i] : nulo;
        std::string porque = Preparo(f_, g.Tipos[k], v, listo_);
        // Splitting applies only to INSERT statements; the bulk form never splits a value.
        if (porque.empty() && !volcado && !Anexo(g, k, valores))
            porque = "pasa de lo que toma una sentencia de este motor, y la fila no tiene clave con que completarlo";
        if (!porque.empty()) {
            listo_.F = ValorListo::Forma::Nulo;
            ++nulos_;
            // Only the first NotasPorColumna NULLs of each column get a note; the counter keeps
            // going for Termino.
            if (++g.Nulos[k] <= NotasPorColumna) {
                nota_.assign("Valor NULL en ").append(g.Tabla.Nombres.Columnas[i]).append(" de ");
                AgregoClave(nota_, g, valores);
                nota_.append(" de ").append(g.Tabla.Nombres.Tabla).append(": ").append(porque);
                c_.D.Comentario(g.Notas, nota_);
            }
        }
        if (volcado) {
            if (k > 0) s += '\t';
            AgregoCampoVolcado(s, listo_);
            continue;
        }
        if (k > 0) s += ',';
        if (f_.LineaMaxima == 0) {
            if (k > 0) s += ' ';
            AgregoLiteral(s, c_.D, g.Tipos[k], listo_);
            continue;
        }
        valor_.clear();
        AgregoLiteral(valor_, c_.D, g.Tipos[k], listo_);
        AgregoCorto(s, g.InicioLinea, valor_, f_.LineaMaxima, k > 0);
    }
    if (volcado) Fin(s);
    else s += ')';
    ++g.Filas;
    ++filas_;
    // Example: FilasPorSentencia 500 closes at 500 rows, or earlier once BytesPorSentencia bytes
    // are reached. The single-row form closes after every row.
    const std::size_t tope = volcado || f_.FilasPorSentencia > 1 ? f_.FilasPorSentencia : 1;
    if (g.Filas >= tope || s.size() >= f_.BytesPorSentencia) CierroSentencia(g);
}

void CargaTabla::Fila(const std::vector<Valor>& fila)
{
    Grupo& tabla = grupos_.front();
    // A table with no written columns takes no rows, and neither do its children.
    if (tabla.Campos.empty()) return;
    // Keeps the largest integer of the autonumber column; non-integer values are ignored.
    if (autonumerico_ && *autonumerico_ < fila.size()) {
        const Valor& v = fila[*autonumerico_];
        if (v.Tipo == Valor::Clase::Entero) maximo_ = maximo_ ? std::max(*maximo_, v.Entero) : v.Entero;
    }
    EscriboFila(tabla, fila);
    for (std::size_t k = 1; k < grupos_.size(); ++k) {
        Grupo& g = grupos_[k];
        // Every group after the first is read as having Compleja set.
        const std::size_t compleja = *g.Tabla.Compleja;
        if (compleja >= fila.size() || fila[compleja].Tipo != Valor::Clase::Compleja) continue;
        const std::size_t campos = g.Tabla.T.Tdf.Fields.size();
        // Each entry becomes one child row: the ClavePadre values first, then the entry's values,
        // cut to the child's field count. Example: key Id 7 and an entry ("a.jpg", …) give [7,
        // "a.jpg", …].
        for (const std::vector<Valor>& entrada : fila[compleja].Filas) {
            hija_.assign(campos, Valor{});
            std::size_t j = 0;
            for (std::size_t p : g.Tabla.ClavePadre)
                if (j < campos) hija_[j++] = p < fila.size() ? fila[p] : Valor{};
            for (const Valor& v : entrada)
                if (j < campos) hija_[j++] = v;
            EscriboFila(g, hija_);
        }
    }
    // Only parent rows count toward the transaction. FilasPorTransaccion 0 commits after every
    // row.
    if (++filasTransaccion_ >= f_.FilasPorTransaccion) CierroTransaccion();
}

void CargaTabla::Termino()
{
    CierroTransaccion();
    for (const Grupo& g : grupos_)
        for (std::size_t k = 0; k < g.Campos.size(); ++k) {
            // Example: 130 NULLs in a column give 100 notes, then one line for the other 30.
            if (g.Nulos[k] <= NotasPorColumna) continue;
            const std::uint64_t mas = g.Nulos[k] - NotasPorColumna;
            const std::string& columna = g.Tabla.Nombres.Columnas[g.Campos[k]];
            c_.D.Comentario(salida_, (mas == 1 ? "Otro valor NULL en " : "Otros " + Miles(mas) + " valores NULL en ") +
                                         columna + " de " + g.Tabla.Nombres.Tabla + ", además de los " +
                                         std::to_string(NotasPorColumna) + " nombrados antes");
        }
    // With no rows ever written, no identity-close or continuation statement follows.
    if (!empezada_) return;
    bool cierre = false;
    if (autonumerico_ && !f_.IdentidadCierra.empty()) {
        Linea(f_.IdentidadCierra);
        cierre = true;
    }
    if (autonumerico_ && maximo_ && !f_.Continua.empty()) {
        const Grupo& g = grupos_.front();
        ContinuoAutonumerico(c_, g.Nombre, g.Tabla.Nombres, *autonumerico_, secuencia_, *maximo_, salida_);
        cierre = true;
    }
    // The batch separator follows only when one of those two statements was written.
    if (cierre && !f_.Lote.empty()) {
        salida_ += f_.Lote;
        Fin(salida_);
    }
    Fin(salida_);
}

}  // namespace tarvilo
