// tarvilo-cli: the schema reader and the script generator from the command line.
#include "cli/describe.h"
#include "cli/generate.h"
#include "cli/tables.h"

#include <clocale>
#include <iostream>

namespace {

void TraduzcoAyuda(CLI::App& app)
{
    const auto formato = app.get_formatter();
    for (const auto& [ingles, espanol] : {std::pair{"Usage", "Uso"}, {"Positionals", "Argumentos"},
                                          {"Subcommands", "Subcomandos"}, {"OPTIONS", "OPCIONES"},
                                          {"SUBCOMMAND", "SUBCOMANDO"}, {"REQUIRED", "OBLIGATORIO"},
                                          {"TEXT", "TEXTO"}})
        formato->label(ingles, espanol);
    app.option_defaults()->group("Opciones");
    app.set_help_flag("-h,--help", "Muestra esta ayuda y termina");
}

std::string Motivo(const CLI::ParseError& e)
{
    // Arguments left over are not repeated: one may be a password typed where it does not belong.
    if (dynamic_cast<const CLI::ExtrasError*>(&e)) return "sobran argumentos";
    const std::string texto = e.what();
    if (texto == "A subcommand is required") return "falta el subcomando";
    const std::string requerido = " is required";
    if (texto.size() > requerido.size() && texto.ends_with(requerido))
        return "falta " + texto.substr(0, texto.size() - requerido.size());
    return texto;
}

int ErrorDeUso(CLI::App& app, const CLI::ParseError& e)
{
    if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(e);
    const std::string motivo = Motivo(e);
    const auto usados = app.get_subcommands();
    std::cerr << "Uso incorrecto: " << motivo << "\n\n"
              << (usados.empty() ? app.help() : usados.front()->help(app.get_name()));
    return tarvilo::cli::SalidaUso;
}

}  // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    CLI::App app{"Lee el esquema de bases de datos de Access y escribe los scripts SQL para crearlo en otros motores.", "tarvilo-cli"};
    TraduzcoAyuda(app);
    app.require_subcommand(1);
    const tarvilo::cli::Subcomando subcomandos[] = {tarvilo::cli::RegistroTables(app),
                                                    tarvilo::cli::RegistroDescribe(app),
                                                    tarvilo::cli::RegistroGenerate(app)};
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return ErrorDeUso(app, e);
    }
    for (const auto& s : subcomandos)
        if (s.App->parsed()) return s.Ejecutar();
    return tarvilo::cli::SalidaUso;
}
