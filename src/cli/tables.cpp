#include "cli/tables.h"

#include "access/cargo_tablas.h"
#include "model/texto.h"

#include <iostream>

namespace tarvilo::cli {

Subcomando RegistroTables(CLI::App& app)
{
    auto opciones = std::make_shared<OpcionesBase>();
    CLI::App* sub = AgregoSubcomando(app, "tables", "Lista las tablas que no son de sistema, una por línea, por su nombre de lista");
    AgregoOpcionesBase(*sub, *opciones);
    return {sub, [opciones] {
                return Ejecuto([&] {
                    const std::string ruta(Recortar(opciones->Base));
                    const auto origen = AbroOrigen(ruta);
                    const auto nombres = CargoTablas(*origen, ruta, PasswordPara(ruta, opciones->ArchivoPassword));
                    for (const std::string& nombre : nombres) std::cout << nombre << '\n';
                    if (nombres.empty()) AvisoSinTablas(ruta, "");
                });
            }};
}

}  // namespace tarvilo::cli
