/*
 * Checks CargoTablas against an in-memory source. It checks which tables are listed and under what
 * name, that the database is closed again afterwards, and that a failure to open it reaches the
 * caller unchanged.
 */
#include "access/cargo_tablas.h"
#include "model/base_memoria.h"

#include <gtest/gtest.h>

namespace tarvilo {
namespace {

TEST(CargoTablas, ListsNonSystemTablesByListNameAndClosesTheDatabase)
{
    OrigenMemoria origen({{"MSysObjects", static_cast<std::int32_t>(0x80000000u), {}, {}},
                          {"Clientes", 0, {}, {}},
                          {"MSysAccessObjects", 2, {}, {}},
                          {"ab.cd", 0, {}, {}},
                          {"Oculta", 1, {}, {}},
                          {"fin.", 0, {}, {}}});
    // The two MSys tables drop out and "Oculta" stays. A dotted name keeps only what follows its
    // dot, so "ab.cd" becomes "cd" and "fin." becomes "".
    EXPECT_EQ(CargoTablas(origen, "  x.mdb ", ""), (std::vector<std::string>{"Clientes", "cd", "Oculta", ""}));
    EXPECT_EQ(origen.abiertas, 0);
}

TEST(CargoTablas, PassesOnTheOpeningFailure)
{
    OrigenMemoria origen;
    origen.fallo = ErrorJet(error::PasswordInvalida, "No es una contraseña válida.");
    try {
        CargoTablas(origen, "x.mdb", "mala");
        FAIL();
    } catch (const ErrorJet& e) {
        EXPECT_EQ(e.Numero, 3031);
    }
}

}  // namespace
}  // namespace tarvilo
