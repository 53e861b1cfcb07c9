// tarvilo-cli: the schema reader and the script generator from the command line.
#include "cli/describe.h"
#include "cli/generate.h"
#include "cli/migrate.h"
#include "cli/queries.h"
#include "cli/tables.h"

#include <clocale>
#include <iostream>
#include <optional>

namespace {

void TraduzcoAyuda(CLI::App& app)
{
    const auto formato = app.get_formatter();
    for (const auto& [ingles, espanol] :
         {std::pair{"Usage", "Uso"}, {"Positionals", "Argumentos"}, {"Subcommands", "Subcomandos"},
          {"OPTIONS", "OPCIONES"}, {"SUBCOMMAND", "SUBCOMANDO"}, {"REQUIRED", "OBLIGATORIO"}, {"TEXT", "TEXTO"},
          {"Excludes", "Excluye"}, {"Needs", "Requiere"}, {"Env", "Variable"}})
        formato->label(ingles, espanol);
    app.option_defaults()->group("Opciones");
    app.set_help_flag("-h,--help", "Muestra esta ayuda y termina");
}

// The option or operand a CLI11 message names, from its known wordings.
std::string NombreEn(const std::string& texto)
{
    const std::string permitido = " is not an allowed value for ";
    if (const auto p = texto.rfind(permitido); p != std::string::npos) return texto.substr(p + permitido.size());
    const std::string convertir = "Could not convert: ";
    if (texto.starts_with(convertir)) return texto.substr(convertir.size(), texto.find(" = ") - convertir.size());
    if (const auto dos = texto.find(':'); dos != std::string::npos) return texto.substr(0, dos);
    return {};
}

// CLI11's English reasons in Spanish. Values given on the command line are
// never repeated: one may be a password typed where it does not belong.
std::string Motivo(const CLI::ParseError& e)
{
    const std::string texto = e.what();
    if (dynamic_cast<const CLI::ExtrasError*>(&e)) return "sobran argumentos";
    if (dynamic_cast<const CLI::RequiredError*>(&e)) {
        const std::string requerido = " is required";
        if (texto.starts_with("A subcommand")) return "falta el subcomando";
        if (texto.ends_with(requerido)) return "falta " + texto.substr(0, texto.size() - requerido.size());
    }
    if (dynamic_cast<const CLI::ExcludesError*>(&e)) {
        const std::string excluye = " excludes ";
        if (const auto p = texto.find(excluye); p != std::string::npos)
            return texto.substr(0, p) + " y " + texto.substr(p + excluye.size()) + " no pueden ir juntas";
    }
    const std::string nombre = NombreEn(texto);
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) && !nombre.empty()) {
        if (texto.ends_with(" missing")) return "falta el valor de " + nombre;
        return "cantidad de valores no válida para " + nombre;
    }
    if ((dynamic_cast<const CLI::ConversionError*>(&e) || dynamic_cast<const CLI::ValidationError*>(&e)) &&
        !nombre.empty())
        return "valor no válido para " + nombre;
    return "argumentos no válidos";
}

// "tables, describe, queries o generate".
std::string ListaSubcomandos(const CLI::App& app)
{
    std::string lista;
    const auto subcomandos = app.get_subcommands({});
    for (std::size_t i = 0; i < subcomandos.size(); ++i)
        lista += (i == 0 ? "" : i + 1 == subcomandos.size() ? " o " : ", ") + subcomandos[i]->get_name();
    return lista;
}

// A first word that is no subcommand of ours. Only the first word is named:
// a later one may be the value of an option that does not exist, such as a
// password after "--password".
std::optional<std::string> SubcomandoDesconocido(const CLI::App& app, int argc, char** argv)
{
    if (argc < 2 || argv[1][0] == '-') return std::nullopt;
    const std::string palabra = argv[1];
    const auto conEseNombre = app.get_subcommands([&](const CLI::App* s) { return s->check_name(palabra); });
    if (!conEseNombre.empty()) return std::nullopt;
    return palabra;
}

int ErrorDeUso(CLI::App& app, const CLI::ParseError& e, int argc, char** argv)
{
    if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(e);
    if (const auto desconocido = SubcomandoDesconocido(app, argc, argv);
        desconocido && dynamic_cast<const CLI::RequiredError*>(&e))
        return tarvilo::cli::ErrorDeUso(
            app, "subcomando desconocido: '" + *desconocido + "' (los subcomandos son " + ListaSubcomandos(app) + ")");
    // The help of the subcommand given, if any, under its full name.
    return tarvilo::cli::ErrorDeUso(app, Motivo(e));
}

}  // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    CLI::App app{"Lee el esquema de bases de datos de Access y escribe los scripts SQL para crearlo en otros motores, "
                 "o lleva la base entera a un PostgreSQL, MariaDB/MySQL, Firebird o SQLite en marcha.",
                 "tarvilo-cli"};
    TraduzcoAyuda(app);
    app.footer("\nEjemplos:\n  tarvilo-cli generate nwind.mdb --engine postgresql --modern --data\n"
               "  tarvilo-cli migrate nwind.mdb sqlite:nwind.sqlite\n"
               "  tarvilo-cli migrate nwind.mdb postgresql://ana@localhost/ventas\n");
    app.require_subcommand(1);
    const tarvilo::cli::Subcomando subcomandos[] = {tarvilo::cli::RegistroTables(app),
                                                    tarvilo::cli::RegistroDescribe(app),
                                                    tarvilo::cli::RegistroQueries(app),
                                                    tarvilo::cli::RegistroGenerate(app),
                                                    tarvilo::cli::RegistroMigrate(app)};
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return ErrorDeUso(app, e, argc, argv);
    }
    for (const auto& s : subcomandos)
        if (s.App->parsed()) return s.Ejecutar();
    return tarvilo::cli::SalidaUso;
}
