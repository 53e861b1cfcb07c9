/*
 * Implements the describe subcommand, which writes the database's schema as JSON on standard
 * output. Describo opens the source and reads each table by its list name. It hands each table to
 * EscritorJson, which formats through TextoJson into a string and flushes that string to a
 * temporary file after every table. EscritorJson then appends the relations and queries and copies
 * the file to standard output only once the document is complete. Damaged tables are left out, and
 * they are reported with the reader's own omissions after the JSON. When tables are named, only
 * the relations among the described tables are kept, and no queries.
 */
#include "cli/describe.h"

#include "model/esquema_json.h"
#include "model/texto.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <set>
#include <string_view>

namespace tarvilo::cli {

namespace {

struct OpcionesDescribe : OpcionesBase {
    std::vector<std::string> Tablas;  // list names
};

struct CierraArchivo {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using Archivo = std::unique_ptr<std::FILE, CierraArchivo>;

// Text of JSON in the layout of nlohmann's dump(2): keys in the order of
// EsquemaAJson, two blanks a level, a line per value.
class TextoJson {
public:
    // The string is the caller's and must outlive the writer. Calls must nest: open, then pairs of
    // Clave and Valor (or bare values in a list), then Cierro with the matching character, which
    // nothing checks.
    explicit TextoJson(std::string& destino) : t_(destino) {}

    void AbroObjeto() { Abro('{'); }
    void AbroLista() { Abro('['); }
    void Cierro(char cierre)
    {
        // The level is popped before Linea, so a closing bracket is indented one level less than
        // its contents. An empty container closes on its own line as "[]" or "{}".
        const bool vacio = vacio_.back();
        vacio_.pop_back();
        if (!vacio) Linea();
        t_ += cierre;
    }
    // Before a value inside an object; a value inside a list needs no key.
    void Clave(std::string_view clave)
    {
        Siguiente();
        Cadena(clave);
        t_ += ": ";
        // The next value then stays on the key's line, and Siguiente adds neither a comma nor a
        // line break for it.
        clave_ = true;
    }
    void Valor(std::string_view v) { Siguiente(); Cadena(v); }
    void Valor(long v) { Siguiente(); t_ += std::to_string(v); }
    void Valor(bool v) { Siguiente(); t_ += v ? "true" : "false"; }

private:
    void Abro(char apertura)
    {
        Siguiente();
        t_ += apertura;
        vacio_.push_back(true);
    }
    // Places what comes next: after the key on its line, else on a line of its own.
    void Siguiente()
    {
        if (clave_) {
            clave_ = false;
            return;
        }
        // A value outside any open level is the document's root, so nothing precedes it.
        if (vacio_.empty()) return;
        // Every element except the first of its level is preceded by a comma.
        if (!vacio_.back()) t_ += ',';
        vacio_.back() = false;
        Linea();
    }
    void Linea()
    {
        t_ += '\n';
        // Two blanks per open level: a table object inside {"tables": [ opens at depth 2, four
        // blanks in.
        t_.append(2 * vacio_.size(), ' ');
    }
    void Cadena(std::string_view v)
    {
        // Printable ASCII other than the quote and the backslash needs no escaping, so it is
        // written directly; DEL and control bytes take the slow path.
        const bool simple = std::all_of(v.begin(), v.end(), [](char c) {
            return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x80 && c != '"' &&
                   c != '\\' && c != 0x7F;
        });
        if (simple) {
            t_ += '"';
            t_ += v;
            t_ += '"';
            return;
        }
        // Escapes, multibyte letters and invalid text as nlohmann writes them; a
        // name that is not valid UTF-8 shows replacement characters rather than lost.
        t_ += nlohmann::ordered_json(v).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    }

    std::string& t_;
    std::vector<bool> vacio_;  // per open level: nothing in it yet
    bool clave_ = false;
};

// The keys that EsquemaAJson leaves out when empty.
void TextoSiHay(TextoJson& j, std::string_view clave, const std::string& texto)
{
    // The comma operator runs Clave and then Valor in one statement, which keeps each key beside
    // its value.
    if (!texto.empty()) j.Clave(clave), j.Valor(texto);
}

void EscriboTabla(TextoJson& j, const TableDef& t)
{
    j.AbroObjeto();
    j.Clave("name"), j.Valor(t.Name);
    j.Clave("listName"), j.Valor(NombreLista(t.Name));
    // long{} compiles only when the field converts to long without narrowing.
    j.Clave("attributes"), j.Valor(long{t.Attributes});
    TextoSiHay(j, "description", t.Description);
    TextoSiHay(j, "validationRule", t.ValidationRule);
    TextoSiHay(j, "validationText", t.ValidationText);
    j.Clave("fields"), j.AbroLista();
    for (const Field& f : t.Fields) {
        j.AbroObjeto();
        j.Clave("name"), j.Valor(f.Name);
        j.Clave("type"), j.Valor(long{f.Type});
        j.Clave("size"), j.Valor(long{f.Size});
        j.Clave("attributes"), j.Valor(long{f.Attributes});
        j.Clave("required"), j.Valor(f.Required);
        j.Clave("defaultValue"), j.Valor(f.DefaultValue);
        // Precision and scale are written only for the two decimal types.
        if (f.Type == tipo::Decimal || f.Type == tipo::ComplexDecimal) {
            j.Clave("precision"), j.Valor(long{f.Precision});
            j.Clave("scale"), j.Valor(long{f.Scale});
        }
        if (const auto clase = ClaseCompleja(f.Type)) j.Clave("complex"), j.Valor(*clase);
        TextoSiHay(j, "expression", f.Expression);
        TextoSiHay(j, "description", f.Description);
        TextoSiHay(j, "validationRule", f.ValidationRule);
        TextoSiHay(j, "validationText", f.ValidationText);
        // Written only when false, so the usual true leaves the key out.
        if (!f.AllowZeroLength) j.Clave("allowZeroLength"), j.Valor(false);
        j.Cierro('}');
    }
    j.Cierro(']');
    j.Clave("indexes"), j.AbroLista();
    for (const Index& i : t.Indexes) {
        j.AbroObjeto();
        j.Clave("name"), j.Valor(i.Name);
        j.Clave("primary"), j.Valor(i.Primary);
        j.Clave("unique"), j.Valor(i.Unique);
        j.Clave("fields"), j.Valor(i.Fields);
        j.Cierro('}');
    }
    j.Cierro(']');
    j.Cierro('}');
}

void EscriboRelacion(TextoJson& j, const Relation& r)
{
    j.AbroObjeto();
    j.Clave("name"), j.Valor(r.Name);
    j.Clave("table"), j.Valor(r.Table);
    j.Clave("foreignTable"), j.Valor(r.ForeignTable);
    j.Clave("attributes"), j.Valor(long{r.Attributes});
    j.Clave("fields"), j.AbroLista();
    for (const RelationField& c : r.Fields) {
        j.AbroObjeto();
        j.Clave("name"), j.Valor(c.Name);
        j.Clave("foreignName"), j.Valor(c.ForeignName);
        j.Cierro('}');
    }
    j.Cierro(']');
    j.Cierro('}');
}

void SiEs(TextoJson& j, std::string_view clave, bool valor)
{
    if (valor) j.Clave(clave), j.Valor(true);
}

void EscriboColumna(TextoJson& j, const ColumnaConsulta& col)
{
    j.AbroObjeto();
    j.Clave("expression"), j.Valor(col.Expression);
    TextoSiHay(j, "alias", col.Alias);
    TextoSiHay(j, "target", col.Destino);
    j.Cierro('}');
}

void EscriboTextos(TextoJson& j, std::string_view clave, const std::vector<std::string>& textos)
{
    if (textos.empty()) return;
    j.Clave(clave), j.AbroLista();
    for (const std::string& t : textos) j.Valor(t);
    j.Cierro(']');
}

void EscriboConsulta(TextoJson& j, const Consulta& c)
{
    j.AbroObjeto();
    j.Clave("name"), j.Valor(c.Name);
    j.Clave("type"), j.Valor(long{c.Type});
    SiEs(j, "selectAll", c.Todos);
    SiEs(j, "distinct", c.Distinct);
    SiEs(j, "distinctRow", c.DistinctRow);
    TextoSiHay(j, "top", c.Top);
    SiEs(j, "percent", c.Percent);
    SiEs(j, "ownerAccess", c.OwnerAccess);
    if (!c.Parametros.empty()) {
        j.Clave("parameters"), j.AbroLista();
        for (const ParametroConsulta& p : c.Parametros) {
            j.AbroObjeto();
            j.Clave("name"), j.Valor(p.Name);
            j.Clave("type"), j.Valor(long{p.Type});
            // A size of zero is left out.
            if (p.Size != 0) j.Clave("size"), j.Valor(long{p.Size});
            j.Cierro('}');
        }
        j.Cierro(']');
    }
    TextoSiHay(j, "target", c.Destino);
    TextoSiHay(j, "targetDatabase", c.BaseDestino);
    TextoSiHay(j, "targetDatabaseType", c.TipoBaseDestino);
    SiEs(j, "values", c.Valores);
    // After Clave, EscriboColumna's object opens on the key's line; the key is skipped when the
    // expression is empty.
    if (!c.Transform.Expression.empty()) j.Clave("transform"), EscriboColumna(j, c.Transform);
    if (!c.Columnas.empty()) {
        j.Clave("columns"), j.AbroLista();
        for (const ColumnaConsulta& col : c.Columnas) EscriboColumna(j, col);
        j.Cierro(']');
    }
    if (!c.Tablas.empty()) {
        j.Clave("tables"), j.AbroLista();
        for (const TablaConsulta& t : c.Tablas) {
            j.AbroObjeto();
            TextoSiHay(j, "name", t.Name);
            TextoSiHay(j, "alias", t.Alias);
            TextoSiHay(j, "subquery", t.Subconsulta);
            j.Cierro('}');
        }
        j.Cierro(']');
    }
    TextoSiHay(j, "sourceDatabase", c.BaseOrigen);
    TextoSiHay(j, "sourceDatabaseType", c.TipoBaseOrigen);
    if (!c.Combinaciones.empty()) {
        j.Clave("joins"), j.AbroLista();
        for (const CombinacionConsulta& x : c.Combinaciones) {
            j.AbroObjeto();
            j.Clave("type"), j.Valor(long{x.Tipo});
            j.Clave("left"), j.Valor(x.Izquierda);
            j.Clave("right"), j.Valor(x.Derecha);
            j.Clave("on"), j.Valor(x.On);
            j.Cierro('}');
        }
        j.Cierro(']');
    }
    TextoSiHay(j, "where", c.Where);
    EscriboTextos(j, "groupBy", c.GroupBy);
    TextoSiHay(j, "having", c.Having);
    if (!c.OrderBy.empty()) {
        j.Clave("orderBy"), j.AbroLista();
        for (const OrdenConsulta& o : c.OrderBy) {
            j.AbroObjeto();
            j.Clave("expression"), j.Valor(o.Expression);
            SiEs(j, "descending", o.Descendente);
            j.Cierro('}');
        }
        j.Cierro(']');
    }
    if (!c.Pivot.Expression.empty()) j.Clave("pivot"), EscriboColumna(j, c.Pivot);
    EscriboTextos(j, "unionParts", c.PartesUnion);
    SiEs(j, "unionAll", c.UnionAll);
    TextoSiHay(j, "sql", c.Sql);
    TextoSiHay(j, "connect", c.Connect);
    TextoSiHay(j, "problem", c.Problema);
    j.Cierro('}');
}

// The document EsquemaAJson gives for all the tables at once, written a table
// at a time so that memory does not grow with the tables (building it whole in
// nlohmann's tree costs more than reading the database). It goes to an
// anonymous file first: a failure half way must print nothing.
class EscritorJson {
public:
    // archivo_ and texto_ are declared before json_, so the string is already built when json_
    // binds to it. tmpfile's file disappears once closed.
    EscritorJson() : archivo_(std::tmpfile()), json_(texto_)
    {
        if (!archivo_) throw ErrorJet(error::NoSePuedeAbrir, "No se puede crear un archivo temporal.");
        // The root object and its "tables" list stay open. Tabla adds elements to that list, and
        // Termino, called once before Vuelco, closes everything.
        json_.AbroObjeto();
        json_.Clave("tables");
        json_.AbroLista();
    }

    void Tabla(const TableDef& tabla)
    {
        EscriboTabla(json_, tabla);
        // Flushing after each table keeps texto_ to one table's text.
        Descargo();
    }

    // What follows the tables, which ends the document.
    void Termino(const std::vector<Relation>& relaciones, const std::vector<Consulta>& consultas)
    {
        // "relations" is always written, even as an empty list; "queries" only when there are
        // some.
        json_.Cierro(']');
        json_.Clave("relations");
        json_.AbroLista();
        for (const Relation& r : relaciones) EscriboRelacion(json_, r);
        json_.Cierro(']');
        if (!consultas.empty()) {
            json_.Clave("queries");
            json_.AbroLista();
            for (const Consulta& c : consultas) EscriboConsulta(json_, c);
            json_.Cierro(']');
        }
        json_.Cierro('}');
        texto_ += '\n';
        Descargo();
    }

    // Copies the finished document to standard output.
    void Vuelco()
    {
        // Pending buffered writes are flushed and the file is rewound before it is read back.
        if (std::fflush(archivo_.get()) != 0 || std::fseek(archivo_.get(), 0, SEEK_SET) != 0) FalloTemporal();
        char bloque[1 << 16];
        std::size_t n = 0;
        // fread may return short counts. The loop stops at zero, whether at end of file or on
        // error, and ferror tells the two apart.
        while ((n = std::fread(bloque, 1, sizeof bloque, archivo_.get())) > 0)
            std::cout.write(bloque, static_cast<std::streamsize>(n));
        if (std::ferror(archivo_.get())) FalloTemporal();
        std::cout.flush();
    }

private:
    void Descargo()
    {
        // A short write is a failure; texto_ is cleared only after a complete write.
        if (std::fwrite(texto_.data(), 1, texto_.size(), archivo_.get()) != texto_.size()) FalloTemporal();
        texto_.clear();
    }

    [[noreturn]] static void FalloTemporal()
    {
        throw ErrorJet(error::NoSePuedeAbrir, "No se puede escribir el archivo temporal.");
    }

    Archivo archivo_;
    std::string texto_;
    TextoJson json_;
};

// The relationships whose two tables are both among `nombres` (stored names).
std::vector<Relation> RelacionesEntre(const std::vector<Relation>& todas, const std::set<std::string>& nombres)
{
    std::vector<Relation> entre;
    for (const Relation& r : todas)
        if (nombres.contains(Mayusculas(r.Table)) && nombres.contains(Mayusculas(r.ForeignTable))) entre.push_back(r);
    return entre;
}

void Describo(const OpcionesDescribe& opciones)
{
    const std::string ruta(Recortar(opciones.Base));
    const auto origen = AbroOrigen(ruta);
    const std::string password(Recortar(PasswordPara(ruta, opciones.ArchivoPassword)));
    const auto base = origen->Abrir(ruta, password);
    // Each table is found by its list name, as a script run finds it.
    const std::vector<std::string> nombres = opciones.Tablas.empty() ? NombresListables(*base) : opciones.Tablas;
    EscritorJson json;
    std::set<std::string> descritas;
    std::vector<Omision> omisiones;
    for (const std::string& nombre : nombres) {
        try {
            const TableDef tabla = base->Tabla(nombre);
            descritas.insert(Mayusculas(tabla.Name));
            json.Tabla(tabla);
        } catch (const ErrorJet& e) {
            // Damage in one table leaves that one out; the others are described.
            if (!EsDanio(e)) throw;
            // The omission names the table as it was asked for or listed, not by its stored name.
            omisiones.push_back(OmisionDe("la tabla " + nombre, e));
        }
    }
    // Named tables are described alone; the whole database brings its queries.
    if (opciones.Tablas.empty())
        json.Termino(base->Relations(), base->Consultas());
    else
        json.Termino(RelacionesEntre(base->Relations(), descritas), {});
    // The JSON is printed before the omissions are reported. MuestroOmisiones then throws, so a
    // complete document can still end with SalidaFallo.
    json.Vuelco();
    // The reader's omissions are asked for only after everything has been read from base.
    const auto delLector = base->Omisiones();
    omisiones.insert(omisiones.end(), delLector.begin(), delLector.end());
    MuestroOmisiones(ruta, omisiones);
}

}  // namespace

Subcomando RegistroDescribe(CLI::App& app)
{
    // Shared ownership keeps the option storage that CLI11 writes into alive after this function
    // returns, held by the Ejecutar lambda.
    auto opciones = std::make_shared<OpcionesDescribe>();
    CLI::App* sub = AgregoSubcomando(app, "describe",
                                     "Muestra en JSON los campos e índices de las tablas, sus relaciones y las consultas");
    AgregoOpcionesBase(*sub, *opciones);
    sub->add_option("TABLA", opciones->Tablas,
                    "Nombres de lista de las tablas a describir, sin distinguir mayúsculas; sin ellos, todas las "
                    "que no son de sistema, y las consultas guardadas")
        ->type_name("");
    // Ejecutar runs only after parsing has filled opciones; Ejecuto turns the outcome into the
    // exit status.
    return {sub, [opciones] { return Ejecuto([&] { Describo(*opciones); }); }};
}

}  // namespace tarvilo::cli
