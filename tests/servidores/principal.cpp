// The suite's own main: the servers stop when the tests end, and a child mode
// lets the tests watch a run of the harness that ends or is killed.
#include "servidor.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>

namespace {

using namespace tarvilo::prueba;

class Entorno : public ::testing::Environment {
public:
    void TearDown() override { DetengoServidores(); }
};

// Starts the server, writes the harness's folder into `archivo`, then either
// ends as the suite does or is killed.
int Hijo(const std::string& servidor, const std::string& archivo, const std::string& fin)
{
    Servidor& s = ServidorDe(servidor);
    s.Ejecuto(s.CreoBase(), "CREATE TABLE T (A INTEGER);\n");
    std::ofstream(archivo) << Arnes::Uno().Carpeta().string() << "\n";
    if (fin == "muerte") raise(SIGKILL);
    DetengoServidores();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // A watcher that is gone must not take the suite with it.
    signal(SIGPIPE, SIG_IGN);
    if (argc == 5 && std::string(argv[1]) == "--hijo") return Hijo(argv[2], argv[3], argv[4]);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new Entorno);
    return RUN_ALL_TESTS();
}
