#include "cli/queries.h"

#include "model/texto.h"

#include <iostream>

namespace tarvilo::cli {

namespace {

void Listo(const OpcionesBase& opciones)
{
    const std::string ruta(Recortar(opciones.Base));
    const auto origen = AbroOrigen(ruta);
    const auto base = origen->Abrir(ruta, std::string(Recortar(PasswordPara(ruta, opciones.ArchivoPassword))));
    // All of them are read before anything is written: damage in the catalog prints nothing.
    std::string texto;
    for (const Consulta& c : base->Consultas()) {
        if (!texto.empty()) texto += '\n';
        texto += "Consulta: " + c.Name + "\n";
        if (const auto tipo = NombreTipoConsulta(c.Type)) texto += "Tipo: " + std::string(*tipo) + "\n";
        // One that Access's rows do not explain is listed with the reason, and the others go on.
        texto += c.Problema.empty() ? SqlAccess(c) : "No se puede leer: la consulta " + c.Name + " " + c.Problema + ".";
        texto += '\n';
    }
    std::cout << texto << std::flush;
    if (texto.empty()) std::cerr << "La base de datos '" << ruta << "' no tiene consultas.\n";
}

}  // namespace

Subcomando RegistroQueries(CLI::App& app)
{
    auto opciones = std::make_shared<OpcionesBase>();
    CLI::App* sub = AgregoSubcomando(
        app, "queries", "Lista las consultas guardadas, cada una con su nombre, su tipo y su SQL como lo muestra Access");
    AgregoOpcionesBase(*sub, *opciones);
    return {sub, [opciones] { return Ejecuto([&] { Listo(*opciones); }); }};
}

}  // namespace tarvilo::cli
