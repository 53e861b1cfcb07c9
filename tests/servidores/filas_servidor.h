// The rows a server holds against what the Access reader gives, every
// value of every row in one form for both sides, read on the server by its
// own functions: the check that the data suite makes of the scripts loaded
// by the engines' own clients, and the migration suite of what `migrate`
// carried, apart from its own verification.
#pragma once

#include "servidor.h"

#include "model/base_datos.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tarvilo::prueba {

struct ArchivoPrueba {
    const char* Nombre;
    const char* Password;
    bool Comprimido;  // from the bench folder, unpacked first
};

// The encrypted ones with the passwords their README gives.
constexpr ArchivoPrueba ArchivosPrueba[] = {
    {"nwind.mdb", "", false},
    {"testV1997.mdb", "", false},
    {"indexTestV2000.mdb", "", false},
    {"delColTestV2000.mdb", "", false},
    {"password.mdb", "ucanaccess", false},
    {"linked.mdb", "", false},
    {"weirdObjectNames.mdb", "", false},
    {"fixedNumericTestV2000.mdb", "", false},
    {"compIndexTestV2000.mdb", "", false},
    {"adox_jet4.mdb", "", false},
    {"complexDataTestV2010.accdb", "", false},
    {"propiedadesV2016.accdb", "", false},
    {"propiedadesV2019.accdb", "", false},
    {"cifradaV2013.accdb", "1234", false},
    {"cifradaV2007.accdb", "Test123", false},
    {"ASampleDatabase.accdb", "", false},
    {"githubIssue16.accdb", "", false},
    {"bigdata.mdb.gz", "", true},
};

// The file to read: a fixture, or the bench's file unpacked into `carpeta`;
// none when it is missing.
std::optional<std::filesystem::path> RutaArchivo(const ArchivoPrueba& a, const std::filesystem::path& carpeta);

// Declares `var` as the path of the file `a` (unpacked into `carpeta`), or
// skips the test (fails it under CI) when the file is missing.
#define ARCHIVO(var, a, carpeta)                                                             \
    const std::optional<std::filesystem::path> var = ::tarvilo::prueba::RutaArchivo(a, carpeta); \
    if (!var) {                                                                              \
        if (::tarvilo::prueba::EnCI()) FAIL() << "Falta " << (a).Nombre << " (TARVILO_FIXTURES, TARVILO_BENCH)"; \
        GTEST_SKIP() << "Sin " << (a).Nombre << " (TARVILO_FIXTURES, TARVILO_BENCH)";      \
    }

// Firebird 3's HASH() of those bytes, as the client works it out.
std::int64_t HashFirebird(const void* datos, std::size_t n);

// Every listable table of `access` in database `bd` of the server of short
// name `motor`: as many rows, every value equal (whatever the order of the
// rows), and each autonumber table taking a new row without its key.
void ComparoFilas(Servidor& servidor, const std::string& bd, std::string_view motor, BaseDatos& access);

}  // namespace tarvilo::prueba
