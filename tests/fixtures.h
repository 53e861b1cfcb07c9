// Finding the Access files that tests read. Outside CI a missing folder
// skips the test with a visible message; under CI it fails it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace tarvilo::prueba {

inline bool EnCI()
{
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string(ci) == "true";
}

inline std::filesystem::path CarpetaFixtures() { return TARVILO_FIXTURES; }

// Every shared Access file, for tests run once per file.
inline constexpr const char* TodosLosFixtures[] = {
    "nwind.mdb",  "testV1997.mdb",        "indexTestV2000.mdb",        "delColTestV2000.mdb",    "password.mdb",
    "linked.mdb", "weirdObjectNames.mdb", "fixedNumericTestV2000.mdb", "compIndexTestV2000.mdb", "adox_jet4.mdb",
    "complexDataTestV2010.accdb", "propiedadesV2016.accdb", "propiedadesV2019.accdb", "ASampleDatabase.accdb",
    "githubIssue16.accdb"};

// The file's name without its extension, as a test's name.
template <typename Info>
std::string NombreDeFixture(const Info& info)
{
    const std::string n = info.param;
    return n.substr(0, n.find('.'));
}

}  // namespace tarvilo::prueba

// Declares `var` as the path of fixture `nombre`, or skips (fails under CI).
#define RUTA_FIXTURE(var, nombre)                                                                       \
    const std::filesystem::path var = ::tarvilo::prueba::CarpetaFixtures() / (nombre);                 \
    if (!std::filesystem::exists(var)) {                                                               \
        if (::tarvilo::prueba::EnCI())                                                                 \
            FAIL() << "Falta el archivo de prueba " << var << " (TARVILO_FIXTURES)";                   \
        else                                                                                           \
            GTEST_SKIP() << "Sin archivos de prueba: falta " << var << " (ajuste TARVILO_FIXTURES)";   \
    }
