// Saved queries as views: which become views, in what order, and what each
// engine's SELECT takes of TOP, ORDER BY, aliases and DISTINCTROW.
#include "generator/expresiones/vistas.h"
#include "model/esquema.h"

#include <gtest/gtest.h>

namespace tarvilo {
namespace {

// Two tables of the run: Clientes (Id, Nombre) and Pedidos (Id, Cliente, Total).
std::unordered_map<std::string, TablaDeVista> Tablas(const Dialecto& d)
{
    const auto tabla = [&](const std::string& nombre, std::vector<std::string> campos) {
        TablaDeVista t{d.Identificador(nombre), campos, {}, {}, {"ID"}};
        for (const std::string& c : campos) {
            t.Columnas.push_back(d.Identificador(c));
            t.Clases.push_back(ClaseValor::Numero);
        }
        return t;
    };
    return {{"CLIENTES", tabla("Clientes", {"ID", "NOMBRE"})}, {"PEDIDOS", tabla("Pedidos", {"ID", "CLIENTE", "TOTAL"})}};
}

Consulta Seleccion(std::string nombre, std::vector<std::string> columnas, std::vector<TablaConsulta> tablas)
{
    Consulta c;
    c.Name = std::move(nombre);
    for (std::string& col : columnas) c.Columnas.push_back({std::move(col)});
    c.Tablas = std::move(tablas);
    return c;
}

struct Escrito {
    std::string Texto;
    VistasEscritas Vistas;
};

Escrito Escribo(int cual, Version v, const std::vector<Consulta>& consultas)
{
    const Configuracion config;
    const Dialecto d(cual, v, config);
    Escrito e;
    e.Vistas = EscriboVistas(d, consultas, Tablas(d), e.Texto);
    return e;
}

// A view comes after the views it reads, whatever their order in the
// database; a cycle and what reads it are named, not written.
TEST(Vistas, DependencyOrderAndCycles)
{
    std::vector<Consulta> consultas{
        Seleccion("Grandes", {"[Totales].[Cliente]"}, {{"Totales"}}),
        Seleccion("Totales", {"[Pedidos].[Cliente]", "Sum([Total])"}, {{"Pedidos"}}),
        Seleccion("Uno", {"[Dos].[Id]"}, {{"Dos"}}),
        Seleccion("Dos", {"[Uno].[Id]"}, {{"Uno"}}),
    };
    consultas[1].Columnas[1].Alias = "Suma";
    consultas[1].GroupBy = {"[Pedidos].[Cliente]"};
    const Escrito e = Escribo(8, Version::Actual, consultas);
    EXPECT_EQ(e.Vistas.Nombres, (std::vector<std::string>{"Totales", "Grandes"}));
    ASSERT_EQ(e.Vistas.Omitidas.size(), 2u) << e.Texto;
    EXPECT_NE(e.Vistas.Omitidas[0].Motivo.find("ciclo"), std::string::npos) << e.Vistas.Omitidas[0].Motivo;
    EXPECT_LT(e.Texto.find("CREATE VIEW TOTALES"), e.Texto.find("CREATE VIEW GRANDES")) << e.Texto;
    EXPECT_NE(e.Texto.find("SUM(PEDIDOS.TOTAL) AS SUMA"), std::string::npos) << e.Texto;
}

// Everything that is no view is named with its reason, in the script too.
TEST(Vistas, WhatCannotBeAViewIsNamedWithItsReason)
{
    const auto con = [](Consulta c, auto cambio) {
        cambio(c);
        return c;
    };
    const Consulta base = Seleccion("Q", {"[Pedidos].[Id]"}, {{"Pedidos"}});
    const struct {
        Consulta c;
        const char* motivo;
    } casos[] = {
        {con(base, [](Consulta& c) { c.Parametros = {{"Desde", tipo::DateTime}}; }), "pide parámetros: [Desde]"},
        {con(base, [](Consulta& c) { c.Where = "[Pedidos].[Id] = [Forms]![F]![Id]"; }), "lee el formulario [Forms]![F]![Id]"},
        {con(base, [](Consulta& c) { c.Type = consulta::ReferenciasCruzadas; }), "referencias cruzadas"},
        {con(base, [](Consulta& c) { c.Type = consulta::Eliminacion; }), "acción (eliminación)"},
        {con(base, [](Consulta& c) { c.Type = consulta::DefinicionDatos; }), "definición de datos"},
        {con(base, [](Consulta& c) { c.Type = consulta::PasoATraves; }), "paso a través"},
        {Seleccion("Q", {"[Facturas].[Id]"}, {{"Facturas"}}), "Facturas, que no está entre las tablas elegidas"},
        {con(base, [](Consulta& c) { c.Where = "[Pedidos].[Total] > [Tope]"; }), "[Tope] no es un campo"},
        {con(base, [](Consulta& c) { c.Columnas[0].Expression = "First([Total])"; }), "First no existe"},
    };
    for (const auto& caso : casos) {
        const Escrito e = Escribo(8, Version::Actual, {caso.c});
        ASSERT_EQ(e.Vistas.Omitidas.size(), 1u) << caso.motivo << "\n" << e.Texto;
        EXPECT_NE(e.Vistas.Omitidas[0].Motivo.find(caso.motivo), std::string::npos) << e.Vistas.Omitidas[0].Motivo;
        EXPECT_NE(e.Texto.find("-- La consulta Q no es vista: "), std::string::npos) << e.Texto;
        EXPECT_EQ(e.Texto.find("CREATE VIEW"), std::string::npos) << e.Texto;
    }
    // MySQL before 5.0 has no views at all.
    EXPECT_EQ(Escribo(5, Version::Original, {base}).Vistas.Omitidas.at(0).Motivo, "este motor no tiene vistas");
}

// TOP and ORDER BY as each engine takes them in a view.
TEST(Vistas, TopAndOrderByPerEngine)
{
    Consulta top = Seleccion("Caros", {"[Pedidos].[Id]"}, {{"Pedidos"}});
    top.Top = "10";
    top.OrderBy = {{"[Pedidos].[Total]", true}};
    Consulta orden = Seleccion("Orden", {"[Pedidos].[Id]"}, {{"Pedidos"}});
    orden.OrderBy = {{"[Pedidos].[Id]"}};
    const struct {
        int cual;
        Version v;
        const char* conTop;    // a piece of the TOP view, or "!" and a piece of the reason
        const char* conOrden;  // a piece of the ordered view, or of its comment
    } casos[] = {
        {8, Version::Actual, "ORDER BY PEDIDOS.TOTAL DESC\r\nLIMIT 10;", "ORDER BY PEDIDOS.ID;"},
        {5, Version::Actual, "\r\nLIMIT 10;", "ORDER BY PEDIDOS.ID;"},
        {6, Version::Actual, "SELECT FIRST 10 PEDIDOS.ID", "ORDER BY PEDIDOS.ID;"},
        {1, Version::Actual, "SELECT TOP 10 PEDIDOS.ID", "su ORDER BY se omite"},
        {2, Version::Actual, "FETCH FIRST 10 ROWS ONLY", "ORDER BY PEDIDOS.ID;"},
        {10, Version::Original, "!TOP 10 no tiene equivalente", "su ORDER BY se omite"},
        {6, Version::Original, "!TOP 10 no tiene equivalente", "su ORDER BY se omite"},
        {4, Version::Actual, "!TOP sin su ORDER BY", "su ORDER BY se omite"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cual);
        const Escrito e = Escribo(c.cual, c.v, {top, orden});
        if (c.conTop[0] == '!') {
            ASSERT_FALSE(e.Vistas.Omitidas.empty()) << e.Texto;
            EXPECT_NE(e.Vistas.Omitidas[0].Motivo.find(c.conTop + 1), std::string::npos) << e.Vistas.Omitidas[0].Motivo;
        } else {
            EXPECT_NE(e.Texto.find(c.conTop), std::string::npos) << e.Texto;
        }
        EXPECT_NE(e.Texto.find(c.conOrden), std::string::npos) << e.Texto;
    }
}

// SQL Server's CREATE VIEW starts a batch; Oracle takes no AS before a
// table's alias; DISTINCTROW is DISTINCT where the key of what it shows is
// shown, and means nothing where every table shows a field.
TEST(Vistas, BatchesAliasesAndDistinctRow)
{
    Consulta alias = Seleccion("Alias", {"[P].[Id]"}, {{"Pedidos", "P"}});
    EXPECT_NE(Escribo(2, Version::Actual, {alias}).Texto.find("FROM PEDIDOS P;"), std::string::npos);
    EXPECT_NE(Escribo(8, Version::Actual, {alias}).Texto.find("FROM PEDIDOS AS P;"), std::string::npos);
    const std::string sqlServer = Escribo(1, Version::Original, {alias}).Texto;
    EXPECT_NE(sqlServer.find("GO\r\nCREATE VIEW ALIAS AS\r\n"), std::string::npos) << sqlServer;

    Consulta conClave = Seleccion("C", {"[Clientes].[Id]", "[Clientes].[Nombre]"}, {{"Clientes"}, {"Pedidos"}});
    conClave.DistinctRow = true;
    conClave.Combinaciones = {{combinacion::Interna, "Clientes", "Pedidos", "[Clientes].[Id] = [Pedidos].[Cliente]"}};
    Consulta sinClave = conClave;
    sinClave.Columnas.erase(sinClave.Columnas.begin());
    Consulta todas = conClave;
    todas.Columnas.push_back({"[Pedidos].[Total]"});
    EXPECT_NE(Escribo(8, Version::Actual, {conClave}).Texto.find("SELECT DISTINCT CLIENTES.ID"), std::string::npos);
    const std::string sin = Escribo(8, Version::Actual, {sinClave}).Texto;
    EXPECT_NE(sin.find("DISTINCTROW se omite"), std::string::npos) << sin;
    EXPECT_EQ(sin.find("DISTINCT "), std::string::npos) << sin;
    const std::string todo = Escribo(8, Version::Actual, {todas}).Texto;
    EXPECT_EQ(todo.find("DISTINCT"), std::string::npos) << todo;
}

// A union's order names the columns of its first part; it is written by
// their places, as Firebird requires after a UNION, and an expression that
// is no column stays an expression.
TEST(Vistas, AUnionIsOrderedByThePlacesOfItsColumns)
{
    Consulta u;
    u.Name = "Todos";
    u.Type = consulta::Union;
    u.PartesUnion = {"SELECT [Clientes].[Nombre] AS Quien, [Clientes].[Id] FROM Clientes",
                     "SELECT [Pedidos].[Cliente], [Pedidos].[Id] FROM Pedidos"};
    u.OrderBy = {{"[Quien]", true}, {"Id"}};
    for (const int cual : {6, 8}) {
        const std::string texto = Escribo(cual, Version::Actual, {u}).Texto;
        EXPECT_NE(texto.find("ORDER BY 1 DESC, 2;"), std::string::npos) << texto;
    }
}

// The parts of a union and the subqueries are Access SQL as typed.
TEST(Vistas, ReadsASelectAsAccessWritesIt)
{
    std::string motivo;
    const auto c = LeoSelect("SELECT DISTINCT TOP 5 PERCENT [A].x AS [Uno], y\r\nFROM (T AS A INNER JOIN [U V] ON A.k = [U V].k) "
                             "LEFT JOIN W ON W.k = A.k\r\nWHERE x > 1 GROUP BY x, y HAVING Count(*) > 2 ORDER BY x DESC, y;",
                             motivo);
    ASSERT_TRUE(c) << motivo;
    EXPECT_TRUE(c->Distinct);
    EXPECT_EQ(c->Top, "5");
    EXPECT_TRUE(c->Percent);
    ASSERT_EQ(c->Columnas.size(), 2u);
    EXPECT_EQ(c->Columnas[0].Expression, "[A].x");
    EXPECT_EQ(c->Columnas[0].Alias, "Uno");
    ASSERT_EQ(c->Tablas.size(), 3u);
    EXPECT_EQ(c->Tablas[0].Name, "T");
    EXPECT_EQ(c->Tablas[0].Alias, "A");
    EXPECT_EQ(c->Tablas[1].Name, "U V");
    ASSERT_EQ(c->Combinaciones.size(), 2u);
    EXPECT_EQ(c->Combinaciones[0].Tipo, combinacion::Interna);
    EXPECT_EQ(c->Combinaciones[1].Tipo, combinacion::Izquierda);
    EXPECT_EQ(c->Combinaciones[1].On, "W.k = A.k");
    EXPECT_EQ(c->Where, "x > 1");
    EXPECT_EQ(c->GroupBy, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(c->Having, "Count(*) > 2");
    ASSERT_EQ(c->OrderBy.size(), 2u);
    EXPECT_TRUE(c->OrderBy[0].Descendente);

    for (const char* malo : {"UPDATE T SET x = 1", "SELECT x FROM (T", "SELECT x FROM T INNER JOIN U",
                             "SELECT x FROM T UNION SELECT y FROM U"}) {
        motivo.clear();
        EXPECT_FALSE(LeoSelect(malo, motivo)) << malo;
        EXPECT_FALSE(motivo.empty()) << malo;
    }
}

}  // namespace
}  // namespace tarvilo
