#include "model/esquema_json.h"

#include <gtest/gtest.h>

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

TEST(EsquemaJson, DocumentsWithoutRelationsOrDecimalSizesStillRead)
{
    const auto esquema = EsquemaDesdeJson(
        R"({"tables":[{"name":"T","attributes":0,"fields":[{"name":"a","type":20,"size":16,"attributes":0,"required":false,"defaultValue":""}],"indexes":[]}]})");
    ASSERT_EQ(esquema.Tablas.size(), 1u);
    EXPECT_EQ(esquema.Tablas[0].Fields[0].Precision, 0);
    EXPECT_TRUE(esquema.Relaciones.empty());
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

}  // namespace
}  // namespace tarvilo
