#include "cli/describe.h"

#include "model/esquema_json.h"
#include "model/texto.h"

#include <iostream>

namespace tarvilo::cli {

namespace {

struct OpcionesDescribe : OpcionesBase {
    std::vector<std::string> Tablas;  // list names
};

void Describo(const OpcionesDescribe& opciones)
{
    const std::string ruta(Recortar(opciones.Base));
    const auto origen = AbroOrigen(ruta);
    const std::string password(Recortar(PasswordPara(ruta, opciones.ArchivoPassword)));
    const auto base = origen->Abrir(ruta, password);
    // Each table is found by its list name, as a script run finds it.
    const std::vector<std::string> nombres = opciones.Tablas.empty() ? NombresListables(*base) : opciones.Tablas;
    std::vector<TableDef> tablas;
    for (const std::string& nombre : nombres) tablas.push_back(base->Tabla(nombre));
    // A name that is not valid UTF-8 is shown with replacement characters rather than lost.
    std::cout << EsquemaAJson(tablas).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
}

}  // namespace

Subcomando RegistroDescribe(CLI::App& app)
{
    auto opciones = std::make_shared<OpcionesDescribe>();
    CLI::App* sub = AgregoSubcomando(app, "describe", "Muestra en JSON los campos e índices de las tablas");
    AgregoOpcionesBase(*sub, *opciones);
    sub->add_option("TABLA", opciones->Tablas,
                    "Nombres de lista de las tablas a describir, sin distinguir mayúsculas; sin ellos, todas las "
                    "que no son de sistema")
        ->type_name("");
    return {sub, [opciones] { return Ejecuto([&] { Describo(*opciones); }); }};
}

}  // namespace tarvilo::cli
