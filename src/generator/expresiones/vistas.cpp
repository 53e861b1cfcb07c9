/*
 * Turns Access's saved queries into CREATE VIEW statements for one engine, or into comments giving
 * why a query cannot be a view. LeoSelect reads Access SQL into a Consulta by clause: Trozos finds
 * keywords and commas at depth 0, and LectorFrom splits FROM into sources and joins. Escritor asks
 * for each query in turn, and Hago memoizes every result with a three-state mark, so a view is
 * written after the views it reads and cycles are reported. Seleccion builds a chain of scopes
 * (Ambito) from each SELECT's sources, through which field names and correlated subqueries in
 * translated expressions resolve. All output is appended to one text.
 */
#include "generator/expresiones/vistas.h"

#include "generator/escritores/escritores.h"
#include "generator/escritores/nombres.h"
#include "generator/motores/registro.h"
#include "model/esquema.h"
#include "model/texto.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <stdexcept>

namespace tarvilo {

namespace {

// Case-insensitive comparison by upper-casing both sides; names, aliases and type words are all
// compared through it.
bool Igual(std::string_view a, std::string_view b) { return Mayusculas(a) == Mayusculas(b); }

// Bytes with the high bit set count as word characters, so a UTF-8 letter never ends a word or a
// name.
bool EsDePalabra(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || (c & 0x80); }

// ---------------------------------------------------------------- reading Access SQL

// Access SQL at the level of its clauses: what lies outside quotes,
// brackets, dates and parentheses, where keywords and commas separate.
class Trozos {
public:
    // Keeps only a view of the text, so the string it points into must outlive the object.
    explicit Trozos(std::string_view sql) : sql_(sql) {}

    // Each place at depth 0 where `palabra` (of one or two words) starts.
    std::vector<std::size_t> Palabras(std::string_view palabra) const
    {
        std::vector<std::size_t> r;
        // Only positions reported by Recorro are tried, so a keyword inside quotes, brackets, a
        // date or parentheses is never found.
        Recorro([&](std::size_t i) {
            if (EsPalabraEn(i, palabra)) r.push_back(i);
        });
        return r;
    }

    // The text split at each comma of depth 0.
    static std::vector<std::string_view> Comas(std::string_view texto)
    {
        std::vector<std::string_view> r;
        std::size_t inicio = 0;
        // Yields one trimmed item per comma plus the last one, so empty text gives one empty item,
        // and 'a, (b, c)' gives 'a' and '(b, c)'.
        Trozos(texto).Recorro([&](std::size_t i) {
            if (texto[i] == ',') {
                r.push_back(Recortar(texto.substr(inicio, i - inicio)));
                inicio = i + 1;
            }
        });
        r.push_back(Recortar(texto.substr(inicio)));
        return r;
    }

    // Does not check depth itself; callers pass a position from Recorro, or 0 for the start of a
    // text.
    bool EsPalabraEn(std::size_t i, std::string_view palabra) const
    {
        // A match must start at a word boundary, so 'AS' is not found inside 'BASE'.
        if (i > 0 && EsDePalabra(sql_[i - 1])) return false;
        std::size_t k = i;
        for (std::size_t j = 0; j < palabra.size(); ++j) {
            // A blank in palabra stands for one or more whitespace characters, so 'GROUP BY' also
            // matches 'GROUP   BY'.
            if (palabra[j] == ' ') {
                if (k >= sql_.size() || !std::isspace(static_cast<unsigned char>(sql_[k]))) return false;
                while (k < sql_.size() && std::isspace(static_cast<unsigned char>(sql_[k]))) ++k;
                continue;
            }
            // Compares against the upper-cased text, so palabra must be given in upper case.
            if (k >= sql_.size() || std::toupper(static_cast<unsigned char>(sql_[k])) != palabra[j]) return false;
            ++k;
        }
        // The match must also end at a word boundary, so 'DISTINCT' does not match the start of
        // 'DISTINCTROW'.
        return k >= sql_.size() || !EsDePalabra(sql_[k]);
    }

    // Where `palabra` that starts at i ends, blanks inside it counted.
    std::size_t FinPalabra(std::size_t i, std::string_view palabra) const
    {
        // Assumes EsPalabraEn already matched at i: it steps one character per letter without
        // comparing and skips the whole run of blanks a space stands for. E.g. 'GROUP  BY' from 0
        // ends at 9.
        for (std::size_t j = 0; j < palabra.size(); ++j) {
            if (palabra[j] == ' ') {
                while (i < sql_.size() && std::isspace(static_cast<unsigned char>(sql_[i]))) ++i;
                continue;
            }
            ++i;
        }
        return i;
    }

    // Calls `en` with every position of depth 0 outside quotes, brackets and dates.
    template <typename En>
    void Recorro(En en) const
    {
        // abiertos counts open parentheses; cierre holds the character that ends the quote,
        // bracket or date being skipped, 0 outside one.
        int abiertos = 0;
        char cierre = 0;
        for (std::size_t i = 0; i < sql_.size(); ++i) {
            const char c = sql_[i];
            if (cierre) {
                // Inside a quote, bracket or date nothing nests and nothing is reported until its
                // closing character, so a ')' inside a string leaves the depth unchanged.
                if (c == cierre) cierre = 0;
                continue;
            }
            // The opening character itself is not reported, nor are the parentheses further down.
            if (c == '"' || c == '\'') cierre = c;
            else if (c == '[') cierre = ']';
            else if (c == '#' && abiertos == 0 && i + 1 < sql_.size() && std::isdigit(static_cast<unsigned char>(sql_[i + 1])))
                cierre = '#';
            else if (c == '(') ++abiertos;
            else if (c == ')') --abiertos;
            else if (abiertos == 0) en(i);
        }
    }

private:
    std::string_view sql_;
};

// "[Name]" or Name, without its brackets.
std::string SinCorchetes(std::string_view t)
{
    // Only a pair of brackets enclosing the whole trimmed text is removed: '[A] B' keeps its
    // brackets.
    t = Recortar(t);
    if (t.size() >= 2 && t.front() == '[' && t.back() == ']') t = t.substr(1, t.size() - 2);
    return std::string(t);
}

// "expression AS alias", or the expression alone.
ColumnaConsulta LeoColumna(std::string_view item)
{
    // The last AS at depth 0 splits, so an AS inside a bracketed name or inside a function call is
    // never taken.
    const auto as = Trozos(item).Palabras("AS");
    if (as.empty()) return {std::string(item)};
    // as.back() + 2 skips the two letters of AS; e.g. 'Precio*2 AS [Total IVA]' gives the
    // expression 'Precio*2' and the alias 'Total IVA'.
    return {std::string(Recortar(item.substr(0, as.back()))), SinCorchetes(item.substr(as.back() + 2))};
}

// FROM as Access writes it: items separated by commas, each a table, a
// query or a subquery with its alias, or joins of them nested in parentheses.
class LectorFrom {
public:
    // Holds the text and the Consulta by reference; each source found is appended to c_.Tablas and
    // each join to c_.Combinaciones.
    LectorFrom(std::string_view texto, Consulta& c) : t_(texto), c_(c) {}

    bool Leo(std::string& motivo)
    {
        // Stops at the first item that fails; motivo_ then holds the first failure's reason, which
        // Falla keeps even if later calls also fail.
        for (std::string_view item : Trozos::Comas(t_))
            if (Fuente(item).empty()) break;
        motivo = motivo_;
        return motivo_.empty();
    }

private:
    // A source; the key of one of its items, empty after a failure.
    std::string Fuente(std::string_view texto)
    {
        texto = Recortar(texto);
        // The last join of depth 0 takes everything before it as its left side.
        Trozos trozos(texto);
        std::size_t join = std::string_view::npos;
        trozos.Recorro([&](std::size_t i) {
            // join ends as the last JOIN at depth 0; joins inside parentheses are left to the
            // recursive call on that parenthesized source.
            if (trozos.EsPalabraEn(i, "JOIN")) join = i;
        });
        if (join == std::string_view::npos) return Primario(texto);
        // A bare JOIN without a type word counts as inner, and its left side ends at JOIN itself.
        std::size_t inicioTipo = join;
        int tipo = combinacion::Interna;
        std::string_view antes = Recortar(texto.substr(0, join));
        // A type word must end the text before JOIN and begin at a word boundary; 'LEFT OUTER'
        // matches case-insensitively with exactly one blank between its words.
        for (const auto& [palabra, cual] : {std::pair<std::string_view, int>{"INNER", combinacion::Interna},
                                            {"LEFT OUTER", combinacion::Izquierda}, {"LEFT", combinacion::Izquierda},
                                            {"RIGHT OUTER", combinacion::Derecha}, {"RIGHT", combinacion::Derecha}}) {
            const std::size_t largo = palabra.size();
            if (antes.size() >= largo && Igual(antes.substr(antes.size() - largo), palabra) &&
                (antes.size() == largo || !EsDePalabra(antes[antes.size() - largo - 1]))) {
                tipo = cual;
                // Turns the position in the trimmed antes back into an offset in texto; both views
                // share the same characters.
                inicioTipo = static_cast<std::size_t>(antes.data() - texto.data()) + antes.size() - largo;
                break;
            }
        }
        // join + 4 skips the letters of JOIN.
        const std::string_view resto = texto.substr(join + 4);
        // Only the first ON after the join is used; the right source is the text between JOIN and
        // that ON.
        const auto on = Trozos(resto).Palabras("ON");
        if (on.empty()) return Falla("una combinación sin ON");
        // The join is recorded only after both sides succeed, so the joins of a nested left side
        // come earlier in Combinaciones. E.g. 'A LEFT JOIN B ON A.k = B.k' records {Izquierda,
        // 'A', 'B', 'A.k = B.k'} and returns 'A'.
        const std::string izquierda = Fuente(texto.substr(0, inicioTipo));
        const std::string derecha = Fuente(resto.substr(0, on.front()));
        if (izquierda.empty() || derecha.empty()) return {};
        c_.Combinaciones.push_back({tipo, izquierda, derecha, std::string(Recortar(resto.substr(on.front() + 2)))});
        // Returning the left side's key lets an enclosing join name the leftmost source of this
        // one as its own side.
        return izquierda;
    }

    std::string Primario(std::string_view texto)
    {
        if (texto.empty()) return Falla("un origen vacío en FROM");
        if (texto.front() == '(') {
            // An npos from CierreParentesis is taken as an unclosed parenthesis.
            const std::size_t cierre = CierreParentesis(texto, 0, 0);
            if (cierre == std::string_view::npos) return Falla("un paréntesis sin cerrar en FROM");
            const std::string_view dentro = Recortar(texto.substr(1, cierre - 1));
            const std::string_view tras = Recortar(texto.substr(cierre + 1));
            // A parenthesized SELECT is a subquery kept as text with its alias; anything else in
            // parentheses must be a nested source with nothing after it.
            if (Trozos(dentro).EsPalabraEn(0, "SELECT")) {
                TablaConsulta t{"", Alias(tras), std::string(dentro)};
                if (t.Alias.empty()) return Falla("una subconsulta en FROM sin alias");
                c_.Tablas.push_back(t);
                return t.Alias;
            }
            if (!tras.empty()) return Falla("«" + std::string(tras) + "» tras un paréntesis en FROM");
            return Fuente(dentro);
        }
        // Name [AS] alias; a name in brackets may hold blanks.
        std::size_t fin = 0;
        // A bracketed name ends at its first ']', so it may hold blanks; an unbracketed one ends
        // at the first whitespace.
        if (texto.front() == '[') {
            fin = texto.find(']');
            if (fin == std::string_view::npos) return Falla("un corchete sin cerrar en FROM");
            ++fin;
        } else {
            while (fin < texto.size() && !std::isspace(static_cast<unsigned char>(texto[fin]))) ++fin;
        }
        TablaConsulta t{SinCorchetes(texto.substr(0, fin)), Alias(Recortar(texto.substr(fin)))};
        c_.Tablas.push_back(t);
        // The key is the alias if there is one, else the name, both as written and not
        // upper-cased.
        return t.Alias.empty() ? t.Name : t.Alias;
    }

    static std::string Alias(std::string_view tras)
    {
        // The AS before an alias is optional, as in Access: 'Clientes AS C' and 'Clientes C' both
        // give 'C'.
        if (Trozos(tras).EsPalabraEn(0, "AS")) tras = Recortar(tras.substr(2));
        return SinCorchetes(tras);
    }

    std::string Falla(std::string motivo)
    {
        // Only the first reason is kept; the empty string returned is what callers test for
        // failure.
        if (motivo_.empty()) motivo_ = "su FROM tiene " + motivo;
        return {};
    }

    std::string_view t_;
    Consulta& c_;
    std::string motivo_;
};

}  // namespace

// Reads one Access SELECT, or returns nullopt with motivo set. Clause keywords are found at depth
// 0 and sorted by position, so each clause's body runs from its keyword to the next keyword found.
std::optional<Consulta> LeoSelect(std::string_view original, std::string& motivo)
{
    // Access keeps the lines of a part as typed.
    std::string linea(original);
    // Line breaks and tabs become blanks, so two-word keywords and names split across lines still
    // match.
    std::replace_if(linea.begin(), linea.end(), [](char c) { return c == '\r' || c == '\n' || c == '\t'; }, ' ');
    std::string_view sql = Recortar(linea);
    while (!sql.empty() && sql.back() == ';') sql = Recortar(sql.substr(0, sql.size() - 1));
    Trozos trozos(sql);
    if (!trozos.EsPalabraEn(0, "SELECT")) {
        motivo = "no empieza por SELECT";
        return std::nullopt;
    }
    static constexpr std::string_view Clausulas[] = {"FROM", "WHERE", "GROUP BY", "HAVING", "ORDER BY"};
    std::vector<std::pair<std::size_t, std::string_view>> lugares;
    for (std::string_view clausula : Clausulas)
        for (std::size_t p : trozos.Palabras(clausula)) lugares.emplace_back(p, clausula);
    // A UNION at depth 0 is refused here; union queries reach Union already split into parts.
    if (!trozos.Palabras("UNION").empty()) {
        motivo = "una subconsulta con UNION no se traduce";
        return std::nullopt;
    }
    std::sort(lugares.begin(), lugares.end());
    const auto texto = [&](std::size_t k) {
        const std::size_t inicio = trozos.FinPalabra(lugares[k].first, lugares[k].second);
        // The last clause runs to the end of the text.
        const std::size_t fin = k + 1 < lugares.size() ? lugares[k + 1].first : sql.size();
        return Recortar(sql.substr(inicio, fin - inicio));
    };
    Consulta c;
    // The 6 skips 'SELECT'; the column list ends at the first clause, or at the end when there is
    // none.
    std::string_view columnas = Recortar(sql.substr(6, (lugares.empty() ? sql.size() : lugares[0].first) - 6));
    // Modifiers may come in any order and are consumed until none matches, each substr skipping
    // its keyword's length; e.g. 'SELECT DISTINCT TOP 5 PERCENT a' sets Distinct, Top '5' and
    // Percent, leaving 'a'.
    for (;;) {
        Trozos t(columnas);
        if (t.EsPalabraEn(0, "DISTINCTROW")) c.DistinctRow = true, columnas = Recortar(columnas.substr(11));
        else if (t.EsPalabraEn(0, "DISTINCT")) c.Distinct = true, columnas = Recortar(columnas.substr(8));
        else if (t.EsPalabraEn(0, "ALL")) columnas = Recortar(columnas.substr(3));
        else if (t.EsPalabraEn(0, "TOP")) {
            columnas = Recortar(columnas.substr(3));
            std::size_t n = 0;
            while (n < columnas.size() && std::isdigit(static_cast<unsigned char>(columnas[n]))) ++n;
            c.Top = std::string(columnas.substr(0, n));
            columnas = Recortar(columnas.substr(n));
            if (Trozos(columnas).EsPalabraEn(0, "PERCENT")) c.Percent = true, columnas = Recortar(columnas.substr(7));
        } else break;
    }
    for (std::string_view item : Trozos::Comas(columnas)) {
        if (item == "*") c.Todos = true;
        else c.Columnas.push_back(LeoColumna(item));
    }
    for (std::size_t k = 0; k < lugares.size(); ++k) {
        const std::string_view cuerpo = texto(k);
        const std::string_view clausula = lugares[k].second;
        if (clausula == "FROM") {
            // A FROM that cannot be read ends the whole reading with LectorFrom's reason.
            if (!LectorFrom(cuerpo, c).Leo(motivo)) return std::nullopt;
        } else if (clausula == "WHERE") {
            c.Where = cuerpo;
        } else if (clausula == "HAVING") {
            c.Having = cuerpo;
        } else if (clausula == "GROUP BY") {
            for (std::string_view g : Trozos::Comas(cuerpo)) c.GroupBy.emplace_back(g);
        } else {
            // Only the last DESC or ASC at depth 0 is taken as the direction and cut off; e.g.
            // '[Fecha] DESC' gives expression '[Fecha]', descending.
            for (std::string_view o : Trozos::Comas(cuerpo)) {
                OrdenConsulta orden{std::string(o)};
                const auto desc = Trozos(o).Palabras("DESC");
                const auto asc = Trozos(o).Palabras("ASC");
                if (!desc.empty()) orden = {std::string(Recortar(o.substr(0, desc.back()))), true};
                else if (!asc.empty()) orden.Expression = Recortar(o.substr(0, asc.back()));
                c.OrderBy.push_back(std::move(orden));
            }
        }
    }
    // A SELECT must list something: '*' or at least one column.
    if (c.Columnas.empty() && !c.Todos) {
        motivo = "no tiene columnas";
        return std::nullopt;
    }
    // Any reason FaltaEnConsulta returns also rejects the query.
    if (auto falta = FaltaEnConsulta(c)) {
        motivo = *falta;
        return std::nullopt;
    }
    return c;
}

namespace {

// ---------------------------------------------------------------- writing views

// A view written, as the views that read it see it.
struct Vista {
    // Hecha is true only once a CREATE VIEW was written for the query; Columnas is then what views
    // reading it can see.
    bool Hecha = false;
    std::string Motivo;                       // why it is no view
    std::vector<std::string> Columnas;        // output names as Access gives them
};

// An item of FROM within one SELECT: what qualifies its fields, and its fields.
struct Origen {
    // Upper-cased so that qualifiers in expressions match it case-insensitively.
    std::string Clave;                   // its alias, else its name, upper-cased
    std::string Calificador;             // as the view writes it
    std::string Escrito;                 // the item in FROM
    // Set only for a table; a view sets Columnas, a subquery fills Propias, and NombresDe takes
    // the field names from the first one set.
    const TablaDeVista* Tabla = nullptr;
    const std::vector<std::string>* Columnas = nullptr;  // a view's or a subquery's output names
    std::vector<std::string> Propias;                   // a subquery's
};

// The sources a SELECT sees: its own, then those of the SELECT around it.
struct Ambito {
    std::vector<Origen> Origenes;
    // The scope of the SELECT this one is nested in, null at the top; Campo walks this chain
    // outwards.
    const Ambito* Exterior = nullptr;
};

// The result of writing one SELECT: its SQL and output names, or a non-empty Motivo that makes the
// view containing it fail.
struct Select {
    std::string Texto;
    std::vector<std::string> Columnas;  // output names
    std::string Motivo;
    std::vector<std::string> Avisos;    // what the view leaves out
};

// Holds references to the dialect, the queries, the tables, the output text and the excluded
// names; all must outlive it.
class Escritor {
public:
    Escritor(const Dialecto& d, const std::vector<Consulta>& consultas,
             const std::unordered_map<std::string, TablaDeVista>& tablas, std::string& texto,
             const std::set<std::string>& fuera)
        : d_(d), s_(d.Expresiones), consultas_(consultas), tablas_(tablas), texto_(texto), fuera_(fuera)
    {
        // try_emplace keeps the first of two queries whose names differ only in case.
        for (std::size_t i = 0; i < consultas.size(); ++i) porNombre_.try_emplace(Mayusculas(consultas[i].Name), i);
        vistas_.resize(consultas.size());
        estado_.resize(consultas.size(), 0);
    }

    VistasEscritas Escribo()
    {
        // Queries already written as someone's dependency just return their cached result here.
        for (std::size_t i = 0; i < consultas_.size(); ++i) Hago(i);
        if (!escritas_.OrigenesDeAccess.empty()) d_.Comentario(texto_, TextoOrigenes(escritas_.OrigenesDeAccess));
        // escritas_ is moved out, so Escribo is meant to be called once.
        return std::move(escritas_);
    }

private:
    // The view of query i, written the first time it is asked for, after
    // the views it reads.
    const Vista& Hago(std::size_t i)
    {
        // State 1 means query i is still being written further up the call chain, so asking for it
        // again closes a cycle; its reason is stored and the unfinished view is returned with
        // Hecha false, which fails the reader.
        if (estado_[i] == 2) return vistas_[i];
        if (estado_[i] == 1) {
            vistas_[i].Motivo = "forma un ciclo de consultas que se leen unas a otras";
            return vistas_[i];
        }
        const Consulta& c = consultas_[i];
        // Access's own row sources are named all together, once.
        if (EsOrigenDeAccess(c)) {
            estado_[i] = 2;
            vistas_[i].Motivo = MotivoOrigenDeAccess;
            escritas_.OrigenesDeAccess.push_back(c.Name);
            return vistas_[i];
        }
        estado_[i] = 1;
        // profundidad_ counts nested Hago calls; past 100 the chain is refused instead of
        // recursing further.
        ++profundidad_;
        Select sel;
        if (profundidad_ > 100) sel.Motivo = "lee una cadena de más de 100 consultas";
        else if (auto motivo = NoEsVista(c)) sel.Motivo = *motivo;
        else sel = c.Type == consulta::Union ? Union(c) : Seleccion(c, nullptr, true);
        --profundidad_;
        // A cycle found while this query was being written leaves its reason in vistas_[i]; it is
        // used only if the SELECT reported none.
        if (!vistas_[i].Motivo.empty() && sel.Motivo.empty()) sel.Motivo = vistas_[i].Motivo;
        // The exclusion is checked after the SELECT is built, so views it reads are still written,
        // while views that read it fail because it is not Hecha.
        if (sel.Motivo.empty() && fuera_.contains(Mayusculas(c.Name))) sel.Motivo = "el usuario la dejó fuera";
        estado_[i] = 2;
        Vista& v = vistas_[i];
        if (!sel.Motivo.empty()) {
            v.Motivo = sel.Motivo;
            escritas_.Omitidas.push_back({c.Name, v.Motivo});
            d_.Comentario(texto_, TextoOmitida(escritas_.Omitidas.back()));
            return v;
        }
        v.Hecha = true;
        v.Columnas = sel.Columnas;
        for (const std::string& aviso : sel.Avisos) d_.Comentario(texto_, "Vista " + c.Name + ": " + aviso);
        // This CREATE VIEW comes after those of the views it reads, which Hago wrote while
        // Seleccion resolved its FROM.
        EscriboCreate(c.Name, sel);
        escritas_.Nombres.push_back(c.Name);
        return v;
    }

    void EscriboCreate(const std::string& nombre, const Select& sel)
    {
        // Engines with a batch separator get one before and after each CREATE VIEW.
        if (!s_.Lote.empty()) Linea(texto_, s_.Lote);
        texto_ += "CREATE VIEW ";
        d_.AgregoObjeto(texto_, NombreDeTabla(d_, nombre), Escritura::PorVer);
        texto_ += " AS";
        texto_ += FinLinea;
        texto_ += sel.Texto;
        Linea(texto_, d_.R.Terminador);
        if (!s_.Lote.empty()) Linea(texto_, s_.Lote);
    }

    // What makes a query no view whatever its SQL.
    std::optional<std::string> NoEsVista(const Consulta& c) const
    {
        // Checks run in this order and the first reason found is the one reported.
        if (!c.Problema.empty()) return c.Problema;
        if (!s_.Vistas) return "este motor no tiene vistas";
        switch (c.Type) {
        case consulta::Seleccion:
        case consulta::Union: break;
        case consulta::ReferenciasCruzadas:
            return "es de referencias cruzadas (TRANSFORM ... PIVOT): sus columnas salen de los datos";
        case consulta::DefinicionDatos: return "es de definición de datos: no lee filas";
        case consulta::PasoATraves: return "es de paso a través: su SQL es del servidor ODBC al que va";
        default: return "es una consulta de acción (" + std::string(NombreTipoConsulta(c.Type).value_or("?")) + ")";
        }
        // A parameter that names a form is reported as a form read rather than as a parameter.
        for (const ParametroConsulta& p : c.Parametros)
            if (auto formulario = Formulario(p.Name)) return "lee el formulario " + *formulario;
        if (!c.Parametros.empty()) {
            std::string nombres;
            for (const ParametroConsulta& p : c.Parametros) nombres += (nombres.empty() ? "[" : ", [") + p.Name + "]";
            return "pide parámetros: " + nombres;
        }
        // After the parameters, form or report references written into the SQL itself are looked
        // for.
        if (auto formulario = Formulario(c)) return "lee el formulario " + *formulario;
        if (!c.BaseOrigen.empty()) return "lee otra base de datos: " + c.BaseOrigen;
        return std::nullopt;
    }

    // A reference to a form or a report anywhere in the query.
    static std::optional<std::string> Formulario(const Consulta& c)
    {
        // Collects every text of the query, union parts included, and returns the first form or
        // report reference found in them.
        std::vector<std::string_view> textos{c.Where, c.Having};
        for (const ColumnaConsulta& col : c.Columnas) textos.push_back(col.Expression);
        for (const CombinacionConsulta& j : c.Combinaciones) textos.push_back(j.On);
        for (const std::string& g : c.GroupBy) textos.push_back(g);
        for (const OrdenConsulta& o : c.OrderBy) textos.push_back(o.Expression);
        for (const std::string& p : c.PartesUnion) textos.push_back(p);
        for (std::string_view t : textos)
            if (auto f = Formulario(t)) return f;
        return std::nullopt;
    }

    static std::optional<std::string> Formulario(std::string_view t)
    {
        // Markers are searched in the upper-cased text, each at its first occurrence only, in the
        // order listed.
        const std::string m = Mayusculas(t);
        for (std::string_view marca : {"[FORMS]!", "FORMS!", "[REPORTS]!", "REPORTS!"}) {
            const auto p = m.find(marca);
            // An occurrence is skipped when it continues a word or follows '[', as within a
            // bracketed name.
            if (p == std::string::npos || (p > 0 && (EsDePalabra(m[p - 1]) || m[p - 1] == '['))) continue;
            std::size_t fin = p;
            // The reference extends over word characters, brackets, '!' and blanks; e.g.
            // '[Forms]![Pedidos]![Cliente] = 3' gives '[Forms]![Pedidos]![Cliente]' after
            // trimming.
            while (fin < t.size() && (EsDePalabra(t[fin]) || std::string_view("[]! ").find(t[fin]) != std::string_view::npos))
                ++fin;
            return std::string(Recortar(t.substr(p, fin - p)));
        }
        return std::nullopt;
    }

    Select Union(const Consulta& c)
    {
        Select r;
        for (std::size_t k = 0; k < c.PartesUnion.size(); ++k) {
            std::string motivo;
            // Each part is read as its own SELECT; the first part that fails ends the union with
            // that part's reason.
            const std::optional<Consulta> parte = LeoSelect(c.PartesUnion[k], motivo);
            if (!parte) {
                r.Motivo = "una parte de su UNION " + motivo;
                return r;
            }
            if (auto formulario = Formulario(*parte)) {
                r.Motivo = "lee el formulario " + *formulario;
                return r;
            }
            // Only the first part is written with vista true, which decides its ORDER BY; its
            // output names become the union's.
            Select s = Seleccion(*parte, nullptr, k == 0);
            if (!s.Motivo.empty()) return s;
            if (k == 0) r.Columnas = s.Columnas;
            // Parts are separated by UNION or UNION ALL on a line of its own.
            if (k > 0) r.Texto += std::string(FinLinea) + std::string(c.UnionAll ? "UNION ALL" : "UNION") + std::string(FinLinea);
            r.Texto += s.Texto;
            r.Avisos.insert(r.Avisos.end(), s.Avisos.begin(), s.Avisos.end());
        }
        if (!c.OrderBy.empty()) {
            // The order of a union names the columns of its first part. A
            // column is written by its place, the one form every engine
            // takes after a UNION (Firebird refuses the names there).
            Ambito salida;
            Origen o;
            o.Columnas = &r.Columnas;
            salida.Origenes.push_back(std::move(o));
            std::string orden;
            // enOrigenes false makes Orden drop the ORDER BY with a warning on an engine that
            // takes none in a view; a failed translation leaves r.Motivo set for Hago.
            if (!Orden(PorPosicion(c.OrderBy, r.Columnas), salida, false, r, orden)) return r;
            r.Texto += orden;
        }
        return r;
    }

    static std::vector<OrdenConsulta> PorPosicion(std::vector<OrdenConsulta> orden,
                                                  const std::vector<std::string>& columnas)
    {
        for (OrdenConsulta& o : orden) {
            std::string_view nombre = o.Expression;
            // Brackets are stripped only when something lies between them.
            if (nombre.size() > 2 && nombre.front() == '[' && nombre.back() == ']')
                nombre = nombre.substr(1, nombre.size() - 2);
            for (std::size_t k = 0; k < columnas.size(); ++k)
                if (Igual(nombre, columnas[k])) {
                    // A name matching an output column becomes its 1-based place: with columns
                    // {Id, Nombre}, '[Nombre]' becomes '2'. Other expressions are kept as they
                    // are.
                    o.Expression = std::to_string(k + 1);
                    break;
                }
        }
        return orden;
    }

    // ----- one SELECT

    Select Seleccion(const Consulta& c, const Ambito* exterior, bool vista)
    {
        Select r;
        Ambito ambito;
        ambito.Exterior = exterior;
        // Sources are resolved in c.Tablas order, so their indexes in ambito.Origenes are the ones
        // FromDe's sources use; resolving a query source may write that view first.
        for (const TablaConsulta& t : c.Tablas) {
            Origen o;
            if (!Origenes(t, o, ambito, r.Motivo)) return r;
            ambito.Origenes.push_back(std::move(o));
        }
        std::string desde;
        // FROM and the columns are translated before anything is assembled, and any failure
        // returns r with its reason.
        if (!From(c, ambito, desde, r.Motivo)) return r;
        std::string columnas;
        if (!Columnas(c, ambito, columnas, r)) return r;
        std::string inicio = "SELECT ", final;
        if (!c.Top.empty()) {
            // TOP uses the engine's text before the columns and after the query, with %1 for the
            // count; an engine with neither fails the view rather than returning every row.
            const std::string_view antes = c.Percent ? s_.PorcientoInicio : s_.TopInicio;
            const std::string_view despues = c.Percent ? s_.PorcientoFinal : s_.TopFinal;
            if (antes.empty() && despues.empty()) {
                r.Motivo = std::string("TOP ") + c.Top + (c.Percent ? " PERCENT" : "") + " no tiene equivalente en este motor";
                return r;
            }
            inicio += Reemplazo(antes, c.Top);
            final = Reemplazo(despues, c.Top);
        }
        // DISTINCT follows any TOP prefix; DISTINCTROW becomes DISTINCT only when
        // DistinctRowEsDistinct finds that they agree.
        if (c.Distinct || (c.DistinctRow && DistinctRowEsDistinct(c, ambito, r))) inicio += "DISTINCT ";
        std::string sql = inicio;
        sql += columnas;
        sql += FinLinea;
        sql += "FROM " + desde;
        if (!Clausula(c.Where, "WHERE ", true, ambito, sql, r.Motivo)) return r;
        if (!c.GroupBy.empty()) {
            std::string grupos;
            for (const std::string& g : c.GroupBy) {
                // GROUP BY items are translated as plain expressions, not as conditions.
                const ExpresionTraducida e = Traduzco(g, false, ambito);
                if (e.Texto.empty()) return r.Motivo = e.Motivo, r;
                grupos += (grupos.empty() ? "" : ", ") + e.Texto;
            }
            sql += std::string(FinLinea) + std::string("GROUP BY ") + grupos;
        }
        if (!Clausula(c.Having, "HAVING ", true, ambito, sql, r.Motivo)) return r;
        // Only a SELECT written with vista true keeps ORDER BY without TOP; elsewhere ORDER BY is
        // written only with TOP, where it picks the rows, and dropped otherwise.
        if (!c.OrderBy.empty() && vista) {
            std::string orden;
            // Where the engine takes no ORDER BY here, TOP without it would keep different rows,
            // so the view fails; without TOP the order is only dropped with a warning.
            if (!OrdenPermitido(!c.Top.empty())) {
                if (!c.Top.empty()) return r.Motivo = "TOP sin su ORDER BY no elige las mismas filas en este motor", r;
                r.Avisos.push_back("su ORDER BY se omite: este motor no lo admite en una vista");
            } else if (!Orden(c.OrderBy, ambito, true, r, orden)) {
                return r;
            }
            sql += orden;
        } else if (!c.OrderBy.empty() && !c.Top.empty()) {
            std::string orden;
            if (!Orden(c.OrderBy, ambito, true, r, orden)) return r;
            sql += orden;
        }
        // The engine's TOP text for the end of the query goes last, after ORDER BY.
        if (!final.empty()) sql += std::string(FinLinea) + final;
        r.Texto = std::move(sql);
        return r;
    }

    bool OrdenPermitido(bool conTop) const
    {
        // ConTop engines take ORDER BY in a view only alongside a row limit.
        return s_.Orden == OrdenVista::Permitido || (s_.Orden == OrdenVista::ConTop && conTop);
    }

    bool Orden(const std::vector<OrdenConsulta>& orden, const Ambito& ambito, bool enOrigenes, Select& r,
               std::string& sql)
    {
        if (!enOrigenes && !OrdenPermitido(false)) {
            r.Avisos.push_back("su ORDER BY se omite: este motor no lo admite en una vista");
            return true;
        }
        std::string lista;
        for (const OrdenConsulta& o : orden) {
            const ExpresionTraducida e = Traduzco(o.Expression, false, ambito);
            if (e.Texto.empty()) {
                r.Motivo = e.Motivo;
                return false;
            }
            // Each item is translated in turn; only DESC is written, as ascending order needs no
            // word.
            lista += (lista.empty() ? "" : ", ") + e.Texto + (o.Descendente ? " DESC" : "");
        }
        sql = std::string(FinLinea) + std::string("ORDER BY ") + lista;
        return true;
    }

    // Only the first %1 is replaced; e.g. 'LIMIT %1' with n '10' gives 'LIMIT 10', and a template
    // without %1 is returned unchanged.
    static std::string Reemplazo(std::string_view plantilla, const std::string& n)
    {
        std::string s(plantilla);
        if (const auto p = s.find("%1"); p != std::string::npos) s.replace(p, 2, n);
        return s;
    }

    bool Clausula(const std::string& access, std::string_view palabra, bool condicion, const Ambito& ambito,
                  std::string& sql, std::string& motivo)
    {
        // An empty clause writes nothing and succeeds.
        if (access.empty()) return true;
        const ExpresionTraducida e = Traduzco(access, condicion, ambito);
        if (e.Texto.empty()) {
            motivo = e.Motivo;
            return false;
        }
        sql += std::string(FinLinea) + std::string(palabra) + e.Texto;
        return true;
    }

    // DISTINCTROW drops rows that repeat the records of the tables whose
    // fields are shown. Where every item of FROM shows a field, or there is
    // one, or the rows are grouped, nothing repeats and it says nothing;
    // where the fields shown hold the key of each table that shows them,
    // it is DISTINCT; otherwise no SQL says it and it is left out.
    bool DistinctRowEsDistinct(const Consulta& c, const Ambito& ambito, Select& r) const
    {
        // Grouping, fewer than two sources or SELECT * leave no repeated rows to drop, so no
        // DISTINCT is written.
        if (!c.GroupBy.empty() || c.Tablas.size() < 2 || c.Todos) return false;
        // Per item of FROM: the fields shown as they are, and whether any
        // column reads it at all.
        std::vector<std::vector<std::string>> mostrados(ambito.Origenes.size());
        std::vector<bool> leido(ambito.Origenes.size());
        // A field node belongs to a source when qualified by its key, or when unqualified and
        // among its fields, so an unqualified name can mark several sources.
        const auto de = [&](const Nodo& n, std::size_t i) {
            return Igual(n.Tabla, ambito.Origenes[i].Clave) || (n.Tabla.empty() && Busco(ambito.Origenes[i], n.Texto));
        };
        for (const ColumnaConsulta& col : c.Columnas) {
            const ExpresionLeida leida = LeoExpresion(col.Expression, false);
            if (!leida.Arbol) continue;
            // Walks every node depth-first with a stack, marking each source that any field in the
            // column reads.
            std::vector<const Nodo*> pila{&*leida.Arbol};
            while (!pila.empty()) {
                const Nodo* n = pila.back();
                pila.pop_back();
                for (const Nodo& h : n->Hijos) pila.push_back(&h);
                if (n->Tipo != TipoNodo::Campo) continue;
                for (std::size_t i = 0; i < ambito.Origenes.size(); ++i)
                    if (de(*n, i)) leido[i] = true;
            }
            // Only a column that is a bare field counts as showing that field.
            if (leida.Arbol->Tipo != TipoNodo::Campo) continue;
            for (std::size_t i = 0; i < ambito.Origenes.size(); ++i)
                if (de(*leida.Arbol, i)) mostrados[i].push_back(Mayusculas(leida.Arbol->Texto));
        }
        bool todas = true, claves = true;
        for (std::size_t i = 0; i < mostrados.size(); ++i) {
            // A source no column reads can repeat the rows shown, so DISTINCTROW matters here.
            if (!leido[i]) {
                todas = false;
                continue;
            }
            // Each read source needs a '*' or its whole key among its shown fields; a view or
            // subquery source has no Tabla and so no key. E.g. with Pedidos and Lineas joined and
            // only Pedidos.Id shown, the result is DISTINCT when Pedidos's key is just Id.
            if (mostrados[i].empty()) {
                claves = false;
                continue;
            }
            const TablaDeVista* t = ambito.Origenes[i].Tabla;
            if (std::find(mostrados[i].begin(), mostrados[i].end(), "*") != mostrados[i].end()) continue;
            if (!t || t->Clave.empty()) {
                claves = false;
                continue;
            }
            for (const std::string& k : t->Clave)
                if (std::find(mostrados[i].begin(), mostrados[i].end(), k) == mostrados[i].end()) claves = false;
        }
        if (todas) return false;
        if (!claves) r.Avisos.push_back("DISTINCTROW se omite: ninguna cláusula de este motor dice lo mismo");
        return claves;
    }

    // ----- FROM

    bool Origenes(const TablaConsulta& t, Origen& o, const Ambito& ambito, std::string& motivo)
    {
        const std::string clave = t.Alias.empty() ? t.Name : t.Alias;
        o.Clave = Mayusculas(clave);
        if (!t.Subconsulta.empty()) {
            std::string m;
            const std::optional<Consulta> sub = LeoSelect(t.Subconsulta, m);
            if (!sub) return motivo = "una subconsulta de su FROM " + m, false;
            // A FROM subquery gets the outer scope, not this SELECT's, so it cannot read its
            // sibling sources; vista false drops its ORDER BY unless it has TOP.
            Select s = Seleccion(*sub, ambito.Exterior, false);
            if (!s.Motivo.empty()) return motivo = s.Motivo, false;
            o.Propias = s.Columnas;
            o.Calificador = d_.Identificador(clave);
            // Written as '(sql)', the engine's text before an alias, and the alias, which also
            // qualifies its fields.
            o.Escrito = "(" + s.Texto + ")" + std::string(s_.AliasTabla) + o.Calificador;
            return true;
        }
        std::string nombre;
        // A name is built from the query's text first; a known table replaces it with that table's
        // written name.
        d_.AgregoObjeto(nombre, NombreDeTabla(d_, NombreLista(t.Name)), Escritura::PorVer);
        // Tables are looked up before queries, so a table wins over a query of the same name.
        if (const auto tabla = tablas_.find(Mayusculas(NombreLista(t.Name))); tabla != tablas_.end()) {
            o.Tabla = &tabla->second;
            nombre = tabla->second.Nombre;
        } else if (const auto q = porNombre_.find(Mayusculas(t.Name)); q != porNombre_.end()) {
            // Hago may write the view of that query right now, before this one.
            const Vista& v = Hago(q->second);
            if (!v.Hecha)
                return motivo = "lee la consulta " + t.Name + ", que no puede ser vista (" + v.Motivo + ")", false;
            o.Columnas = &v.Columnas;
        } else {
            return motivo = "lee " + t.Name + ", que no está entre las tablas elegidas", false;
        }
        // Without an alias, the written name qualifies the fields; with one, the alias does.
        o.Calificador = t.Alias.empty() ? nombre : d_.Identificador(t.Alias);
        o.Escrito = t.Alias.empty() ? nombre : nombre + std::string(s_.AliasTabla) + o.Calificador;
        return true;
    }

    bool From(const Consulta& c, const Ambito& ambito, std::string& sql, std::string& motivo)
    {
        std::vector<FuenteConsulta> fuentes;
        try {
            // The message of FromDe's invalid_argument becomes the view's reason.
            fuentes = FromDe(c);
        } catch (const std::invalid_argument& e) {
            motivo = e.what();
            return false;
        }
        for (std::size_t i = 0; i < fuentes.size(); ++i) {
            if (i) sql += ", ";
            if (!Fuente(fuentes[i], ambito, true, sql, motivo)) return false;
        }
        return true;
    }

    bool Fuente(const FuenteConsulta& f, const Ambito& ambito, bool arriba, std::string& sql, std::string& motivo)
    {
        // Tipo 0 is a single source whose Tabla indexes ambito.Origenes.
        if (f.Tipo == 0) {
            sql += ambito.Origenes[f.Tabla].Escrito;
            return true;
        }
        // Nested joins are parenthesized; the outermost join of each FROM item is not.
        if (!arriba) sql += "(";
        if (!Fuente(f.Lados[0], ambito, false, sql, motivo)) return false;
        sql += f.Tipo == combinacion::Interna ? " INNER JOIN " : f.Tipo == combinacion::Izquierda ? " LEFT JOIN " : " RIGHT JOIN ";
        if (!Fuente(f.Lados[1], ambito, false, sql, motivo)) return false;
        std::string on;
        for (const std::string& condicion : f.On) {
            const ExpresionTraducida e = Traduzco(condicion, true, ambito);
            if (e.Texto.empty()) return motivo = e.Motivo, false;
            // Several ON conditions are joined with AND, each parenthesized so an OR inside keeps
            // its meaning; a single one is written bare.
            on += (on.empty() ? "" : " AND ") + (f.On.size() > 1 ? "(" + e.Texto + ")" : e.Texto);
        }
        sql += " ON " + on;
        if (!arriba) sql += ")";
        return true;
    }

    // ----- columns

    bool Columnas(const Consulta& c, const Ambito& ambito, std::string& sql, Select& r)
    {
        // Texto is the SQL, empty for names that come only from a '*'; Nombre is the output name,
        // empty for the '*' itself; Campo marks a bare field written without AS.
        struct Salida {
            std::string Texto, Nombre, Tabla;
            bool Campo = false;
        };
        std::vector<Salida> salidas;
        int expresiones = 0;
        // SELECT * lists every source's names for the output, then writes a single '*'.
        if (c.Todos) {
            for (const Origen& o : ambito.Origenes)
                for (const std::string& n : NombresDe(o)) salidas.push_back({"", n, "", true});
            salidas.push_back({"*", "", "", false});
        }
        for (const ColumnaConsulta& col : c.Columnas) {
            const ExpresionTraducida e = Traduzco(col.Expression, false, ambito, true);
            if (e.Texto.empty()) return r.Motivo = e.Motivo, false;
            const ExpresionLeida leida = LeoExpresion(col.Expression, false);
            const bool campo = leida.Arbol && leida.Arbol->Tipo == TipoNodo::Campo;
            // 'T.*' lists the names only of sources whose key matches T.
            if (campo && leida.Arbol->Texto == "*") {
                for (const Origen& o : ambito.Origenes)
                    if (Igual(o.Clave, leida.Arbol->Tabla))
                        for (const std::string& n : NombresDe(o)) salidas.push_back({"", n, o.Clave, true});
                salidas.push_back({e.Texto, "", "", false});
                continue;
            }
            // Unnamed expressions are numbered from Expr1000 in order: 'SELECT A+B, Nombre, C*2'
            // names them Expr1000 and Expr1001.
            std::string nombre = !col.Alias.empty() ? col.Alias
                                 : campo           ? leida.Arbol->Texto
                                                   : "Expr" + std::to_string(1000 + expresiones++);
            salidas.push_back({e.Texto, nombre, campo ? leida.Arbol->Tabla : "", campo && col.Alias.empty()});
        }
        // Two columns of one name: Access names each after its table too.
        std::vector<bool> repetida(salidas.size());
        // Clashes are flagged before any renaming, so both columns of a pair are renamed:
        // Clientes.Id and Pedidos.Id become Clientes_Id and Pedidos_Id, written with AS.
        for (std::size_t i = 0; i < salidas.size(); ++i)
            repetida[i] = std::count_if(salidas.begin(), salidas.end(), [&](const Salida& o) {
                              return Igual(o.Nombre, salidas[i].Nombre);
                          }) > 1;
        for (std::size_t i = 0; i < salidas.size(); ++i) {
            Salida& s = salidas[i];
            if (repetida[i] && !s.Texto.empty() && s.Campo && !s.Tabla.empty())
                s.Nombre = s.Tabla + "_" + s.Nombre, s.Campo = false;
        }
        for (const Salida& s : salidas) {
            if (s.Nombre.empty()) continue;
            const auto iguales = std::count_if(salidas.begin(), salidas.end(),
                                               [&](const Salida& o) { return Igual(o.Nombre, s.Nombre); });
            // A clash that renaming did not resolve, such as two names from a '*', fails the view.
            if (iguales > 1) return r.Motivo = "tiene dos columnas que se llaman " + s.Nombre, false;
            r.Columnas.push_back(s.Nombre);
        }
        for (const Salida& s : salidas) {
            if (s.Texto.empty()) continue;
            sql += (sql.empty() ? "" : ", ") + s.Texto;
            // AS is written only for entries that are not bare fields, which already give their
            // own name.
            if (!s.Nombre.empty() && !s.Campo) sql += " AS " + d_.Identificador(s.Nombre);
        }
        return true;
    }

    static std::vector<std::string> NombresDe(const Origen& o)
    {
        // Returns a copy of the names, from the table first, then a view's list, then a
        // subquery's.
        if (o.Tabla) return o.Tabla->Campos;
        if (o.Columnas) return *o.Columnas;
        return o.Propias;
    }

    // ----- expressions

    ExpresionTraducida Traduzco(std::string_view access, bool condicion, const Ambito& ambito, bool columna = false)
    {
        ContextoConsulta contexto;
        // Field names resolve through this scope chain, and subqueries in the expression get it as
        // their outer scope, so they may read its sources. Both lambdas capture by reference and
        // are used only during this call.
        contexto.Campo = [&](std::string_view tabla, std::string_view campo) { return Campo(ambito, tabla, campo); };
        contexto.Subconsulta = [&](std::string_view select, std::string& motivo) -> std::optional<std::string> {
            const std::optional<Consulta> sub = LeoSelect(select, motivo);
            if (!sub) {
                motivo = "una subconsulta " + motivo;
                return std::nullopt;
            }
            Select s = Seleccion(*sub, &ambito, false);
            if (!s.Motivo.empty()) {
                motivo = s.Motivo;
                return std::nullopt;
            }
            return s.Texto;
        };
        return TraduzcoEnConsulta(d_, access, condicion, contexto, columna);
    }

    // A field's position among a source's fields; none when it has no such field.
    static std::optional<std::size_t> Busco(const Origen& o, std::string_view campo)
    {
        // Gives the first case-insensitive match.
        const std::vector<std::string> nombres = NombresDe(o);
        for (std::size_t i = 0; i < nombres.size(); ++i)
            if (Igual(nombres[i], campo)) return i;
        return std::nullopt;
    }

    std::optional<CampoConsulta> Campo(const Ambito& ambito, std::string_view tabla, std::string_view campo)
    {
        // An unqualified '*' is written as it is.
        if (tabla.empty() && campo == "*") return CampoConsulta{"*"};
        // The innermost scope is searched first, and within it the first source in FROM order that
        // has the field wins.
        for (const Ambito* a = &ambito; a; a = a->Exterior)
            for (const Origen& o : a->Origenes) {
                if (!tabla.empty() && !Igual(o.Clave, tabla)) continue;
                // A qualified '*' takes the first source whose key matches.
                if (campo == "*") return CampoConsulta{o.Calificador + ".*"};
                const auto i = Busco(o, campo);
                if (!i) continue;
                // A source with no qualifier, as in a union's ORDER BY, gives an unqualified
                // field.
                const std::string calificador = o.Calificador.empty() ? "" : o.Calificador + ".";
                if (o.Tabla) {
                    CampoConsulta c{calificador + o.Tabla->Columnas[*i], o.Tabla->Clases[*i]};
                    // Decimal fields are wrapped in the dialect's number form, with %1 replaced by
                    // the qualified column, when the dialect has one.
                    if (*i < o.Tabla->Decimales.size() && o.Tabla->Decimales[*i] && !s_.DecimalComoNumero.empty()) {
                        c.Numero = s_.DecimalComoNumero;
                        c.Numero.replace(c.Numero.find("%1"), 2, c.Texto);
                    }
                    return c;
                }
                // Columns of views and subqueries are written from their output names.
                return CampoConsulta{calificador + d_.Identificador(NombresDe(o)[*i])};
            }
        return std::nullopt;
    }

    const Dialecto& d_;
    const SintaxisExpresion& s_;
    const std::vector<Consulta>& consultas_;
    const std::unordered_map<std::string, TablaDeVista>& tablas_;
    std::string& texto_;
    const std::set<std::string>& fuera_;
    // Upper-cased query name to its index, the first index for names that differ only in case.
    std::unordered_map<std::string, std::size_t> porNombre_;
    std::vector<Vista> vistas_;
    std::vector<int> estado_;  // 0 not seen, 1 being written, 2 done
    // How many Hago calls are nested at this moment.
    int profundidad_ = 0;
    VistasEscritas escritas_;
};

}  // namespace

std::string TextoOmitida(const VistaOmitida& o) { return "La consulta " + o.Consulta + " no es vista: " + o.Motivo; }

std::string TextoOrigenes(const std::vector<std::string>& nombres)
{
    std::string texto = "Consultas que Access guarda como origen de filas de sus formularios e informes, que no son vistas: ";
    // The names are listed in the order they were met, separated by commas.
    for (std::size_t i = 0; i < nombres.size(); ++i) texto += (i > 0 ? ", " : "") + nombres[i];
    return texto;
}

VistasEscritas EscriboVistas(const Dialecto& d, const std::vector<Consulta>& consultas,
                             const std::unordered_map<std::string, TablaDeVista>& tablas, std::string& texto,
                             const std::set<std::string>& fuera)
{
    // Without queries nothing is written, not even the heading comment.
    if (consultas.empty()) return {};
    d.Comentario(texto, "Vistas");
    return Escritor(d, consultas, tablas, texto, fuera).Escribo();
}

}  // namespace tarvilo
