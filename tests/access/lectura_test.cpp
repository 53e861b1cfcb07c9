// What the reader makes of the fixtures: tables in catalog order, fields as
// the Jet object model shows them, indexes with their key columns.
#include "access/cabecera_jet.h"
#include "access/cargo_tablas.h"
#include "access/mdb.h"
#include "access/origen_access.h"
#include "copias.h"
#include "fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tarvilo {
namespace {

std::unique_ptr<BaseDatos> Abro(const std::filesystem::path& ruta)
{
    // Every fixture here opens with "ucanaccess": password.mdb needs exactly that password, and a
    // file without one opens with any password, as password_test.cpp checks.
    return OrigenAccess().Abrir(ruta.string(), "ucanaccess");
}

// Throws instead of returning end() so that a missing field fails the test with its name, rather
// than dereferencing past the vector.
const Field& Campo(const TableDef& t, const std::string& nombre)
{
    const auto it = std::find_if(t.Fields.begin(), t.Fields.end(), [&](const Field& f) { return f.Name == nombre; });
    if (it == t.Fields.end()) throw std::runtime_error("falta el campo " + nombre);
    return *it;
}

// Name and key text of each index, in stored order.
std::vector<std::pair<std::string, std::string>> Indices(const TableDef& t)
{
    // Index keys come as text: each column carries a "+" or "-" direction, and the columns are
    // joined by ";". For example, "+OrderID;+ProductID" is a two-column ascending key.
    std::vector<std::pair<std::string, std::string>> r;
    for (const Index& i : t.Indexes) r.emplace_back(i.Name, i.Fields);
    return r;
}

// Each expected list is compared whole and in order, so a table that is missing, added or moved
// fails the case. An empty list expects the file to report no local tables at all.
TEST(Lectura, ListsTheLocalTablesOfEveryFixtureInCatalogOrder)
{
    const struct {
        const char* archivo;
        std::vector<std::string> tablas;
    } casos[] = {
        {"nwind.mdb",
         {"Order Details", "Orders", "Products", "Shippers", "Categories", "Customers", "Employees", "Suppliers",
          "Umsätze"}},
        {"testV1997.mdb", {"Table1", "Table2", "Table3", "Table4"}},
        {"indexTestV2000.mdb", {"Table1", "Table2", "Table3"}},
        {"compIndexTestV2000.mdb", {"Table1"}},
        {"fixedNumericTestV2000.mdb", {"test"}},
        {"delColTestV2000.mdb", {"Table1"}},
        {"weirdObjectNames.mdb", {"19 MB 01 BEZAHLT ???"}},
        {"password.mdb", {}},
        {"adox_jet4.mdb", {}},
        {"linked.mdb", {}},
    };
    for (const auto& c : casos) {
        RUTA_FIXTURE(ruta, c.archivo);
        OrigenAccess origen;
        // The file name is streamed into the failure message because all the fixtures share this
        // one loop.
        EXPECT_EQ(CargoTablas(origen, ruta.string(), "ucanaccess"), c.tablas) << c.archivo;
    }
}

// Guards the checks against rejecting what is sound: every table of every
// fixture reads, system tables included, and no index is left without a key.
TEST(Lectura, EveryTableOfEveryFixtureReads)
{
    // This list adds the .accdb fixtures, which the libmdb comparison below leaves out.
    for (const char* archivo : {"nwind.mdb", "testV1997.mdb", "indexTestV2000.mdb", "compIndexTestV2000.mdb",
                                "fixedNumericTestV2000.mdb", "delColTestV2000.mdb", "weirdObjectNames.mdb",
                                "password.mdb", "adox_jet4.mdb", "linked.mdb", "complexDataTestV2010.accdb",
                                "propiedadesV2016.accdb", "propiedadesV2019.accdb"}) {
        RUTA_FIXTURE(ruta, archivo);
        const auto base = Abro(ruta);
        // TableDefs() supplies the names and Tabla() reads each definition, so a table listed but
        // refused by the checks fails here.
        for (const EntradaTabla& e : base->TableDefs()) {
            const TableDef t = base->Tabla(e.Name);
            EXPECT_FALSE(t.Fields.empty()) << archivo << " " << e.Name;
            for (const Index& i : t.Indexes) {
                EXPECT_FALSE(i.Fields.empty()) << archivo << " " << e.Name << " " << i.Name;
                // An index name starting with ".r" counts as internal and must never be listed;
                // rfind with position 0 only tests for a prefix.
                EXPECT_NE(i.Name.rfind(".r", 0), 0u) << archivo << " " << e.Name << " " << i.Name;
            }
        }
    }
}

// The reader takes a table's columns from the definition it checked, not
// from libmdb: every column of every fixture, Jet 3 and Jet 4, reads as
// libmdb's own table and column readers, with its property parser, read it.
TEST(Lectura, EveryColumnAsLibmdbReadsIt)
{
    for (const char* archivo : {"nwind.mdb", "testV1997.mdb", "indexTestV2000.mdb", "compIndexTestV2000.mdb",
                                "fixedNumericTestV2000.mdb", "delColTestV2000.mdb", "weirdObjectNames.mdb"}) {
        RUTA_FIXTURE(ruta, archivo);
        const auto base = Abro(ruta);
        // A second, independent libmdb handle on the same file supplies the reference reading that
        // the reader's result is compared against.
        MdbHandle* mdb = mdb_open(ruta.c_str(), MDB_NOFLAGS);
        ASSERT_NE(mdb, nullptr);
        ASSERT_NE(mdb_read_catalog(mdb, MDB_TABLE), nullptr);
        // The catalog read with MDB_TABLE drives the loop, and every entry is looked up in the
        // reader by its object_name.
        for (guint i = 0; i < mdb->num_catalog; ++i) {
            auto* entrada = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
            MdbTableDef* tabla = mdb_read_table(entrada);
            ASSERT_NE(tabla, nullptr);
            ASSERT_NE(mdb_read_columns(tabla), nullptr);
            const TableDef t = base->Tabla(entrada->object_name);
            // This is an ASSERT, not an EXPECT: the loop below indexes t.Fields by libmdb's column
            // position, so the sizes must match before any access.
            ASSERT_EQ(t.Fields.size(), tabla->columns->len) << archivo << " " << t.Name;
            for (guint c = 0; c < tabla->columns->len; ++c) {
                const auto* col = static_cast<const MdbColumn*>(g_ptr_array_index(tabla->columns, c));
                const Field& f = t.Fields[c];
                const std::string donde = std::string(archivo) + " " + t.Name + " " + col->name;
                EXPECT_EQ(f.Name, col->name) << donde;
                // Decimal, and MSysAccessObjects' long binary of fixed size, have file codes of their own.
                const bool binarioFijo = col->col_type == 0x11;
                // Apart from the two codes mapped here, the reader's Type must equal libmdb's
                // column code unchanged.
                EXPECT_EQ(col->col_type == 0x10 ? tipo::Decimal : binarioFijo ? tipo::LongBinary : col->col_type,
                          f.Type)
                    << donde;
                // Jet 4 sizes text in bytes of UTF-16.
                const int tamano = f.Type == tipo::Text && !IS_JET3(mdb) ? col->col_size / 2 : col->col_size;
                // For the fixed-size binary, the reader must report no size at all, whatever
                // libmdb gives.
                EXPECT_EQ(f.Size, binarioFijo ? 0 : tamano) << donde;
                // Only the presence of an attribute is compared: the reader's Attributes is
                // nonzero exactly where libmdb flags a long autonumber.
                EXPECT_EQ(f.Attributes != 0, col->is_long_auto != 0) << donde;
                const char* requerido = mdb_col_get_prop(col, "Required");
                // A Required property that is absent, or has any text but "yes", must read as not
                // required.
                EXPECT_EQ(f.Required, requerido != nullptr && std::string(requerido) == "yes") << donde;
                const char* defecto = mdb_col_get_prop(col, "DefaultValue");
                // An absent DefaultValue must read as an empty string, not as a distinct missing
                // state.
                EXPECT_EQ(f.DefaultValue, defecto != nullptr ? defecto : "") << donde;
                if (f.Type == tipo::Decimal) {
                    EXPECT_EQ(f.Precision, col->col_scale) << donde;
                    EXPECT_EQ(f.Scale, col->col_prec) << donde;
                }
            }
            // The libmdb table definition is freed on each pass, and the handle is closed after
            // the file's last table.
            mdb_free_tabledef(tabla);
        }
        mdb_close(mdb);
    }
}

TEST(Lectura, NorthwindOrdersAsTheObjectModelShowsIt)
{
    RUTA_FIXTURE(ruta, "nwind.mdb");
    const auto base = Abro(ruta);
    const TableDef orders = base->Tabla("Orders");
    // A plain user table has Attributes 0, while the autonumber OrderID carries
    // AtributoAutoIncremento.
    EXPECT_EQ(orders.Attributes, 0);
    ASSERT_EQ(orders.Fields.size(), 14u);
    EXPECT_EQ(orders.Fields[0].Name, "OrderID");
    EXPECT_EQ(orders.Fields[0].Type, tipo::Long);
    EXPECT_EQ(orders.Fields[0].Attributes, AtributoAutoIncremento);
    EXPECT_EQ(Campo(orders, "EmployeeID").Attributes, 0);
    EXPECT_EQ(Campo(orders, "CustomerID").Size, 5);
    EXPECT_EQ(Campo(orders, "Freight").DefaultValue, "0");
    // The expected order is the stored order, not byte order: ShippersOrders comes before
    // ShipPostalCode, although 'p' sorts after 'P'.
    EXPECT_EQ(Indices(orders), (std::vector<std::pair<std::string, std::string>>{
                                   {"CustomerID", "+CustomerID"},
                                   {"CustomersOrders", "+CustomerID"},
                                   {"EmployeeID", "+EmployeeID"},
                                   {"EmployeesOrders", "+EmployeeID"},
                                   {"OrderDate", "+OrderDate"},
                                   {"PrimaryKey", "+OrderID"},
                                   {"ShippedDate", "+ShippedDate"},
                                   {"ShippersOrders", "+ShipVia"},
                                   {"ShipPostalCode", "+ShipPostalCode"},
                               }));
    // Position 5 in the list above is PrimaryKey, and position 1 is CustomersOrders, a
    // relationship index that is neither primary nor unique.
    const Index& clave = orders.Indexes[5];
    EXPECT_TRUE(clave.Primary);
    EXPECT_TRUE(clave.Unique);
    EXPECT_FALSE(orders.Indexes[1].Primary);
    EXPECT_FALSE(orders.Indexes[1].Unique);
}

TEST(Lectura, NorthwindRequiredFieldsDefaultsAndKeys)
{
    RUTA_FIXTURE(ruta, "nwind.mdb");
    const auto base = Abro(ruta);
    const TableDef detalles = base->Tabla("Order Details");
    EXPECT_EQ(detalles.Indexes[2].Name, "PrimaryKey");
    // A composite key lists its columns in key order, separated by ";".
    EXPECT_EQ(detalles.Indexes[2].Fields, "+OrderID;+ProductID");
    EXPECT_FALSE(Campo(detalles, "OrderID").Required);
    EXPECT_TRUE(Campo(detalles, "ProductID").Required);
    EXPECT_EQ(Campo(detalles, "Quantity").DefaultValue, "1");
    // A field without a default reads as an empty string.
    EXPECT_EQ(Campo(detalles, "OrderID").DefaultValue, "");

    const TableDef productos = base->Tabla("Products");
    EXPECT_EQ(Campo(productos, "Discontinued").Type, tipo::Boolean);
    // The default is kept as the stored expression text, with its leading "=".
    EXPECT_EQ(Campo(productos, "Discontinued").DefaultValue, "=No");
    EXPECT_TRUE(Campo(productos, "ProductName").Required);
    EXPECT_FALSE(Campo(productos, "QuantityPerUnit").Required);

    const TableDef categorias = base->Tabla("Categories");
    EXPECT_EQ(Campo(categorias, "Description").Type, tipo::Memo);
    EXPECT_EQ(Campo(categorias, "Picture").Type, tipo::LongBinary);
    EXPECT_TRUE(categorias.Indexes[0].Unique);  // CategoryName
    EXPECT_FALSE(categorias.Indexes[0].Primary);
}

TEST(Lectura, Jet4TextSizesCountCharacters)
{
    RUTA_FIXTURE(raros, "weirdObjectNames.mdb");
    EXPECT_EQ(Campo(Abro(raros)->Tabla("19 MB 01 BEZAHLT ???"), "TextField").Size, 255);
    RUTA_FIXTURE(compuesto, "compIndexTestV2000.mdb");
    EXPECT_EQ(Campo(Abro(compuesto)->Tabla("Table1"), "RS_AGENTE").Size, 55);
    RUTA_FIXTURE(jet3, "testV1997.mdb");
    EXPECT_EQ(Campo(Abro(jet3)->Tabla("Table1"), "B").Size, 100);
}

TEST(Lectura, DecimalAndReplicationIdAsDaoNumbersThem)
{
    RUTA_FIXTURE(ruta, "fixedNumericTestV2000.mdb");
    const TableDef t = Abro(ruta)->Tabla("test");
    EXPECT_EQ(Campo(t, "col1").Type, tipo::Memo);
    EXPECT_EQ(Campo(t, "col2").Type, tipo::Decimal);
    EXPECT_EQ(Campo(t, "col2").Precision, 18);
    EXPECT_EQ(Campo(t, "col2").Scale, 0);
    // A field that is not Decimal reports Precision 0.
    EXPECT_EQ(Campo(t, "col1").Precision, 0);
    EXPECT_TRUE(t.Indexes.empty());
    RUTA_FIXTURE(guid, "testV1997.mdb");
    const TableDef t4 = Abro(guid)->Tabla("Table4");
    EXPECT_EQ(Campo(t4, "data").Type, tipo::Guid);
    // A GUID column's default comes through as its stored expression.
    EXPECT_EQ(Campo(t4, "data").DefaultValue, "GenGUID()");
}

// The digits of col3 of fixedNumericTestV2000.mdb, written into a copy: each is
// read from its own byte, and impossible ones are damage.
TEST(Lectura, DecimalDigitsComeFromTheColumnDefinition)
{
    RUTA_FIXTURE(ruta, "fixedNumericTestV2000.mdb");
    // This is an absolute byte offset in the file, tied to this fixture's layout. The byte at
    // Precision holds the precision and the next byte holds the scale.
    constexpr std::size_t Precision = 26 * 4096 + 63 + 2 * 25 + 11;  // col3's entry on the definition page
    const struct {
        std::uint8_t precision, escala;
        bool valido;
    } casos[] = {{10, 4, true}, {28, 28, true}, {1, 0, true}, {0, 0, false}, {29, 2, false}, {5, 6, false}};
    prueba::CarpetaTemporal temporal;
    // The original is read once, and every case overwrites the same two bytes, so no earlier
    // case's values survive into the next.
    prueba::Bytes copia = prueba::LeoBytes(ruta);
    for (const auto& c : casos) {
        copia[Precision] = c.precision;
        copia[Precision + 1] = c.escala;
        prueba::EscriboBytes(temporal / "copia.mdb", copia);
        // Opening succeeds even for the bad pairs; the damage is only reported when the table
        // definition is read.
        const auto base = Abro(temporal / "copia.mdb");
        if (!c.valido) {
            EXPECT_THROW(base->Tabla("test"), ErrorJet) << int{c.precision} << "," << int{c.escala};
            continue;
        }
        const TableDef t = base->Tabla("test");
        EXPECT_EQ(Campo(t, "col3").Precision, c.precision);
        EXPECT_EQ(Campo(t, "col3").Scale, c.escala);
        // col2 is unchanged in every valid case, which shows that only col3's own entry was
        // touched.
        EXPECT_EQ(Campo(t, "col2").Precision, 18);
    }
}

TEST(Lectura, IndexKeysThatLibmdbLoses)
{
    const struct {
        const char* archivo;
        const char* tabla;
        std::vector<std::pair<std::string, std::string>> indices;
    } casos[] = {
        // A descending key column.
        {"compIndexTestV2000.mdb", "Table1", {{"CD_AGENTE", "-CD_AGENTE"}}},
        // Columns deleted before the index: libmdb finds no key for id2.
        {"delColTestV2000.mdb", "Table1", {{"id", "+id"}, {"id2", "+id2"}}},
        // Relationship indexes, whose columns only the relationships give.
        {"indexTestV2000.mdb",
         "Table1",
         {{"id", "+id"}, {"PrimaryKey", "+id"}, {"Table2Table1", "+otherfk1"}, {"Table3Table1", "+otherfk2"}}},
        // The referenced side keeps internal ".rC" entries, which are not listed.
        {"indexTestV2000.mdb", "Table2", {{"id", "+id"}, {"PrimaryKey", "+id"}}},
    };
    for (const auto& c : casos) {
        RUTA_FIXTURE(ruta, c.archivo);
        EXPECT_EQ(Indices(Abro(ruta)->Tabla(c.tabla)), c.indices) << c.archivo << " " << c.tabla;
    }
}

// A Jet 3 file's names are in the code page its header names: the byte E4 of
// nwind.mdb's "Umsätze" is ä in 1252, д in 1251 and δ in 1253.
TEST(Lectura, Jet3NamesInTheCodePageOfTheHeader)
{
    RUTA_FIXTURE(ruta, "nwind.mdb");
    // The header is toggled back to plain bytes, written, then toggled again. The mask is its own
    // inverse, so the copy keeps the file's masked form. For example, code page 1251 is 0x04E3,
    // stored low byte first as E3 at 0x3C and 04 at 0x3D.
    const auto conPagina = [original = prueba::LeoBytes(ruta)](std::uint16_t pagina) {
        prueba::Bytes copia = original;
        const std::span<std::uint8_t> cabecera(copia.data(), TamPaginaJet3);
        AlternoMascaraCabecera(cabecera);
        cabecera[0x3C] = static_cast<std::uint8_t>(pagina);
        cabecera[0x3D] = static_cast<std::uint8_t>(pagina >> 8);
        AlternoMascaraCabecera(cabecera);
        return copia;
    };
    const std::pair<std::uint16_t, std::string> casos[] = {
        {1252, "Ums\u00e4tze"}, {1251, "Ums\u0434tze"}, {1253, "Ums\u03b4tze"}, {0, "Ums\u00e4tze"}};
    prueba::CarpetaTemporal temporal;
    const auto copia = temporal / "copia.mdb";
    for (const auto& [pagina, nombre] : casos) {
        prueba::EscriboBytes(copia, conPagina(pagina));
        OrigenAccess origen;
        // nwind.mdb has no password, so an empty one opens it. "Umsätze" is its last table in
        // catalog order, hence tablas.back().
        const auto tablas = CargoTablas(origen, copia.string(), "");
        ASSERT_FALSE(tablas.empty()) << pagina;
        EXPECT_EQ(tablas.back(), nombre) << pagina;
        // The decoded name must also be the one Tabla() accepts and reports.
        EXPECT_EQ(Abro(copia)->Tabla(nombre).Name, nombre) << pagina;
    }
    // A code page that does not exist is refused when the file is opened, as an unrecognized
    // format.
    prueba::EscriboBytes(copia, conPagina(65535));
    try {
        Abro(copia);
        ADD_FAILURE() << "se abrió";
    } catch (const ErrorJet& e) {
        EXPECT_EQ(e.Numero, error::FormatoNoReconocido);
        EXPECT_NE(e.Descripcion.find("su cabecera nombra la página de códigos 65535, que no existe"), std::string::npos)
            << e.Descripcion;
    }
}

}  // namespace
}  // namespace tarvilo
