// The rows of every shared fixture and of the bench's bigdata.mdb, loaded by
// the scripts of `generate --data --modern --foreign-keys` (with and without
// --indices) into PostgreSQL, MariaDB and SQLite, and every value of every
// row compared with what the Access reader gives; Firebird takes the same
// scripts, and its values are compared the same way, in forms its built-in
// functions can give. Every shared fixture loads again with every option of
// the scripts at once (`--views --comments --checks` besides), which must
// hold together on each server. The tricky values of
// bigdata.mdb are checked again on their own, and each autonumber table
// takes a new row without its key.
#include "comparacion.h"
#include "copias.h"
#include "filas_servidor.h"
#include "fixtures.h"
#include "servidor.h"
#include "tarvilo.h"

#include "access/origen_access.h"
#include "model/texto.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

namespace tarvilo::prueba {
namespace {

namespace fs = std::filesystem;

struct Caso {
    const ArchivoPrueba* A;
    std::size_t Servidor;  // in ServidoresPrueba
    bool Indices;
    bool Todas;  // every option of the scripts at once
    const ServidorPrueba& Destino() const { return ServidoresPrueba[Servidor]; }
    std::string Nombre() const
    {
        std::string b = A->Nombre;
        b = b.substr(0, b.find('.'));
        for (char& c : b)
            if (std::isalnum(static_cast<unsigned char>(c)) == 0) c = '_';
        return std::string(Destino().Nombre) + "_" + b + (Todas ? "_todas" : "") + (Indices ? "_indices" : "");
    }
    std::vector<std::string> Opciones() const
    {
        std::vector<std::string> o{"--data", "--modern", "--foreign-keys"};
        if (Todas) o.insert(o.end(), {"--views", "--comments", "--checks"});
        if (Indices) o.push_back("--indices");
        return o;
    }
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.Nombre(); }

// bigdata.mdb's size is for the rows alone: the options together go over the fixtures.
std::vector<Caso> Casos()
{
    std::vector<Caso> casos;
    for (const ArchivoPrueba& a : ArchivosPrueba)
        for (std::size_t s = 0; s < std::size(ServidoresPrueba); ++s)
            for (bool todas : {false, true})
                for (bool indices : {false, true})
                    if (!todas || !a.Comprimido) casos.push_back({&a, s, indices, todas});
    return casos;
}

// The client's copy of Firebird 3's HASH against values the server gave.
TEST(HashFirebird, GivesWhatFirebirdGives)
{
    const struct {
        const char* Texto;
        std::int64_t Hash;
    } casos[] = {
        {"", 0},
        {"abc", 26499},
        {"abcdefghijklmn", 466292697418769214},
        {"abcdefghijklmno", 543154131059225647},
        {"abcdefghijklmnopq", 8526495038514646769},
        {"abcdefghijklmnopqr", 379183072626405346},
        {"abcdefghijklmnopqrstuvwxyz0123456789", 152892002171325865},
    };
    for (const auto& c : casos)
        EXPECT_EQ(HashFirebird(c.Texto, std::strlen(c.Texto)), c.Hash) << c.Texto;
}

// bigdata.mdb's hard values, each looked for on the server by what it is
// and not by what the reader says: the comparison above would miss a value
// the reader and the writer both got wrong. Firebird's doubles near the
// ends of the range by their significand and power of two, which it reads
// exactly; its characters outside the BMP by the first byte of their UTF-8
// (planes 1 to 3), in the short texts only: it searches the memos' BLOBs
// too slowly.
struct ValorDelicado {
    const char* Que;
    const char* Postgresql;  // a condition on CLIENTES
    const char* Mariadb;
    const char* Firebird;
    const char* Sqlite;
};
constexpr ValorDelicado Delicados[] = {
    {"Currency mayor", "SALDO = 922337203685477.5807", "SALDO = 922337203685477.5807", "SALDO = 922337203685477.5807",
     "SALDO = '922337203685477.5807'"},
    {"Currency menor", "SALDO = -922337203685477.5808", "SALDO = -922337203685477.5808",
     "SALDO = -922337203685477.5808", "SALDO = '-922337203685477.5808'"},
    {"Double subnormal", "TASA > 0 AND TASA < 1e-307", "TASA > 0 AND TASA < 1e-307",
     "TASA > 0 AND TASA < POWER(2e0, -1022)", "TASA > 0 AND TASA < 1e-307"},
    {"Double menor", "TASA = -1.7976931348623157e308", "TASA = -1.7976931348623157e308",
     "TASA = -CAST(9007199254740991 AS DOUBLE PRECISION) * POWER(2e0, 971)", "TASA = -1.7976931348623157e308"},
    {"Double 0.1", "TASA = 0.1e0", "TASA = 0.1e0", "TASA = 0.1e0", "TASA = 0.1e0"},
    {"Double 1/3", "TASA = CAST(1 AS DOUBLE PRECISION) / 3", "TASA = 1e0 / 3e0", "TASA = CAST(1 AS DOUBLE PRECISION) / 3",
     "TASA = 1e0 / 3e0"},
    {"el año 100", "EXTRACT(YEAR FROM ALTA) = 100", "EXTRACT(YEAR FROM ALTA) = 100", "EXTRACT(YEAR FROM ALTA) = 100",
     "ALTA LIKE '0100-%'"},
    {"el último segundo", "ALTA = TIMESTAMP '9999-12-31 23:59:59'", "ALTA = TIMESTAMP '9999-12-31 23:59:59'",
     "ALTA = TIMESTAMP '9999-12-31 23:59:59'", "ALTA = '9999-12-31 23:59:59'"},
    {"un día negativo de Access", "ALTA = TIMESTAMP '1899-12-29 18:00:00'", "ALTA = TIMESTAMP '1899-12-29 18:00:00'",
     "ALTA = TIMESTAMP '1899-12-29 18:00:00'", "ALTA = '1899-12-29 18:00:00'"},
    {"CR LF", "STRPOS(COALESCE(NOMBRE, '') || COALESCE(CIUDAD, '') || COALESCE(NOTAS, ''), CHR(13) || CHR(10)) > 0",
     "LOCATE(CONCAT(CHAR(13), CHAR(10)), CONCAT(COALESCE(NOMBRE, ''), COALESCE(CIUDAD, ''), COALESCE(NOTAS, ''))) > 0",
     "POSITION(ASCII_CHAR(13) || ASCII_CHAR(10) IN COALESCE(NOMBRE, '') || COALESCE(CIUDAD, '') || "
     "COALESCE(NOTAS, '')) > 0",
     "INSTR(COALESCE(NOMBRE, '') || COALESCE(CIUDAD, '') || COALESCE(NOTAS, ''), CHAR(13, 10)) > 0"},
    {"un carácter fuera del plano básico",
     "COALESCE(NOMBRE, '') || COALESCE(CIUDAD, '') || COALESCE(NOTAS, '') ~ '[\\U00010000-\\U0010FFFF]'",
     "CONCAT(COALESCE(NOMBRE, ''), COALESCE(CIUDAD, ''), COALESCE(NOTAS, '')) REGEXP '[\\\\x{10000}-\\\\x{10FFFF}]'",
     "POSITION(X'F0' IN CAST(COALESCE(NOMBRE, '') || COALESCE(CIUDAD, '') AS VARCHAR(2040) CHARACTER SET OCTETS)) > "
     "0",
     "COALESCE(NOMBRE, '') || COALESCE(CIUDAD, '') || COALESCE(NOTAS, '') GLOB "
     "'*[' || CHAR(65536) || '-' || CHAR(1114111) || ']*'"},
    {"un texto NULL", "NOMBRE IS NULL OR CIUDAD IS NULL OR NOTAS IS NULL",
     "NOMBRE IS NULL OR CIUDAD IS NULL OR NOTAS IS NULL", "NOMBRE IS NULL OR CIUDAD IS NULL OR NOTAS IS NULL",
     "NOMBRE IS NULL OR CIUDAD IS NULL OR NOTAS IS NULL"},
    {"un texto vacío", "NOMBRE = '' OR CIUDAD = '' OR NOTAS = ''", "NOMBRE = '' OR CIUDAD = '' OR NOTAS = ''",
     "NOMBRE = '' OR CIUDAD = '' OR NOTAS = ''", "NOMBRE = '' OR CIUDAD = '' OR NOTAS = ''"},
};

void CompruebaDelicados(Servidor& servidor, const std::string& bd, std::string_view nombre)
{
    for (const ValorDelicado& v : Delicados) {
        const std::string condicion = nombre == "postgresql" ? v.Postgresql
                                      : nombre == "firebird" ? v.Firebird
                                      : nombre == "sqlite"   ? v.Sqlite
                                                             : v.Mariadb;
        const Filas f = servidor.Consulto(bd, "SELECT COUNT(*) FROM CLIENTES WHERE " + condicion);
        ASSERT_FALSE(f.empty() || f[0].empty()) << v.Que;
        EXPECT_NE(f[0][0], "0") << "ninguna fila de Clientes tiene " << v.Que << " (" << condicion << ")";
    }
}

class Datos : public ::testing::TestWithParam<Caso> {};

TEST_P(Datos, EveryRowLoadsWithEveryValueAsTheReaderGivesIt)
{
    const Caso& caso = GetParam();
    SERVIDOR(servidor, caso.Destino().Nombre);
    const CarpetaTemporal carpeta;
    ARCHIVO(ruta, *caso.A, carpeta.Ruta());
    const fs::path base = *ruta;
    if (!AceptaModern()) GTEST_SKIP() << "tarvilo-cli sin --modern";

    fs::create_directories(carpeta / "scripts");
    const Guiones g = Genero(base, caso.A->Password, caso.Destino().Motor, carpeta / "scripts", caso.Opciones());
    const std::string bd = servidor->CreoBase();
    const Resultado datos = servidor->CargoScript(bd, g.Datos);
    // The tables' own statements are the load suite's business, which
    // knows where a server refuses them (Firebird's key size on the table
    // of a multi-value column); here only the rows.
    if (!datos.Ok && datos.Sentencia.starts_with("CREATE ") && !datos.Sentencia.starts_with("CREATE VIEW"))
        GTEST_SKIP() << "El esquema no carga: " << Describo(datos, servidor->Nombre());
    ASSERT_TRUE(datos.Ok) << Describo(datos, servidor->Nombre());
    if (g.Indices) {
        const Resultado indices = servidor->CargoScript(bd, *g.Indices);
        ASSERT_TRUE(indices.Ok) << Describo(indices, servidor->Nombre());
    }

    OrigenAccess origen;
    const auto access = origen.Abrir(base.string(), caso.A->Password);
    if (std::string_view(caso.A->Nombre) == "bigdata.mdb.gz")
        CompruebaDelicados(*servidor, bd, caso.Destino().Nombre);
    ComparoFilas(*servidor, bd, caso.Destino().Nombre, *access);
}

INSTANTIATE_TEST_SUITE_P(Todos, Datos, ::testing::ValuesIn(Casos()),
                         [](const auto& info) { return info.param.Nombre(); });

}  // namespace
}  // namespace tarvilo::prueba
