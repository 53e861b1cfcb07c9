#include "model/esquema_json.h"

#include <gtest/gtest.h>

namespace tarvilo {
namespace {

TEST(EsquemaJson, RoundTripsEveryProperty)
{
    const std::vector<TableDef> tablas{
        {"dbo.Orders", static_cast<std::int32_t>(0x80000000u),
         {{"OrderID", tipo::Long, 4, 0x11, true, ""}, {"Nota", tipo::Text, 50, 0, false, "\"a'b\""}},
         {{"PrimaryKey", true, true, "+OrderID"}, {"Nota", false, false, "-Nota"}}},
    };
    const auto json = EsquemaAJson(tablas);
    EXPECT_EQ(json["tables"][0]["listName"], "Orders");
    const auto leidas = EsquemaDesdeJson(json.dump());
    ASSERT_EQ(leidas.size(), 1u);
    EXPECT_EQ(leidas[0].Name, "dbo.Orders");
    EXPECT_EQ(leidas[0].Attributes, static_cast<std::int32_t>(0x80000000u));
    ASSERT_EQ(leidas[0].Fields.size(), 2u);
    EXPECT_EQ(leidas[0].Fields[0].Attributes, 0x11);
    EXPECT_TRUE(leidas[0].Fields[0].Required);
    EXPECT_EQ(leidas[0].Fields[1].DefaultValue, "\"a'b\"");
    EXPECT_EQ(leidas[0].Indexes[1].Fields, "-Nota");
    EXPECT_TRUE(leidas[0].Indexes[0].Primary);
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
