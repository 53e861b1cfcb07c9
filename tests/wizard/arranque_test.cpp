// The program `tarvilo` as a process: how it starts where it cannot.
#include "cli/proceso.h"

#include <gtest/gtest.h>

namespace tarvilo::prueba {
namespace {

TEST(Arranque, WithoutAGraphicalSessionTheWizardSaysWhatToDoInsteadOfAborting)
{
    const std::string aviso =
        "tarvilo: el asistente necesita una sesión gráfica y no ha podido abrirla; sin ella use tarvilo-cli, por "
        "ejemplo: tarvilo-cli tables base.mdb (tarvilo-cli --help da la ayuda)\n";
    const std::vector<std::string> sinSesion{"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    const struct {
        const char* caso;
        std::map<std::string, std::string> entorno;
        bool soloElAviso;  // with a display named, Qt's own reasons follow the line
    } casos[] = {
        {"sin pantalla", {}, true},
        {"pantalla que no responde", {{"DISPLAY", ":97"}}, false},
    };
    for (const auto& c : casos) {
        const auto r = EjecutoPrograma(TARVILO_WIZARD, {}, c.entorno, sinSesion);
        EXPECT_EQ(r.Salida, 1) << c.caso << ": " << r.Err;
        EXPECT_EQ(r.Out, "") << c.caso;
        if (c.soloElAviso) {
            EXPECT_EQ(r.Err, aviso) << c.caso;
        } else {
            EXPECT_TRUE(r.Err.starts_with(aviso)) << c.caso << ": " << r.Err;
        }
    }
}

}  // namespace
}  // namespace tarvilo::prueba
