// What the table designer keeps besides types and keys, on the real
// servers, with the scripts that carry it (descriptions, validation rules,
// calculated columns): every description arrives word for word, every rule
// that translates lets a good value in and keeps a bad one out, and a
// calculated column computes what Access computes.
#include "cargada.h"
#include "causas.h"
#include "comparacion.h"
#include "esperados.h"
#include "fixtures.h"
#include "servidor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <regex>
#include <set>
#include <tuple>

namespace tarvilo::prueba {
namespace {

const std::vector<std::string> Opciones{"--comments", "--checks", "--modern"};

struct Fixture {
    std::string_view Archivo, Password;
};

constexpr Fixture ConPropiedades[] = {
    {"nwind.mdb", ""},
    {"complexDataTestV2010.accdb", ""},
    {"propiedadesV2016.accdb", ""},
    {"propiedadesV2019.accdb", ""},
    {"cifradaV2007.accdb", "Test123"},
    {"cifradaV2013.accdb", "1234"},
};

std::string Base(std::string_view archivo)
{
    std::string b(archivo.substr(0, archivo.rfind('.')));
    for (char& c : b)
        if (std::isalnum(static_cast<unsigned char>(c)) == 0) c = '_';
    return b;
}

struct Caso {
    Fixture F;
    ServidorPrueba S;
    std::string Nombre() const { return std::string(S.Nombre) + "_" + Base(F.Archivo); }
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.Nombre(); }

std::vector<Caso> Casos(bool soloConReglas)
{
    std::vector<Caso> r;
    for (const Fixture& f : ConPropiedades) {
        if (soloConReglas && f.Archivo != "nwind.mdb" && f.Archivo.rfind("propiedades", 0) != 0) continue;
        for (const ServidorPrueba& s : ServidoresPrueba) r.push_back({f, s});
    }
    return r;
}

std::string Nombre(const ::testing::TestParamInfo<Caso>& i) { return i.param.Nombre(); }

// ---------------------------------------------------------------------------
// Descriptions

// A description as the test compares it: table and column upper-cased (the
// column empty for the table's own), and the text.
using Descripcion = std::tuple<std::string, std::string, std::string>;

// Each server's descriptions of tables and columns, the text in hexadecimal
// (PostgreSQL, MariaDB) or with "\", CR and LF escaped and between brackets
// (Firebird, whose isql listing would lose blanks and break lines).
std::string ConsultaDescripciones(int motor)
{
    if (motor == 8)
        return "SELECT c.relname, COALESCE(a.attname, ''), encode(convert_to(d.description, 'UTF8'), 'hex') "
               "FROM pg_description d JOIN pg_class c ON c.oid = d.objoid "
               "JOIN pg_namespace n ON n.oid = c.relnamespace "
               "LEFT JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum = d.objsubid AND d.objsubid > 0 "
               "WHERE d.classoid = 'pg_class'::regclass AND n.nspname = 'public' AND c.relkind = 'r'";
    if (motor == 5)
        return "SELECT TABLE_NAME, '', HEX(TABLE_COMMENT) FROM information_schema.TABLES "
               "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_COMMENT <> '' UNION ALL "
               "SELECT TABLE_NAME, COLUMN_NAME, HEX(COLUMN_COMMENT) FROM information_schema.COLUMNS "
               "WHERE TABLE_SCHEMA = DATABASE() AND COLUMN_COMMENT <> ''";
    const std::string texto =
        "'[' || REPLACE(REPLACE(REPLACE(CAST(%s AS VARCHAR(8000) CHARACTER SET UTF8), '\\', '\\\\'), "
        "ASCII_CHAR(13), '\\r'), ASCII_CHAR(10), '\\n') || ']'";
    const auto de = [&](const char* campo) { return std::regex_replace(texto, std::regex("%s"), campo); };
    return "SELECT TRIM(RDB$RELATION_NAME) AS T, '' AS C, " + de("RDB$DESCRIPTION") +
           " AS D FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$DESCRIPTION IS NOT NULL "
           "UNION ALL SELECT TRIM(RDB$RELATION_NAME), TRIM(RDB$FIELD_NAME), " +
           de("RDB$DESCRIPTION") + " FROM RDB$RELATION_FIELDS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
           "AND RDB$DESCRIPTION IS NOT NULL";
}

std::string DeHexadecimal(const std::string& h)
{
    std::string r;
    for (std::size_t i = 0; i + 1 < h.size(); i += 2) r += static_cast<char>(std::stoi(h.substr(i, 2), nullptr, 16));
    return r;
}

std::string DesEscapo(const std::string& e)
{
    std::string r;
    const std::string dentro = e.size() >= 2 && e.front() == '[' && e.back() == ']' ? e.substr(1, e.size() - 2) : e;
    for (std::size_t i = 0; i < dentro.size(); ++i) {
        if (dentro[i] != '\\' || i + 1 == dentro.size()) {
            r += dentro[i];
            continue;
        }
        const char c = dentro[++i];
        r += c == 'r' ? '\r' : c == 'n' ? '\n' : c;
    }
    return r;
}

// SQLite keeps a table's descriptions as comments within the text of its
// CREATE TABLE, which it keeps: the one right after "(" is the table's,
// each other the column's it follows.
std::vector<Descripcion> DescripcionesSqlite(const Cargada& c)
{
    std::vector<Descripcion> r;
    for (const auto& f : c.S->Consulto(c.Base, "SELECT name, hex(sql) FROM sqlite_schema WHERE type = 'table'")) {
        if (f.size() != 2) continue;
        const std::string sql = DeHexadecimal(f[1]);
        std::string columna;  // whose the next comment is; empty: the table's
        bool nombrable = false;
        int nivel = 0;
        for (std::size_t i = 0; i < sql.size(); ++i) {
            const char x = sql[i];
            if (x == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
                const std::size_t fin = sql.find("*/", i + 2);
                std::string texto = sql.substr(i + 3, fin - i - 4);  // within "/* " and " */"
                if (nivel == 1) r.emplace_back(MayusculaUno(f[0]), MayusculaUno(columna), texto);
                i = fin + 1;
            } else if (x == '\'') {
                i = sql.find('\'', i + 1);
                while (i + 1 < sql.size() && sql[i + 1] == '\'') i = sql.find('\'', i + 2);
            } else if (x == '(' || x == ')') {
                nivel += x == '(' ? 1 : -1;
                nombrable = x == '(' && nivel == 1;
            } else if (x == ',' && nivel == 1) {
                nombrable = true;
            } else if (nombrable && x != ' ' && x != '\r' && x != '\n') {
                // The first word of an entry: a column's name, or what opens a constraint.
                std::size_t fin = i;
                if (x == '"') {
                    columna.clear();
                    for (fin = i + 1; fin < sql.size(); ++fin) {
                        if (sql[fin] == '"' && fin + 1 < sql.size() && sql[fin + 1] == '"') ++fin;
                        else if (sql[fin] == '"') break;
                        columna += sql[fin];
                    }
                } else {
                    while (fin < sql.size() && sql[fin] != ' ' && sql[fin] != ',' && sql[fin] != '(') ++fin;
                    columna = sql.substr(i, fin - i);
                    if (fin > i) --fin;
                }
                nombrable = false;
                i = fin;
            }
        }
    }
    std::sort(r.begin(), r.end());
    return r;
}

std::vector<Descripcion> Halladas(const Cargada& c)
{
    if (c.S->Motor() == ServidoresPrueba[3].Motor) return DescripcionesSqlite(c);
    std::vector<Descripcion> r;
    for (const auto& f : c.S->Consulto(c.Base, ConsultaDescripciones(c.Motor))) {
        if (f.size() != 3) continue;
        r.emplace_back(MayusculaUno(f[0]), MayusculaUno(f[1]), c.Motor == 6 ? DesEscapo(f[2]) : DeHexadecimal(f[2]));
    }
    std::sort(r.begin(), r.end());
    return r;
}

// Complex columns are no columns of their table on the server.
std::vector<Descripcion> Esperadas(const std::vector<TableDef>& access, bool enComentario)
{
    // Within a comment of the table's statement, "*/" is broken up; the
    // sqlite3 shell reads a line break as LF alone.
    const auto como = [&](std::string t) {
        if (!enComentario) return t;
        for (auto p = t.find("*/"); p != std::string::npos; p = t.find("*/", p + 2)) t.insert(p + 1, " ");
        for (auto p = t.find("/*"); p != std::string::npos; p = t.find("/*", p + 2)) t.insert(p + 1, " ");
        for (auto p = t.find("\r\n"); p != std::string::npos; p = t.find("\r\n", p)) t.erase(p, 1);
        return t;
    };
    std::vector<Descripcion> r;
    for (const TableDef& t : access) {
        if (!t.Description.empty()) r.emplace_back(MayusculaUno(t.Name), "", como(t.Description));
        for (const Field& f : t.Fields)
            if (!f.Description.empty() && !EsComplejo(f.Type))
                r.emplace_back(MayusculaUno(t.Name), MayusculaUno(f.Name), como(f.Description));
    }
    std::sort(r.begin(), r.end());
    return r;
}

class DescritaEnServidor : public ::testing::TestWithParam<Caso> {};

TEST_P(DescritaEnServidor, LoadsWithEveryDescriptionWordForWord)
{
    const Caso& caso = GetParam();
    SERVIDOR(s, caso.S.Nombre);
    RUTA_FIXTURE(ruta, std::string(caso.F.Archivo));
    const Cargada& c = CargoFixture(*s, caso.F.Archivo, caso.F.Password, Opciones);
    // Where the fixture's own row says it does not load yet, for that cause only.
    if (const Causa prevista = PrevistaModerna(caso.F.Archivo, caso.S.Nombre); prevista != Causa::Carga) {
        EXPECT_EQ(DatosDe(Clasifico(c.Motor, c.Carga)).Nombre, DatosDe(prevista).Nombre) << Describo(c.Carga, s->Nombre());
        return;
    }
    ASSERT_TRUE(c.Carga.Ok) << Describo(c.Carga, s->Nombre());
    std::string perdidas;
    for (const auto& d : Diferencias(c.Access, c.Tablas, c.Comentarios, true)) perdidas += "  " + d + "\n";
    EXPECT_TRUE(perdidas.empty()) << perdidas;
    EXPECT_EQ(Halladas(c), Esperadas(c.Access, c.S->Motor() == ServidoresPrueba[3].Motor));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DescritaEnServidor, ::testing::ValuesIn(Casos(false)), Nombre);

// ---------------------------------------------------------------------------
// Validation rules

// A value each server reads alike, as the text of a literal.
std::string Generico(const Field& f)
{
    switch (f.Type) {
    case tipo::Text:
    case tipo::Memo: return "'x'";
    case tipo::DateTime:
    case tipo::DateTimeExt: return "'2020-01-01'";
    default: return "1";
    }
}

// A row the table takes: a value for every column that must have one
// (required, in the primary key, or a text that refuses the empty string),
// none for autonumbers and computed columns, with `cambios` on top.
std::string Insercion(const Cargada& c, const TableDef& t, const std::vector<std::pair<std::string, std::string>>& cambios)
{
    std::vector<std::pair<std::string, std::string>> valores;
    std::set<std::string> clave;
    for (const Index& i : t.Indexes)
        if (i.Primary)
            for (std::size_t p = 0; p < i.Fields.size();) {
                auto fin = i.Fields.find(';', p);
                if (fin == std::string::npos) fin = i.Fields.size();
                clave.insert(i.Fields.substr(p + 1, fin - p - 1));
                p = fin + 1;
            }
    for (const Field& f : t.Fields) {
        if (EsAutonumerico(f) || !f.Expression.empty() || EsComplejo(f.Type)) continue;
        const bool texto = f.Type == tipo::Text || f.Type == tipo::Memo;
        if (f.Required || clave.count(f.Name) != 0 || (texto && !f.AllowZeroLength)) valores.emplace_back(f.Name, Generico(f));
    }
    for (const auto& [columna, valor] : cambios) {
        const auto ya = std::find_if(valores.begin(), valores.end(), [&](const auto& v) { return v.first == columna; });
        if (ya != valores.end())
            ya->second = valor;
        else
            valores.emplace_back(columna, valor);
    }
    std::string columnas, literales;
    for (const auto& [columna, valor] : valores) {
        columnas += (columnas.empty() ? "" : ", ") + c.Cito(c.Columna(t.Name, columna));
        literales += (literales.empty() ? "" : ", ") + valor;
    }
    return "INSERT INTO " + c.Cito(c.Tabla(t.Name)) + " (" + columnas + ") VALUES (" + literales + ");\n";
}

const TableDef& TablaDe(const Cargada& c, std::string_view nombre)
{
    const auto t = std::find_if(c.Access.begin(), c.Access.end(), [&](const TableDef& x) { return x.Name == nombre; });
    if (t == c.Access.end()) throw std::runtime_error("sin la tabla " + std::string(nombre));
    return *t;
}

// A server's place in ServidoresPrueba, which the tables below follow.
std::size_t PosicionDe(const ServidorPrueba& s)
{
    return static_cast<std::size_t>(
        std::find_if(std::begin(ServidoresPrueba), std::end(ServidoresPrueba),
                     [&](const ServidorPrueba& x) { return x.Nombre == s.Nombre; }) -
        std::begin(ServidoresPrueba));
}

// A rule of a fixture with a value Access takes and one it refuses, both
// from the rule's own text (Access compares text without regard to case).
// `Traduce`: the servers whose scripts carry it (PostgreSQL, MariaDB,
// Firebird, SQLite); where one does not, the script says why in a comment.
struct Regla {
    std::string_view Fixture, Tabla, Columna;  // the column whose value changes
    std::string_view Bueno, Malo;
    std::array<bool, std::size(ServidoresPrueba)> Traduce{true, true, true, true};
    std::vector<std::pair<std::string, std::string>> Resto{};  // other values of the row
};

std::vector<Regla> Reglas()
{
    std::vector<Regla> r = {
        // >=0
        {"nwind.mdb", "Order Details", "UnitPrice", "0", "-0.01"},
        // >0
        {"nwind.mdb", "Order Details", "Quantity", "1", "0"},
        // Between 0 And 1
        {"nwind.mdb", "Order Details", "Discount", "1", "1.5"},
        {"nwind.mdb", "Order Details", "Discount", "0", "-0.25"},
        {"nwind.mdb", "Products", "UnitPrice", "0", "-1"},
        {"nwind.mdb", "Products", "UnitsInStock", "0", "-1"},
        {"nwind.mdb", "Products", "UnitsOnOrder", "0", "-1"},
        {"nwind.mdb", "Products", "ReorderLevel", "0", "-1"},
        // <Date(): MariaDB takes no CURRENT_DATE in a CHECK, nor SQLite the clock.
        {"nwind.mdb", "Employees", "BirthDate", "'1960-05-29'", "'2999-01-01'", {true, false, true, false}},
    };
    for (std::string_view f : {"propiedadesV2016.accdb", "propiedadesV2019.accdb"}) {
        const std::vector<Regla> propias = {
            // Like "[A-Z][A-Z]-####" Or Is Null
            {f, "Artículos", "Código", "'AB-1234'", "'A1-1234'"},
            {f, "Artículos", "Código", "'ab-0001'", "'AB-123'"},
            {f, "Artículos", "Código", "NULL", "'AB-12345'"},
            // >=0
            {f, "Artículos", "Costo", "0", "-1"},
            // Between 0 And 1000000
            {f, "Artículos", "Precio", "1000000", "1000000.01"},
            // In ("Hogar","Oficina","Jardín")
            {f, "Artículos", "Categoría", "'Jardín'", "'Garaje'"},
            {f, "Artículos", "Categoría", "'oficina'", "'Hogares'"},
            // >=#1/1/2000#
            {f, "Artículos", "Alta", "'2000-01-01'", "'1999-12-31'"},
            // The table's: [Precio] >= [Costo]
            {f, "Artículos", "Precio", "5", "4.99", {true, true, true, true}, {{"Costo", "5"}}},
        };
        r.insert(r.end(), propias.begin(), propias.end());
    }
    return r;
}

// The server's report of a broken CHECK constraint, and not of anything else.
bool EsRestriccion(const std::string& error)
{
    static const std::regex check(R"(violates check constraint|CONSTRAINT .* failed|CHECK constraint)", std::regex::icase);
    return std::regex_search(error, check);
}

class ReglasEnServidor : public ::testing::TestWithParam<Caso> {
protected:
    // The row goes in (and out again), or is refused by a CHECK constraint.
    void Pruebo(const Cargada& c, const TableDef& t, const std::vector<std::pair<std::string, std::string>>& valores,
                bool entra, const std::string& que)
    {
        const std::string insercion = Insercion(c, t, valores);
        const Resultado r = c.Cambio(insercion + "DELETE FROM " + c.Cito(c.Tabla(t.Name)) + ";\n");
        if (entra) {
            EXPECT_TRUE(r.Ok) << que << ": no entró\n" << Describo(r, c.S->Nombre());
        } else {
            EXPECT_TRUE(!r.Ok && EsRestriccion(r.Error))
                << que << ": " << (r.Ok ? "entró" : "se rechazó por otra causa") << "\n" << insercion
                << (r.Ok ? "" : Describo(r, c.S->Nombre()));
        }
    }
};

TEST_P(ReglasEnServidor, EveryRuleThatTranslatesIsEnforced)
{
    const Caso& caso = GetParam();
    SERVIDOR(s, caso.S.Nombre);
    RUTA_FIXTURE(ruta, std::string(caso.F.Archivo));
    const Cargada& c = CargoFixture(*s, caso.F.Archivo, caso.F.Password, Opciones);
    ASSERT_TRUE(c.Carga.Ok) << Describo(c.Carga, s->Nombre());
    const std::size_t servidor = PosicionDe(caso.S);
    std::set<std::pair<std::string, std::string>> conCaso;
    for (const Regla& regla : Reglas()) {
        if (regla.Fixture != caso.F.Archivo) continue;
        const TableDef& t = TablaDe(c, regla.Tabla);
        conCaso.emplace(regla.Tabla, regla.Columna);
        const std::string que = std::string(regla.Tabla) + "." + std::string(regla.Columna);
        auto bueno = regla.Resto;
        bueno.emplace_back(regla.Columna, regla.Bueno);
        auto malo = regla.Resto;
        malo.emplace_back(regla.Columna, regla.Malo);
        Pruebo(c, t, bueno, true, que + " = " + std::string(regla.Bueno));
        Pruebo(c, t, malo, !regla.Traduce[servidor], que + " = " + std::string(regla.Malo));
    }
    for (const TableDef& t : c.Access) {
        for (const Field& f : t.Fields) {
            if (!f.ValidationRule.empty()) {
                EXPECT_TRUE(conCaso.count({t.Name, f.Name}) != 0)
                    << "la regla " << f.ValidationRule << " de " << t.Name << "." << f.Name << " no tiene caso";
            }
            // Every text that refuses the empty string, whatever its table.
            if ((f.Type == tipo::Text || f.Type == tipo::Memo) && !f.AllowZeroLength && f.Expression.empty()) {
                const std::string que = t.Name + "." + f.Name;
                Pruebo(c, t, {{f.Name, "'x'"}}, true, que + " = 'x'");
                Pruebo(c, t, {{f.Name, "''"}}, false, que + " = ''");
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ReglasEnServidor, ::testing::ValuesIn(Casos(true)), Nombre);

// ---------------------------------------------------------------------------
// Calculated columns

// A row's stored values and what the calculated column must hold, as
// Access's expression gives it.
struct Calculo {
    std::string_view Columna;
    std::vector<std::pair<std::string, std::string>> Valores;
    std::string_view Resultado;
    bool Numero;
    // The servers whose scripts compute it; where one does not, the script
    // says why, and the column keeps the value a row brings, as Access's.
    std::array<bool, std::size(ServidoresPrueba)> Calcula{true, true, true, true};
};

const Calculo Calculos[] = {
    // [Precio]-[Costo]
    {"Margen", {{"Costo", "1.25"}, {"Precio", "3.5"}}, "2.25", true},
    {"Margen", {{"Costo", "0"}, {"Precio", "1000000"}}, "1000000", true},
    // UCase([Nombre]) & " (" & [Código] & ")": & takes Null as "".
    // SQLite's UPPER changes ASCII letters alone.
    {"Etiqueta", {{"Nombre", "'Mesa de pino'"}, {"Código", "'AB-1234'"}}, "MESA DE PINO (AB-1234)", false,
     {true, true, true, false}},
    {"Etiqueta", {{"Nombre", "'silla'"}, {"Código", "NULL"}}, "SILLA ()", false, {true, true, true, false}},
};

class CalculadaEnServidor : public ::testing::TestWithParam<Caso> {};

TEST_P(CalculadaEnServidor, ComputesWhatAccessComputes)
{
    const Caso& caso = GetParam();
    SERVIDOR(s, caso.S.Nombre);
    RUTA_FIXTURE(ruta, std::string(caso.F.Archivo));
    const Cargada& c = CargoFixture(*s, caso.F.Archivo, caso.F.Password, Opciones);
    ASSERT_TRUE(c.Carga.Ok) << Describo(c.Carga, s->Nombre());
    const TableDef& t = TablaDe(c, "Artículos");
    const std::string tabla = c.Cito(c.Tabla(t.Name));
    for (const Calculo& k : Calculos) {
        SCOPED_TRACE(std::string(k.Columna) + " = " + std::string(k.Resultado));
        auto valores = k.Valores;
        if (!k.Calcula[PosicionDe(caso.S)]) {
            const std::string columna = MayusculaUno(k.Columna);
            EXPECT_TRUE(std::any_of(c.Comentarios.begin(), c.Comentarios.end(), [&](const std::string& x) {
                return x.find(columna) != std::string::npos;
            })) << "el script no dice por qué no calcula " << columna;
            valores.emplace_back(k.Columna, k.Numero ? std::string(k.Resultado) : "'" + std::string(k.Resultado) + "'");
        }
        const Resultado r = c.Cambio(Insercion(c, t, valores));
        ASSERT_TRUE(r.Ok) << Describo(r, s->Nombre());
        const Filas f = s->Consulto(c.Base, "SELECT " + c.Cito(c.Columna(t.Name, k.Columna)) + " FROM " + tabla);
        ASSERT_EQ(f.size(), 1u);
        ASSERT_EQ(f[0].size(), 1u);
        if (k.Numero) {
            EXPECT_DOUBLE_EQ(std::stod(f[0][0]), std::stod(std::string(k.Resultado)));
        } else {
            EXPECT_EQ(f[0][0], k.Resultado);
        }
        ASSERT_TRUE(c.Cambio("DELETE FROM " + tabla + ";\n").Ok);
    }
}

std::vector<Caso> ConCalculadas()
{
    std::vector<Caso> r;
    for (const Caso& c : Casos(true))
        if (c.F.Archivo != "nwind.mdb") r.push_back(c);
    return r;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, CalculadaEnServidor, ::testing::ValuesIn(ConCalculadas()), Nombre);

}  // namespace
}  // namespace tarvilo::prueba
