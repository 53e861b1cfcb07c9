// tarvilo-cli: the schema reader and the script generator from the command line.
#include "cli/describe.h"
#include "cli/generate.h"
#include "cli/tables.h"

#include <clocale>
#include <iostream>

namespace {

int ErrorDeUso(CLI::App& app, const CLI::ParseError& e)
{
    if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(e);
    const auto usados = app.get_subcommands();
    const CLI::App* ayuda = usados.empty() ? &app : usados.front();
    std::cerr << e.what() << "\n\n" << ayuda->help();
    return tarvilo::cli::SalidaUso;
}

}  // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    CLI::App app{"Lee el esquema de bases de datos de Access y escribe los scripts SQL para crearlo en otros motores.", "tarvilo-cli"};
    app.set_help_flag("-h,--help", "Muestra esta ayuda y termina");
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
