// The saved queries: every kind of MSysQueries row rebuilt into its query,
// nwind.mdb's 22 queries as Access shows them, the kind of a query without a
// type row taken from the catalog, and rows that cannot be understood kept
// as their query's problem.
#include "access/consultas_jet.h"
#include "access/origen_access.h"
#include "copias.h"
#include "fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

namespace tarvilo {
namespace {

// The single object Id every built row and catalog entry shares; messages about a query with no
// valid name or a shared Id print it, as in "#-2147483600".
constexpr long Id = -2147483600;

// A row of the query of Id, the n-th of its Attribute.
FilaConsulta Fila(int atributo, std::uint8_t n, int flag = 0, std::string name1 = "", std::string name2 = "",
                  std::string expresion = "", long extra = 0)
{
    // The Order field gets four bytes with n last, so rows of one Attribute sort by n. Rows made
    // by hand with three Order bytes show the ordering is by bytes, first byte first: {0,0,0,1} <
    // {0,0,0,2} < {0,0,0xFF} < {0,1,0}, which is why the reordered case expects "a, b, a0, c".
    return {Id, atributo, {0, 0, 0, n}, std::move(name1), std::move(name2), std::move(expresion), flag, extra};
}

// The rows Access writes around every query, and its type row.
std::vector<FilaConsulta> Marco(int tipo)
{
    // The type row's Flag is the query's kind. The cases show 1 select, 2 make table, 3 append, 4
    // update, 5 delete, 6 crosstab, 7 data definition, 8 pass-through and 9 union. Cases that need
    // no Attribute 0 or 255 row build their rows without Marco.
    return {Fila(0, 1), Fila(255, 1), Fila(1, 1, tipo)};
}

// Takes both vectors by value, so a temporary from Marco is extended in place and returned, not
// copied again.
std::vector<FilaConsulta> Mas(std::vector<FilaConsulta> filas, std::vector<FilaConsulta> mas)
{
    filas.insert(filas.end(), mas.begin(), mas.end());
    return filas;
}

// Builds a catalog of one query named "Q" with the given catalog Flags, all rows tied to Id. The
// size check reports a wrong count, and at() then throws rather than reading past an empty result.
Consulta Armo(std::vector<FilaConsulta> filas, std::int32_t flags = 0)
{
    const auto consultas = ArmoConsultas({{Id, "Q", flags}}, std::move(filas));
    // ArmoConsultas returns one query per catalog entry, even for entries whose rows are damaged
    // or missing.
    EXPECT_EQ(consultas.size(), 1u);
    return consultas.at(0);
}

// Each case feeds one query's rows to ArmoConsultas and compares SqlAccess's text. Attribute 2
// rows are parameters (Flag the type, extra the Text size), 4 a remote database, 5 tables (name2
// the alias), 6 columns, 7 joins, 8 WHERE, 9 GROUP BY, 10 HAVING and 11 ORDER BY ("D" gives DESC).
TEST(ArmoConsultas, EachKindOfRowTakesItsPlaceInTheQuery)
{
    const struct {
        const char* caso;
        std::vector<FilaConsulta> filas;
        // The text expected from SqlAccess: one clause per line, ending in a semicolon, except
        // that pass-through SQL is given back exactly as stored.
        std::string sql;
    } casos[] = {
        {"selección con todas sus partes",
         Mas(Marco(1), {Fila(3, 1, 0x3F, "5"),
                        Fila(2, 1, 10, "Cliente", "", "", 40),
                        Fila(2, 2, 8, "Forms!Pedidos!Desde"),
                        Fila(4, 1, 0, "C:\\otra.mdb", "", "MS Access;"),
                        Fila(5, 1, 0, "Orders", "O"),
                        Fila(5, 2, 0, "Customers"),
                        Fila(6, 1, 0, "Cuenta", "", "Count(*)"),
                        Fila(6, 2, 0, "", "", "O.ShipCountry"),
                        Fila(7, 1, 2, "Customers", "O", "Customers.CustomerID = O.CustomerID"),
                        Fila(8, 1, 0, "", "", "O.Freight>[Cliente]"),
                        Fila(9, 1, 0, "", "", "O.ShipCountry"),
                        Fila(10, 1, 0, "", "", "Count(*)>1"),
                        Fila(11, 1, 0, "D", "", "Count(*)"),
                        Fila(11, 2, 0, "a", "", "O.ShipCountry")}),
         "PARAMETERS [Cliente] Text ( 40 ), [Forms]![Pedidos]![Desde] DateTime;\n"
         "SELECT DISTINCT DISTINCTROW TOP 5 PERCENT Count(*) AS Cuenta, O.ShipCountry, *\n"
         "FROM Customers LEFT JOIN Orders AS O ON Customers.CustomerID = O.CustomerID IN 'C:\\otra.mdb' [MS Access;]\n"
         "WHERE O.Freight>[Cliente]\nGROUP BY O.ShipCountry\nHAVING Count(*)>1\nORDER BY Count(*) DESC, O.ShipCountry\n"
         "WITH OWNERACCESS OPTION;"},
        {"filas en otro orden que el de su Attribute y su Order",
         {Fila(6, 2, 0, "", "", "b"), Fila(255, 1), Fila(5, 1, 0, "T"), Fila(1, 1, 1),
          {Id, 6, {0, 1, 0}, "", "", "c", 0, 0}, Fila(0, 1), {Id, 6, {0, 0, 0xFF}, "", "", "a0", 0, 0},
          Fila(6, 1, 0, "", "", "a")},
         "SELECT a, b, a0, c\nFROM T;"},
        {"referencias cruzadas",
         Mas(Marco(6), {Fila(5, 1, 0, "T"),
                        Fila(6, 1, 2, "", "", "T.Fila"),
                        Fila(6, 2, 1, "Columnas", "", "T.Columna"),
                        Fila(6, 3, 0, "Total", "", "Sum(T.Valor)"),
                        Fila(9, 1, 2, "", "", "T.Fila"),
                        Fila(9, 2, 1, "", "", "T.Columna")}),
         "TRANSFORM Sum(T.Valor) AS Total\nSELECT T.Fila\nFROM T\nGROUP BY T.Fila\nPIVOT T.Columna;"},
        {"unión sin ALL",
         Mas(Marco(9), {Fila(3, 1, 3), Fila(5, 1, 0, "", "X7YZ_____1", "SELECT a FROM T \r\n"),
                        Fila(5, 2, 0, "", "X7YZ_____2", "SELECT a FROM U"), Fila(11, 1, 0, "", "", "a")}),
         "SELECT a FROM T\nUNION SELECT a FROM U\nORDER BY a;"},
        {"unión con ALL", Mas(Marco(9), {Fila(3, 1, 1), Fila(5, 1, 0, "", "X7YZ_____1", "SELECT 1"),
                                         Fila(5, 2, 0, "", "X7YZ_____2", "SELECT 2")}),
         "SELECT 1\nUNION ALL SELECT 2;"},
        {"datos anexados",
         {Fila(0, 1), Fila(1, 1, 3, "Historial"), Fila(5, 1, 0, "Orders"), Fila(6, 1, 0, "", "Historial.Id", "Orders.OrderID")},
         "INSERT INTO Historial ( Historial.Id )\nSELECT Orders.OrderID\nFROM Orders;"},
        {"datos anexados como valores",
         {Fila(0, 1), Fila(1, 1, 3, "Shippers"), Fila(6, 1, 0x8000, "", "CompanyName", "\"Rápido\""),
          Fila(6, 2, 0x8000, "", "Phone", "Null")},
         "INSERT INTO Shippers ( CompanyName, Phone )\nVALUES (\"Rápido\", Null);"},
        {"creación de tabla",
         {Fila(1, 1, 2, "Copia", "otra.mdb"), Fila(5, 1, 0, "Orders"), Fila(6, 1, 0, "", "", "Orders.*")},
         "SELECT Orders.* INTO Copia IN 'otra.mdb'\nFROM Orders;"},
        {"actualización",
         Mas(Marco(4), {Fila(5, 1, 0, "Products"), Fila(6, 1, 0, "", "Products.UnitPrice", "[UnitPrice]*1.1"),
                        Fila(8, 1, 0, "", "", "Products.Discontinued=No")}),
         "UPDATE Products SET Products.UnitPrice = [UnitPrice]*1.1\nWHERE Products.Discontinued=No;"},
        {"eliminación",
         Mas(Marco(5), {Fila(3, 1, 8), Fila(5, 1, 0, "Orders"), Fila(6, 1, 0, "", "", "Orders.*")}),
         "DELETE DISTINCTROW Orders.*\nFROM Orders;"},
        {"definición de datos", {Fila(0, 1), Fila(1, 1, 7, "", "", std::string("DROP TABLE T;") + '\0')}, "DROP TABLE T;"},
        {"paso a través", {Fila(1, 1, 8, "ODBC;DSN=Ventas;", "", "EXEC ventas")}, "EXEC ventas"},
    };
    // Worked from the cases: a join row with Flag 2 and name1 Customers puts Customers on the left
    // of LEFT JOIN Orders AS O. Union parts come from their table rows' expressions, with the
    // trailing " \r\n" dropped. The data definition text loses its trailing NUL. A columns Flag of
    // 0x8000 turns INSERT into a VALUES list.
    for (const auto& c : casos) EXPECT_EQ(SqlAccess(Armo(c.filas)), c.sql) << c.caso;
}

// These parts shape the query, yet the SQL text cannot hold them, so they are checked on the
// Consulta itself.
TEST(ArmoConsultas, KeepsWhatTheSqlDoesNotShow)
{
    const Consulta paso = Armo({Fila(1, 1, 8, "ODBC;DSN=Ventas;", "", "EXEC ventas")});
    // A type row with Flag 8 alone is enough for a pass-through query, and its name1 becomes
    // Connect.
    EXPECT_EQ(paso.Type, consulta::PasoATraves);
    EXPECT_EQ(paso.Connect, "ODBC;DSN=Ventas;");
    const Consulta cruzada = Armo(Mas(Marco(6), {Fila(5, 1, 0, "T"), Fila(6, 1, 1, "Columnas", "", "T.c"),
                                                 Fila(6, 2, 0, "", "", "Count(*)")}));
    // The crosstab case above prints "PIVOT T.Columna" without its alias, so the alias from the
    // pivot row's name1 can only be seen here.
    EXPECT_EQ(cruzada.Pivot.Alias, "Columnas");
    // Only a Text parameter has a size.
    const Consulta parametros = Armo(Mas(Marco(1), {Fila(2, 1, 4, "N", "", "", 4), Fila(5, 1, 0, "T")}));
    // This row gives 4 as its size, yet Size stays 0 because its Flag is not the Text type, which
    // is 10 in the first case.
    EXPECT_EQ(parametros.Parametros.at(0).Size, 0);
}

// Access leaves the type row out of the row sources of forms and reports,
// and of some queries of its users: the catalog's Flags say their kind.
TEST(ArmoConsultas, WithoutATypeRowTheCatalogSaysTheKind)
{
    // Each case gives the catalog Flags, the rows, the kind expected and the SQL. Rows with no
    // type row take their kind from the Flags: 0x03 and 0 read as select, 0x80 as union, 0x20 as
    // delete.
    const struct {
        const char* caso;
        std::int32_t flags;
        std::vector<FilaConsulta> filas;
        int tipo;
        std::string sql;
    } casos[] = {
        {"origen de filas de un informe (oculto)", 0x03,
         {Fila(0, 1), Fila(3, 1, 9), Fila(5, 1, 0, "Asset Items"), Fila(255, 1)}, consulta::Seleccion,
         "SELECT DISTINCTROW *\nFROM [Asset Items];"},
        {"selección de un usuario", 0,
         {Fila(0, 1), Fila(5, 1, 0, "T"), Fila(6, 1, 0, "", "", "T.a"), Fila(8, 1, 0, "", "", "T.a>1")},
         consulta::Seleccion, "SELECT T.a\nFROM T\nWHERE T.a>1;"},
        {"unión", 0x80,
         {Fila(0, 1), Fila(5, 1, 0, "", "X7YZ_____1", "SELECT a FROM T"),
          Fila(5, 2, 0, "", "X7YZ_____2", "SELECT a FROM U")},
         consulta::Union, "SELECT a FROM T\nUNION ALL SELECT a FROM U;"},
        {"eliminación", 0x20, {Fila(0, 1), Fila(5, 1, 0, "T"), Fila(8, 1, 0, "", "", "T.a=1")}, consulta::Eliminacion,
         "DELETE\nFROM T\nWHERE T.a=1;"},
        {"la fila de tipo manda sobre el catálogo", 0x20,
         Mas(Marco(1), {Fila(5, 1, 0, "T"), Fila(6, 1, 0, "", "", "T.a")}), consulta::Seleccion, "SELECT T.a\nFROM T;"},
    };
    // The last case holds a select type row and delete Flags. Select wins, so a type row takes
    // precedence over the catalog.
    for (const auto& c : casos) {
        const Consulta q = Armo(c.filas, c.flags);
        EXPECT_EQ(q.Problema, "") << c.caso;
        EXPECT_EQ(q.Type, c.tipo) << c.caso;
        // SQL is compared only when the query has no problem, so a case that fails reports its
        // problem and not a second, misleading SQL mismatch.
        if (q.Problema.empty()) {
            EXPECT_EQ(SqlAccess(q), c.sql) << c.caso;
        }
    }
}

// A query whose rows cannot be understood is that query's problem: it keeps
// its name, its kind when known, and the reason.
TEST(ArmoConsultas, RowsThatCannotBeOfTheirQueryAreItsProblem)
{
    // Flags defaults to 0, so only the cases with no type row need to give catalog Flags. Flags
    // 0x93 are reported as kind 144, the value without its two low bits, in the same way 0x03
    // reads as select.
    const struct {
        const char* caso;
        std::vector<FilaConsulta> filas;
        std::string problema;
        std::int32_t flags = 0;
    } casos[] = {
        {"clase de fila desconocida", Mas(Marco(1), {Fila(12, 1)}),
         "tiene en MSysQueries una fila de una clase desconocida (Attribute 12)"},
        {"sin fila de tipo ni tipo en el catálogo", {Fila(0, 1), Fila(5, 1, 0, "T")},
         "es de un tipo que Access no tiene (144)", 0x93},
        {"definición de datos sin fila de tipo, que guarda su SQL", {Fila(0, 1)}, "no tiene su instrucción SQL", 0x60},
        {"dos filas de tipo", Mas(Marco(1), {Fila(1, 2, 1)}), "tiene en MSysQueries dos filas de su tipo"},
        {"dos WHERE", Mas(Marco(1), {Fila(8, 1, 0, "", "", "a"), Fila(8, 2, 0, "", "", "b")}),
         "tiene en MSysQueries dos filas de WHERE"},
        {"tipo desconocido", {Fila(1, 1, 10)}, "es de un tipo que Access no tiene (10)"},
        {"combinación sin un lado",
         Mas(Marco(1), {Fila(5, 1, 0, "A"), Fila(5, 2, 0, "B"), Fila(7, 1, 1, "A", "", "A.x = B.x")}),
         "tiene una combinación sin sus dos lados"},
        {"combinación con una tabla que no tiene",
         Mas(Marco(1), {Fila(5, 1, 0, "A"), Fila(7, 1, 1, "A", "B", "A.x = B.x")}),
         "tiene una combinación con B, que no está entre sus tablas"},
        {"combinación de un tipo desconocido",
         Mas(Marco(1), {Fila(5, 1, 0, "A"), Fila(5, 2, 0, "B"), Fila(7, 1, 4, "A", "B", "A.x = B.x")}),
         "tiene una combinación de A y B de un tipo que Access no tiene (4)"},
        {"TOP sin número", Mas(Marco(1), {Fila(3, 1, 0x10)}), "tiene TOP sin su número"},
        {"sentido de orden desconocido", Mas(Marco(1), {Fila(11, 1, 0, "X", "", "a")}),
         "ordena por a en un sentido que Access no tiene"},
        {"columna de un papel desconocido en referencias cruzadas", Mas(Marco(6), {Fila(6, 1, 3, "", "", "a")}),
         "tiene una columna de un papel que Access no tiene (3)"},
        {"dos PIVOT", Mas(Marco(6), {Fila(6, 1, 1, "", "", "a"), Fila(6, 2, 1, "", "", "b")}),
         "tiene dos columnas de PIVOT"},
        {"valores y columnas a la vez",
         {Fila(1, 1, 3, "T"), Fila(6, 1, 0x8000, "", "a", "1"), Fila(6, 2, 0, "", "b", "U.b")},
         "anexa a la vez valores y columnas de sus tablas"},
        {"unión con una tabla", Mas(Marco(9), {Fila(5, 1, 0, "T"), Fila(5, 2, 0, "", "X7YZ_____2", "SELECT 1")}),
         "es una unión con una tabla que no es una de sus consultas"},
        {"unión de una sola consulta", Mas(Marco(9), {Fila(5, 1, 0, "", "X7YZ_____1", "SELECT 1")}),
         "es una unión de menos de dos consultas"},
        {"referencias cruzadas sin TRANSFORM", Mas(Marco(6), {Fila(6, 1, 1, "", "", "a")}),
         "no tiene el valor de TRANSFORM"},
        {"nombre de tabla con un carácter de control", Mas(Marco(1), {Fila(5, 1, 0, "Or\x01" "ders")}),
         "tiene en MSysQueries una tabla con un nombre que no es válido"},
    };
    // Every problem keeps the catalog name "Q". The messages name the row, kind or table at fault,
    // for example join type 4 or the table B that is missing from the query's tables.
    for (const auto& c : casos) {
        const Consulta q = Armo(c.filas, c.flags);
        EXPECT_EQ(q.Name, "Q") << c.caso;
        EXPECT_EQ(q.Problema, c.problema) << c.caso;
        // Apart from Name, Type and Problema, the query must equal a default Consulta. A query
        // with a problem therefore drops every part it had built before the bad row was met.
        EXPECT_EQ(q, (Consulta{.Name = "Q", .Type = q.Type, .Problema = q.Problema})) << c.caso << ": guarda partes";
    }
    // The other queries of the catalog are read all the same.
    const auto dos = ArmoConsultas({{Id, "Q"}, {Id + 1, "R"}},
                                   Mas(Mas(Marco(1), {Fila(12, 1)}), {{Id + 1, 1, {}, "", "", "", 1, 0},
                                                                      {Id + 1, 5, {}, "T", "", "", 0, 0}}));
    // Q has an Attribute 12 row while R, with its own Id, has a select type row and a table row.
    // One query's problem must not touch its neighbour, and R keeps its table T. Rows with an
    // empty Order still count.
    ASSERT_EQ(dos.size(), 2u);
    EXPECT_NE(dos[0].Problema, "");
    EXPECT_EQ(dos[1].Problema, "");
    EXPECT_EQ(dos[1].Tablas, (std::vector<TablaConsulta>{{"T"}}));
}

// Each case gives the catalog objects, the rows and the name and problem of each query read back,
// in catalog order.
TEST(ArmoConsultas, RowsAndQueriesOfTheCatalogMeetByTheirId)
{
    // Rows under an Id the catalog lacks are ignored. A catalog query with no rows is kept with a
    // problem. Both queries that share an Id get the same problem. A query with an empty name is
    // shown as "#" followed by its Id.
    const struct {
        const char* caso;
        std::vector<ObjetoConsulta> objetos;
        std::vector<FilaConsulta> filas;
        std::vector<std::pair<std::string, std::string>> leidas;  // name and problem of each query
    } casos[] = {
        // Access reads a query's rows by its Id: rows of none are never read.
        {"filas de una consulta que el catálogo no tiene", {{Id, "Q"}},
         Mas(Marco(1), {{Id + 1, 12, {}, "", "", "", 0, 0}}), {{"Q", ""}}},
        {"consulta sin filas", {{Id, "Q"}, {Id + 1, "Vacía"}}, Marco(1),
         {{"Q", ""}, {"Vacía", "no tiene filas en MSysQueries"}}},
        {"dos consultas del mismo Id", {{Id, "Q"}, {Id, "R"}}, Marco(1),
         {{"Q", "comparte su Id (-2147483600) con otra consulta del catálogo"},
          {"R", "comparte su Id (-2147483600) con otra consulta del catálogo"}}},
        {"nombre de consulta vacío", {{Id, ""}}, Marco(1),
         {{"#-2147483600", "tiene en el catálogo un nombre que no es válido"}}},
    };
    // Only names and problems are compared, so these cases check how rows are matched to queries
    // and not what the queries hold.
    for (const auto& c : casos) {
        std::vector<std::pair<std::string, std::string>> leidas;
        for (const Consulta& q : ArmoConsultas(c.objetos, c.filas)) leidas.emplace_back(q.Name, q.Problema);
        EXPECT_EQ(leidas, c.leidas) << c.caso;
    }
    // An empty catalog with no rows gives an empty list and no error.
    EXPECT_TRUE(ArmoConsultas({}, {}).empty());
}

// Indexes the queries by name for lookup. If two queries shared a name, emplace would keep the
// first and drop the later one.
std::map<std::string, Consulta> PorNombre(const std::vector<Consulta>& consultas)
{
    std::map<std::string, Consulta> r;
    for (const Consulta& c : consultas) r.emplace(c.Name, c);
    return r;
}

// The expected list is in catalog order, not alphabetical: "Orders Qry" comes after "Ten Most
// Expensive Products".
TEST(Consultas, TheTwentyTwoOfNwindInCatalogOrderWithTheirKinds)
{
    RUTA_FIXTURE(ruta, "nwind.mdb");
    const auto consultas = OrigenAccess().Abrir(ruta.string(), "")->Consultas();
    std::vector<std::string> leidas;
    // Dereferences NombreTipoConsulta's optional directly, so this test expects every nwind query
    // to have a kind that has a name.
    for (const Consulta& c : consultas) leidas.push_back(c.Name + " " + std::string(*NombreTipoConsulta(c.Type)));
    EXPECT_EQ(leidas, (std::vector<std::string>{
                          "Alphabetical List of Products selección",
                          "Catalog selección",
                          "Category Sales for 1995 selección",
                          "Current Product List selección",
                          "Customers and Suppliers by City unión",
                          "Employee Sales by Country selección",
                          "Invoices selección",
                          "Invoices Filter selección",
                          "Order Details Extended selección",
                          "Order Subtotals selección",
                          "Product Sales for 1995 selección",
                          "Products by Category selección",
                          "Quarterly Orders selección",
                          "Quarterly Orders by Product tabla de referencias cruzadas",
                          "Sales by Year selección",
                          "Sales Totals by Amount selección",
                          "Summary of Sales by Year selección",
                          "Ten Most Expensive Products selección",
                          "Orders Qry selección",
                          "Products Above Average Price selección",
                          "Sales by Category selección",
                          "Summary of Sales by Quarter selección",
                      }));
}

// Each case holds a query name and the exact text SqlAccess must give, with Access's own brackets
// and parentheses kept as stored in the expressions.
TEST(Consultas, NwindAsAccessShowsItsQueries)
{
    RUTA_FIXTURE(ruta, "nwind.mdb");
    const auto consultas = PorNombre(OrigenAccess().Abrir(ruta.string(), "")->Consultas());
    const std::pair<const char*, const char*> casos[] = {
        {"Current Product List",
         "SELECT [Product List].ProductID, [Product List].ProductName\n"
         "FROM Products AS [Product List]\n"
         "WHERE ((([Product List].Discontinued)=No))\n"
         "ORDER BY [Product List].ProductName;"},
        {"Invoices",
         "SELECT DISTINCTROW Orders.ShipName, Orders.ShipAddress, Orders.ShipCity, Orders.ShipRegion, "
         "Orders.ShipPostalCode, Orders.ShipCountry, Orders.CustomerID, Customers.CompanyName, Customers.Address, "
         "Customers.City, Customers.Region, Customers.PostalCode, Customers.Country, [FirstName] & \" \" & [LastName] "
         "AS Salesperson, Orders.OrderID, Orders.OrderDate, Orders.RequiredDate, Orders.ShippedDate, "
         "Shippers.CompanyName, [Order Details].ProductID, Products.ProductName, [Order Details].UnitPrice, "
         "[Order Details].Quantity, [Order Details].Discount, "
         "CCur([Order Details].[UnitPrice]*[Quantity]*(1-[Discount])/100)*100 AS ExtendedPrice, Orders.Freight\n"
         "FROM Shippers INNER JOIN (Products INNER JOIN ((Employees INNER JOIN (Customers INNER JOIN Orders ON "
         "Customers.CustomerID = Orders.CustomerID) ON Employees.EmployeeID = Orders.EmployeeID) INNER JOIN "
         "[Order Details] ON Orders.OrderID = [Order Details].OrderID) ON Products.ProductID = "
         "[Order Details].ProductID) ON Shippers.ShipperID = Orders.ShipVia;"},
        {"Order Details Extended",
         "SELECT DISTINCTROW [Order Details].OrderID, [Order Details].ProductID, Products.ProductName, "
         "[Order Details].UnitPrice, [Order Details].Quantity, [Order Details].Discount, "
         "CCur([Order Details].[UnitPrice]*[Quantity]*(1-[Discount])/100)*100 AS ExtendedPrice\n"
         "FROM Products INNER JOIN [Order Details] ON Products.ProductID = [Order Details].ProductID\n"
         "ORDER BY [Order Details].OrderID;"},
        {"Products by Category",
         "SELECT DISTINCTROW Categories.CategoryName, Products.ProductName, Products.QuantityPerUnit, "
         "Products.UnitsInStock, Products.Discontinued\n"
         "FROM Categories INNER JOIN Products ON Categories.CategoryID = Products.CategoryID\n"
         "WHERE (((Products.Discontinued)<>Yes))\n"
         "ORDER BY Categories.CategoryName, Products.ProductName;"},
        {"Quarterly Orders",
         "SELECT DISTINCTROW Customers.CustomerID, Customers.CompanyName, Customers.City, Customers.Country\n"
         "FROM Customers RIGHT JOIN Orders ON Customers.CustomerID = Orders.CustomerID\n"
         "WHERE (((Orders.OrderDate) Between #1/1/95# And #12/31/95#));"},
        {"Sales by Category",
         "SELECT DISTINCTROW Categories.CategoryID, Categories.CategoryName, Products.ProductName, "
         "Sum([Order Details Extended].ExtendedPrice) AS ProductSales\n"
         "FROM Categories INNER JOIN (Products INNER JOIN (Orders INNER JOIN [Order Details Extended] ON "
         "Orders.OrderID = [Order Details Extended].OrderID) ON Products.ProductID = "
         "[Order Details Extended].ProductID) ON Categories.CategoryID = Products.CategoryID\n"
         "WHERE (((Orders.OrderDate) Between #1/1/95# And #12/31/95#))\n"
         "GROUP BY Categories.CategoryID, Categories.CategoryName, Products.ProductName\n"
         "ORDER BY Products.ProductName;"},
        {"Ten Most Expensive Products",
         "SELECT DISTINCTROW TOP 10 Products.ProductName AS TenMostExpensiveProducts, Products.UnitPrice\n"
         "FROM Products\n"
         "ORDER BY Products.UnitPrice DESC;"},
        {"Customers and Suppliers by City",
         "SELECT City, CompanyName, ContactName, \"Customers\" AS [Relationship] \n"
         "FROM Customers\n"
         "UNION SELECT City, CompanyName, ContactName, \"Suppliers\"\n"
         "FROM Suppliers\n"
         "ORDER BY City, CompanyName;"},
        {"Quarterly Orders by Product",
         "TRANSFORM Sum(CCur([Order Details].[UnitPrice]*[Quantity]*(1-[Discount])/100)*100) AS ProductAmount\n"
         "SELECT DISTINCTROW Products.ProductName, Orders.CustomerID, Year([OrderDate]) AS OrderYear\n"
         "FROM Products INNER JOIN (Orders INNER JOIN [Order Details] ON Orders.OrderID = [Order Details].OrderID) "
         "ON Products.ProductID = [Order Details].ProductID\n"
         "WHERE (((Orders.OrderDate) Between #1/1/95# And #12/31/95#))\n"
         "GROUP BY Products.ProductName, Orders.CustomerID, Year([OrderDate])\n"
         "PIVOT \"Qtr \" & DatePart(\"q\",[OrderDate],1,0) In (\"Qtr 1\",\"Qtr 2\",\"Qtr 3\",\"Qtr 4\");"},
        {"Employee Sales by Country",
         "PARAMETERS [Beginning Date] DateTime, [Ending Date] DateTime;\n"
         "SELECT DISTINCTROW Employees.Country, Employees.LastName, Employees.FirstName, Orders.ShippedDate, "
         "Orders.OrderID, [Order Subtotals].Subtotal AS SaleAmount\n"
         "FROM Employees INNER JOIN (Orders INNER JOIN [Order Subtotals] ON Orders.OrderID = "
         "[Order Subtotals].OrderID) ON Employees.EmployeeID = Orders.EmployeeID\n"
         "WHERE (((Orders.ShippedDate) Between [Beginning Date] And [Ending Date]));"},
        {"Sales by Year",
         "PARAMETERS [Forms]![Sales by Year Dialog]![BeginningDate] DateTime, "
         "[Forms]![Sales by Year Dialog]![EndingDate] DateTime;\n"
         "SELECT DISTINCTROW Orders.ShippedDate, Orders.OrderID, [Order Subtotals].Subtotal, "
         "Format([ShippedDate],\"yyyy\") AS Year\n"
         "FROM Orders INNER JOIN [Order Subtotals] ON Orders.OrderID = [Order Subtotals].OrderID\n"
         "WHERE (((Orders.ShippedDate) Is Not Null And (Orders.ShippedDate) Between "
         "[Forms]![Sales by Year Dialog]![BeginningDate] And [Forms]![Sales by Year Dialog]![EndingDate]));"},
        {"Order Subtotals",
         "SELECT DISTINCTROW [Order Details].OrderID, Sum(CCur([UnitPrice]*[Quantity]*(1-[Discount])/100)*100) AS "
         "Subtotal\n"
         "FROM [Order Details]\n"
         "GROUP BY [Order Details].OrderID;"},
    };
    // The ASSERT stops this test before at() could throw for a query that was not read.
    for (const auto& [nombre, sql] : casos) {
        ASSERT_TRUE(consultas.contains(nombre)) << nombre;
        EXPECT_EQ(SqlAccess(consultas.at(nombre)), sql) << nombre;
    }
}

// The parts themselves, as the expression translator will take them.
TEST(Consultas, NwindPartsInTheirPlaces)
{
    // Checks the parsed fields rather than the SQL text, since those fields are what later code
    // consumes.
    RUTA_FIXTURE(ruta, "nwind.mdb");
    const auto consultas = PorNombre(OrigenAccess().Abrir(ruta.string(), "")->Consultas());
    const Consulta& trimestre = consultas.at("Quarterly Orders");
    // The ASSERT guarantees that index 0 below exists.
    ASSERT_EQ(trimestre.Combinaciones.size(), 1u);
    EXPECT_EQ(trimestre.Combinaciones[0],
              (CombinacionConsulta{combinacion::Derecha, "Customers", "Orders", "Customers.CustomerID = Orders.CustomerID"}));
    const Consulta& lista = consultas.at("Current Product List");
    // A TablaConsulta pairs the table with its alias, here Products read as [Product List].
    EXPECT_EQ(lista.Tablas, (std::vector<TablaConsulta>{{"Products", "Product List"}}));
    EXPECT_FALSE(lista.DistinctRow);
    const Consulta& diez = consultas.at("Ten Most Expensive Products");
    EXPECT_TRUE(diez.DistinctRow);
    EXPECT_EQ(diez.Top, "10");
    EXPECT_FALSE(diez.Percent);
    // Each OrdenConsulta pairs the expression with a flag that is true for DESC.
    EXPECT_EQ(diez.OrderBy, (std::vector<OrdenConsulta>{{"Products.UnitPrice", true}}));
    const Consulta& ventas = consultas.at("Employee Sales by Country");
    EXPECT_EQ(ventas.Parametros, (std::vector<ParametroConsulta>{{"Beginning Date", tipo::DateTime},
                                                                  {"Ending Date", tipo::DateTime}}));
    // A union keeps its subqueries as separate parts. UnionAll is false because the SQL reads
    // "UNION" without ALL.
    const Consulta& ciudades = consultas.at("Customers and Suppliers by City");
    EXPECT_EQ(ciudades.PartesUnion.size(), 2u);
    EXPECT_FALSE(ciudades.UnionAll);
    // The crosstab's pivot alias "Quarters" does not appear in its SQL, yet it is stored. Its
    // three GROUP BY expressions match the three non-pivot SELECT columns.
    const Consulta& cruzada = consultas.at("Quarterly Orders by Product");
    EXPECT_EQ(cruzada.Pivot.Alias, "Quarters");
    EXPECT_EQ(cruzada.GroupBy.size(), 3u);
    EXPECT_EQ(consultas.at("Order Subtotals").GroupBy, (std::vector<std::string>{"[Order Details].OrderID"}));
}

// Two real databases built with Access's forms and reports: their queries
// hold no type row, and are read with their kind from the catalog.
TEST(Consultas, RealFilesWithFormsAndReports)
{
    // Each case lists every query as its name and kind in catalog order. The "~sq_" names belong
    // to the row sources of forms and reports.
    const struct {
        const char* archivo;
        std::vector<std::string> consultas;  // name and kind, in catalog order
    } casos[] = {
        {"ASampleDatabase.accdb",
         {"~sq_rrptAssetsGroupedByOwners selección", "qryComputerHardwareInOwnerOrder selección",
          "qryCostsSummedByOwner selección", "qryGSTCalculations selección",
          "~sq_rrptAssetListingInNumberOrder selección", "~sq_ffrmAssetInventory selección"}},
        {"githubIssue16.accdb",
         {"~sq_cfrm - DONATIONS - MAIN FORM~sq_csfrm - Donation detail selección",
          "~sq_cCopy of frm - KITSCHURCH~sq_csfrm - Family Member selección"}},
    };
    // value_or("?") keeps a query of unknown kind in the list instead of failing on an empty
    // optional.
    for (const auto& c : casos) {
        RUTA_FIXTURE(ruta, c.archivo);
        std::vector<std::string> leidas;
        for (const Consulta& q : OrigenAccess().Abrir(ruta.string(), "")->Consultas()) {
            EXPECT_EQ(q.Problema, "") << q.Name;
            leidas.push_back(q.Name + " " + std::string(NombreTipoConsulta(q.Type).value_or("?")));
        }
        EXPECT_EQ(leidas, c.consultas) << c.archivo;
    }
}

TEST(Consultas, TheOtherFixturesHaveNone)
{
    // Skips the three fixtures that do have queries. Every other fixture must open and give an
    // empty query list.
    for (const char* archivo : prueba::TodosLosFixtures) {
        const std::string nombre = archivo;
        if (nombre == "nwind.mdb" || nombre == "ASampleDatabase.accdb" || nombre == "githubIssue16.accdb") continue;
        RUTA_FIXTURE(ruta, archivo);
        EXPECT_TRUE(OrigenAccess().Abrir(ruta.string(), "ucanaccess")->Consultas().empty()) << archivo;
    }
}

// A row of MSysQueries in nwind.mdb, a Jet 3 file: the column count, then
// ObjectId, Attribute and Flag, then Order and the names, and at its end the
// null mask, a bit per column.
struct FilaEnArchivo {
    // Byte offsets into the whole file of the row's first byte and of the byte just past it. Both
    // stay zero when no row matched.
    std::size_t Inicio = 0;
    std::size_t Fin = 0;
};

// Page size used to walk the Jet 3 copy of nwind.mdb, half the 4096 that the Jet 4 walker in
// columnas_test.cpp uses.
constexpr std::size_t Tam = 2048;

// The row of MSysQueries that starts with `inicio`.
FilaEnArchivo Busco(const prueba::Bytes& b, const prueba::Bytes& inicio)
{
    // Reads a little-endian 16-bit value at byte o of the file.
    const auto lee16 = [&](std::size_t o) { return static_cast<std::size_t>(b[o] | (b[o + 1] << 8)); };
    // Page 0 is skipped. Only pages whose first byte is 0x01 are searched for rows.
    for (std::size_t p = 1; p < b.size() / Tam; ++p) {
        const std::size_t o = p * Tam;
        if (b[o] != 0x01) continue;
        // The row count at 8, then each row's offset, the first row at the page's end.
        for (std::size_t k = 0; k < lee16(o + 8); ++k) {
            // Row k's offset entry sits at byte 10 + 2k of the page.
            const std::size_t offset = lee16(o + 10 + 2 * k);
            // Entries with either of the two top bits set are skipped, so they never match.
            if (offset & 0xC000) continue;
            // The low 13 bits give the row's start within the page.
            const std::size_t ini = o + (offset & 0x1FFF);
            // Rows fill the page from its end backwards, so a row ends where the row before it
            // starts. For k = 1 this reads o + 10, the start of row 0, and row 0 itself ends at
            // the page's end.
            const std::size_t fin = o + (k == 0 ? Tam : lee16(o + 8 + 2 * k) & 0x1FFF);
            const auto desde = b.begin() + static_cast<std::ptrdiff_t>(ini);
            // The length check keeps std::equal from reading past the row when the prefix is
            // longer than the row.
            if (fin - ini >= inicio.size() && std::equal(inicio.begin(), inicio.end(), desde)) return {ini, fin};
        }
    }
    // A missing row fails the test, and the empty result tells the caller nothing was found.
    ADD_FAILURE() << "no está la fila";
    return {};
}

// Damaged rows of one query make that query's problem, read only when the
// queries are asked for: the tables and the other queries come out.
TEST(Consultas, DamagedRowsAreTheirQuerysProblem)
{
    // Each case finds one row of Invoices in a copy of nwind.mdb and changes bytes in it. The row
    // is laid out as the column count at 0, the ObjectId at bytes 1 to 4, the Attribute at 5 and
    // the Flag at 6.
    RUTA_FIXTURE(ruta, "nwind.mdb");
    // The fifth join of Invoices (Id 0x8000003B): Shippers with Orders.
    const prueba::Bytes union5{0x07, 0x3B, 0x00, 0x00, 0x80, 0x07, 0x01, 0x00, 0x00, 0x00, 0x00, 0x05};
    // The type row of Invoices.
    const prueba::Bytes tipo{0x07, 0x3B, 0x00, 0x00, 0x80, 0x01, 0x01, 0x00};
    // fila refers to the byte vectors declared just above, which outlive the loop. danio gets the
    // whole copy and where the row lies. Clearing mask bit 0x08 makes a column null, and setting
    // the Attribute of the type row to 0 removes the type row.
    const struct {
        const char* caso;
        const prueba::Bytes& fila;
        std::function<void(prueba::Bytes&, const FilaEnArchivo&)> danio;
        std::string problema;
    } casos[] = {
        {"fila de una clase desconocida", union5, [](auto& b, const auto& f) { b[f.Inicio + 5] = 12; },
         "tiene en MSysQueries una fila de una clase desconocida (Attribute 12)"},
        {"combinación sin su lado izquierdo", union5, [](auto& b, const auto& f) { b[f.Fin - 1] &= ~0x08; },
         "tiene una combinación sin sus dos lados"},
        {"combinación de un tipo desconocido", union5, [](auto& b, const auto& f) { b[f.Inicio + 6] = 7; },
         "tiene una combinación de Shippers y Orders de un tipo que Access no tiene (7)"},
        {"tipo desconocido", tipo, [](auto& b, const auto& f) { b[f.Inicio + 6] = 10; },
         "es de un tipo que Access no tiene (10)"},
        // Its catalog entry says select, as Access then reads it.
        {"sin su fila de tipo", tipo, [](auto& b, const auto& f) { b[f.Inicio + 5] = 0; }, ""},
    };
    // A fresh temporary folder holds the damaged copy. Every case overwrites the same file.
    prueba::CarpetaTemporal temporal;
    const prueba::Bytes original = prueba::LeoBytes(ruta);
    const std::string danada = (temporal / "copia.mdb").string();
    // The undamaged file's queries serve as the reference, so only Invoices may differ.
    const auto sanas = PorNombre(OrigenAccess().Abrir(ruta.string(), "")->Consultas());
    for (const auto& c : casos) {
        // Each case starts again from the original bytes, so damage from one case never carries
        // into the next.
        prueba::Bytes copia = original;
        c.danio(copia, Busco(copia, c.fila));
        prueba::EscriboBytes(danada, copia);
        const auto base = OrigenAccess().Abrir(danada, "");
        // Table definitions do not depend on MSysQueries. Orders still reads with its 14 fields,
        // which shows the damage is found only when queries are asked for.
        EXPECT_EQ(base->Tabla("Orders").Fields.size(), 14u) << c.caso;
        const auto leidas = PorNombre(base->Consultas());
        // All 22 queries come back, Invoices included, whatever its rows hold.
        ASSERT_EQ(leidas.size(), 22u) << c.caso;
        EXPECT_EQ(leidas.at("Invoices").Problema, c.problema) << c.caso;
        if (c.problema.empty()) {
            // Without its type row, Invoices takes select from its catalog Flags and must come out
            // exactly as the undamaged query does.
            EXPECT_EQ(leidas.at("Invoices"), sanas.at("Invoices")) << c.caso;
        }
        // Every other query must equal its undamaged version, so damage in one query's rows never
        // spreads to another.
        for (const auto& [nombre, consulta] : leidas)
            if (nombre != "Invoices") {
                EXPECT_EQ(consulta, sanas.at(nombre)) << c.caso << ": " << nombre;
            }
    }
}

}  // namespace
}  // namespace tarvilo
