// Relationships: what the fixtures hold, and how the rows of one relationship
// come together.
#include "access/origen_access.h"
#include "access/relaciones.h"
#include "fixtures.h"

#include <gtest/gtest.h>

#include <tuple>

namespace tarvilo {
namespace {

// Name, referenced table, referencing table, attributes, pairs "referenced=referencing".
using Resumen = std::tuple<std::string, std::string, std::string, std::int32_t, std::vector<std::string>>;

std::vector<Resumen> Resumo(const std::vector<Relation>& relaciones)
{
    std::vector<Resumen> r;
    for (const Relation& x : relaciones) {
        std::vector<std::string> pares;
        for (const RelationField& c : x.Fields) pares.push_back(c.Name + "=" + c.ForeignName);
        r.emplace_back(x.Name, x.Table, x.ForeignTable, x.Attributes, pares);
    }
    return r;
}

TEST(Relaciones, WhatTheFixturesHold)
{
    const struct {
        const char* archivo;
        std::vector<Resumen> relaciones;
    } casos[] = {
        {"nwind.mdb",
         {{"CategoriesProducts", "Categories", "Products", 0, {"CategoryID=CategoryID"}},
          {"CustomersOrders", "Customers", "Orders", relacion::ActualizaEnCascada, {"CustomerID=CustomerID"}},
          {"EmployeesOrders", "Employees", "Orders", 0, {"EmployeeID=EmployeeID"}},
          {"OrdersOrder Details", "Orders", "Order Details", relacion::BorraEnCascada, {"OrderID=OrderID"}},
          {"ProductsOrder Details", "Products", "Order Details", 0, {"ProductID=ProductID"}},
          {"ShippersOrders", "Shippers", "Orders", 0, {"ShipperID=ShipVia"}},
          {"SuppliersProducts", "Suppliers", "Products", 0, {"SupplierID=SupplierID"}}}},
        // System tables have their relationships too, with both cascades.
        {"indexTestV2000.mdb",
         {{"MSysNavPaneGroupCategoriesMSysNavPaneGroups", "MSysNavPaneGroupCategories", "MSysNavPaneGroups",
           relacion::ActualizaEnCascada | relacion::BorraEnCascada, {"Id=GroupCategoryID"}},
          {"MSysNavPaneGroupsMSysNavPaneGroupToObjects", "MSysNavPaneGroups", "MSysNavPaneGroupToObjects",
           relacion::ActualizaEnCascada | relacion::BorraEnCascada, {"Id=GroupID"}},
          {"Table2Table1", "Table2", "Table1", relacion::BorraEnCascada, {"id=otherfk1"}},
          {"Table3Table1", "Table3", "Table1", relacion::ActualizaEnCascada, {"id=otherfk2"}}}},
        {"testV1997.mdb", {}},
        {"adox_jet4.mdb", {}},
    };
    for (const auto& c : casos) {
        RUTA_FIXTURE(ruta, c.archivo);
        EXPECT_EQ(Resumo(OrigenAccess().Abrir(ruta.string(), "")->Relations()), c.relaciones) << c.archivo;
    }
}

// Relationships and the many-side indexes read them in either order.
TEST(Relaciones, ReadBeforeOrAfterTheTablesAlike)
{
    RUTA_FIXTURE(ruta, "indexTestV2000.mdb");
    const auto antes = OrigenAccess().Abrir(ruta.string(), "");
    const auto relaciones = antes->Relations();
    const TableDef t = antes->Tabla("Table1");
    const auto despues = OrigenAccess().Abrir(ruta.string(), "");
    const auto claves = [](const TableDef& x) {
        std::vector<std::string> r;
        for (const Index& i : x.Indexes) r.push_back(i.Name + " " + i.Fields);
        return r;
    };
    EXPECT_EQ(claves(despues->Tabla("Table1")), claves(t));
    EXPECT_EQ(Resumo(despues->Relations()), Resumo(relaciones));
}

FilaRelacion Fila(std::string nombre, std::string columna, std::string referida, long orden, std::int32_t grbit = 0)
{
    return {std::move(nombre), "Hija", std::move(columna), "Madre", std::move(referida), orden, grbit};
}

TEST(Relaciones, RowsGatherByNameInKeyOrder)
{
    const struct {
        const char* caso;
        std::vector<FilaRelacion> filas;
        std::vector<Resumen> relaciones;
    } casos[] = {
        {"ninguna", {}, {}},
        {"clave de dos columnas guardada al revés",
         {Fila("R", "B", "Y", 1), Fila("R", "A", "X", 0)},
         {{"R", "Madre", "Hija", 0, {"X=A", "Y=B"}}}},
        {"dos relaciones entrelazadas, en el orden de su primera fila",
         {Fila("S", "C", "Z", 0), Fila("R", "B", "Y", 1), Fila("s", "D", "W", 1), Fila("R", "A", "X", 0)},
         {{"S", "Madre", "Hija", 0, {"Z=C", "W=D"}}, {"R", "Madre", "Hija", 0, {"X=A", "Y=B"}}}},
        {"no exigida y de uno a uno: los bits tal cual",
         {Fila("N", "A", "X", 0, relacion::NoExigida | relacion::Unica)},
         {{"N", "Madre", "Hija", relacion::NoExigida | relacion::Unica, {"X=A"}}}},
        {"cascadas y las clases de combinación, que se conservan",
         {Fila("C", "A", "X", 0, 0x1000000 | relacion::BorraANulo | relacion::ActualizaEnCascada)},
         {{"C", "Madre", "Hija", 0x1000000 | relacion::BorraANulo | relacion::ActualizaEnCascada, {"X=A"}}}},
    };
    for (const auto& c : casos) EXPECT_EQ(Resumo(ArmoRelaciones(c.filas)), c.relaciones) << c.caso;
}

}  // namespace
}  // namespace tarvilo
