/*
 * Tests the schema helpers: list names from dotted names, Unicode upper-casing, the simple
 * identifier check, the type-to-row mapping, the autonumber and system-table flags, and engine
 * lookup by name or index.
 */
#include "model/esquema.h"
#include "generator/motores/registro.h"

#include <gtest/gtest.h>

namespace tarvilo {
namespace {

TEST(NombreLista, TakesTheTextAfterTheLastDot)
{
    // A name with no dot comes back whole; a trailing dot or an empty name gives an empty list
    // name.
    const std::pair<const char*, const char*> casos[] = {
        {"Clientes", "Clientes"}, {"ab.cd", "cd"}, {"a.b.c", "c"}, {"fin.", ""}, {"", ""}, {".x", "x"},
    };
    for (const auto& [nombre, lista] : casos) EXPECT_EQ(NombreLista(nombre), lista) << nombre;
}

// "ß" stays as it is instead of growing to "SS", and the Greek accent survives upper-casing.
TEST(Mayusculas, FollowsUnicodeRulesBeyondBasicLatin)
{
    const std::pair<const char*, const char*> casos[] = {
        {"Umsätze", "UMSÄTZE"},
        {"Order Details", "ORDER DETAILS"},
        {"año_2", "AÑO_2"},
        {"ελλάδα", "ΕΛΛΆΔΑ"},
        {"x); drop", "X); DROP"},
        {"Straße", "STRAßE"},
    };
    for (const auto& [texto, esperado] : casos) EXPECT_EQ(Mayusculas(texto), esperado) << texto;
}

TEST(Mayusculas, LeavesInvalidUtf8BytesAlone)
{
    // Bytes that are not valid UTF-8 pass through unchanged while the ASCII around them is still
    // upper-cased.
    EXPECT_EQ(Mayusculas("ab\xff"), "AB\xff");
}

TEST(EsIdentificadorSimple, AcceptsLettersOfAnyAlphabetDigitsAndUnderscore)
{
    // A leading digit, the empty string, spaces, quotes and hyphens all make a name not simple.
    const std::pair<const char*, bool> casos[] = {
        {"CLIENTES", true}, {"ORDER_DETAILS", true}, {"UMSÄTZE", true}, {"_X1", true},
        {"ORDER DETAILS", false}, {"1TABLA", false}, {"", false}, {"A-B", false},
        {"X); DROP TABLE Y; --", false}, {"A\"B", false}, {"19 MB 01 BEZAHLT ???", false},
    };
    for (const auto& [nombre, simple] : casos) EXPECT_EQ(EsIdentificadorSimple(nombre), simple) << nombre;
}

TEST(FilaDeTipo, CrossesMemoAndLongBinary)
{
    EXPECT_EQ(FilaDeTipo(tipo::Boolean), 0);
    EXPECT_EQ(FilaDeTipo(tipo::Text), 9);
    EXPECT_EQ(FilaDeTipo(tipo::Memo), 10);
    EXPECT_EQ(FilaDeTipo(tipo::LongBinary), 11);
    // Codes outside the table's range give no row rather than a default one.
    EXPECT_EQ(FilaDeTipo(0), std::nullopt);
    EXPECT_EQ(FilaDeTipo(15), std::nullopt);
}

TEST(Autonumerico, OnlyLongFieldsWithBit0x10)
{
    // Both conditions are needed: type Long and bit 0x10; either one alone is not enough.
    EXPECT_TRUE(EsAutonumerico({"Id", tipo::Long, 4, 0x10 | 0x1, false, ""}));
    EXPECT_FALSE(EsAutonumerico({"Id", tipo::Long, 4, 0x1, false, ""}));
    EXPECT_FALSE(EsAutonumerico({"Id", tipo::Integer, 2, 0x10, false, ""}));
}

TEST(TablaDeSistema, Bit31OrBit1ButNotTheHiddenBit)
{
    EXPECT_TRUE(EsTablaDeSistema(static_cast<std::int32_t>(0x80000000u)));
    EXPECT_TRUE(EsTablaDeSistema(2));
    // 10 sets bit 1 along with other bits, so it counts; 1 alone does not.
    EXPECT_TRUE(EsTablaDeSistema(10));
    EXPECT_FALSE(EsTablaDeSistema(1));
    EXPECT_FALSE(EsTablaDeSistema(0));
}

TEST(Motores, ShortNamesAndIndexesBothName)
{
    // Names match whole and ignoring case; decimal indexes count only from 0 to CantidadMotores -
    // 1.
    EXPECT_EQ(MotorPorNombre("postgresql"), 8);
    EXPECT_EQ(MotorPorNombre("10"), 10);
    EXPECT_EQ(MotorPorNombre("0"), 0);
    EXPECT_EQ(MotorPorNombre("sqlite"), 11);
    EXPECT_EQ(MotorPorNombre(std::to_string(CantidadMotores)), std::nullopt);
    EXPECT_EQ(MotorPorNombre("-1"), std::nullopt);
    EXPECT_EQ(MotorPorNombre("PostgreSQL"), 8);
    EXPECT_EQ(MotorPorNombre("MYSQL"), 5);
    EXPECT_EQ(MotorPorNombre("mysq"), std::nullopt);
    EXPECT_EQ(MotorPorNombre("mysqlx"), std::nullopt);
    EXPECT_EQ(MotorPorNombre(""), std::nullopt);
    EXPECT_EQ(MotorDe(10).Archivo.Valor, "SQLDB2-82.sql");
}

}  // namespace
}  // namespace tarvilo
