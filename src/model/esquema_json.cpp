#include "model/esquema_json.h"

#include "model/base_memoria.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>

namespace tarvilo {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {
// Jet's Decimal holds up to 28 digits.
constexpr int MaximaPrecision = 28;
}  // namespace

std::optional<std::string_view> ClaseCompleja(int type)
{
    if (type == tipo::Attachment) return "attachment";
    if (type == tipo::VersionHistory) return "versionhistory";
    if (TipoDeValores(type)) return "multivalue";
    return std::nullopt;
}

namespace {

void SiHay(ordered_json& o, const char* clave, const std::string& texto)
{
    if (!texto.empty()) o[clave] = texto;
}

void SiEs(ordered_json& o, const char* clave, bool valor)
{
    if (valor) o[clave] = true;
}

ordered_json ColumnaAJson(const ColumnaConsulta& col)
{
    ordered_json o{{"expression", col.Expression}};
    SiHay(o, "alias", col.Alias);
    SiHay(o, "target", col.Destino);
    return o;
}

ordered_json ConsultaAJson(const Consulta& c)
{
    ordered_json o{{"name", c.Name}, {"type", c.Type}};
    SiEs(o, "selectAll", c.Todos);
    SiEs(o, "distinct", c.Distinct);
    SiEs(o, "distinctRow", c.DistinctRow);
    SiHay(o, "top", c.Top);
    SiEs(o, "percent", c.Percent);
    SiEs(o, "ownerAccess", c.OwnerAccess);
    if (!c.Parametros.empty()) {
        ordered_json& lista = o["parameters"] = ordered_json::array();
        for (const ParametroConsulta& p : c.Parametros) {
            ordered_json parametro{{"name", p.Name}, {"type", p.Type}};
            if (p.Size != 0) parametro["size"] = p.Size;
            lista.push_back(std::move(parametro));
        }
    }
    SiHay(o, "target", c.Destino);
    SiHay(o, "targetDatabase", c.BaseDestino);
    SiHay(o, "targetDatabaseType", c.TipoBaseDestino);
    SiEs(o, "values", c.Valores);
    if (!c.Transform.Expression.empty()) o["transform"] = ColumnaAJson(c.Transform);
    if (!c.Columnas.empty()) {
        ordered_json& lista = o["columns"] = ordered_json::array();
        for (const ColumnaConsulta& col : c.Columnas) lista.push_back(ColumnaAJson(col));
    }
    if (!c.Tablas.empty()) {
        ordered_json& lista = o["tables"] = ordered_json::array();
        for (const TablaConsulta& t : c.Tablas) {
            ordered_json tabla = ordered_json::object();
            SiHay(tabla, "name", t.Name);
            SiHay(tabla, "alias", t.Alias);
            SiHay(tabla, "subquery", t.Subconsulta);
            lista.push_back(std::move(tabla));
        }
    }
    SiHay(o, "sourceDatabase", c.BaseOrigen);
    SiHay(o, "sourceDatabaseType", c.TipoBaseOrigen);
    if (!c.Combinaciones.empty()) {
        ordered_json& lista = o["joins"] = ordered_json::array();
        for (const CombinacionConsulta& j : c.Combinaciones)
            lista.push_back({{"type", j.Tipo}, {"left", j.Izquierda}, {"right", j.Derecha}, {"on", j.On}});
    }
    SiHay(o, "where", c.Where);
    if (!c.GroupBy.empty()) o["groupBy"] = c.GroupBy;
    SiHay(o, "having", c.Having);
    if (!c.OrderBy.empty()) {
        ordered_json& lista = o["orderBy"] = ordered_json::array();
        for (const OrdenConsulta& x : c.OrderBy) {
            ordered_json orden{{"expression", x.Expression}};
            SiEs(orden, "descending", x.Descendente);
            lista.push_back(std::move(orden));
        }
    }
    if (!c.Pivot.Expression.empty()) o["pivot"] = ColumnaAJson(c.Pivot);
    if (!c.PartesUnion.empty()) o["unionParts"] = c.PartesUnion;
    SiEs(o, "unionAll", c.UnionAll);
    SiHay(o, "sql", c.Sql);
    SiHay(o, "connect", c.Connect);
    SiHay(o, "problem", c.Problema);
    return o;
}

}  // namespace

nlohmann::ordered_json EsquemaAJson(const std::vector<TableDef>& tablas, const std::vector<Relation>& relaciones,
                                    const std::vector<Consulta>& consultas)
{
    ordered_json lista = ordered_json::array();
    for (const TableDef& t : tablas) {
        ordered_json campos = ordered_json::array();
        for (const Field& f : t.Fields) {
            ordered_json campo{{"name", f.Name},
                               {"type", f.Type},
                               {"size", f.Size},
                               {"attributes", f.Attributes},
                               {"required", f.Required},
                               {"defaultValue", f.DefaultValue}};
            if (f.Type == tipo::Decimal || f.Type == tipo::ComplexDecimal) {
                campo["precision"] = f.Precision;
                campo["scale"] = f.Scale;
            }
            if (const auto clase = ClaseCompleja(f.Type)) campo["complex"] = *clase;
            if (!f.Expression.empty()) campo["expression"] = f.Expression;
            if (!f.Description.empty()) campo["description"] = f.Description;
            if (!f.ValidationRule.empty()) campo["validationRule"] = f.ValidationRule;
            if (!f.ValidationText.empty()) campo["validationText"] = f.ValidationText;
            if (!f.AllowZeroLength) campo["allowZeroLength"] = false;
            campos.push_back(std::move(campo));
        }
        ordered_json indices = ordered_json::array();
        for (const Index& i : t.Indexes)
            indices.push_back({{"name", i.Name}, {"primary", i.Primary}, {"unique", i.Unique}, {"fields", i.Fields}});
        ordered_json tabla{{"name", t.Name}, {"listName", NombreLista(t.Name)}, {"attributes", t.Attributes}};
        if (!t.Description.empty()) tabla["description"] = t.Description;
        if (!t.ValidationRule.empty()) tabla["validationRule"] = t.ValidationRule;
        if (!t.ValidationText.empty()) tabla["validationText"] = t.ValidationText;
        tabla["fields"] = std::move(campos);
        tabla["indexes"] = std::move(indices);
        lista.push_back(std::move(tabla));
    }
    ordered_json relacionesJson = ordered_json::array();
    for (const Relation& r : relaciones) {
        ordered_json columnas = ordered_json::array();
        for (const RelationField& c : r.Fields) columnas.push_back({{"name", c.Name}, {"foreignName", c.ForeignName}});
        relacionesJson.push_back({{"name", r.Name},
                                  {"table", r.Table},
                                  {"foreignTable", r.ForeignTable},
                                  {"attributes", r.Attributes},
                                  {"fields", std::move(columnas)}});
    }
    ordered_json esquema{{"tables", std::move(lista)}, {"relations", std::move(relacionesJson)}};
    if (!consultas.empty()) {
        ordered_json& consultasJson = esquema["queries"] = ordered_json::array();
        for (const Consulta& c : consultas) consultasJson.push_back(ConsultaAJson(c));
    }
    return esquema;
}

namespace {

// Where a value sits in the document, spelt out only for a failure:
// "$.tables[3].fields[0]". A place refers to its parent's, which outlives it.
class Lugar {
public:
    Lugar() = default;
    Lugar(const Lugar& padre, const char* lista, std::size_t indice) : padre_(&padre), lista_(lista), indice_(indice) {}
    // The object under a key of its parent.
    Lugar(const Lugar& padre, const char* clave) : padre_(&padre), lista_(clave), objeto_(true) {}
    std::string Texto() const
    {
        if (padre_ == nullptr) return "$";
        if (objeto_) return padre_->Texto(lista_);
        return padre_->Texto() + "." + lista_ + "[" + std::to_string(indice_) + "]";
    }
    std::string Texto(const char* clave) const { return Texto() + "." + clave; }

private:
    const Lugar* padre_ = nullptr;
    const char* lista_ = nullptr;
    std::size_t indice_ = 0;
    bool objeto_ = false;
};

bool EsDeControl(std::string_view texto)
{
    for (std::size_t i = 0; i < texto.size(); ++i) {
        const auto c = static_cast<unsigned char>(texto[i]);
        // C0, DEL, and C1 (U+0080 to U+009F, after 0xC2 in UTF-8).
        if (c < 0x20 || c == 0x7F) return true;
        if (c == 0xC2 && i + 1 < texto.size() && static_cast<unsigned char>(texto[i + 1]) <= 0x9F) return true;
    }
    return false;
}

void ComprueboNombre(std::string_view nombre, const Lugar& lugar, const char* clave)
{
    if (nombre.empty()) throw ErrorEsquemaJson(lugar.Texto(clave) + ": nombre vacío");
    if (EsDeControl(nombre)) throw ErrorEsquemaJson(lugar.Texto(clave) + ": nombre con un carácter de control");
}

// Reads one key of an object, naming the place on failure.
class Lector {
public:
    Lector(const json& objeto, const Lugar& lugar) : o_(objeto), lugar_(lugar)
    {
        if (!o_.is_object()) throw ErrorEsquemaJson(lugar_.Texto() + ": se esperaba un objeto");
    }

    const json& Clave(const char* clave, json::value_t tipo, const char* nombreTipo) const
    {
        const auto it = o_.find(clave);
        if (it == o_.end()) throw ErrorEsquemaJson(lugar_.Texto() + ": falta la clave \"" + clave + "\"");
        const bool numero = tipo == json::value_t::number_integer &&
                            (it->is_number_integer() || it->is_number_unsigned());
        if (!numero && it->type() != tipo)
            throw ErrorEsquemaJson(lugar_.Texto(clave) + ": se esperaba " + nombreTipo);
        return *it;
    }
    const std::string& Texto(const char* clave) const
    {
        return Clave(clave, json::value_t::string, "un texto").get_ref<const std::string&>();
    }
    // A key that older documents do not have: empty when it is missing.
    std::string TextoOpcional(const char* clave) const { return Tiene(clave) ? Texto(clave) : std::string(); }
    bool LogicoOpcional(const char* clave) const { return Tiene(clave) && Logico(clave); }
    // A name that may be missing: empty then, else checked as Nombre checks it.
    std::string NombreOpcional(const char* clave) const { return Tiene(clave) ? Nombre(clave) : std::string(); }
    // An object that may be missing, read by `leo` at its place.
    template <typename Leo>
    auto ObjetoOpcional(const char* clave, Leo leo) const
    {
        decltype(leo(std::declval<const json&>(), std::declval<const Lugar&>())) leido{};
        if (Tiene(clave)) leido = leo(Clave(clave, json::value_t::object, "un objeto"), Lugar(lugar_, clave));
        return leido;
    }
    // The elements of a list that may be missing, each read by `leo` at its place.
    template <typename Leo>
    auto ListaOpcional(const char* clave, Leo leo) const
    {
        std::vector<decltype(leo(std::declval<const json&>(), std::declval<const Lugar&>()))> leidos;
        if (!Tiene(clave)) return leidos;
        const json& lista = Lista(clave);
        for (std::size_t k = 0; k < lista.size(); ++k) leidos.push_back(leo(lista[k], Lugar(lugar_, clave, k)));
        return leidos;
    }
    bool Logico(const char* clave) const { return Clave(clave, json::value_t::boolean, "true o false").get<bool>(); }
    template <typename Entero>
    Entero Numero(const char* clave) const
    {
        const json& v = Clave(clave, json::value_t::number_integer, "un número entero");
        if (v.is_number_unsigned()) {
            const auto u = v.get<std::uint64_t>();
            if (u <= static_cast<std::uint64_t>(std::numeric_limits<Entero>::max())) return static_cast<Entero>(u);
            // A flags word above 0x7FFFFFFF may be written unsigned.
            if (sizeof(Entero) == 4 && u <= 0xFFFFFFFFull) return static_cast<Entero>(static_cast<std::uint32_t>(u));
            throw ErrorEsquemaJson(lugar_.Texto(clave) + ": número fuera de rango");
        }
        const auto s = v.get<std::int64_t>();
        if (s < std::numeric_limits<Entero>::min() || s > std::numeric_limits<Entero>::max())
            throw ErrorEsquemaJson(lugar_.Texto(clave) + ": número fuera de rango");
        return static_cast<Entero>(s);
    }
    template <typename Entero>
    Entero NumeroEntre(const char* clave, Entero minimo, Entero maximo) const
    {
        const Entero n = Numero<Entero>(clave);
        if (n < minimo || n > maximo)
            throw ErrorEsquemaJson(lugar_.Texto(clave) + ": número fuera de rango (" + std::to_string(minimo) + " a " +
                                   std::to_string(maximo) + ")");
        return n;
    }
    // A name goes into statements and comments: never empty, never with a
    // control character that would break a line or a quoted name.
    const std::string& Nombre(const char* clave) const
    {
        const std::string& nombre = Texto(clave);
        ComprueboNombre(nombre, lugar_, clave);
        return nombre;
    }
    // "+A;-B": each column with its direction.
    const std::string& Columnas(const char* clave) const
    {
        const std::string& columnas = Texto(clave);
        std::size_t inicio = 0;
        for (;;) {
            const std::size_t fin = std::min(columnas.find(';', inicio), columnas.size());
            const std::string_view columna = std::string_view(columnas).substr(inicio, fin - inicio);
            if (columna.empty() || (columna[0] != '+' && columna[0] != '-'))
                throw ErrorEsquemaJson(lugar_.Texto(clave) + ": se esperaba +COLUMNA o -COLUMNA, separadas por ';'");
            ComprueboNombre(columna.substr(1), lugar_, clave);
            if (fin == columnas.size()) return columnas;
            inicio = fin + 1;
        }
    }
    const json& Lista(const char* clave) const { return Clave(clave, json::value_t::array, "una lista"); }
    bool Tiene(const char* clave) const { return o_.contains(clave); }
    const Lugar& Donde() const { return lugar_; }

private:
    const json& o_;
    Lugar lugar_;
};

Field CampoDesdeJson(const json& j, const Lugar& lugar)
{
    const Lector l(j, lugar);
    Field f;
    f.Name = l.Nombre("name");
    f.Type = l.Numero<std::int16_t>("type");
    // Jet's longest field is a Text of 255 characters.
    f.Size = l.NumeroEntre<std::int32_t>("size", 0, 255);
    f.Attributes = l.Numero<std::int32_t>("attributes");
    f.Required = l.Logico("required");
    f.DefaultValue = l.Texto("defaultValue");
    if (l.Tiene("precision")) f.Precision = l.NumeroEntre<int>("precision", 0, MaximaPrecision);
    if (l.Tiene("scale")) f.Scale = l.NumeroEntre<int>("scale", 0, f.Precision);
    // The kind repeats what the type says; a document that says otherwise contradicts itself.
    if (l.Tiene("complex") && l.Texto("complex") != ClaseCompleja(f.Type))
        throw ErrorEsquemaJson(lugar.Texto("complex") + ": no es la clase de su tipo (" + std::to_string(f.Type) + ")");
    f.Expression = l.TextoOpcional("expression");
    f.Description = l.TextoOpcional("description");
    f.ValidationRule = l.TextoOpcional("validationRule");
    f.ValidationText = l.TextoOpcional("validationText");
    if (l.Tiene("allowZeroLength")) f.AllowZeroLength = l.Logico("allowZeroLength");
    return f;
}

Index IndiceDesdeJson(const json& j, const Lugar& lugar)
{
    const Lector l(j, lugar);
    Index i;
    i.Name = l.Nombre("name");
    i.Primary = l.Logico("primary");
    i.Unique = l.Logico("unique");
    i.Fields = l.Columnas("fields");
    return i;
}

TableDef TablaDesdeJson(const json& j, const Lugar& lugar)
{
    const Lector l(j, lugar);
    TableDef t;
    t.Name = l.Nombre("name");
    t.Attributes = l.Numero<std::int32_t>("attributes");
    t.Description = l.TextoOpcional("description");
    t.ValidationRule = l.TextoOpcional("validationRule");
    t.ValidationText = l.TextoOpcional("validationText");
    const json& campos = l.Lista("fields");
    t.Fields.reserve(campos.size());
    for (std::size_t k = 0; k < campos.size(); ++k)
        t.Fields.push_back(CampoDesdeJson(campos[k], Lugar(lugar, "fields", k)));
    const json& indices = l.Lista("indexes");
    t.Indexes.reserve(indices.size());
    for (std::size_t k = 0; k < indices.size(); ++k)
        t.Indexes.push_back(IndiceDesdeJson(indices[k], Lugar(lugar, "indexes", k)));
    return t;
}

RelationField ColumnaRelacionDesdeJson(const json& j, const Lugar& lugar)
{
    const Lector l(j, lugar);
    return {l.Nombre("name"), l.Nombre("foreignName")};
}

Relation RelacionDesdeJson(const json& j, const Lugar& lugar)
{
    const Lector l(j, lugar);
    Relation r;
    r.Name = l.Nombre("name");
    r.Table = l.Nombre("table");
    r.ForeignTable = l.Nombre("foreignTable");
    r.Attributes = l.Numero<std::int32_t>("attributes");
    const json& columnas = l.Lista("fields");
    for (std::size_t k = 0; k < columnas.size(); ++k)
        r.Fields.push_back(ColumnaRelacionDesdeJson(columnas[k], Lugar(lugar, "fields", k)));
    return r;
}

// A text of a list, which may hold any text.
std::string TextoDesdeJson(const json& j, const Lugar& lugar)
{
    if (!j.is_string()) throw ErrorEsquemaJson(lugar.Texto() + ": se esperaba un texto");
    return j.get<std::string>();
}

ColumnaConsulta ColumnaConsultaDesdeJson(const json& j, const Lugar& lugar)
{
    const Lector l(j, lugar);
    return {l.Texto("expression"), l.NombreOpcional("alias"), l.TextoOpcional("target")};
}

ParametroConsulta ParametroDesdeJson(const json& j, const Lugar& lugar)
{
    const Lector l(j, lugar);
    return {l.Nombre("name"), l.Numero<std::int16_t>("type"), l.Tiene("size") ? l.Numero<std::int32_t>("size") : 0};
}

TablaConsulta TablaConsultaDesdeJson(const json& j, const Lugar& lugar)
{
    const Lector l(j, lugar);
    return {l.NombreOpcional("name"), l.NombreOpcional("alias"), l.TextoOpcional("subquery")};
}

CombinacionConsulta CombinacionDesdeJson(const json& j, const Lugar& lugar)
{
    const Lector l(j, lugar);
    return {l.Numero<int>("type"), l.Nombre("left"), l.Nombre("right"), l.Texto("on")};
}

OrdenConsulta OrdenDesdeJson(const json& j, const Lugar& lugar)
{
    const Lector l(j, lugar);
    return {l.Texto("expression"), l.LogicoOpcional("descending")};
}

Consulta ConsultaDesdeJson(const json& j, const Lugar& lugar)
{
    const Lector l(j, lugar);
    Consulta c;
    c.Name = l.Nombre("name");
    c.Type = l.Numero<int>("type");
    c.Todos = l.LogicoOpcional("selectAll");
    c.Distinct = l.LogicoOpcional("distinct");
    c.DistinctRow = l.LogicoOpcional("distinctRow");
    c.Top = l.TextoOpcional("top");
    c.Percent = l.LogicoOpcional("percent");
    c.OwnerAccess = l.LogicoOpcional("ownerAccess");
    c.Parametros = l.ListaOpcional("parameters", ParametroDesdeJson);
    c.Destino = l.NombreOpcional("target");
    c.BaseDestino = l.TextoOpcional("targetDatabase");
    c.TipoBaseDestino = l.TextoOpcional("targetDatabaseType");
    c.Valores = l.LogicoOpcional("values");
    c.Transform = l.ObjetoOpcional("transform", ColumnaConsultaDesdeJson);
    c.Columnas = l.ListaOpcional("columns", ColumnaConsultaDesdeJson);
    c.Tablas = l.ListaOpcional("tables", TablaConsultaDesdeJson);
    c.BaseOrigen = l.TextoOpcional("sourceDatabase");
    c.TipoBaseOrigen = l.TextoOpcional("sourceDatabaseType");
    c.Combinaciones = l.ListaOpcional("joins", CombinacionDesdeJson);
    c.Where = l.TextoOpcional("where");
    c.GroupBy = l.ListaOpcional("groupBy", TextoDesdeJson);
    c.Having = l.TextoOpcional("having");
    c.OrderBy = l.ListaOpcional("orderBy", OrdenDesdeJson);
    c.Pivot = l.ObjetoOpcional("pivot", ColumnaConsultaDesdeJson);
    c.PartesUnion = l.ListaOpcional("unionParts", TextoDesdeJson);
    c.UnionAll = l.LogicoOpcional("unionAll");
    c.Sql = l.TextoOpcional("sql");
    c.Connect = l.TextoOpcional("connect");
    // A query that Access's rows did not explain is kept as the reader left it.
    c.Problema = l.TextoOpcional("problem");
    if (!c.Problema.empty()) return c;
    if (const auto falta = FaltaEnConsulta(c))
        throw ErrorEsquemaJson(lugar.Texto() + ": la consulta " + c.Name + " " + *falta);
    return c;
}

// Where a document stops being JSON, for the failures whose message does
// not say it (a number too large for a double).
class PosicionDelError : public json::json_sax_t {
public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t posicion, const std::string&, const nlohmann::detail::exception&) override
    {
        byte = posicion;
        return false;
    }
    std::size_t byte = 0;
};

std::string LineaYColumna(std::string_view texto)
{
    PosicionDelError sax;
    json::sax_parse(texto.data(), texto.data() + texto.size(), &sax);
    const std::size_t hasta = std::min(sax.byte, texto.size());
    const auto linea = std::count(texto.begin(), texto.begin() + static_cast<std::ptrdiff_t>(hasta), '\n') + 1;
    const auto inicio = texto.rfind('\n', hasta == 0 ? 0 : hasta - 1);
    const std::size_t columna = inicio == std::string::npos || hasta == 0 ? hasta : hasta - inicio - 1;
    return "línea " + std::to_string(linea) + ", columna " + std::to_string(columna);
}

// Each table and each relationship becomes its record as soon as the parser
// has read it and is then dropped, so that the whole document never stands
// in memory as JSON values.
class Recolector {
public:
    explicit Recolector(EsquemaBase& esquema) : esquema_(esquema) {}

    bool operator()(int profundidad, json::parse_event_t evento, json& leido)
    {
        if (profundidad == 1 && evento == json::parse_event_t::key) lista_ = leido.get<std::string>();
        // Only the elements of a list; any other value is refused by its type later.
        if (profundidad == 1 && evento == json::parse_event_t::object_start) lista_.clear();
        const bool elemento = profundidad == 2 && !lista_.empty() && (evento == json::parse_event_t::object_end ||
                                                   evento == json::parse_event_t::array_end ||
                                                   evento == json::parse_event_t::value);
        if (!elemento) return true;
        if (lista_ == "tables") {
            esquema_.Tablas.push_back(TablaDesdeJson(leido, Lugar(raiz_, "tables", esquema_.Tablas.size())));
            return false;
        }
        if (lista_ == "relations") {
            const Lugar donde(raiz_, "relations", esquema_.Relaciones.size());
            esquema_.Relaciones.push_back(RelacionDesdeJson(leido, donde));
            return false;
        }
        if (lista_ == "queries") {
            esquema_.Consultas.push_back(ConsultaDesdeJson(leido, Lugar(raiz_, "queries", esquema_.Consultas.size())));
            return false;
        }
        return true;
    }

private:
    EsquemaBase& esquema_;
    const Lugar raiz_;
    std::string lista_;
};

}  // namespace

EsquemaBase EsquemaDesdeJson(std::string_view texto)
{
    EsquemaBase resultado;
    json documento;
    try {
        Recolector recolector(resultado);
        documento = json::parse(texto.data(), texto.data() + texto.size(), std::ref(recolector));
    } catch (const json::parse_error& e) {
        throw ErrorEsquemaJson(std::string("JSON mal formado: ") + e.what());
    } catch (const json::exception& e) {
        throw ErrorEsquemaJson(std::string("JSON mal formado (") + LineaYColumna(texto) + "): " + e.what());
    }
    // What is left: the root and the empty lists that held the records.
    const Lector raiz(documento, Lugar());
    raiz.Lista("tables");
    if (raiz.Tiene("relations")) raiz.Lista("relations");
    if (raiz.Tiene("queries")) raiz.Lista("queries");
    return resultado;
}

std::unique_ptr<BaseDatos> OrigenJson::Abrir(const std::string& ruta, const std::string&)
{
    std::error_code ec;
    if (!std::filesystem::exists(ruta, ec))
        throw ErrorJet(error::ArchivoNoEncontrado, "No se encuentra el archivo '" + ruta + "'.");
    std::ifstream archivo(ruta, std::ios::binary);
    if (!archivo || std::filesystem::is_directory(ruta, ec))
        throw ErrorJet(error::NoSePuedeAbrir, "No se puede abrir el archivo '" + ruta + "'.");
    std::string texto;
    const auto largo = std::filesystem::file_size(ruta, ec);
    if (!ec) texto.reserve(largo);
    char trozo[1 << 16];
    while (archivo.read(trozo, sizeof trozo) || archivo.gcount() > 0)
        texto.append(trozo, static_cast<std::size_t>(archivo.gcount()));
    if (archivo.bad()) throw ErrorJet(error::NoSePuedeAbrir, "No se puede leer el archivo '" + ruta + "'.");
    try {
        EsquemaBase esquema = EsquemaDesdeJson(texto);
        return std::make_unique<BaseMemoria>(std::move(esquema.Tablas), std::move(esquema.Relaciones), FilasMemoria{},
                                             false, std::move(esquema.Consultas));
    } catch (const ErrorEsquemaJson& e) {
        throw ErrorJet(error::FormatoNoReconocido,
                       "Formato de base de datos no reconocido '" + ruta + "': " + e.what());
    }
}

}  // namespace tarvilo
