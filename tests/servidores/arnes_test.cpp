// The harness on each real server: what a failed load reports, what the
// catalog gives back, how failures are named, and that nothing outlives it.
#include "causas.h"
#include "comparacion.h"
#include "copias.h"
#include "fixtures.h"
#include "servidor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

namespace tarvilo::prueba {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// As tarvilo-cli writes scripts: CR LF line ends.
std::string Crlf(const std::string& texto)
{
    std::string r;
    for (char c : texto) r += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return r;
}

std::string Cita(int motor, const std::string& nombre) { return motor == 5 ? "`" + nombre + "`" : "\"" + nombre + "\""; }

std::string Minusculas(std::string t)
{
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return t;
}

const TablaServidor* TablaDe(const Catalogo& c, const std::string& nombre)
{
    for (const auto& t : c)
        if (MayusculaUno(t.Nombre) == nombre) return &t;
    return nullptr;
}

std::vector<std::string> Nombres(const std::vector<std::string>& nombres)
{
    std::vector<std::string> r;
    for (const auto& n : nombres) r.push_back(MayusculaUno(n));
    return r;
}

class ArnesEnServidor : public ::testing::TestWithParam<ServidorPrueba> {};

TEST_P(ArnesEnServidor, LoadStopsAtTheFirstErrorAndPointsAtItsStatement)
{
    SERVIDOR(s, GetParam().Nombre);
    const fs::path script = Arnes::Uno().Carpeta() / "primer_error.sql";
    std::ofstream(script, std::ios::binary) << Crlf(
        "/* Cabecera */\n"
        "-- otra\n"
        "CREATE TABLE BUENA(\n"
        "             A INTEGER);\n"
        "/* Tabla Mala */\n"
        "CREATE TABLE MALA(\n"
        "             A INTEGER,\n"
        "             B VARCHAR(10) COLLATE NOSUCHTYPE);\n"
        "CREATE TABLE DESPUES(A INTEGER);\n");
    const std::string base = s->CreoBase();
    const Resultado r = s->CargoScript(base, script);
    ASSERT_FALSE(r.Ok);
    EXPECT_EQ(r.Archivo, "primer_error.sql");
    EXPECT_EQ(r.Desde, 6) << r.Error;
    EXPECT_EQ(r.Hasta, 8) << r.Error;
    EXPECT_EQ(r.Sentencia, "CREATE TABLE MALA(\n             A INTEGER,\n             B VARCHAR(10) COLLATE NOSUCHTYPE);");
    EXPECT_NE(Minusculas(r.Error).find("nosuchtype"), std::string::npos) << r.Error;
    const std::string texto = Describo(r, s->Nombre());
    EXPECT_NE(texto.find(s->Nombre() + " no carga primer_error.sql, líneas 6 a 8"), std::string::npos) << texto;

    const Catalogo c = s->LeoCatalogo(base);
    EXPECT_NE(TablaDe(c, "BUENA"), nullptr);
    EXPECT_EQ(TablaDe(c, "MALA"), nullptr);
    EXPECT_EQ(TablaDe(c, "DESPUES"), nullptr) << "siguió tras el error";
}

TEST_P(ArnesEnServidor, NamesOutsideAsciiComeBackAsWritten)
{
    SERVIDOR(s, GetParam().Nombre);
    const int m = GetParam().Motor;
    const std::string base = s->CreoBase();
    const Resultado r = s->Ejecuto(base, Crlf("CREATE TABLE " + Cita(m, "UMSÄTZE") + "(\n             " +
                                              Cita(m, "STRAßE") + " VARCHAR(10) NOT NULL,\n             " +
                                              Cita(m, "Ñ") + " INTEGER);\n"));
    ASSERT_TRUE(r.Ok) << Describo(r, s->Nombre());
    const Catalogo c = s->LeoCatalogo(base);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].Nombre, "UMSÄTZE");
    ASSERT_EQ(c[0].Columnas.size(), 2u);
    EXPECT_EQ(c[0].Columnas[0].Nombre, "STRAßE");
    EXPECT_TRUE(c[0].Columnas[0].NoNulo);
    EXPECT_EQ(c[0].Columnas[1].Nombre, "Ñ");
    EXPECT_FALSE(c[0].Columnas[1].NoNulo);
}

TEST_P(ArnesEnServidor, CatalogGivesKeysInOrderUniqueIndexesAndExactNumerics)
{
    SERVIDOR(s, GetParam().Nombre);
    const std::string base = s->CreoBase();
    const Resultado r = s->Ejecuto(base, Crlf("CREATE TABLE T(A INTEGER NOT NULL, B VARCHAR(10) NOT NULL, "
                                              "C NUMERIC(15,4), D INTEGER, PRIMARY KEY (B, A));\n"
                                              "CREATE UNIQUE INDEX UX ON T (D, C);\n"
                                              "CREATE INDEX IX ON T (C);\n"
                                              "CREATE TABLE U(E INTEGER);\n"));
    ASSERT_TRUE(r.Ok) << Describo(r, s->Nombre());
    const Catalogo c = s->LeoCatalogo(base);
    ASSERT_EQ(c.size(), 2u);
    const TablaServidor* t = TablaDe(c, "T");
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->Columnas.size(), 4u);
    const std::pair<bool, std::pair<int, int>> columnas[] = {{true, {-1, -1}}, {true, {-1, -1}}, {false, {15, 4}},
                                                             {false, {-1, -1}}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(t->Columnas[i].Nombre + " " + t->Columnas[i].Tipo);
        EXPECT_EQ(MayusculaUno(t->Columnas[i].Nombre), std::string(1, static_cast<char>('A' + i)));
        EXPECT_EQ(t->Columnas[i].NoNulo, columnas[i].first);
        EXPECT_EQ(std::make_pair(t->Columnas[i].Precision, t->Columnas[i].Escala), columnas[i].second);
    }
    std::vector<std::pair<std::vector<std::string>, std::pair<bool, bool>>> indices;
    for (const auto& i : t->Indices) indices.push_back({Nombres(i.Columnas), {i.Primario, i.Unico}});
    std::sort(indices.begin(), indices.end());
    using Par = std::pair<std::vector<std::string>, std::pair<bool, bool>>;
    EXPECT_EQ(indices, (std::vector<Par>{{{"B", "A"}, {true, true}}, {{"C"}, {false, false}}, {{"D", "C"}, {false, true}}}));
    const TablaServidor* u = TablaDe(c, "U");
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->Columnas.size(), 1u);
    EXPECT_TRUE(u->Indices.empty());
}

TEST_P(ArnesEnServidor, EveryDatabaseStartsEmpty)
{
    SERVIDOR(s, GetParam().Nombre);
    const std::string una = s->CreoBase();
    ASSERT_TRUE(s->Ejecuto(una, "CREATE TABLE T(A INTEGER);\n").Ok);
    const std::string otra = s->CreoBase();
    EXPECT_NE(una, otra);
    EXPECT_TRUE(s->LeoCatalogo(otra).empty());
    EXPECT_EQ(s->LeoCatalogo(una).size(), 1u);
}

TEST_P(ArnesEnServidor, AFailedQuerySaysWhatTheServerSaid)
{
    SERVIDOR(s, GetParam().Nombre);
    const std::string base = s->CreoBase();
    try {
        s->Consulto(base, "SELECT NOSUCHCOLUMN FROM NOSUCHTABLE");
        FAIL() << "la consulta no falló";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(Minusculas(e.what()).find("nosuchtable"), std::string::npos) << e.what();
    }
}

// A child run of the harness, ended normally or killed; what it leaves.
struct Fin {
    const char* Nombre;
    int Estado;
};

// Whether the folder, or any process that names it, is still there.
bool QuedaAlgo(const fs::path& carpeta)
{
    if (fs::exists(carpeta)) return true;
    std::error_code e;
    for (const auto& p : fs::directory_iterator("/proc", e)) {
        std::string linea = LeoTexto(p.path() / "cmdline");
        std::replace(linea.begin(), linea.end(), '\0', ' ');
        if (linea.find(carpeta.string()) != std::string::npos) return true;
    }
    return false;
}

TEST_P(ArnesEnServidor, LeavesNoServerNorFolderWhenItEndsOrIsKilled)
{
    // Started here first, so that a missing package skips before the child runs.
    SERVIDOR(s, GetParam().Nombre);
    (void)s;
    for (const Fin fin : {Fin{"normal", 0}, Fin{"muerte", -1}}) {
        SCOPED_TRACE(fin.Nombre);
        const fs::path archivo = Arnes::Uno().Carpeta() / (std::string("hijo_") + fin.Nombre);
        Orden o{{fs::read_symlink("/proc/self/exe").string(), "--hijo", std::string(GetParam().Nombre),
                 archivo.string(), fin.Nombre}};
        const Salida hijo = Arnes::Uno().Corro(o);
        ASSERT_EQ(hijo.Estado, fin.Estado) << hijo.Out << hijo.Err;
        std::string carpeta = LeoTexto(archivo);
        ASSERT_FALSE(carpeta.empty()) << hijo.Out << hijo.Err;
        carpeta.pop_back();
        // Ended normally, all is gone at once; killed, the watcher needs a moment.
        const auto fin_espera = std::chrono::steady_clock::now() + (fin.Estado == 0 ? 0s : 30s);
        while (QuedaAlgo(carpeta) && std::chrono::steady_clock::now() < fin_espera) std::this_thread::sleep_for(50ms);
        EXPECT_FALSE(QuedaAlgo(carpeta)) << carpeta;
    }
}

INSTANTIATE_TEST_SUITE_P(Servidores, ArnesEnServidor, ::testing::ValuesIn(ServidoresPrueba),
                         [](const ::testing::TestParamInfo<ServidorPrueba>& i) { return std::string(i.param.Nombre); });

// Failed loads and the cause the suite names for each, on the real servers.
struct CasoCausa {
    const char* Servidor;
    const char* Nombre;
    std::string Guion;
    Causa Esperada;
};

void PrintTo(const CasoCausa& c, std::ostream* os) { *os << c.Servidor << " " << c.Nombre; }

std::string FilaLarga()
{
    std::string t = "CREATE TABLE LARGA(\n";
    for (int i = 0; i < 90; ++i) t += "             C" + std::to_string(i) + " VARCHAR(50) NULL,\n";
    return t + "             D INT NULL) ENGINE=InnoDB;\n";
}

const std::string Marca = "CREATE TABLE T(\n             A INTEGER,\n             B *** Desconocido ***,\n"
                          "             C INTEGER);\n";

std::vector<CasoCausa> CasosCausa()
{
    using enum Causa;
    return {
        {"postgresql", "reservada", "CREATE TABLE TABLE(\n             A INTEGER);\n", PalabraReservada},
        {"postgresql", "clave_repetida",
         "CREATE TABLE T(\n             A INTEGER,\n             CONSTRAINT PRIMARYKEY PRIMARY KEY (A));\n"
         "CREATE TABLE U(\n             A INTEGER,\n             CONSTRAINT PRIMARYKEY PRIMARY KEY (A));\n",
         NombreRepetido},
        {"postgresql", "indice_repetido",
         "CREATE TABLE T(ID INTEGER);\nCREATE TABLE U(ID INTEGER);\nCREATE INDEX ID ON T (ID);\n"
         "CREATE INDEX ID ON U (ID);\n",
         NombreRepetido},
        {"postgresql", "defecto_igual", "CREATE TABLE T(\n             A BOOLEAN NULL DEFAULT =No);\n", DefectoAccess},
        {"postgresql", "defecto_no", "CREATE TABLE T(\n             A INTEGER NULL DEFAULT No);\n", DefectoAccess},
        {"postgresql", "defecto_date", "CREATE TABLE T(\n             A TIMESTAMP NULL DEFAULT Date());\n", DefectoAccess},
        {"postgresql", "marca", Marca, MarcaDesconocido},
        {"postgresql", "double", "CREATE TABLE T(\n             A DOUBLE NULL);\n", TipoInexistente},
        {"mariadb", "reservada", "CREATE TABLE T(\n             A INT NULL,\n             LEAVE INT NULL);\n",
         PalabraReservada},
        {"mariadb", "defecto_igual", "CREATE TABLE T(\n             A INT NULL DEFAULT =No);\n", DefectoAccess},
        {"mariadb", "defecto_date",
         "CREATE TABLE T(\n             A INT NULL,\n             B DATETIME NULL DEFAULT Date(),\n             C INT NULL);\n",
         DefectoAccess},
        {"mariadb", "fila", FilaLarga(), FilaInnoDB},
        {"mariadb", "marca", Marca, MarcaDesconocido},
        {"mariadb", "image", "CREATE TABLE T(\n             A IMAGE NULL);\n", TipoInexistente},
        {"firebird", "desc", "CREATE TABLE T(A INTEGER);\nCREATE INDEX IA ON T (A DESC);\n", DescEnIndice},
        {"firebird", "varchar", "CREATE TABLE T(\n             A INTEGER,\n             B VARCHAR DEFAULT 0);\n",
         TipoInexistente},
        {"firebird", "double", "CREATE TABLE T(\n             A DOUBLE,\n             B INTEGER);\n", TipoInexistente},
        {"firebird", "image", "CREATE TABLE T(\n             A IMAGE);\n", TipoInexistente},
        {"firebird", "defecto_igual", "CREATE TABLE T(\n             A INTEGER DEFAULT =No);\n", DefectoAccess},
        {"firebird", "defecto_now", "CREATE TABLE T(\n             A TIMESTAMP DEFAULT Now());\n", DefectoAccess},
        {"firebird", "generador_no_ascii", "CREATE GENERATOR UMSÄTZE_ORDERID;\n", NombreNoAscii},
        {"firebird", "tabla_no_ascii", "CREATE TABLE UMSÄTZE(\n             A INTEGER);\n", NombreNoAscii},
        {"firebird", "largo", "CREATE TABLE T(\n             ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJ INTEGER);\n",
         NombreLargo},
        {"firebird", "reservada", "CREATE TABLE T(\n             END INTEGER);\n", PalabraReservada},
        {"firebird", "indice_repetido",
         "CREATE TABLE T(ID INTEGER);\nCREATE TABLE U(ID INTEGER);\nCREATE INDEX ID ON T (ID);\n"
         "CREATE INDEX ID ON U (ID);\n",
         NombreRepetido},
        {"firebird", "marca", Marca, MarcaDesconocido},
        {"firebird", "clave_larga",
         "CREATE TABLE T(\n             A VARCHAR(255) NOT NULL,\n             B VARCHAR(255) NOT NULL,\n"
         "             PRIMARY KEY (A, B));\n",
         ClaveLarga},
    };
}

class CausaEnServidor : public ::testing::TestWithParam<CasoCausa> {};

TEST_P(CausaEnServidor, IsRecognisedFromTheServersReport)
{
    const CasoCausa& caso = GetParam();
    SERVIDOR(s, caso.Servidor);
    const Resultado r = s->Ejecuto(s->CreoBase(), Crlf(caso.Guion));
    ASSERT_FALSE(r.Ok);
    EXPECT_EQ(DatosDe(Clasifico(s->Motor(), r)).Nombre, DatosDe(caso.Esperada).Nombre) << Describo(r, s->Nombre());
}

INSTANTIATE_TEST_SUITE_P(Causas, CausaEnServidor, ::testing::ValuesIn(CasosCausa()),
                         [](const ::testing::TestParamInfo<CasoCausa>& i) {
                             return std::string(i.param.Servidor) + "_" + i.param.Nombre;
                         });

}  // namespace
}  // namespace tarvilo::prueba
