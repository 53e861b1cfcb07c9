// Opening an Access file: each way of failing gives its own number and a
// Spanish description; a table is found by name whatever its letter case.
#include "access/origen_access.h"
#include "copias.h"
#include "fixtures.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace tarvilo {
namespace {

namespace fs = std::filesystem;

// Returns the ErrorJet the opening threw. If the file opened, it records a failure and returns an
// error numbered 0, so the caller's own checks fail as well.
ErrorJet FalloAlAbrir(const std::string& ruta)
{
    try {
        OrigenAccess().Abrir(ruta, "");
    } catch (const ErrorJet& e) {
        return e;
    }
    ADD_FAILURE() << ruta << " se abrió";
    return ErrorJet(0, "");
}

TEST(OrigenAccess, EachWayOfFailingHasItsNumberAndDescription)
{
    prueba::CarpetaTemporal temporal;
    const std::string falta = (temporal / "no_existe.mdb").string();
    const std::string vacio = (temporal / "vacio.mdb").string();
    const std::string texto = (temporal / "texto.mdb").string();
    const std::string carpeta = (temporal / "carpeta.mdb").string();
    const std::string tuberia = (temporal / "tuberia.mdb").string();
    // The empty file and about 18,500 bytes of text are both refused as an unrecognized format.
    prueba::EscriboBytes(vacio, {});
    std::string lineas;
    for (int i = 0; i < 500; ++i) lineas += "Esto es texto, no una base de datos.\n";
    prueba::EscriboBytes(texto, prueba::Bytes(lineas.begin(), lineas.end()));
    fs::create_directory(carpeta);
    ASSERT_EQ(mkfifo(tuberia.c_str(), 0600), 0);

    EXPECT_EQ(FalloAlAbrir(falta).Numero, error::ArchivoNoEncontrado);
    EXPECT_EQ(FalloAlAbrir(falta).Descripcion, "No se encuentra el archivo '" + falta + "'.");
    // A path that goes through a regular file as if it were a folder counts as not found.
    EXPECT_EQ(FalloAlAbrir((temporal / "vacio.mdb" / "x.mdb").string()).Numero, error::ArchivoNoEncontrado);
    for (const std::string& ruta : {vacio, texto}) {
        EXPECT_EQ(FalloAlAbrir(ruta).Numero, error::FormatoNoReconocido);
        EXPECT_EQ(FalloAlAbrir(ruta).Descripcion, "Formato de base de datos no reconocido '" + ruta + "'.");
    }
    // Opening a FIFO must neither wait for a writer nor read it.
    for (const std::string& ruta : {carpeta, tuberia}) {
        const ErrorJet e = FalloAlAbrir(ruta);
        EXPECT_EQ(e.Numero, error::NoSePuedeAbrir) << ruta;
        EXPECT_NE(e.Descripcion.find("'" + ruta + "'"), std::string::npos) << e.Descripcion;
    }
    EXPECT_EQ(FalloAlAbrir(carpeta).Descripcion,
              "No se puede abrir el archivo '" + carpeta + "': es una carpeta, no un archivo.");
}

TEST(OrigenAccess, AFileWithoutReadPermissionCannotBeOpened)
{
    // The permission check cannot fail for root, so the test is skipped there.
    if (geteuid() == 0) GTEST_SKIP() << "root lee cualquier archivo";
    RUTA_FIXTURE(ruta, "adox_jet4.mdb");
    prueba::CarpetaTemporal temporal;
    const fs::path copia = temporal / "cerrada.mdb";
    fs::copy_file(ruta, copia);
    // Removing every permission on the copy is what makes the opening fail with NoSePuedeAbrir.
    fs::permissions(copia, fs::perms::none);
    const ErrorJet e = FalloAlAbrir(copia.string());
    EXPECT_EQ(e.Numero, error::NoSePuedeAbrir);
    EXPECT_EQ(e.Descripcion, "No se puede abrir el archivo '" + copia.string() + "': no tiene permiso para leerlo.");
}

TEST(OrigenAccess, FindsATableByNameInAnyLetterCase)
{
    RUTA_FIXTURE(ruta, "nwind.mdb");
    const auto base = OrigenAccess().Abrir(ruta.string(), "");
    EXPECT_EQ(base->Tabla("order DETAILS").Name, "Order Details");
    // The match ignores letter case beyond ASCII as well: "UMSÄTZE" finds "Umsätze".
    EXPECT_EQ(base->Tabla("UMSÄTZE").Name, "Umsätze");
    // An unknown name throws ElementoNoEncontrado, and FAIL() catches the case where nothing is
    // thrown.
    try {
        base->Tabla("Pedidos");
        FAIL();
    } catch (const ErrorJet& e) {
        EXPECT_EQ(e.Numero, error::ElementoNoEncontrado);
        EXPECT_EQ(e.Descripcion, "Elemento no encontrado en esta colección.");
    }
}

// Counts the entries in /proc/self/fd. The iterator's own descriptor is in every count, so
// comparing two counts is unaffected by it.
int DescriptoresAbiertos() { return static_cast<int>(std::distance(fs::directory_iterator("/proc/self/fd"), {})); }

// Each opening is a connection of its own, and closing it gives back its file.
TEST(OrigenAccess, ConnectionsAreIndependentAndCloseTheirFiles)
{
    RUTA_FIXTURE(ruta, "indexTestV2000.mdb");
    const int antes = DescriptoresAbiertos();
    for (int i = 0; i < 5; ++i) {
        OrigenAccess origen;
        auto una = origen.Abrir(ruta.string(), "");
        auto otra = origen.Abrir(ruta.string(), "");
        EXPECT_EQ(una->Tabla("Table1").Indexes.size(), otra->Tabla("Table1").Indexes.size());
        // Dropping one connection must leave the other usable.
        una.reset();
        EXPECT_EQ(otra->Tabla("Table2").Name, "Table2");
    }
    // After five rounds of two openings each, the descriptor count must return to where it
    // started.
    EXPECT_EQ(DescriptoresAbiertos(), antes);
}

}  // namespace
}  // namespace tarvilo
