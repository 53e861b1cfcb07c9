// The rows of the fixtures as the files hold them, against what is known of
// them apart from the reader: the samples' published data, the test suites
// the files come from, what the timing file was written with.
#include "access/origen_access.h"
#include "copias.h"
#include "fixtures.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace tarvilo {
namespace {

using C = Valor::Clase;
using Fila = std::vector<Valor>;

// Holds a table's definition with all its rows read into memory, so the tests can look up rows and
// fields by name instead of by position.
struct Tabla {
    TableDef Def;
    std::vector<Fila> Filas;

    // Finds the field's position by a linear, case-sensitive scan of Def.Fields and returns that
    // slot of the row. An unknown name throws, and at() throws if the row is shorter than the
    // definition.
    const Valor& En(const Fila& fila, const std::string& campo) const
    {
        for (std::size_t i = 0; i < Def.Fields.size(); ++i)
            if (Def.Fields[i].Name == campo) return fila.at(i);
        throw std::runtime_error("falta el campo " + campo);
    }
    // The first row whose `campo` is the integer `valor`.
    const Fila& Donde(const std::string& campo, std::int64_t valor) const
    {
        // A row matches only if the value's class is Entero, so a Null or a text holding the same
        // digits is skipped. When nothing matches it throws instead of returning a row.
        for (const Fila& f : Filas)
            if (En(f, campo).Tipo == C::Entero && En(f, campo).Entero == valor) return f;
        throw std::runtime_error("ninguna fila con " + campo + " = " + std::to_string(valor));
    }
    const Fila& Donde(const std::string& campo, const std::string& valor) const
    {
        // The text counterpart: the class must be Texto and the string must be equal byte for
        // byte.
        for (const Fila& f : Filas)
            if (En(f, campo).Tipo == C::Texto && En(f, campo).Texto == valor) return f;
        throw std::runtime_error("ninguna fila con " + campo + " = " + valor);
    }
};

// Reads every row through the cursor. Each row is pushed as a copy before Siguiente overwrites the
// reused vector again.
Tabla Leo(BaseDatos& base, const std::string& nombre)
{
    // Def is filled first from the table's definition, so En works on the rows that follow.
    Tabla t{base.Tabla(nombre), {}};
    const auto filas = base.Filas(nombre);
    Fila f;
    while (filas->Siguiente(f)) t.Filas.push_back(f);
    return t;
}

// A non-text value gives a marker string, so an expectation on text fails visibly instead of
// comparing an empty Texto field.
std::string Texto(const Valor& v) { return v.Tipo == C::Texto ? v.Texto : "<no es texto>"; }
// Copies the byte vector into a std::string so the tests can use substr and compare with string
// literals.
std::string Bytes(const Valor& v) { return std::string(v.Bytes.begin(), v.Bytes.end()); }

// A day number as Access shows it: the integer part counts days from
// 1899-12-30 (back, when negative), the fraction is the time of day.
std::string FechaAccess(double dias)
{
    // Truncation goes toward zero, and the time comes from the absolute fraction. So -1.75 gives
    // day -1 and 0.75 × 86400 = 64800 s, which is 1899-12-29 18:00:00, not day -2 at 06:00.
    const double entero = std::trunc(dias);
    const long long segundos = std::llround(std::fabs(dias - entero) * 86400);
    // Days from 0000-03-01, then the civil date of that count.
    long long z = static_cast<long long>(entero) + 693899;
    // 146097 is the day count of a 400-year Gregorian cycle. For negative z the subtraction makes
    // the division round down, so the era is a floor.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long dia = z - era * 146097;
    // This is the year within the era, counted from March, with the leap days of the 4, 100 and
    // 400-year rules removed.
    const long long anio = (dia - dia / 1460 + dia / 36524 - dia / 146096) / 365;
    const long long enAnio = dia - (365 * anio + anio / 4 - anio / 100);
    // Month index counted from March: 0 is March, 10 is January and 11 is February.
    const long long mp = (5 * enAnio + 2) / 153;
    const long long d = enAnio - (153 * mp + 2) / 5 + 1;
    const long long m = mp < 10 ? mp + 3 : mp - 9;
    char texto[128];
    // January and February belong to the next civil year, hence the + (m <= 2). Years below 1000
    // are padded to four digits, as in 0100-01-01.
    std::snprintf(texto, sizeof texto, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld", anio + era * 400 + (m <= 2), m, d,
                  segundos / 3600, segundos / 60 % 60, segundos % 60);
    return texto;
}

// Opens a fixture with the Access source. The password defaults to empty for files that are not
// encrypted.
std::unique_ptr<BaseDatos> Abro(const std::filesystem::path& ruta, const std::string& password = "")
{
    return OrigenAccess().Abrir(ruta.string(), password);
}

// For each file and table, every row must have exactly one value per field. Texto may be filled
// only for Texto, Decimal and FechaExtendida, and Bytes only for Binario and Guid. The row count
// must match, and the cursor must stay at its end.
TEST(Filas, EveryTableGivesEveryRowWithOneValuePerField)
{
    const struct {
        const char* archivo;
        const char* password;
        std::vector<std::pair<std::string, std::size_t>> tablas;
    } casos[] = {
        {"nwind.mdb", "",
         {{"Order Details", 2155}, {"Orders", 830}, {"Products", 77}, {"Shippers", 3}, {"Categories", 8},
          {"Customers", 91}, {"Employees", 9}, {"Suppliers", 29}, {"Umsätze", 830}}},
        {"testV1997.mdb", "", {{"Table1", 2}, {"Table2", 0}, {"Table3", 0}, {"Table4", 0}}},
        {"indexTestV2000.mdb", "", {{"Table1", 4}, {"Table2", 3}, {"Table3", 4}}},
        {"compIndexTestV2000.mdb", "", {{"Table1", 512}}},
        {"fixedNumericTestV2000.mdb", "", {{"test", 1}}},
        {"delColTestV2000.mdb", "", {{"Table1", 2}}},
        {"weirdObjectNames.mdb", "", {{"19 MB 01 BEZAHLT ???", 1}}},
        {"complexDataTestV2010.accdb", "", {{"Table1", 4}}},
        {"propiedadesV2016.accdb", "", {{"Artículos", 5}}},
        {"propiedadesV2019.accdb", "", {{"Artículos", 5}}},
        {"cifradaV2013.accdb", "1234", {{"Customers", 7}}},
        {"cifradaV2007.accdb", "Test123", {{"Table1", 1}}},
    };
    // One row vector for everything, as a run reuses it: nothing of one row may stay in the next.
    Fila f(3);
    // Stale text and bytes, plus a size of 3 that fits no table, so a reader that does not resize
    // the row and clear each value fails the checks below.
    f[0].Texto = "de otra fila";
    f[1].Bytes = {1, 2, 3};
    for (const auto& c : casos) {
        RUTA_FIXTURE(ruta, c.archivo);
        const auto base = Abro(ruta, c.password);
        for (const auto& [nombre, filas] : c.tablas) {
            const std::size_t campos = base->Tabla(nombre).Fields.size();
            const auto cursor = base->Filas(nombre);
            std::size_t leidas = 0;
            while (cursor->Siguiente(f)) {
                ++leidas;
                // ASSERT ends the test at the first row of the wrong width, because the value
                // checks below would otherwise pair values with the wrong fields.
                ASSERT_EQ(f.size(), campos) << c.archivo << " " << nombre;
                for (const Valor& v : f) {
                    const bool texto = v.Tipo == C::Texto || v.Tipo == C::Decimal || v.Tipo == C::FechaExtendida;
                    const bool bytes = v.Tipo == C::Binario || v.Tipo == C::Guid;
                    EXPECT_TRUE(texto || v.Texto.empty()) << c.archivo << " " << nombre;
                    EXPECT_TRUE(bytes || v.Bytes.empty()) << c.archivo << " " << nombre;
                }
            }
            EXPECT_EQ(leidas, filas) << c.archivo << " " << nombre;
            // A further call after the end must still report no row.
            EXPECT_FALSE(cursor->Siguiente(f)) << "después de la última";
        }
    }
}

TEST(Filas, AnUnknownTableIsNotFound)
{
    RUTA_FIXTURE(ruta, "nwind.mdb");
    // Only ErrorJet is caught here; any other exception escapes, and gtest reports the test as
    // failed.
    try {
        Abro(ruta)->Filas("NoExiste");
        FAIL() << "se leyó";
    } catch (const ErrorJet& e) {
        EXPECT_EQ(e.Numero, error::ElementoNoEncontrado);
    }
}

// Northwind's published sample data.
TEST(Filas, NorthwindAsTheSampleHasIt)
{
    RUTA_FIXTURE(ruta, "nwind.mdb");
    const auto base = Abro(ruta);

    const Tabla clientes = Leo(*base, "customers");  // Jet finds it whatever the case
    // Field names given to En must match exactly, unlike the table name above.
    const Fila& alfki = clientes.Donde("CustomerID", "ALFKI");
    EXPECT_EQ(Texto(clientes.En(alfki, "CompanyName")), "Alfreds Futterkiste");
    // A missing region is Nulo, not an empty Texto.
    EXPECT_EQ(clientes.En(alfki, "Region").Tipo, C::Nulo);
    EXPECT_EQ(Texto(clientes.En(clientes.Donde("CustomerID", "ANATR"), "Address")), "Avda. de la Constitución 2222");

    const Tabla pedidos = Leo(*base, "Orders");
    const Fila& p10248 = pedidos.Donde("OrderID", 10248);
    EXPECT_EQ(Texto(pedidos.En(p10248, "CustomerID")), "VINET");
    EXPECT_EQ(pedidos.En(p10248, "OrderDate").Tipo, C::Fecha);
    // OrderDate holds a day number in Real, which FechaAccess turns into text.
    EXPECT_EQ(FechaAccess(pedidos.En(p10248, "OrderDate").Real), "1994-08-04 00:00:00");
    EXPECT_EQ(pedidos.En(p10248, "Freight").Tipo, C::Moneda);
    EXPECT_EQ(pedidos.En(p10248, "Freight").Entero, 323800);  // 32.38
    EXPECT_EQ(pedidos.En(pedidos.Donde("OrderID", 11077), "ShippedDate").Tipo, C::Nulo);

    const Tabla productos = Leo(*base, "Products");
    const Fila& gumbo = productos.Donde("ProductID", 5);
    // Moneda keeps the amount times 10,000 in Entero, so 213500 is 21.35.
    EXPECT_EQ(productos.En(gumbo, "UnitPrice").Entero, 213500);
    EXPECT_EQ(productos.En(gumbo, "Discontinued").Tipo, C::Booleano);
    // Booleano carries true as 1 and false as 0 in Entero.
    EXPECT_EQ(productos.En(gumbo, "Discontinued").Entero, 1);
    const Fila& blaye = productos.Donde("ProductID", 38);
    EXPECT_EQ(Texto(productos.En(blaye, "ProductName")), "Côte de Blaye");
    EXPECT_EQ(productos.En(blaye, "UnitPrice").Entero, 2635000);
    EXPECT_EQ(productos.En(blaye, "Discontinued").Entero, 0);
    EXPECT_EQ(productos.En(blaye, "UnitsInStock").Tipo, C::Entero);
    EXPECT_EQ(productos.En(blaye, "UnitsInStock").Entero, 17);

    // Photos are OLE objects of some 21 KB over a chain of long-value pages; notes are memos.
    const Tabla empleados = Leo(*base, "Employees");
    // For each employee: the photo size in bytes, the start of the notes and their full length.
    const struct {
        std::int64_t id;
        std::size_t foto;
        const char* notas;
        std::size_t largo;
    } casos[] = {{1, 21626, "Education includes a BA in psychology", 175}, {3, 21722, "Janet has a BS degree", 239}};
    for (const auto& c : casos) {
        const Fila& e = empleados.Donde("EmployeeID", c.id);
        const Valor& foto = empleados.En(e, "Photo");
        EXPECT_EQ(foto.Tipo, C::Binario);
        EXPECT_EQ(foto.Bytes.size(), c.foto);
        // The header of an OLE object as Access stores it.
        EXPECT_EQ(Bytes(foto).substr(0, 4), std::string("\x15\x1C\x2F\x00", 4));
        // rfind with position 0 looks for the text only at the start, so this is a prefix test.
        EXPECT_EQ(Texto(empleados.En(e, "Notes")).rfind(c.notas, 0), 0u);
        EXPECT_EQ(Texto(empleados.En(e, "Notes")).size(), c.largo);
    }
    EXPECT_EQ(FechaAccess(empleados.En(empleados.Donde("EmployeeID", 1), "BirthDate").Real), "1948-12-08 00:00:00");
    EXPECT_EQ(empleados.En(empleados.Donde("EmployeeID", 2), "ReportsTo").Tipo, C::Nulo);
}

// The rows jackcess's own tests expect of these files.
TEST(Filas, EveryCommonTypeOfAccess97AndTheDecimalsOf2000)
{
    RUTA_FIXTURE(ruta, "testV1997.mdb");
    const Tabla t = Leo(*Abro(ruta), "Table1");
    ASSERT_EQ(t.Filas.size(), 2u);
    // Rows come in the order the file holds them, and the values checked are those of the second
    // one.
    const Fila& f = t.Filas[1];
    EXPECT_EQ(Texto(t.En(f, "A")), "abcdefg");
    EXPECT_EQ(Texto(t.En(f, "B")), "hijklmnop");
    EXPECT_EQ(t.En(f, "C").Entero, 2);          // Byte
    EXPECT_EQ(t.En(f, "D").Entero, 222);        // Integer
    EXPECT_EQ(t.En(f, "E").Entero, 333333333);  // Long
    EXPECT_EQ(t.En(f, "F").Tipo, C::Doble);
    // Exact equality holds only if the stored double is the one nearest to 444.555.
    EXPECT_EQ(t.En(f, "F").Real, 444.555);
    EXPECT_EQ(FechaAccess(t.En(f, "G").Real), "1974-09-21 00:00:00");
    EXPECT_EQ(t.En(f, "H").Tipo, C::Moneda);
    EXPECT_EQ(t.En(f, "H").Entero, 35000);  // 3.5
    EXPECT_EQ(t.En(f, "I").Entero, 1);
    EXPECT_EQ(FechaAccess(t.En(t.Filas[0], "G").Real), "1981-12-12 00:00:00");
    EXPECT_EQ(t.En(t.Filas[0], "I").Tipo, C::Booleano);
    EXPECT_EQ(t.En(t.Filas[0], "I").Entero, 0);

    RUTA_FIXTURE(numericos, "fixedNumericTestV2000.mdb");
    const Tabla d = Leo(*Abro(numericos), "test");
    ASSERT_EQ(d.Filas.size(), 1u);
    EXPECT_EQ(Texto(d.En(d.Filas[0], "col1")), "some data");
    // Decimal values come as text, so they are compared as strings, col2 through col7.
    const char* decimales[] = {"1", "0", "0", "4", "-1", "1"};
    for (int i = 0; i < 6; ++i) {
        const Valor& v = d.En(d.Filas[0], "col" + std::to_string(i + 2));
        EXPECT_EQ(v.Tipo, C::Decimal);
        EXPECT_EQ(v.Texto, decimales[i]) << "col" << i + 2;
    }

    // Two columns were deleted: the others keep their places in old rows.
    RUTA_FIXTURE(borradas, "delColTestV2000.mdb");
    const Tabla b = Leo(*Abro(borradas), "Table1");
    ASSERT_EQ(b.Filas.size(), 2u);
    // En goes by name, so these checks do not depend on the positions the deleted columns left
    // behind.
    EXPECT_EQ(b.En(b.Filas[0], "id").Entero, 0);
    EXPECT_EQ(b.En(b.Filas[0], "id2").Entero, 2);
    EXPECT_EQ(Texto(b.En(b.Filas[0], "data")), "foo");
    EXPECT_EQ(Texto(b.En(b.Filas[0], "data2")), "foo2");
    EXPECT_EQ(b.En(b.Filas[1], "id").Entero, 3);
    EXPECT_EQ(Texto(b.En(b.Filas[1], "data2")), "bar2");
}

// What the two files were written with (their README): calculated columns
// give their stored result, Large Number its 64 bits, Date/Time Extended its 100 ns.
TEST(Filas, LargeNumberCalculatedAndExtendedDate)
{
    // Both files must give the same values for every check in this loop.
    for (const char* archivo : {"propiedadesV2016.accdb", "propiedadesV2019.accdb"}) {
        RUTA_FIXTURE(ruta, archivo);
        const Tabla t = Leo(*Abro(ruta), "Artículos");
        ASSERT_EQ(t.Filas.size(), 5u);
        // 2^53 + 1: a double would lose the last unit.
        EXPECT_EQ(t.En(t.Donde("Id", 3), "Unidades").Entero, 9007199254740993);
        for (const Fila& f : t.Filas) {
            const Valor& margen = t.En(f, "Margen");
            EXPECT_EQ(margen.Tipo, C::Moneda) << archivo;
            // The calculated margin is the difference of two Moneda integers at the same 10,000
            // scale, so the subtraction is exact.
            EXPECT_EQ(margen.Entero, t.En(f, "Precio").Entero - t.En(f, "Costo").Entero) << archivo;
            std::string nombre = Texto(t.En(f, "Nombre"));
            // g_utf8_strup upper-cases whole UTF-8 characters, so í becomes Í. The returned buffer
            // belongs to the caller and is released with g_free below.
            gchar* mayusculas = g_utf8_strup(nombre.c_str(), -1);
            EXPECT_EQ(Texto(t.En(f, "Etiqueta")), std::string(mayusculas) + " (" + Texto(t.En(f, "Código")) + ")");
            g_free(mayusculas);
        }
        // A fixed case, so the rule above is also checked against a literal.
        EXPECT_EQ(Texto(t.En(t.Donde("Id", 4), "Etiqueta")), "ARTÍCULO 3 D'OR (AB-0003)");
    }
    RUTA_FIXTURE(ruta, "propiedadesV2019.accdb");
    const Tabla t = Leo(*Abro(ruta), "Artículos");
    const char* revisado[] = {"1601", "1701", "1801", "1901", "2001"};
    for (std::int64_t id = 1; id <= 5; ++id) {
        const Valor& v = t.En(t.Donde("Id", id), "Revisado");
        EXPECT_EQ(v.Tipo, C::FechaExtendida);
        // Extended dates come as text with seven fractional digits, which are the 100 ns steps.
        // Here they cover the years 1601 to 2001.
        EXPECT_EQ(v.Texto, std::string(revisado[id - 1]) + "-12-31 23:59:59.1234567");
    }
}

// jackcess's tests of this file: values by row, attachments by file name
// and content, and the version history left out.
TEST(Filas, MultiValueAndAttachmentColumnsGiveTheirValues)
{
    RUTA_FIXTURE(ruta, "complexDataTestV2010.accdb");
    const Tabla t = Leo(*Abro(ruta), "Table1");
    ASSERT_EQ(t.Filas.size(), 4u);
    const std::string datos1 = "this is some test data for attachment.";
    const std::string datos2 = "this is some more test data for attachment.";
    const struct {
        const char* id;
        std::vector<std::string> valores;
        std::vector<std::pair<std::string, std::string>> adjuntos;
        const char* memo;
    } casos[] = {
        {"row1", {}, {}, nullptr},
        {"row2", {"value1", "value4"}, {{"test_data.txt", datos1}, {"test_data2.txt", datos2}}, "row2-memo"},
        {"row3", {"value1", "value2", "value3", "value4"}, {}, "row3-memo-again"},
        {"row4", {}, {{"test_data2.txt", datos2}}, "row4-memo"},
    };
    for (const auto& c : casos) {
        // Rows are found by the text of the id column.
        const Fila& f = t.Donde("id", c.id);
        const Valor& multi = t.En(f, "multi-value-data");
        ASSERT_EQ(multi.Tipo, C::Compleja) << c.id;
        std::vector<std::string> valores;
        // Each multi-value entry is a one-field row. The values are gathered in order and compared
        // as a whole list, so both order and count matter.
        for (const Fila& v : multi.Filas) {
            EXPECT_EQ(v.size(), 1u);
            valores.push_back(Texto(v.at(0)));
        }
        EXPECT_EQ(valores, c.valores) << c.id;

        const Valor& adjuntos = t.En(f, "attach-data");
        ASSERT_EQ(adjuntos.Tipo, C::Compleja) << c.id;
        ASSERT_EQ(adjuntos.Filas.size(), c.adjuntos.size()) << c.id;
        for (std::size_t i = 0; i < c.adjuntos.size(); ++i) {
            const Fila& a = adjuntos.Filas[i];
            // Each attachment row has four fields: file name, extension, content, and a date that
            // may be Null.
            ASSERT_EQ(a.size(), 4u);
            EXPECT_EQ(Texto(a[0]), c.adjuntos[i].first);
            EXPECT_EQ(Texto(a[1]), "txt");
            EXPECT_EQ(a[2].Tipo, C::Binario);
            EXPECT_EQ(Bytes(a[2]), c.adjuntos[i].second);
            EXPECT_TRUE(a[3].Tipo == C::Fecha || a[3].Tipo == C::Nulo);
        }

        const Valor& memo = t.En(f, "append-memo-data");
        // row1 has no memo, so its value must be Nulo with an empty Texto.
        EXPECT_EQ(memo.Tipo, c.memo == nullptr ? C::Nulo : C::Texto) << c.id;
        EXPECT_EQ(memo.Texto, c.memo == nullptr ? "" : c.memo) << c.id;
        for (std::size_t i = 0; i < t.Def.Fields.size(); ++i) {
            // Version-history columns are found by field type. f[i] lines up with Def.Fields[i],
            // as the first test checks for every row.
            if (t.Def.Fields[i].Type == tipo::VersionHistory) {
                EXPECT_EQ(f[i].Tipo, C::Nulo) << c.id;
            }
        }
    }
}

// The timing file, unpacked for the test: its README says what it holds.
class BigData : public ::testing::Test {
protected:
    // Skips when the compressed file is absent. Otherwise it unpacks the file through the shell
    // with gzip into a temporary folder, and a non-zero exit status fails the setup.
    void SetUp() override
    {
        const std::filesystem::path gz = std::filesystem::path(TARVILO_BENCH) / "bigdata.mdb.gz";
        // GTEST_SKIP in SetUp also keeps the test body from running.
        if (!std::filesystem::exists(gz)) GTEST_SKIP() << "Sin archivo de tiempos: falta " << gz << " (TARVILO_BENCH)";
        ruta_ = temporal_ / "bigdata.mdb";
        const std::string orden = "gzip -dc '" + gz.string() + "' > '" + ruta_.string() + "'";
        ASSERT_EQ(std::system(orden.c_str()), 0);
    }
    prueba::CarpetaTemporal temporal_;
    // Points at the unpacked file inside temporal_ and is set only once SetUp has got that far.
    std::filesystem::path ruta_;
};

TEST_F(BigData, EveryRowAndTheTrickyValues)
{
    const auto base = Abro(ruta_);
    // The row counts of these two tables are checked without keeping their rows.
    EXPECT_EQ(Leo(*base, "Pedidos").Filas.size(), 40000u);
    EXPECT_EQ(Leo(*base, "Líneas de Pedido").Filas.size(), 99848u);
    const Tabla c = Leo(*base, "Clientes");
    ASSERT_EQ(c.Filas.size(), 10000u);

    // Gives the raw 64 bits of a double, for values that == cannot tell apart, such as -0.0 and
    // 0.0.
    const auto bits = [](double d) {
        std::uint64_t b;
        std::memcpy(&b, &d, sizeof b);
        return b;
    };
    const Fila& uno = c.Donde("Id", 1);
    const Fila& dos = c.Donde("Id", 2);
    const Fila& tres = c.Donde("Id", 3);
    EXPECT_EQ(FechaAccess(c.En(uno, "Alta").Real), "1753-01-01 00:00:00");
    EXPECT_EQ(FechaAccess(c.En(tres, "Alta").Real), "9999-12-31 23:59:59");
    // A year below 1000 reaches FechaAccess as a negative day number and comes out zero-padded.
    EXPECT_EQ(FechaAccess(c.En(c.Donde("Id", 9954), "Alta").Real), "0100-01-01 12:00:00");
    // This compares the raw double; the next check shows how FechaAccess prints that same number.
    EXPECT_EQ(c.En(c.Donde("Id", 9956), "Alta").Real, -1.75);
    EXPECT_EQ(FechaAccess(-1.75), "1899-12-29 18:00:00");
    EXPECT_EQ(c.En(c.Donde("Id", 9955), "Alta").Tipo, C::Nulo);

    // The full int64 range must come through unchanged, from the largest Saldo to the smallest.
    EXPECT_EQ(c.En(uno, "Saldo").Entero, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(c.En(dos, "Saldo").Entero, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(c.En(dos, "Tasa").Real, -std::numeric_limits<double>::max());
    EXPECT_EQ(bits(c.En(tres, "Tasa").Real), 1u);  // 5e-324, the smallest denormal
    EXPECT_EQ(bits(c.En(c.Donde("Id", 9994), "Tasa").Real), 0x8000000000000000u);  // -0.0
    EXPECT_EQ(c.En(c.Donde("Id", 9996), "Tasa").Real, 0.1);
    EXPECT_EQ(c.En(c.Donde("Id", 9997), "Tasa").Real, 1.0 / 3.0);
    EXPECT_EQ(c.En(dos, "Peso").Tipo, C::Simple);
    // 148647.875 needs 21 significant bits, so a float holds it exactly and exact equality holds.
    EXPECT_EQ(c.En(dos, "Peso").Real, 148647.875);
    // A Decimal read as text keeps its four fractional digits.
    EXPECT_EQ(c.En(uno, "Cantidad").Texto, "2464689020.4447");
    EXPECT_EQ(c.En(dos, "Cantidad").Tipo, C::Nulo);

    // Null and an empty string stay distinct: Notas is Nulo for one client and an empty Texto for
    // the next.
    EXPECT_EQ(c.En(uno, "Notas").Tipo, C::Nulo);
    EXPECT_EQ(c.En(dos, "Notas").Tipo, C::Texto);
    EXPECT_EQ(c.En(dos, "Notas").Texto, "");
    // Checks UTF-8 for a character outside the Basic Multilingual Plane, which takes four bytes.
    EXPECT_EQ(Texto(c.En(dos, "Ciudad")), "emoji \U0001F600");
    EXPECT_EQ(Texto(c.En(tres, "Nombre")), "Ελλάδα   Zürich comillas \"dobles\" 2");
    EXPECT_EQ(Texto(c.En(tres, "Notas")).rfind("línea\r\nnueva Москва 한국어 NULL € 1.234,56 o'Brien", 0), 0u);

    // A Guid keeps its 16 bytes in Bytes, and the whole vector is compared below.
    EXPECT_EQ(c.En(uno, "Codigo").Tipo, C::Guid);
    const std::vector<std::uint8_t> guid = {0x3D, 0x62, 0x97, 0x53, 0x1E, 0x35, 0x2A, 0x13,
                                            0xA5, 0xA4, 0x14, 0x5B, 0xBD, 0x1E, 0x94, 0x42};
    EXPECT_EQ(c.En(uno, "Codigo").Bytes, guid);
    EXPECT_EQ(c.En(dos, "Huella").Bytes, (std::vector<std::uint8_t>{0xDC, 0x4A, 0x61, 0xAF, 0x26, 0xF4}));

    // The longest memo passes 65,535 characters, and the largest OLE value 64 KB.
    std::size_t notas = 0, foto = 0;
    for (const Fila& f : c.Filas) {
        // g_utf8_strlen counts characters, not bytes, so the maximum is in characters. A Null note
        // has an empty Texto and counts 0.
        notas = std::max(notas, static_cast<std::size_t>(g_utf8_strlen(c.En(f, "Notas").Texto.c_str(), -1)));
        foto = std::max(foto, c.En(f, "Foto").Bytes.size());
    }
    // 69673 characters is past 65,535, and the 67200 bytes of the largest photo are past 65,536.
    EXPECT_EQ(notas, 69673u);
    EXPECT_EQ(foto, 67200u);
}

}  // namespace
}  // namespace tarvilo
