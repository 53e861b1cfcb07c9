// describe writes its document a table at a time; whatever it prints must be
// the very text the JSON schema writer gives for the same records.
#include "fixtures.h"
#include "copias.h"
#include "model/esquema_json.h"
#include "proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace tarvilo {
namespace {

using prueba::Ejecuto;

std::string ComoEsquemaAJson(const std::string& descrito)
{
    const EsquemaBase esquema = EsquemaDesdeJson(descrito);
    return EsquemaAJson(esquema.Tablas, esquema.Relaciones, esquema.Consultas)
               .dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) +
           "\n";
}

TEST(DescribeTexto, EveryFixtureIsTheTextOfTheSchemaWriter)
{
    for (const char* archivo : {"nwind.mdb", "testV1997.mdb", "indexTestV2000.mdb", "compIndexTestV2000.mdb",
                                "fixedNumericTestV2000.mdb", "delColTestV2000.mdb", "weirdObjectNames.mdb",
                                "adox_jet4.mdb", "complexDataTestV2010.accdb", "propiedadesV2016.accdb",
                                "propiedadesV2019.accdb", "ASampleDatabase.accdb", "githubIssue16.accdb"}) {
        RUTA_FIXTURE(ruta, archivo);
        const auto r = Ejecuto({"describe", ruta.string()});
        ASSERT_EQ(r.Salida, 0) << archivo << r.Err;
        EXPECT_EQ(r.Out, ComoEsquemaAJson(r.Out)) << archivo;
    }
}

// Names and defaults that need escapes or are not ASCII, a Decimal field, a
// relationship, a table without fields or indexes.
TEST(DescribeTexto, EscapesDecimalsAndEmptyListsAsTheSchemaWriter)
{
    const std::string esquema = R"({"tables": [
  {"name": "\"Citas\"\\ñ", "attributes": 0,
   "fields": [{"name": "Importe €", "type": 20, "size": 16, "attributes": 0, "required": true,
               "defaultValue": "=\"a\tb\"", "precision": 18, "scale": 4},
              {"name": "Id/2", "type": 4, "size": 4, "attributes": 16, "required": false, "defaultValue": ""}],
   "indexes": [{"name": "PrimaryKey", "primary": true, "unique": true, "fields": "+Id/2"}]},
  {"name": "Vacía", "attributes": 0, "fields": [], "indexes": []}],
 "relations": [{"name": "VacíaCitas", "table": "Vacía", "foreignTable": "\"Citas\"\\ñ", "attributes": 4354,
                "fields": [{"name": "Id", "foreignName": "Id/2"}]}]})";
    prueba::CarpetaTemporal temporal;
    prueba::EscriboBytes(temporal / "e.json", prueba::Bytes(esquema.begin(), esquema.end()));
    const auto r = Ejecuto({"describe", (temporal / "e.json").string()});
    ASSERT_EQ(r.Salida, 0) << r.Err;
    EXPECT_EQ(r.Out, ComoEsquemaAJson(esquema));
    EXPECT_NE(r.Out.find("\"precision\": 18"), std::string::npos);
}

// Named tables bring the relationships between them, and only those.
TEST(DescribeTexto, RelationsBetweenTheDescribedTables)
{
    RUTA_FIXTURE(ruta, "nwind.mdb");
    const struct {
        std::vector<std::string> tablas;
        std::vector<std::string> relaciones;
    } casos[] = {
        {{}, {"CategoriesProducts", "CustomersOrders", "EmployeesOrders", "OrdersOrder Details",
              "ProductsOrder Details", "ShippersOrders", "SuppliersProducts"}},
        {{"orders", "Customers", "Products"}, {"CustomersOrders"}},
        {{"Orders"}, {}},
        {{"Order Details", "Products", "Orders"}, {"OrdersOrder Details", "ProductsOrder Details"}},
    };
    for (const auto& c : casos) {
        std::vector<std::string> args{"describe", ruta.string()};
        args.insert(args.end(), c.tablas.begin(), c.tablas.end());
        const auto r = Ejecuto(args);
        ASSERT_EQ(r.Salida, 0) << r.Err;
        std::vector<std::string> nombres;
        for (const Relation& x : EsquemaDesdeJson(r.Out).Relaciones) nombres.push_back(x.Name);
        EXPECT_EQ(nombres, c.relaciones) << testing::PrintToString(c.tablas);
    }
}

// The saved queries go through describe's JSON and come back as the same
// queries: listing the JSON gives what listing the database gives.
TEST(Queries, TheJsonOfDescribeListsAsTheDatabase)
{
    RUTA_FIXTURE(ruta, "nwind.mdb");
    const auto directa = Ejecuto({"queries", ruta.string()});
    ASSERT_EQ(directa.Salida, 0) << directa.Err;
    const auto descrita = Ejecuto({"describe", ruta.string()});
    ASSERT_EQ(descrita.Salida, 0) << descrita.Err;
    EXPECT_EQ(EsquemaDesdeJson(descrita.Out).Consultas.size(), 22u);
    prueba::CarpetaTemporal temporal;
    prueba::EscriboBytes(temporal / "n.json", prueba::Bytes(descrita.Out.begin(), descrita.Out.end()));
    const auto json = Ejecuto({"queries", (temporal / "n.json").string()});
    ASSERT_EQ(json.Salida, 0) << json.Err;
    EXPECT_EQ(json.Out, directa.Out);
}

// A query that Access's rows do not explain is listed with the reason, in
// describe's JSON and back from it, and the listing goes on.
TEST(Queries, AQueryThatCannotBeReadIsListedWithTheReason)
{
    const std::string esquema = R"j({"tables": [], "relations": [], "queries": [
  {"name": "Rota", "type": -1, "problem": "tiene en MSysQueries una fila de una clase desconocida (Attribute 12)"},
  {"name": "Sana", "type": 0, "columns": [{"expression": "1"}]}]})j";
    prueba::CarpetaTemporal temporal;
    prueba::EscriboBytes(temporal / "q.json", prueba::Bytes(esquema.begin(), esquema.end()));
    const auto r = Ejecuto({"queries", (temporal / "q.json").string()});
    EXPECT_EQ(r.Salida, 0) << r.Err;
    EXPECT_EQ(r.Out, "Consulta: Rota\nNo se puede leer: la consulta Rota tiene en MSysQueries una fila de una clase "
                     "desconocida (Attribute 12).\n\nConsulta: Sana\nTipo: selección\nSELECT 1;\n");
    const auto d = Ejecuto({"describe", (temporal / "q.json").string()});
    ASSERT_EQ(d.Salida, 0) << d.Err;
    EXPECT_EQ(d.Out, ComoEsquemaAJson(esquema));
    EXPECT_NE(d.Out.find("\"problem\": \"tiene en MSysQueries"), std::string::npos) << d.Out;
}

// Each query is its name, its kind in Spanish and the SQL Access shows; a
// database without queries says so on the error stream alone, and a table
// named on describe leaves the queries out.
TEST(Queries, NameKindAndSqlOfEachQuery)
{
    RUTA_FIXTURE(ruta, "nwind.mdb");
    const auto r = Ejecuto({"queries", ruta.string()});
    ASSERT_EQ(r.Salida, 0) << r.Err;
    const std::string esperado = "Consulta: Current Product List\nTipo: selección\n"
                                 "SELECT [Product List].ProductID, [Product List].ProductName\n"
                                 "FROM Products AS [Product List]\n"
                                 "WHERE ((([Product List].Discontinued)=No))\n"
                                 "ORDER BY [Product List].ProductName;\n";
    EXPECT_NE(r.Out.find(esperado), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("Tipo: tabla de referencias cruzadas\nTRANSFORM "), std::string::npos);
    EXPECT_NE(r.Out.find("Tipo: unión\n"), std::string::npos);

    prueba::CarpetaTemporal temporal;
    const std::string vacio = R"({"tables": [], "relations": []})";
    prueba::EscriboBytes(temporal / "v.json", prueba::Bytes(vacio.begin(), vacio.end()));
    const auto sin = Ejecuto({"queries", (temporal / "v.json").string()});
    EXPECT_EQ(sin.Salida, 0);
    EXPECT_EQ(sin.Out, "");
    EXPECT_NE(sin.Err.find("no tiene consultas"), std::string::npos) << sin.Err;

    const auto tabla = Ejecuto({"describe", ruta.string(), "Orders"});
    ASSERT_EQ(tabla.Salida, 0) << tabla.Err;
    EXPECT_TRUE(EsquemaDesdeJson(tabla.Out).Consultas.empty());
}

// Every table and column of the Access 2010 to 2019 files as their README
// gives them: name, type code, size (a calculated column's result's), and
// the expression of a calculated column or the kind of a complex one.
TEST(Describe, EveryColumnOfTheAccdbFixtures)
{
    const std::vector<std::string> articulos{
        "Id 4 4",
        "Nombre 10 60",
        "C\u00f3digo 10 12",
        "Costo 5 8",
        "Precio 5 8",
        "Unidades 16 8",
        "Categor\u00eda 10 20",
        "Alta 8 8",
        "Margen 5 8 = [Precio]-[Costo]",
        "Etiqueta 10 100 = UCase([Nombre]) & \" (\" & [C\u00f3digo] & \")\"",
    };
    std::vector<std::string> articulos2019 = articulos;
    articulos2019.push_back("Revisado 26 42");
    const struct {
        const char* archivo;
        std::map<std::string, std::vector<std::string>> tablas;
    } casos[] = {
        {"propiedadesV2016.accdb", {{"Art\u00edculos", articulos}}},
        {"propiedadesV2019.accdb", {{"Art\u00edculos", articulos2019}}},
        {"complexDataTestV2010.accdb",
         {{"Table1",
           {"id 10 255", "VersionHistory_F5F8918F-0A3F-4DA9-AE71-184EE5012880 1001 0 versionhistory",
            "memo-data 12 0", "append-memo-data 12 0", "multi-value-data 109 255 multivalue",
            "attach-data 101 0 attachment"}}}},
    };
    for (const auto& c : casos) {
        RUTA_FIXTURE(ruta, c.archivo);
        const auto r = Ejecuto({"describe", ruta.string()});
        ASSERT_EQ(r.Salida, 0) << c.archivo << r.Err;
        std::map<std::string, std::vector<std::string>> tablas;
        const auto descrito = nlohmann::json::parse(r.Out);
        for (const auto& t : descrito["tables"]) {
            auto& columnas = tablas[t["name"].get<std::string>()];
            for (const auto& f : t["fields"]) {
                std::string columna = f["name"].get<std::string>() + " " + std::to_string(f["type"].get<int>()) + " " +
                                      std::to_string(f["size"].get<int>());
                if (f.contains("complex")) columna += " " + f["complex"].get<std::string>();
                if (f.contains("expression")) columna += " = " + f["expression"].get<std::string>();
                columnas.push_back(columna);
            }
        }
        EXPECT_EQ(tablas, c.tablas) << c.archivo;
    }
}

}  // namespace
}  // namespace tarvilo
