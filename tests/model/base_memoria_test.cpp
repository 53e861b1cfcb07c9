#include "model/base_memoria.h"

#include <gtest/gtest.h>

namespace tarvilo {
namespace {

TableDef Tabla(const std::string& nombre, std::int32_t atributos = 0) { return {nombre, atributos, {}, {}}; }

TEST(BaseMemoria, FindsTablesWhateverTheLetterCaseAsJetDoes)
{
    BaseMemoria base({Tabla("Clientes"), Tabla("Umsätze"), Tabla("CLIENTES", 1), Tabla("dbo.Orders")});
    const std::pair<const char*, const char*> casos[] = {
        {"Clientes", "Clientes"}, {"clientes", "Clientes"},  // the first of two equal names
        {"UMSÄTZE", "Umsätze"},   {"umsätze", "Umsätze"},    {"DBO.ORDERS", "dbo.Orders"},
    };
    for (const auto& [pedido, hallado] : casos) {
        const TableDef t = base.Tabla(pedido);
        EXPECT_EQ(t.Name, hallado) << pedido;
        EXPECT_EQ(t.Attributes, 0) << pedido;
    }
    for (const char* falta : {"", "Orders", "Clientes "}) {
        try {
            base.Tabla(falta);
            ADD_FAILURE() << falta;
        } catch (const ErrorJet& e) {
            EXPECT_EQ(e.Numero, error::ElementoNoEncontrado) << falta;
        }
    }
}

}  // namespace
}  // namespace tarvilo
