// The SQL that Access shows for each kind of query, and what makes a query
// not hold together.
#include "model/consultas.h"
#include "model/esquema.h"

#include <gtest/gtest.h>

namespace tarvilo {
namespace {

Consulta DeTipo(int tipo)
{
    Consulta c;
    c.Name = "Q";
    c.Type = tipo;
    return c;
}

Consulta Pedidos()
{
    Consulta c = DeTipo(consulta::Seleccion);
    c.Columnas = {{"Orders.OrderID"}, {"Sum([Freight])", "Total Flete"}};
    c.Tablas = {{"Orders"}};
    c.GroupBy = {"Orders.OrderID"};
    return c;
}

TEST(SqlAccess, EachKindOfQueryAsAccessShowsIt)
{
    const struct {
        const char* caso;
        Consulta consulta;
        std::string sql;
    } casos[] = {
        {"opciones de SELECT", [] {
             Consulta c = Pedidos();
             c.GroupBy.clear();
             c.Todos = c.Distinct = c.OwnerAccess = true;
             c.Top = "5";
             c.Percent = true;
             return c;
         }(),
         "SELECT DISTINCT TOP 5 PERCENT Orders.OrderID, Sum([Freight]) AS [Total Flete], *\nFROM Orders\n"
         "WITH OWNERACCESS OPTION;"},
        {"DISTINCTROW y TOP a la vez", [] {
             Consulta c = Pedidos();
             c.DistinctRow = true;
             c.Top = "10";
             c.Having = "(((Sum([Freight]))>100))";
             c.OrderBy = {{"Sum([Freight])", true}, {"Orders.OrderID"}};
             return c;
         }(),
         "SELECT DISTINCTROW TOP 10 Orders.OrderID, Sum([Freight]) AS [Total Flete]\nFROM Orders\n"
         "GROUP BY Orders.OrderID\nHAVING (((Sum([Freight]))>100))\nORDER BY Sum([Freight]) DESC, Orders.OrderID;"},
        {"solo *, sin columnas", [] {
             Consulta c = DeTipo(consulta::Seleccion);
             c.Todos = true;
             c.Tablas = {{"Order Details", "Detalle"}, {"Umsätze"}};
             return c;
         }(),
         "SELECT *\nFROM [Order Details] AS Detalle, Umsätze;"},
        {"subconsulta y base de datos de origen", [] {
             Consulta c = DeTipo(consulta::Seleccion);
             c.Columnas = {{"X.Id"}};
             c.Tablas = {{"", "X", "SELECT Id\r\nFROM T\r\n"}};
             c.BaseOrigen = "C:\\Datos\\Otra.mdb";
             c.TipoBaseOrigen = "MS Access;";
             return c;
         }(),
         "SELECT X.Id\nFROM (SELECT Id\nFROM T) AS X IN 'C:\\Datos\\Otra.mdb' [MS Access;];"},
        {"parámetros", [] {
             Consulta c = Pedidos();
             c.GroupBy.clear();
             c.Parametros = {{"Forms!Sales by Year!Inicio", tipo::DateTime},
                             {"Nombre", tipo::Text, 50},
                             {"[Ya entre corchetes]", 0},
                             {"Cuántos", tipo::Integer}};
             c.Where = "Orders.OrderID=[Cuántos]";
             return c;
         }(),
         "PARAMETERS [Forms]![Sales by Year]![Inicio] DateTime, [Nombre] Text ( 50 ), [Ya entre corchetes] Value, "
         "[Cuántos] Short;\nSELECT Orders.OrderID, Sum([Freight]) AS [Total Flete]\nFROM Orders\n"
         "WHERE Orders.OrderID=[Cuántos];"},
        {"tabla de referencias cruzadas", [] {
             Consulta c = Pedidos();
             c.Type = consulta::ReferenciasCruzadas;
             c.Transform = {"Sum([Freight])", "Flete"};
             c.Columnas = {{"Orders.ShipCountry"}};
             c.GroupBy = {"Orders.ShipCountry"};
             c.OrderBy = {{"Orders.ShipCountry"}};
             c.Pivot = {"Year([OrderDate]) In (1995,1996)", "Años"};
             return c;
         }(),
         "TRANSFORM Sum([Freight]) AS Flete\nSELECT Orders.ShipCountry\nFROM Orders\nGROUP BY Orders.ShipCountry\n"
         "ORDER BY Orders.ShipCountry\nPIVOT Year([OrderDate]) In (1995,1996);"},
        {"unión de tres, con ALL y su orden", [] {
             Consulta c = DeTipo(consulta::Union);
             c.PartesUnion = {"SELECT A FROM T1 \r\n", "SELECT A FROM T2", "SELECT A FROM T3\r\n\r\n"};
             c.UnionAll = true;
             c.OrderBy = {{"A", true}};
             return c;
         }(),
         "SELECT A FROM T1\nUNION ALL SELECT A FROM T2\nUNION ALL SELECT A FROM T3\nORDER BY A DESC;"},
        {"datos anexados desde una consulta", [] {
             Consulta c = Pedidos();
             c.Type = consulta::DatosAnexados;
             c.Destino = "Order Totals";
             c.Columnas = {{"Orders.OrderID", "", "OrderID"}, {"Sum([Freight])", "", "Order Totals.Flete total"}};
             return c;
         }(),
         "INSERT INTO [Order Totals] ( OrderID, [Order Totals].[Flete total] )\n"
         "SELECT Orders.OrderID, Sum([Freight])\nFROM Orders\nGROUP BY Orders.OrderID;"},
        {"datos anexados como valores", [] {
             Consulta c = DeTipo(consulta::DatosAnexados);
             c.Destino = "Shippers";
             c.BaseDestino = "otra.mdb";
             c.Valores = true;
             c.Columnas = {{"\"Rápido\"", "", "CompanyName"}, {"[Teléfono]", "", "Phone"}};
             return c;
         }(),
         "INSERT INTO Shippers IN 'otra.mdb' ( CompanyName, Phone )\nVALUES (\"Rápido\", [Teléfono]);"},
        {"creación de tabla", [] {
             Consulta c = Pedidos();
             c.Type = consulta::CreacionTabla;
             c.Destino = "Totales 1995";
             c.TipoBaseDestino = "dBASE IV;";
             return c;
         }(),
         "SELECT Orders.OrderID, Sum([Freight]) AS [Total Flete] INTO [Totales 1995] IN '' [dBASE IV;]\n"
         "FROM Orders\nGROUP BY Orders.OrderID;"},
        {"actualización con combinación", [] {
             Consulta c = DeTipo(consulta::Actualizacion);
             c.Tablas = {{"Products"}, {"Categories"}};
             c.Combinaciones = {{combinacion::Interna, "Categories", "Products", "Categories.CategoryID = Products.CategoryID"}};
             c.Columnas = {{"[UnitPrice]*1.1", "", "Products.UnitPrice"}, {"No", "", "Order Details.Discontinued"}};
             c.Where = "(((Categories.CategoryName)=\"Beverages\"))";
             return c;
         }(),
         "UPDATE Categories INNER JOIN Products ON Categories.CategoryID = Products.CategoryID SET "
         "Products.UnitPrice = [UnitPrice]*1.1, [Order Details].Discontinued = No\n"
         "WHERE (((Categories.CategoryName)=\"Beverages\"));"},
        {"eliminación", [] {
             Consulta c = DeTipo(consulta::Eliminacion);
             c.DistinctRow = true;
             c.Columnas = {{"Orders.*"}};
             c.Tablas = {{"Orders"}};
             c.Where = "(((Orders.ShippedDate)<#1/1/1995#))";
             return c;
         }(),
         "DELETE DISTINCTROW Orders.*\nFROM Orders\nWHERE (((Orders.ShippedDate)<#1/1/1995#));"},
        {"definición de datos, tal como se escribió", [] {
             Consulta c = DeTipo(consulta::DefinicionDatos);
             c.Sql = std::string("CREATE TABLE T\r\n(A TEXT(10));") + '\0';
             return c;
         }(),
         "CREATE TABLE T\n(A TEXT(10));"},
        {"paso a través", [] {
             Consulta c = DeTipo(consulta::PasoATraves);
             c.Sql = "EXEC ventas_por_mes 1995";
             c.Connect = "ODBC;DSN=Ventas;";
             return c;
         }(),
         "EXEC ventas_por_mes 1995"},
    };
    for (const auto& c : casos) {
        ASSERT_EQ(FaltaEnConsulta(c.consulta), std::nullopt) << c.caso;
        EXPECT_EQ(SqlAccess(c.consulta), c.sql) << c.caso;
    }
}

// Sources join as Access nests them: the items no join takes first, each
// join taking the sources that hold its sides, a second condition between
// two sources going into their join, before the first.
TEST(SqlAccess, JoinsNestAsAccessNestsThem)
{
    Consulta c = DeTipo(consulta::Seleccion);
    c.Columnas = {{"A.x"}};
    c.Tablas = {{"A"}, {"Sueltas"}, {"B"}, {"C Larga", "C"}, {"D"}};
    c.Combinaciones = {
        {combinacion::Izquierda, "a", "B", "A.k = B.k"},
        {combinacion::Derecha, "D", "c", "D.k = C.k"},
        {combinacion::Izquierda, "A", "B", "A.j = B.j"},
        {combinacion::Interna, "B", "D", "B.m = D.m"},
    };
    ASSERT_EQ(FaltaEnConsulta(c), std::nullopt);
    EXPECT_EQ(SqlAccess(c),
              "SELECT A.x\nFROM Sueltas, (A LEFT JOIN B ON (A.j = B.j) AND (A.k = B.k)) INNER JOIN "
              "(D RIGHT JOIN [C Larga] AS C ON D.k = C.k) ON B.m = D.m;");
    const auto from = FromDe(c);
    ASSERT_EQ(from.size(), 2u);
    EXPECT_EQ(from[0].Tipo, 0);
    EXPECT_EQ(from[0].Tabla, 1u);
    EXPECT_EQ(from[1].Tipo, combinacion::Interna);
    ASSERT_EQ(from[1].Lados.size(), 2u);
    EXPECT_EQ(from[1].Lados[0].On, (std::vector<std::string>{"A.j = B.j", "A.k = B.k"}));
    EXPECT_EQ(from[1].Lados[1].Lados[1].Tabla, 3u);
}

TEST(FaltaEnConsulta, SaysWhatDoesNotHoldTogether)
{
    const auto con = [](auto cambio) {
        Consulta c = Pedidos();
        cambio(c);
        return c;
    };
    const struct {
        const char* caso;
        Consulta consulta;
        const char* falta;
    } casos[] = {
        {"tipo desconocido", con([](Consulta& c) { c.Type = 144; }), "es de un tipo que Access no tiene (144)"},
        {"combinación con una tabla que no tiene",
         con([](Consulta& c) { c.Combinaciones = {{combinacion::Interna, "Orders", "Pedidos", "x"}}; }),
         "tiene una combinación con Pedidos, que no está entre sus tablas"},
        {"combinación sin un lado",
         con([](Consulta& c) { c.Combinaciones = {{combinacion::Interna, "Orders", "", "x"}}; }),
         "tiene una combinación sin sus dos lados"},
        {"combinación de un tipo desconocido",
         con([](Consulta& c) {
             c.Tablas.push_back({"Customers"});
             c.Combinaciones = {{4, "Orders", "Customers", "x"}};
         }),
         "de un tipo que Access no tiene (4)"},
        {"combinación sin condición",
         con([](Consulta& c) {
             c.Tablas.push_back({"Customers"});
             c.Combinaciones = {{combinacion::Interna, "Orders", "Customers", ""}};
         }),
         "sin condición"},
        {"dos combinaciones distintas de las mismas tablas",
         con([](Consulta& c) {
             c.Tablas.push_back({"Customers"});
             c.Combinaciones = {{combinacion::Interna, "Orders", "Customers", "x"},
                                {combinacion::Izquierda, "Customers", "Orders", "y"}};
         }),
         "combina Customers y Orders de dos maneras"},
        {"combinación de una tabla consigo misma",
         con([](Consulta& c) { c.Combinaciones = {{combinacion::Interna, "Orders", "ORDERS", "x"}}; }),
         "consigo misma"},
        {"la misma tabla dos veces sin alias",
         con([](Consulta& c) { c.Tablas.push_back({"orders"}); }), "nombra dos veces orders entre sus tablas"},
        {"tabla sin nombre", con([](Consulta& c) { c.Tablas.push_back({}); }), "tiene una tabla sin nombre"},
        {"TOP que no es un número", con([](Consulta& c) { c.Top = "diez"; }), "tiene TOP diez, que no es un número"},
        {"PERCENT sin TOP", con([](Consulta& c) { c.Percent = true; }), "tiene PERCENT sin TOP"},
        {"parámetro de un tipo desconocido",
         con([](Consulta& c) { c.Parametros = {{"Desde", 99}}; }), "tiene el parámetro Desde de un tipo"},
        {"tamaño de un parámetro que no es Text",
         con([](Consulta& c) { c.Parametros = {{"Desde", tipo::Long, 10}}; }), "con un tamaño que su tipo no tiene"},
        {"columna sin expresión", con([](Consulta& c) { c.Columnas.push_back({""}); }), "tiene una columna sin expresión"},
        {"asignación sin campo",
         con([](Consulta& c) {
             c.Type = consulta::Actualizacion;
             c.GroupBy.clear();
             c.Columnas = {{"1"}};
         }),
         "asigna 1 sin decir a qué campo"},
        {"referencias cruzadas sin PIVOT",
         con([](Consulta& c) {
             c.Type = consulta::ReferenciasCruzadas;
             c.Transform = {"Sum(x)"};
         }),
         "no tiene la expresión de PIVOT"},
        {"PIVOT en una de selección", con([](Consulta& c) { c.Pivot = {"x"}; }),
         "tiene partes de una consulta de referencias cruzadas, que no es"},
        {"datos anexados sin destino", con([](Consulta& c) { c.Type = consulta::DatosAnexados; }),
         "no tiene su tabla de destino"},
        {"destino en una de selección", con([](Consulta& c) { c.Destino = "T"; }),
         "tiene una tabla de destino, que su tipo no escribe"},
        {"unión de una sola consulta",
         [] {
             Consulta c = DeTipo(consulta::Union);
             c.PartesUnion = {"SELECT 1"};
             return c;
         }(),
         "es una unión de menos de dos consultas"},
        {"unión con tablas",
         con([](Consulta& c) {
             c.Type = consulta::Union;
             c.PartesUnion = {"SELECT 1", "SELECT 2"};
         }),
         "tiene partes de una consulta de selección, que no es"},
        {"partes de unión en una de selección", con([](Consulta& c) { c.PartesUnion = {"SELECT 1", "SELECT 2"}; }),
         "tiene partes de una unión, que no es"},
        {"definición de datos sin instrucción", DeTipo(consulta::DefinicionDatos), "no tiene su instrucción SQL"},
        {"instrucción en una de selección", con([](Consulta& c) { c.Sql = "DROP TABLE Orders"; }),
         "tiene el texto de una instrucción SQL"},
    };
    for (const auto& c : casos) {
        const auto falta = FaltaEnConsulta(c.consulta);
        ASSERT_TRUE(falta.has_value()) << c.caso;
        EXPECT_NE(falta->find(c.falta), std::string::npos) << c.caso << ": " << *falta;
    }
}

}  // namespace
}  // namespace tarvilo
