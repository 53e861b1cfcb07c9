#include "copias.h"
#include "model/esquema_json.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tarvilo {
namespace {

TEST(EsquemaJson, RoundTripsEveryProperty)
{
    const std::vector<TableDef> tablas{
        {"dbo.Orders", static_cast<std::int32_t>(0x80000000u),
         {{"OrderID", tipo::Long, 4, 0x11, true, ""},
          {"Nota", tipo::Text, 50, 0, false, "\"a'b\""},
          {"Importe", tipo::Decimal, 16, 0, false, "", 18, 4}},
         {{"PrimaryKey", true, true, "+OrderID"}, {"Nota", false, false, "-Nota"}}},
    };
    const std::vector<Relation> relaciones{
        {"ClientesOrders", "Clientes", "dbo.Orders", relacion::BorraEnCascada, {{"Id", "ClienteId"}, {"Sede", "SedeId"}}}};
    const auto json = EsquemaAJson(tablas, relaciones);
    EXPECT_EQ(json["tables"][0]["listName"], "Orders");
    EXPECT_FALSE(json["tables"][0]["fields"][0].contains("precision"));
    const auto esquema = EsquemaDesdeJson(json.dump());
    const auto& leidas = esquema.Tablas;
    ASSERT_EQ(leidas.size(), 1u);
    EXPECT_EQ(leidas[0].Name, "dbo.Orders");
    EXPECT_EQ(leidas[0].Attributes, static_cast<std::int32_t>(0x80000000u));
    ASSERT_EQ(leidas[0].Fields.size(), 3u);
    EXPECT_EQ(leidas[0].Fields[0].Attributes, 0x11);
    EXPECT_TRUE(leidas[0].Fields[0].Required);
    EXPECT_EQ(leidas[0].Fields[1].DefaultValue, "\"a'b\"");
    EXPECT_EQ(leidas[0].Indexes[1].Fields, "-Nota");
    EXPECT_TRUE(leidas[0].Indexes[0].Primary);
    EXPECT_EQ(leidas[0].Fields[2].Precision, 18);
    EXPECT_EQ(leidas[0].Fields[2].Scale, 4);
    ASSERT_EQ(esquema.Relaciones.size(), 1u);
    const Relation& r = esquema.Relaciones[0];
    EXPECT_EQ(r.Name, "ClientesOrders");
    EXPECT_EQ(r.Table, "Clientes");
    EXPECT_EQ(r.ForeignTable, "dbo.Orders");
    EXPECT_EQ(r.Attributes, relacion::BorraEnCascada);
    ASSERT_EQ(r.Fields.size(), 2u);
    EXPECT_EQ(r.Fields[1].Name, "Sede");
    EXPECT_EQ(r.Fields[1].ForeignName, "SedeId");
}

// What the table designer keeps besides, and the complex and calculated
// columns: written only where they say something, and read back.
TEST(EsquemaJson, RoundTripsDesignPropertiesAndComplexAndCalculatedColumns)
{
    TableDef t{"Artículos", 0, {}, {}, "Catálogo", "[Precio] >= [Costo]", "El precio no puede ser menor"};
    const auto campo = [](const char* nombre, int tipo, std::int32_t tamano) {
        Field f;
        f.Name = nombre;
        f.Type = static_cast<std::int16_t>(tipo);
        f.Size = tamano;
        return f;
    };
    Field nombre = campo("Nombre", tipo::Text, 60);
    nombre.Description = "Nombre con 'comillas'\r\ny una línea más";
    nombre.ValidationRule = "Like \"A*\"";
    nombre.ValidationText = "Empieza por A";
    nombre.AllowZeroLength = false;
    Field margen = campo("Margen", tipo::Currency, 8);
    margen.Expression = "[Precio]-[Costo]";
    Field importes = campo("Importes", tipo::ComplexDecimal, 17);
    importes.Precision = 18;
    importes.Scale = 4;
    t.Fields = {nombre,
                margen,
                importes,
                campo("Adjuntos", tipo::Attachment, 0),
                campo("Historia", tipo::VersionHistory, 0),
                campo("Id", tipo::Long, 4)};
    const auto json = EsquemaAJson({t});
    const auto& tabla = json["tables"][0];
    const auto& campos = tabla["fields"];
    EXPECT_EQ(tabla["description"], "Catálogo");
    EXPECT_EQ(campos[1]["expression"], "[Precio]-[Costo]");
    EXPECT_EQ(campos[2]["complex"], "multivalue");
    EXPECT_EQ(campos[2]["precision"], 18);
    EXPECT_EQ(campos[3]["complex"], "attachment");
    EXPECT_EQ(campos[4]["complex"], "versionhistory");
    EXPECT_EQ(campos[0]["allowZeroLength"], false);
    // A plain field says no more than documents said before.
    for (const char* clave : {"complex", "expression", "description", "validationRule", "validationText",
                              "allowZeroLength", "precision"})
        EXPECT_FALSE(campos[5].contains(clave)) << clave;

    const TableDef leida = EsquemaDesdeJson(json.dump()).Tablas.at(0);
    EXPECT_EQ(leida.Description, t.Description);
    EXPECT_EQ(leida.ValidationRule, t.ValidationRule);
    EXPECT_EQ(leida.ValidationText, t.ValidationText);
    ASSERT_EQ(leida.Fields.size(), t.Fields.size());
    for (std::size_t i = 0; i < t.Fields.size(); ++i) {
        const Field &a = t.Fields[i], &b = leida.Fields[i];
        EXPECT_EQ(b.Type, a.Type) << a.Name;
        EXPECT_EQ(b.Expression, a.Expression) << a.Name;
        EXPECT_EQ(b.Description, a.Description) << a.Name;
        EXPECT_EQ(b.ValidationRule, a.ValidationRule) << a.Name;
        EXPECT_EQ(b.ValidationText, a.ValidationText) << a.Name;
        EXPECT_EQ(b.AllowZeroLength, a.AllowZeroLength) << a.Name;
        EXPECT_EQ(b.Precision, a.Precision) << a.Name;
        EXPECT_EQ(b.Scale, a.Scale) << a.Name;
    }
}

TEST(EsquemaJson, DocumentsWithoutRelationsDecimalSizesOrDesignPropertiesStillRead)
{
    const auto esquema = EsquemaDesdeJson(
        R"({"tables":[{"name":"T","attributes":0,"fields":[{"name":"a","type":20,"size":16,"attributes":0,"required":false,"defaultValue":""}],"indexes":[]}]})");
    ASSERT_EQ(esquema.Tablas.size(), 1u);
    const Field& a = esquema.Tablas[0].Fields[0];
    EXPECT_EQ(a.Precision, 0);
    EXPECT_TRUE(a.AllowZeroLength);
    EXPECT_EQ(a.Expression, "");
    EXPECT_EQ(a.Description, "");
    EXPECT_EQ(esquema.Tablas[0].ValidationRule, "");
    EXPECT_TRUE(esquema.Relaciones.empty());
    EXPECT_TRUE(esquema.Consultas.empty());
}

// Every part of every kind of query, written only where it says something.
TEST(EsquemaJson, RoundTripsEveryPartOfAQuery)
{
    Consulta seleccion{"Ventas \"1995\"", consulta::Seleccion};
    seleccion.Todos = seleccion.Distinct = seleccion.DistinctRow = seleccion.Percent = seleccion.OwnerAccess = true;
    seleccion.Top = "25";
    seleccion.Parametros = {{"Forms!Pedidos!Desde", tipo::DateTime}, {"Cliente", tipo::Text, 40}};
    seleccion.Columnas = {{"Sum([Freight])", "Flete €"}, {"Orders.ShipCountry"}};
    seleccion.Tablas = {{"Orders", "O"}, {"", "S", "SELECT 1\r\nFROM Shippers"}, {"Customers"}};
    seleccion.BaseOrigen = "C:\\Datos\\Otra.mdb";
    seleccion.TipoBaseOrigen = "MS Access;";
    seleccion.Combinaciones = {{combinacion::Derecha, "Customers", "O", "Customers.CustomerID = O.CustomerID"}};
    seleccion.Where = "(((O.ShippedDate) Between [Forms]![Pedidos]![Desde] And Date()))";
    seleccion.GroupBy = {"Orders.ShipCountry"};
    seleccion.Having = "Sum([Freight])>0";
    seleccion.OrderBy = {{"Sum([Freight])", true}, {"Orders.ShipCountry"}};
    Consulta cruzada{"Cruzada", consulta::ReferenciasCruzadas};
    cruzada.Transform = {"Count(*)", "Cuenta"};
    cruzada.Columnas = {{"T.a"}};
    cruzada.Tablas = {{"T"}};
    cruzada.GroupBy = {"T.a"};
    cruzada.Pivot = {"T.b", "Columnas"};
    Consulta anexa{"Anexa", consulta::DatosAnexados};
    anexa.Destino = "Envíos";
    anexa.BaseDestino = "otra.mdb";
    anexa.TipoBaseDestino = "MS Access;";
    anexa.Valores = true;
    anexa.Columnas = {{"1", "", "Id"}};
    Consulta actualiza{"Actualiza", consulta::Actualizacion};
    actualiza.Tablas = {{"T"}};
    actualiza.Columnas = {{"[a]+1", "", "T.a"}};
    Consulta une{"Une", consulta::Union};
    une.PartesUnion = {"SELECT a FROM T \r\n", "SELECT a FROM U"};
    une.UnionAll = true;
    Consulta paso{"Paso", consulta::PasoATraves};
    paso.Sql = "EXEC p";
    paso.Connect = "ODBC;DSN=Ventas;";
    const std::vector<Consulta> consultas{seleccion, cruzada, anexa, actualiza, une, paso, {"Mínima", consulta::Eliminacion}};
    for (const Consulta& c : consultas) ASSERT_EQ(FaltaEnConsulta(c), std::nullopt) << c.Name;

    const auto json = EsquemaAJson({}, {}, consultas);
    EXPECT_EQ(json["queries"][6].dump(), R"({"name":"Mínima","type":32})");
    EXPECT_FALSE(EsquemaAJson({}, {}, {}).contains("queries"));
    EXPECT_EQ(EsquemaDesdeJson(json.dump()).Consultas, consultas);
}

TEST(EsquemaJson, FailuresNameThePlace)
{
    const std::pair<const char*, const char*> casos[] = {
        {"{", "JSON mal formado"},
        {"[]", "$: se esperaba un objeto"},
        {"{}", "$: falta la clave \"tables\""},
        {R"({"tables":[{"name":"T","attributes":0,"fields":[{"name":"a"}],"indexes":[]}]})",
         "$.tables[0].fields[0]: falta la clave \"type\""},
        {R"({"tables":[{"name":"T","attributes":0,"fields":[],"indexes":[{"name":1}]}]})",
         "$.tables[0].indexes[0].name: se esperaba un texto"},
        {R"({"tables":[{"name":"T","attributes":0,"fields":[{"name":"a","type":99999,"size":0,"attributes":0,"required":false,"defaultValue":""}],"indexes":[]}]})",
         "$.tables[0].fields[0].type: número fuera de rango"},
        {R"({"tables":[],"relations":[{"name":"R","table":"A","foreignTable":"B","attributes":0,"fields":[{"name":"x"}]}]})",
         "$.relations[0].fields[0]: falta la clave \"foreignName\""},
        {R"({"tables":[],"queries":[{"name":"Q"}]})", "$.queries[0]: falta la clave \"type\""},
        {R"({"tables":[],"queries":[{"name":"Q","type":0,"tables":[{"name":"A"}],"joins":[{"type":1,"left":"A","right":"B","on":"A.x=B.x"}]}]})",
         "$.queries[0]: la consulta Q tiene una combinación con B, que no está entre sus tablas"},
        {R"({"tables":[],"queries":[{"name":"Q","type":0,"joins":[{"type":1,"left":"A\u0007","right":"B","on":""}]}]})",
         "$.queries[0].joins[0].left: nombre con un carácter de control"},
        {R"j({"tables":[],"queries":[{"name":"Q","type":16,"transform":"Sum(x)"}]})j",
         "$.queries[0].transform: se esperaba un objeto"},
        {R"({"tables":[],"queries":[{"name":"Q","type":0,"groupBy":["a",1]}]})",
         "$.queries[0].groupBy[1]: se esperaba un texto"},
        {R"({"tables":[],"queries":{}})", "$.queries: se esperaba una lista"},
    };
    for (const auto& [texto, mensaje] : casos) {
        try {
            EsquemaDesdeJson(texto);
            ADD_FAILURE() << texto;
        } catch (const ErrorEsquemaJson& e) {
            EXPECT_NE(std::string(e.what()).find(mensaje), std::string::npos) << e.what();
        }
    }
}

// A document of every kind of record, and what replacing one piece of it gives.
constexpr std::string_view DocumentoBueno =
    R"({"tables":[{"name":"T","attributes":0,"fields":[{"name":"a","type":4,"size":4,"attributes":0,)"
    R"("required":false,"defaultValue":"","precision":0,"scale":0}],)"
    R"("indexes":[{"name":"I","primary":false,"unique":false,"fields":"+a"}]}],)"
    R"("relations":[{"name":"R","table":"T","foreignTable":"T","attributes":0,"fields":[{"name":"a","foreignName":"a"}]}]})";

std::string Cambio(std::string_view antes, std::string_view despues)
{
    std::string texto(DocumentoBueno);
    const auto donde = texto.find(antes);
    EXPECT_NE(donde, std::string::npos) << antes;
    return texto.replace(donde, antes.size(), despues);
}

TEST(EsquemaJson, HostileDocumentsFailNamingThePlace)
{
    const std::string fueraDeRango = "número fuera de rango";
    const std::pair<std::string, std::string> casos[] = {
        {Cambio(R"("size":4)", R"("size":1e400)"), "JSON mal formado (línea 1, columna 81)"},
        {Cambio(R"("size":4)", R"("size":-1e400)"), "number overflow parsing '-1e400'"},
        {Cambio(R"("size":4)", R"("size":-1)"), "$.tables[0].fields[0].size: número fuera de rango (0 a 255)"},
        {Cambio(R"("size":4)", R"("size":256)"), "$.tables[0].fields[0].size: " + fueraDeRango},
        {Cambio(R"("size":4)", R"("size":4294967295)"), "$.tables[0].fields[0].size: " + fueraDeRango},
        {Cambio(R"("size":4)", R"("size":18446744073709551616)"), "$.tables[0].fields[0].size: se esperaba un número entero"},
        {Cambio(R"("type":4)", R"("type":65536)"), "$.tables[0].fields[0].type: " + fueraDeRango},
        {Cambio(R"("type":4)", R"("type":-32769)"), "$.tables[0].fields[0].type: " + fueraDeRango},
        {Cambio(R"("type":4)", R"("type":4.5)"), "$.tables[0].fields[0].type: se esperaba un número entero"},
        {Cambio(R"("precision":0)", R"("precision":29)"), "$.tables[0].fields[0].precision: número fuera de rango (0 a 28)"},
        {Cambio(R"("scale":0)", R"("scale":1)"), "$.tables[0].fields[0].scale: número fuera de rango (0 a 0)"},
        {Cambio(R"("attributes":0,"fields")", R"("attributes":1e999,"fields")"), "number overflow"},
        {Cambio(R"("name":"T")", R"("name":"")"), "$.tables[0].name: nombre vacío"},
        {Cambio(R"("name":"a","type")", R"("name":"a\nb","type")"), "$.tables[0].fields[0].name: nombre con un carácter de control"},
        {Cambio(R"("name":"a","type")", R"("name":"a\u0085","type")"), "$.tables[0].fields[0].name: nombre con un carácter de control"},
        {Cambio(R"("name":"a","type")", R"("name":"\u007f","type")"), "$.tables[0].fields[0].name: nombre con un carácter de control"},
        {Cambio(R"("name":"I")", R"("name":"")"), "$.tables[0].indexes[0].name: nombre vacío"},
        {Cambio(R"("fields":"+a")", R"("fields":"")"), "$.tables[0].indexes[0].fields: se esperaba +COLUMNA o -COLUMNA"},
        {Cambio(R"("fields":"+a")", R"("fields":"a")"), "$.tables[0].indexes[0].fields: se esperaba +COLUMNA o -COLUMNA"},
        {Cambio(R"("fields":"+a")", R"("fields":"+a;")"), "$.tables[0].indexes[0].fields: se esperaba +COLUMNA o -COLUMNA"},
        {Cambio(R"("fields":"+a")", R"("fields":"+a;-")"), "$.tables[0].indexes[0].fields: nombre vacío"},
        {Cambio(R"("fields":"+a")", R"("fields":"+a\r")"), "$.tables[0].indexes[0].fields: nombre con un carácter de control"},
        {Cambio(R"("name":"R")", R"("name":"\t")"), "$.relations[0].name: nombre con un carácter de control"},
        {Cambio(R"("foreignTable":"T")", R"("foreignTable":"")"), "$.relations[0].foreignTable: nombre vacío"},
        {Cambio(R"("foreignName":"a")", R"("foreignName":"\u0000")"), "$.relations[0].fields[0].foreignName: nombre con un carácter de control"},
        {Cambio(R"("scale":0)", R"("scale":0,"complex":"attachment")"),
         "$.tables[0].fields[0].complex: no es la clase de su tipo (4)"},
        {Cambio(R"("scale":0)", R"("scale":0,"expression":7)"), "$.tables[0].fields[0].expression: se esperaba un texto"},
        {Cambio(R"("scale":0)", R"("scale":0,"allowZeroLength":"no")"),
         "$.tables[0].fields[0].allowZeroLength: se esperaba true o false"},
        {Cambio(R"("attributes":0,"fields")", R"("attributes":0,"description":null,"fields")"),
         "$.tables[0].description: se esperaba un texto"},
        {R"({"tables":{"T":{"name":"T"}}})", "$.tables: se esperaba una lista"},
        {R"({"tables":)" + std::string(100000, '[') + std::string(100000, ']') + "}", "$.tables[0]: se esperaba un objeto"},
    };
    const prueba::CarpetaTemporal carpeta;
    const auto ruta = carpeta / "s.json";
    for (const auto& [texto, mensaje] : casos) {
        std::ofstream(ruta, std::ios::binary | std::ios::trunc) << texto;
        try {
            OrigenJson().Abrir(ruta.string(), "");
            ADD_FAILURE() << "accepted: " << texto.substr(0, 300);
        } catch (const ErrorJet& e) {
            EXPECT_EQ(e.Numero, error::FormatoNoReconocido);
            EXPECT_NE(e.Descripcion.find(mensaje), std::string::npos) << e.Descripcion;
        }
    }
}

TEST(EsquemaJson, NamesWithBlanksAccentsAndPunctuationAreNames)
{
    const auto esquema = EsquemaDesdeJson(Cambio(R"("name":"T")", R"("name":"Umsätze Nr. 19 MB 01 BEZAHLT ???")"));
    EXPECT_EQ(esquema.Tablas.at(0).Name, "Umsätze Nr. 19 MB 01 BEZAHLT ???");
    EXPECT_EQ(EsquemaDesdeJson(Cambio(R"("fields":"+a")", R"("fields":"+a;-b c")")).Tablas.at(0).Indexes.at(0).Fields,
              "+a;-b c");
}

}  // namespace
}  // namespace tarvilo
