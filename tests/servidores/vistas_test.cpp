// nwind.mdb's saved queries as views on each real server: the 18 select and
// union queries load as views, every one answers a count that the rows put
// in its tables decide, the same on every server, and the four that cannot
// be views are named in the script with their reasons.
//
// The rows come first from this test, which knows what each view must
// show; then nwind's own rows, loaded with --data, give every server the
// same counts, and the counts that the rows alone decide are checked
// against what the reader gives.
#include "comparacion.h"
#include "copias.h"
#include "fixtures.h"
#include "servidor.h"
#include "tarvilo.h"

#include "access/origen_access.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace tarvilo::prueba {
namespace {

namespace fs = std::filesystem;

// Each view with the rows it shows over the rows below, worked out by hand
// from the queries' SQL as Access runs it.
struct VistaEsperada {
    std::string_view Nombre;
    int Filas;
};
constexpr VistaEsperada Vistas[] = {
    {"ALPHABETICAL LIST OF PRODUCTS", 2},    // not discontinued, with their category
    {"CATALOG", 2},
    {"CATEGORY SALES FOR 1995", 1},          // one category sold in 1995
    {"CURRENT PRODUCT LIST", 2},             // one row per product not discontinued
    {"CUSTOMERS AND SUPPLIERS BY CITY", 2},  // UNION: one customer, one supplier
    {"INVOICES", 3},                         // one per order line
    {"ORDER DETAILS EXTENDED", 3},
    {"ORDER SUBTOTALS", 2},                  // one per order
    {"ORDERS QRY", 2},
    {"PRODUCT SALES FOR 1995", 2},           // the products of the order shipped in 1995
    {"PRODUCTS ABOVE AVERAGE PRICE", 1},     // Mate, 30, over the average of 10, 20 and 30
    {"PRODUCTS BY CATEGORY", 2},             // Discontinued <> Yes
    {"QUARTERLY ORDERS", 1},                 // DISTINCTROW: the one customer ordering in 1995
    {"SALES BY CATEGORY", 2},
    {"SALES TOTALS BY AMOUNT", 1},           // the order of 3,020 shipped in 1995
    {"SUMMARY OF SALES BY QUARTER", 1},      // shipped orders
    {"SUMMARY OF SALES BY YEAR", 1},
    {"TEN MOST EXPENSIVE PRODUCTS", 3},      // TOP 10 of three
};

// The queries that stay out, with a word of the reason the script gives.
constexpr std::pair<std::string_view, std::string_view> Omitidas[] = {
    {"Employee Sales by Country", "pide parámetros: [Beginning Date], [Ending Date]"},
    {"Invoices Filter", "lee el formulario [Forms]![Orders]![OrderID]"},
    {"Quarterly Orders by Product", "es de referencias cruzadas"},
    {"Sales by Year", "lee el formulario"},
};

// The rows: a category, a supplier, three products (one discontinued), a
// customer, an employee, a shipper, an order shipped in 1995 with two lines
// and one of 1996 not shipped with one line.
// `fecha`: a date literal of the server (SQLite's dates are texts).
std::string FilasDePrueba(const std::function<std::string(std::string_view)>& tabla,
                          const std::function<std::string(std::string_view)>& fecha)
{
    return "INSERT INTO " + tabla("CATEGORIES") + " (CATEGORYID, CATEGORYNAME) VALUES (1, 'Bebidas');\n" +
           "INSERT INTO " + tabla("SUPPLIERS") + " (SUPPLIERID, COMPANYNAME, CITY) VALUES (1, 'Exotic', 'London');\n" +
           "INSERT INTO " + tabla("PRODUCTS") +
           " (PRODUCTID, PRODUCTNAME, SUPPLIERID, CATEGORYID, UNITPRICE, DISCONTINUED) VALUES "
           "(1, 'Te', 1, 1, 10, FALSE);\n" +
           "INSERT INTO " + tabla("PRODUCTS") +
           " (PRODUCTID, PRODUCTNAME, SUPPLIERID, CATEGORYID, UNITPRICE, DISCONTINUED) VALUES "
           "(2, 'Cafe', 1, 1, 20, FALSE);\n" +
           "INSERT INTO " + tabla("PRODUCTS") +
           " (PRODUCTID, PRODUCTNAME, SUPPLIERID, CATEGORYID, UNITPRICE, DISCONTINUED) VALUES "
           "(3, 'Mate', 1, 1, 30, TRUE);\n" +
           "INSERT INTO " + tabla("CUSTOMERS") +
           " (CUSTOMERID, COMPANYNAME, CITY) VALUES ('ALFKI', 'Alfreds', 'Berlin');\n" +
           "INSERT INTO " + tabla("EMPLOYEES") + " (EMPLOYEEID, LASTNAME, FIRSTNAME) VALUES (1, 'Davolio', 'Nancy');\n" +
           "INSERT INTO " + tabla("SHIPPERS") + " (SHIPPERID, COMPANYNAME) VALUES (1, 'Speedy');\n" +
           "INSERT INTO " + tabla("ORDERS") +
           " (ORDERID, CUSTOMERID, EMPLOYEEID, ORDERDATE, SHIPPEDDATE, SHIPVIA) VALUES "
           "(1, 'ALFKI', 1, " + fecha("1995-03-01") + ", " + fecha("1995-03-05") + ", 1);\n" +
           "INSERT INTO " + tabla("ORDERS") +
           " (ORDERID, CUSTOMERID, EMPLOYEEID, ORDERDATE, SHIPVIA) VALUES (2, 'ALFKI', 1, " + fecha("1996-01-02") +
           ", 1);\n" +
           "INSERT INTO " + tabla("ORDER DETAILS") +
           " (ORDERID, PRODUCTID, UNITPRICE, QUANTITY, DISCOUNT) VALUES (1, 1, 10, 300, 0);\n" +
           "INSERT INTO " + tabla("ORDER DETAILS") +
           " (ORDERID, PRODUCTID, UNITPRICE, QUANTITY, DISCOUNT) VALUES (1, 2, 20, 1, 0);\n" +
           "INSERT INTO " + tabla("ORDER DETAILS") +
           " (ORDERID, PRODUCTID, UNITPRICE, QUANTITY, DISCOUNT) VALUES (2, 3, 30, 1, 0);\n";
}

// The views the server's catalog holds, upper-cased and sorted.
std::string ConsultaVistas(std::string_view servidor)
{
    if (servidor == "postgresql")
        return "SELECT table_name FROM information_schema.views WHERE table_schema = 'public' ORDER BY 1";
    if (servidor == "mariadb")
        return "SELECT TABLE_NAME FROM information_schema.VIEWS WHERE TABLE_SCHEMA = DATABASE() ORDER BY 1";
    if (servidor == "sqlite") return "SELECT name FROM sqlite_schema WHERE type = 'view' ORDER BY 1";
    return "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$VIEW_BLR IS NOT NULL ORDER BY 1";
}

std::string Leo(const fs::path& ruta)
{
    std::ifstream f(ruta, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

class VistasEnServidor : public ::testing::TestWithParam<ServidorPrueba> {
protected:
    std::string Tabla(std::string_view nombre) const
    {
        if (nombre.find(' ') == std::string_view::npos) return std::string(nombre);
        return GetParam().Motor == 5 ? "`" + std::string(nombre) + "`" : "\"" + std::string(nombre) + "\"";
    }
};

TEST_P(VistasEnServidor, NwindQueriesAreViewsThatCountAsTheirRows)
{
    const ServidorPrueba& servidor = GetParam();
    SERVIDOR(s, servidor.Nombre);
    RUTA_FIXTURE(ruta, "nwind.mdb");
    const Guiones g = Genero(ruta, "", servidor.Motor, Arnes::Uno().CarpetaNueva("vistas_" + std::string(servidor.Nombre)),
                             {"--views", "--modern", "--foreign-keys"});
    const std::string base = s->CreoBase();
    Resultado r = s->CargoScript(base, g.Datos);
    ASSERT_TRUE(r.Ok) << Describo(r, s->Nombre());

    std::vector<std::string> halladas;
    for (const auto& fila : s->Consulto(base, ConsultaVistas(servidor.Nombre)))
        if (!fila.empty()) halladas.push_back(MayusculaUno(fila[0]));
    std::sort(halladas.begin(), halladas.end());
    std::vector<std::string> esperadas;
    for (const VistaEsperada& v : Vistas) esperadas.emplace_back(v.Nombre);
    std::sort(esperadas.begin(), esperadas.end());
    EXPECT_EQ(halladas, esperadas);

    const std::string script = Leo(g.Datos);
    for (const auto& [consulta, motivo] : Omitidas) {
        const std::string linea = "La consulta " + std::string(consulta) + " no es vista: " + std::string(motivo);
        EXPECT_NE(script.find(linea), std::string::npos) << linea;
    }

    // Empty tables: every view answers, with no rows.
    for (const VistaEsperada& v : Vistas) {
        const Filas f = s->Consulto(base, "SELECT COUNT(*) FROM " + Tabla(v.Nombre));
        ASSERT_FALSE(f.empty() || f[0].empty()) << v.Nombre;
        EXPECT_EQ(f[0][0], "0") << v.Nombre;
    }

    const bool conTipoFecha = servidor.Nombre != std::string_view("sqlite");
    std::string filas = FilasDePrueba([&](std::string_view t) { return Tabla(t); },
                                      [&](std::string_view f) {
                                          return (conTipoFecha ? "DATE '" : "'") + std::string(f) + "'";
                                      });
    if (servidor.Motor == 6) filas += "COMMIT;\n";
    r = s->Ejecuto(base, filas);
    ASSERT_TRUE(r.Ok) << Describo(r, s->Nombre());
    for (const VistaEsperada& v : Vistas) {
        const Filas f = s->Consulto(base, "SELECT COUNT(*) FROM " + Tabla(v.Nombre));
        ASSERT_FALSE(f.empty() || f[0].empty()) << v.Nombre;
        EXPECT_EQ(f[0][0], std::to_string(v.Filas)) << v.Nombre;
    }
    // Current Product List has one row per product not discontinued.
    const Filas actuales = s->Consulto(base, "SELECT COUNT(*) FROM PRODUCTS WHERE DISCONTINUED = FALSE");
    const Filas lista = s->Consulto(base, "SELECT COUNT(*) FROM " + Tabla("CURRENT PRODUCT LIST"));
    EXPECT_EQ(actuales, lista);
}

// Each view's rows over nwind's own, the same on every server.
constexpr VistaEsperada ConDatos[] = {
    {"ALPHABETICAL LIST OF PRODUCTS", 69},
    {"CATALOG", 69},
    {"CATEGORY SALES FOR 1995", 8},
    {"CURRENT PRODUCT LIST", 69},
    {"CUSTOMERS AND SUPPLIERS BY CITY", 120},
    {"INVOICES", 2155},
    {"ORDER DETAILS EXTENDED", 2155},
    {"ORDER SUBTOTALS", 830},
    {"ORDERS QRY", 830},
    {"PRODUCT SALES FOR 1995", 77},
    {"PRODUCTS ABOVE AVERAGE PRICE", 25},
    {"PRODUCTS BY CATEGORY", 69},
    {"QUARTERLY ORDERS", 84},
    {"SALES BY CATEGORY", 77},
    {"SALES TOTALS BY AMOUNT", 61},
    {"SUMMARY OF SALES BY QUARTER", 809},
    {"SUMMARY OF SALES BY YEAR", 809},
    {"TEN MOST EXPENSIVE PRODUCTS", 10},
};

// What nwind's rows alone say of three views, read by the reader: the
// products not discontinued, the order lines, and the orders with lines.
struct CuentasDelLector {
    long Actuales = 0, Lineas = 0, PedidosConLineas = 0;
};

std::size_t Posicion(const TableDef& t, std::string_view campo)
{
    for (std::size_t i = 0; i < t.Fields.size(); ++i)
        if (MayusculaUno(t.Fields[i].Name) == MayusculaUno(std::string(campo))) return i;
    ADD_FAILURE() << t.Name << " no tiene el campo " << campo;
    return 0;
}

CuentasDelLector CuentoEnElLector(const fs::path& ruta)
{
    OrigenAccess origen;
    const auto access = origen.Abrir(ruta.string(), "");
    CuentasDelLector c;
    std::vector<Valor> fila;
    const TableDef productos = access->Tabla("Products");
    const std::size_t descatalogado = Posicion(productos, "Discontinued");
    for (const auto filas = access->Filas("Products"); filas->Siguiente(fila);)
        if (fila.at(descatalogado).Entero == 0) ++c.Actuales;
    const TableDef lineas = access->Tabla("Order Details");
    const std::size_t pedido = Posicion(lineas, "OrderID");
    std::set<std::int64_t> pedidos;
    for (const auto filas = access->Filas("Order Details"); filas->Siguiente(fila);) {
        ++c.Lineas;
        pedidos.insert(fila.at(pedido).Entero);
    }
    c.PedidosConLineas = static_cast<long>(pedidos.size());
    return c;
}

TEST_P(VistasEnServidor, WithNwindsRowsEveryViewCountsAlikeOnEveryServer)
{
    const ServidorPrueba& servidor = GetParam();
    SERVIDOR(s, servidor.Nombre);
    RUTA_FIXTURE(ruta, "nwind.mdb");
    const Guiones g =
        Genero(ruta, "", servidor.Motor, Arnes::Uno().CarpetaNueva("vistas_datos_" + std::string(servidor.Nombre)),
               {"--views", "--data", "--modern", "--foreign-keys"});
    const std::string base = s->CreoBase();
    const Resultado r = s->CargoScript(base, g.Datos);
    ASSERT_TRUE(r.Ok) << Describo(r, s->Nombre());

    const auto cuenta = [&](std::string_view vista) {
        const Filas f = s->Consulto(base, "SELECT COUNT(*) FROM " + Tabla(vista));
        return f.empty() || f[0].empty() ? -1L : std::stol(f[0][0]);
    };
    for (const VistaEsperada& v : ConDatos) EXPECT_EQ(cuenta(v.Nombre), v.Filas) << v.Nombre;
    const CuentasDelLector lector = CuentoEnElLector(ruta);
    EXPECT_EQ(cuenta("CURRENT PRODUCT LIST"), lector.Actuales);
    EXPECT_EQ(cuenta("ORDER DETAILS EXTENDED"), lector.Lineas);
    EXPECT_EQ(cuenta("ORDER SUBTOTALS"), lector.PedidosConLineas);
}

INSTANTIATE_TEST_SUITE_P(Consultas, VistasEnServidor, ::testing::ValuesIn(ServidoresPrueba),
                         [](const ::testing::TestParamInfo<ServidorPrueba>& i) { return std::string(i.param.Nombre); });

}  // namespace
}  // namespace tarvilo::prueba
