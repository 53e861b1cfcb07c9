// Reads every row of every table of an Access file that is not a system
// table, as a data script reads them, and prints each table's row count:
// the mutation test's way to run the row reader as a process, which a crash
// or a hang cannot take down with the test. The password comes from
// TARVILO_PASSWORD, as for the command line. Exit 1 with "Error Nro.: "
// on a failure of the reader.
#include "access/origen_access.h"

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv)
{
    using namespace tarvilo;
    if (argc != 2) return 2;
    const char* password = std::getenv("TARVILO_PASSWORD");
    try {
        const auto base = OrigenAccess().Abrir(argv[1], password != nullptr ? password : "");
        std::vector<Valor> fila;
        for (const EntradaTabla& tabla : base->TableDefs()) {
            if ((static_cast<std::uint32_t>(tabla.Attributes) & AtributosSistema) != 0) continue;
            const auto filas = base->Filas(tabla.Name);
            std::size_t n = 0;
            while (filas->Siguiente(fila)) ++n;
            std::cout << n << '\t' << tabla.Name << '\n';
        }
    } catch (const ErrorJet& e) {
        std::cerr << "Error Nro.: " << e.Numero << "\n\n" << e.Descripcion << '\n';
        return 1;
    }
    return 0;
}
