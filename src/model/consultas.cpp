/*
 * Checks a saved Access query for what it lacks or contradicts, and writes the SQL that Access
 * shows for it. FaltaEnConsulta runs its checks in a fixed order and returns the first reason as a
 * sentence fragment. One of those checks is Anido, which nests Tablas and Combinaciones into the
 * sources of FROM. FromDe shares Anido but throws where FaltaEnConsulta reports. SqlAccess builds
 * each clause as its own line through Seleccion, Insert, From and Fuente, and depends on the query
 * having passed FaltaEnConsulta first.
 */
#include "model/consultas.h"

#include "model/esquema.h"

#include <algorithm>
#include <stdexcept>

namespace tarvilo {

// Returns none for any code but the nine kinds, so consulta::Desconocida (-1) fails;
// FaltaEnConsulta uses this as its test of Type.
std::optional<std::string_view> NombreTipoConsulta(int type)
{
    switch (type) {
    case consulta::Seleccion: return "selección";
    case consulta::ReferenciasCruzadas: return "tabla de referencias cruzadas";
    case consulta::Eliminacion: return "eliminación";
    case consulta::Actualizacion: return "actualización";
    case consulta::DatosAnexados: return "datos anexados";
    case consulta::CreacionTabla: return "creación de tabla";
    case consulta::DefinicionDatos: return "definición de datos";
    case consulta::PasoATraves: return "paso a través";
    case consulta::Union: return "unión";
    default: return std::nullopt;
    }
}

// Only the first four characters are upper-cased before comparing, so "~sq_f..." matches. A name
// that is the mark alone, with nothing after it, does not.
bool EsOrigenDeAccess(const Consulta& c)
{
    constexpr std::string_view Marca = "~SQ_";
    return c.Name.size() > Marca.size() && Mayusculas(c.Name.substr(0, Marca.size())) == Marca;
}

// Code 0 maps to "Value". Codes such as DateTimeExt (26) or the complex types give none, so
// FaltaEnConsulta rejects such a parameter.
std::optional<std::string_view> TipoParametro(int type)
{
    switch (type) {
    case 0: return "Value";
    case tipo::Boolean: return "Bit";
    case tipo::Byte: return "Byte";
    case tipo::Integer: return "Short";
    case tipo::Long: return "Long";
    case tipo::Currency: return "Currency";
    case tipo::Single: return "IEEESingle";
    case tipo::Double: return "IEEEDouble";
    case tipo::DateTime: return "DateTime";
    case tipo::Binary: return "Binary";
    case tipo::Text: return "Text";
    case tipo::LongBinary: return "LongBinary";
    case tipo::Memo: return "Memo";
    case tipo::Guid: return "Guid";
    case tipo::BigInt: return "BigInt";
    case tipo::Decimal: return "Decimal";
    default: return std::nullopt;
    }
}

namespace {

// How the joins name an item of FROM.
const std::string& Clave(const TablaConsulta& t) { return t.Alias.empty() ? t.Name : t.Alias; }

// A leaf (Tipo 0) compares its table's key and a join searches both sides. `buscada` must already
// be upper-cased, as every key in `claves` is.
bool Contiene(const FuenteConsulta& f, const std::vector<std::string>& claves, const std::string& buscada)
{
    if (f.Tipo == 0) return claves[f.Tabla] == buscada;
    return Contiene(f.Lados[0], claves, buscada) || Contiene(f.Lados[1], claves, buscada);
}

std::string NombreCombinacion(int tipo)
{
    switch (tipo) {
    case combinacion::Interna: return "INNER JOIN";
    case combinacion::Izquierda: return "LEFT JOIN";
    default: return "RIGHT JOIN";
    }
}

// The nesting of FromDe; `falta` says why there is none.
std::vector<FuenteConsulta> Anido(const Consulta& c, std::string& falta)
{
    // Keys are upper-cased, so "Orders" and "orders" clash, matching the case-insensitive lookup
    // of join sides below. claves[i] stays aligned with Tablas[i] for Contiene.
    std::vector<std::string> claves;
    std::vector<FuenteConsulta> fuentes;
    for (std::size_t i = 0; i < c.Tablas.size(); ++i) {
        const std::string clave = Mayusculas(Clave(c.Tablas[i]));
        if (std::find(claves.begin(), claves.end(), clave) != claves.end()) {
            falta = "nombra dos veces " + Clave(c.Tablas[i]) + " entre sus tablas";
            return {};
        }
        claves.push_back(clave);
        // Each table starts as a leaf source of its own, in the order of Tablas.
        fuentes.push_back({i});
    }
    for (const CombinacionConsulta& j : c.Combinaciones) {
        const std::string izquierda = Mayusculas(j.Izquierda), derecha = Mayusculas(j.Derecha);
        if (izquierda == derecha) {
            falta = "tiene una combinación de " + j.Izquierda + " consigo misma";
            return {};
        }
        // Earlier joins may have merged sources, so a side can sit deep inside a tree; find_if
        // returns the top-level source that holds it.
        auto de = std::find_if(fuentes.begin(), fuentes.end(),
                               [&](const FuenteConsulta& f) { return Contiene(f, claves, izquierda); });
        auto a = std::find_if(fuentes.begin(), fuentes.end(),
                              [&](const FuenteConsulta& f) { return Contiene(f, claves, derecha); });
        for (const auto& [lado, nombre] : {std::pair{de, &j.Izquierda}, std::pair{a, &j.Derecha}})
            if (lado == fuentes.end()) {
                falta = "tiene una combinación con " + *nombre + ", que no está entre sus tablas";
                return {};
            }
        // Both sides are already in one source. For example, joins A–B, B–C, A–C: the third finds
        // A and C in the same tree. Its condition then goes into that tree's top join, whose kind
        // must match.
        if (de == a) {
            // Access keeps one join per pair of sources: another condition
            // between them goes into it, before the ones it has.
            if (de->Tipo != j.Tipo) {
                falta = "combina " + j.Izquierda + " y " + j.Derecha + " de dos maneras";
                return {};
            }
            // Inserted at the front, so the latest condition reads first: On ["x"] plus "y"
            // becomes ["y", "x"].
            de->On.insert(de->On.begin(), j.On);
            continue;
        }
        // Both sources are moved into the new join before their slots are erased. The join goes to
        // the end, so tables A, B, C with a join A–B give [C, (A B)].
        FuenteConsulta unidas{0, j.Tipo, {std::move(*de), std::move(*a)}, {j.On}};
        // Erasing the later slot first keeps the iterator to the earlier one valid.
        fuentes.erase(std::max(de, a));
        fuentes.erase(std::min(de, a));
        fuentes.push_back(std::move(unidas));
    }
    return fuentes;
}

// Digits alone, or digits, one point, digits. "10" and "12.5" pass, while "", ".5", "5.", "-1" and
// "1.2.3" fail, the last because the part after the first point holds a point.
bool EsPositivo(std::string_view n)
{
    // Access takes a whole number of rows, and a percentage with decimals.
    const auto punto = n.find('.');
    const auto digitos = [](std::string_view s) {
        return !s.empty() && std::all_of(s.begin(), s.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
    };
    if (punto == std::string_view::npos) return digitos(n);
    return digitos(n.substr(0, punto)) && digitos(n.substr(punto + 1));
}

// `seleccion` covers the kinds that read FROM, and `texto` the kinds kept as a raw statement. A
// union is neither, so it too may have no SELECT options or parts.
std::optional<std::string> FaltaEnPartes(const Consulta& c)
{
    const int t = c.Type;
    const bool seleccion = t == consulta::Seleccion || t == consulta::ReferenciasCruzadas ||
                           t == consulta::Eliminacion || t == consulta::Actualizacion ||
                           t == consulta::DatosAnexados || t == consulta::CreacionTabla;
    const bool texto = t == consulta::DefinicionDatos || t == consulta::PasoATraves;
    const bool opciones = c.Todos || c.Distinct || c.DistinctRow || !c.Top.empty() || c.Percent || c.OwnerAccess;
    const bool partes = !c.Columnas.empty() || !c.Tablas.empty() || !c.BaseOrigen.empty() ||
                        !c.TipoBaseOrigen.empty() || !c.Combinaciones.empty() || !c.Where.empty() ||
                        !c.GroupBy.empty() || !c.Having.empty();
    const bool cruzada = !c.Transform.Expression.empty() || !c.Transform.Alias.empty() ||
                         !c.Pivot.Expression.empty() || !c.Pivot.Alias.empty();
    const bool destino = !c.Destino.empty() || !c.BaseDestino.empty() || !c.TipoBaseDestino.empty();
    if (!seleccion && (opciones || partes)) return "tiene partes de una consulta de selección, que no es";
    // Parameters and ORDER BY are barred only for the text kinds; a union may still have them.
    if (texto && (!c.Parametros.empty() || !c.OrderBy.empty())) return "tiene partes de una consulta de selección, que no es";
    if (t != consulta::Union && (!c.PartesUnion.empty() || c.UnionAll)) return "tiene partes de una unión, que no es";
    if (t != consulta::ReferenciasCruzadas && cruzada) return "tiene partes de una consulta de referencias cruzadas, que no es";
    if (t != consulta::DatosAnexados && t != consulta::CreacionTabla && destino) return "tiene una tabla de destino, que su tipo no escribe";
    if (t != consulta::DatosAnexados && c.Valores) return "tiene valores que anexar, sin ser de datos anexados";
    // Connect is accepted on data-definition queries as well as pass-through ones.
    if (!texto && (!c.Sql.empty() || !c.Connect.empty())) return "tiene el texto de una instrucción SQL, sin ser de definición de datos ni de paso a través";
    return std::nullopt;
}

}  // namespace

// Returns the first failure, in this order: kind, parts outside the kind, parameters, TOP, tables,
// joins, nesting, columns, GROUP BY and ORDER BY, then the parts each kind requires.
std::optional<std::string> FaltaEnConsulta(const Consulta& c)
{
    // Comes first: every later check and SqlAccess assume a known kind.
    if (!NombreTipoConsulta(c.Type)) return "es de un tipo que Access no tiene (" + std::to_string(c.Type) + ")";
    if (auto falta = FaltaEnPartes(c)) return falta;
    for (const ParametroConsulta& p : c.Parametros) {
        if (p.Name.empty()) return std::string("tiene un parámetro sin nombre");
        if (!TipoParametro(p.Type))
            return "tiene el parámetro " + p.Name + " de un tipo que Access no tiene (" + std::to_string(p.Type) + ")";
        // Only a Text parameter may declare a size; with Size 0 it is declared without one.
        if (p.Size < 0 || (p.Size != 0 && p.Type != tipo::Text))
            return "tiene el parámetro " + p.Name + " con un tamaño que su tipo no tiene";
    }
    // EsPositivo("") is false, so the check runs only when TOP is present.
    if (!c.Top.empty() && !EsPositivo(c.Top)) return "tiene TOP " + c.Top + ", que no es un número";
    if (c.Percent && c.Top.empty()) return std::string("tiene PERCENT sin TOP");
    // Clave falls back to Name, so a subquery (empty Name) passes only with an Alias.
    for (const TablaConsulta& t : c.Tablas)
        if (Clave(t).empty()) return std::string("tiene una tabla sin nombre");
    for (const CombinacionConsulta& j : c.Combinaciones) {
        if (j.Izquierda.empty() || j.Derecha.empty()) return std::string("tiene una combinación sin sus dos lados");
        // Checked here because NombreCombinacion turns any other code into RIGHT JOIN.
        if (j.Tipo < combinacion::Interna || j.Tipo > combinacion::Derecha)
            return "tiene una combinación de " + j.Izquierda + " y " + j.Derecha + " de un tipo que Access no tiene (" +
                   std::to_string(j.Tipo) + ")";
        // Fuente reads the first condition of each join, so a join needs at least one.
        if (j.On.empty()) return "tiene una combinación de " + j.Izquierda + " y " + j.Derecha + " sin condición";
    }
    std::string falta;
    // Only the reason is kept; a nonempty one means FromDe would throw on this query.
    Anido(c, falta);
    if (!falta.empty()) return falta;
    for (const ColumnaConsulta& col : c.Columnas) {
        if (col.Expression.empty()) return std::string("tiene una columna sin expresión");
        // Each update column becomes "field = expression" in SET, so it needs its field.
        if (c.Type == consulta::Actualizacion && col.Destino.empty())
            return "asigna " + col.Expression + " sin decir a qué campo";
    }
    for (const std::string& g : c.GroupBy)
        if (g.empty()) return std::string("tiene un GROUP BY sin expresión");
    for (const OrdenConsulta& o : c.OrderBy)
        if (o.Expression.empty()) return std::string("tiene un ORDER BY sin expresión");
    switch (c.Type) {
    case consulta::ReferenciasCruzadas:
        if (c.Transform.Expression.empty()) return std::string("no tiene el valor de TRANSFORM");
        if (c.Pivot.Expression.empty()) return std::string("no tiene la expresión de PIVOT");
        break;
    case consulta::DatosAnexados:
    case consulta::CreacionTabla:
        if (c.Destino.empty()) return std::string("no tiene su tabla de destino");
        // A VALUES row needs values to write and reads no sources.
        if (c.Valores && (c.Columnas.empty() || !c.Tablas.empty()))
            return std::string("anexa valores sin columnas o con tablas");
        break;
    case consulta::Union:
        if (c.PartesUnion.size() < 2) return std::string("es una unión de menos de dos consultas");
        for (const std::string& parte : c.PartesUnion)
            if (parte.empty()) return std::string("es una unión con una consulta vacía");
        break;
    case consulta::DefinicionDatos:
    case consulta::PasoATraves:
        if (c.Sql.empty()) return std::string("no tiene su instrucción SQL");
        break;
    default: break;
    }
    return std::nullopt;
}

// Throws std::invalid_argument with a whole sentence, "La consulta <name> <reason>.", where
// FaltaEnConsulta would report.
std::vector<FuenteConsulta> FromDe(const Consulta& c)
{
    std::string falta;
    auto fuentes = Anido(c, falta);
    if (!falta.empty()) throw std::invalid_argument("La consulta " + c.Name + " " + falta + ".");
    return fuentes;
}

namespace {

// A name as Access writes it: between brackets when it is not a plain word.
std::string Nombre(const std::string& nombre)
{
    // A name already between brackets passes as it is; "Order Details" becomes "[Order Details]".
    if (EsIdentificadorSimple(nombre) || (nombre.size() >= 2 && nombre.front() == '[' && nombre.back() == ']'))
        return nombre;
    return "[" + nombre + "]";
}

// A field named through its table ("Order Details.Quantity"), each part as a name.
std::string Campo(const std::string& campo)
{
    // Splits at each '.' and passes each part through Nombre: "Order Details.Quantity" gives
    // "[Order Details].Quantity". An empty part gives "[]".
    std::string r;
    std::size_t inicio = 0;
    for (;;) {
        const std::size_t punto = std::min(campo.find('.', inicio), campo.size());
        r += Nombre(campo.substr(inicio, punto - inicio));
        if (punto == campo.size()) return r;
        r += '.';
        inicio = punto + 1;
    }
}

// A parameter names a value the user types or a control of a form
// ("Forms!Orders!OrderID"): Access declares each part between brackets.
std::string NombreParametro(const std::string& nombre)
{
    // Unlike Campo, plain words get brackets too: "Forms!Orders!OrderID" gives
    // "[Forms]![Orders]![OrderID]".
    std::string r;
    std::size_t inicio = 0;
    for (;;) {
        const std::size_t fin = std::min(nombre.find('!', inicio), nombre.size());
        const std::string parte = nombre.substr(inicio, fin - inicio);
        r += !parte.empty() && parte.front() == '[' && parte.back() == ']' ? parte : "[" + parte + "]";
        if (fin == nombre.size()) return r;
        r += '!';
        inicio = fin + 1;
    }
}

// Text kept with CR LF (and a NUL at its end in newer files) as one line
// per line, without the blank lines at its end.
std::string Lineas(const std::string& texto)
{
    std::string r;
    for (std::size_t i = 0; i < texto.size(); ++i) {
        // A CR of a CR LF pair is dropped and a lone CR becomes LF.
        if (texto[i] == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') continue;
        r += texto[i] == '\r' ? '\n' : texto[i];
    }
    // The set is built with length 4 so that it includes NUL. "a\r\n\r\n\0" gives "a".
    const auto fin = r.find_last_not_of(std::string(" \t\n\0", 4));
    // Text that is all blanks leaves an empty string.
    r.erase(fin == std::string::npos ? 0 : fin + 1);
    return r;
}

// Joins the text of each item with ", "; an empty vector gives an empty string.
template <typename T, typename F>
std::string Lista(const std::vector<T>& v, F texto)
{
    std::string r;
    for (const T& x : v) r += (r.empty() ? "" : ", ") + texto(x);
    return r;
}

std::string ConAlias(const ColumnaConsulta& col)
{
    // Only the alias gets brackets; the expression is Access text and stays as written.
    return col.Alias.empty() ? col.Expression : col.Expression + " AS " + Nombre(col.Alias);
}

// Either part alone makes the clause: En("otra.mdb", "dBASE IV;") gives " IN 'otra.mdb' [dBASE
// IV;]". A kind with no database gives " IN '' [...]".
std::string En(const std::string& base, const std::string& tipo)
{
    if (base.empty() && tipo.empty()) return "";
    return " IN '" + base + "'" + (tipo.empty() ? "" : " [" + tipo + "]");
}

// Sides are always written with `arriba` false, so every inner join gets parentheses and only a
// top-level item of FROM goes without them, as in "(A INNER JOIN B ON x) LEFT JOIN C ON y".
std::string Fuente(const Consulta& c, const FuenteConsulta& f, bool arriba)
{
    if (f.Tipo == 0) {
        const TablaConsulta& t = c.Tablas[f.Tabla];
        const std::string r = t.Name.empty() ? "(" + Lineas(t.Subconsulta) + ")" : Nombre(t.Name);
        return t.Alias.empty() ? r : r + " AS " + Nombre(t.Alias);
    }
    // Several conditions read "(a) AND (b)".
    std::string on = f.On.front();
    // On ["a", "b"] gives "(a) AND (b)"; a single condition stays without parentheses.
    if (f.On.size() > 1) {
        on.clear();
        for (const std::string& x : f.On) on += (on.empty() ? "(" : ") AND (") + x;
        on += ")";
    }
    const std::string r = Fuente(c, f.Lados[0], false) + " " + NombreCombinacion(f.Tipo) + " " +
                          Fuente(c, f.Lados[1], false) + " ON " + on;
    return arriba ? r : "(" + r + ")";
}

std::string From(const Consulta& c)
{
    // FromDe throws here when the nesting fails.
    return Lista(FromDe(c), [&](const FuenteConsulta& f) { return Fuente(c, f, true); });
}

std::string Opciones(const Consulta& c)
{
    std::string r;
    if (c.Distinct) r += " DISTINCT";
    if (c.DistinctRow) r += " DISTINCTROW";
    // PERCENT is written only after a TOP.
    if (!c.Top.empty()) r += " TOP " + c.Top + (c.Percent ? " PERCENT" : "");
    return r;
}

std::string Salida(const Consulta& c)
{
    std::string columnas = Lista(c.Columnas, ConAlias);
    // "*" follows the columns: "A, B, *", or "*" alone.
    if (c.Todos) columnas += columnas.empty() ? "*" : ", *";
    return columnas;
}

std::string Insert(const Consulta& c)
{
    std::string insert = "INSERT INTO " + Nombre(c.Destino) + En(c.BaseDestino, c.TipoBaseDestino);
    // The field list appears when at least one column names its field, and it then lists every
    // column.
    if (std::any_of(c.Columnas.begin(), c.Columnas.end(), [](const ColumnaConsulta& col) { return !col.Destino.empty(); }))
        insert += " ( " + Lista(c.Columnas, [](const ColumnaConsulta& col) { return Campo(col.Destino); }) + " )";
    return insert;
}

// The clauses of a query that reads its sources, up to HAVING.
void Seleccion(const Consulta& c, std::vector<std::string>& lineas)
{
    // The TRANSFORM and INSERT INTO lines go before the SELECT line they wrap.
    if (c.Type == consulta::ReferenciasCruzadas) lineas.push_back("TRANSFORM " + ConAlias(c.Transform));
    if (c.Type == consulta::DatosAnexados) lineas.push_back(Insert(c));
    // Computed for every kind; an update query puts it in its UPDATE line instead of a FROM line.
    const std::string from = From(c) + En(c.BaseOrigen, c.TipoBaseOrigen);
    if (c.Type == consulta::Actualizacion) {
        lineas.push_back("UPDATE " + from + " SET " + Lista(c.Columnas, [](const ColumnaConsulta& col) {
                             return Campo(col.Destino) + " = " + col.Expression;
                         }));
    } else {
        // DELETE takes the same options and columns as SELECT.
        std::string cabeza = (c.Type == consulta::Eliminacion ? "DELETE" : "SELECT") + Opciones(c);
        const std::string columnas = Salida(c);
        if (!columnas.empty()) cabeza += " " + columnas;
        // The make-table INTO goes after the columns and before FROM.
        if (c.Type == consulta::CreacionTabla) cabeza += " INTO " + Nombre(c.Destino) + En(c.BaseDestino, c.TipoBaseDestino);
        lineas.push_back(cabeza);
        // The FROM line is left out when there are no sources.
        if (!from.empty()) lineas.push_back("FROM " + from);
    }
    if (!c.Where.empty()) lineas.push_back("WHERE " + c.Where);
    if (!c.GroupBy.empty()) lineas.push_back("GROUP BY " + Lista(c.GroupBy, [](const std::string& g) { return g; }));
    if (!c.Having.empty()) lineas.push_back("HAVING " + c.Having);
}

}  // namespace

// Line order: PARAMETERS, the body, ORDER BY, PIVOT, WITH OWNERACCESS OPTION. The text kinds
// return their statement alone, without the final ";".
std::string SqlAccess(const Consulta& c)
{
    if (c.Type == consulta::DefinicionDatos || c.Type == consulta::PasoATraves) return Lineas(c.Sql);
    std::vector<std::string> lineas;
    if (!c.Parametros.empty())
        lineas.push_back("PARAMETERS " + Lista(c.Parametros, [](const ParametroConsulta& p) {
                             // Dereferences the type unchecked, so FaltaEnConsulta must have
                             // accepted every parameter.
                             std::string r = NombreParametro(p.Name) + " " + std::string(*TipoParametro(p.Type));
                             // A Text parameter of size 50 reads "[Name] Text ( 50 )".
                             return p.Size > 0 ? r + " ( " + std::to_string(p.Size) + " )" : r;
                         }) + ";");
    if (c.Type == consulta::Union) {
        std::string texto;
        for (const std::string& parte : c.PartesUnion)
            texto += (texto.empty() ? "" : c.UnionAll ? "\nUNION ALL " : "\nUNION ") + Lineas(parte);
        lineas.push_back(texto);
    } else if (c.Type == consulta::DatosAnexados && c.Valores) {
        lineas.push_back(Insert(c));
        lineas.push_back("VALUES (" + Lista(c.Columnas, [](const ColumnaConsulta& col) { return col.Expression; }) +
                         ")");
    } else {
        Seleccion(c, lineas);
    }
    if (!c.OrderBy.empty())
        lineas.push_back("ORDER BY " + Lista(c.OrderBy, [](const OrdenConsulta& o) {
                             return o.Descendente ? o.Expression + " DESC" : o.Expression;
                         }));
    // PIVOT comes after ORDER BY.
    if (c.Type == consulta::ReferenciasCruzadas) lineas.push_back("PIVOT " + c.Pivot.Expression);
    if (c.OwnerAccess) lineas.push_back("WITH OWNERACCESS OPTION");
    std::string r;
    // Lines are joined with "\n" and a single ";" ends the whole: "SELECT *\nFROM T;".
    for (const std::string& l : lineas) r += (r.empty() ? "" : "\n") + l;
    return r + ";";
}

}  // namespace tarvilo
