// Every shared fixture's scripts, loaded into a fresh database of the server
// of their engine, and what the server then holds compared with `describe`.
#include "comparacion.h"
#include "copias.h"
#include "esperados.h"
#include "fixtures.h"
#include "guion.h"
#include "servidor.h"
#include "tarvilo.h"

#include "model/esquema_json.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>

namespace tarvilo::prueba {
namespace {

namespace fs = std::filesystem;

struct Caso {
    const Esperado* Fila;
    std::size_t Servidor;  // in ServidoresPrueba
    bool Indices, Moderno;

    const ServidorPrueba& Destino() const { return ServidoresPrueba[Servidor]; }
    Causa Prevista() const { return (Moderno ? Fila->Moderno : Fila->Hoy)[Servidor]; }
    // The file name without its extension, in the letters a test name may have.
    std::string Base() const
    {
        std::string b(Fila->Fixture.substr(0, Fila->Fixture.rfind('.')));
        for (char& c : b)
            if (std::isalnum(static_cast<unsigned char>(c)) == 0) c = '_';
        return b;
    }
    std::string Nombre() const
    {
        return std::string(Destino().Nombre) + "_" + Base() + (Indices ? "_indices" : "") + (Moderno ? "_modern" : "");
    }
    std::vector<std::string> Opciones() const
    {
        std::vector<std::string> o;
        if (Indices) o.push_back("--indices");
        if (Moderno) o.push_back("--modern");
        return o;
    }
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.Nombre(); }

std::vector<Caso> Casos()
{
    std::vector<Caso> casos;
    for (const Esperado& fila : Esperados())
        for (std::size_t s = 0; s < std::size(ServidoresPrueba); ++s)
            for (bool moderno : {false, true})
                for (bool indices : {false, true}) casos.push_back({&fila, s, indices, moderno});
    return casos;
}

std::string Lineas(const std::vector<std::string>& lineas)
{
    std::string r;
    for (const std::string& l : lineas) r += "  " + l + "\n";
    return r;
}

std::vector<std::string> Comentarios(const Guiones& g)
{
    std::vector<std::string> c = Analizo(LeoTexto(g.Datos)).Comentarios;
    if (g.Indices) {
        const auto mas = Analizo(LeoTexto(*g.Indices)).Comentarios;
        c.insert(c.end(), mas.begin(), mas.end());
    }
    return c;
}

class CargaEnServidor : public ::testing::TestWithParam<Caso> {};

TEST_P(CargaEnServidor, LoadsOrFailsAsExpectedAndKeepsTheSchema)
{
    const Caso& caso = GetParam();
    SERVIDOR(servidor, caso.Destino().Nombre);
    RUTA_FIXTURE(ruta, std::string(caso.Fila->Fixture));
    if (caso.Moderno && !AceptaModern()) GTEST_SKIP() << "tarvilo-cli generate no acepta --modern todavía";
    const std::string password(caso.Fila->Password);
    const Guiones guiones = Genero(ruta, password, caso.Destino().Motor, Arnes::Uno().CarpetaNueva(caso.Nombre()),
                                   caso.Opciones());
    const std::string base = servidor->CreoBase();
    Resultado r = servidor->CargoScript(base, guiones.Datos);
    if (r.Ok && guiones.Indices) r = servidor->CargoScript(base, *guiones.Indices);

    const std::string donde = std::string(caso.Fila->Fixture) + " en " + servidor->Nombre() +
                              (caso.Indices ? ", con --indices" : "") + (caso.Moderno ? ", con --modern" : "");
    const Causa prevista = caso.Prevista();
    const Causa hallada = Clasifico(servidor->Motor(), r);
    if (!r.Ok || prevista != Causa::Carga) {
        EXPECT_EQ(DatosDe(hallada).Nombre, DatosDe(prevista).Nombre)
            << donde << ": se esperaba «" << DatosDe(prevista).Texto << "» y "
            << (r.Ok ? "ahora carga (actualice tests/servidores/esperados.cpp)" : "falla por otra causa") << ".\n"
            << Describo(r, servidor->Nombre());
        if (!r.Ok) return;
    }
    const auto diferencias = Diferencias(EsquemaDe(ruta, password), servidor->LeoCatalogo(base), Comentarios(guiones),
                                         caso.Moderno || SiempreActual(servidor->Motor()));
    EXPECT_TRUE(diferencias.empty()) << donde << ": lo cargado no es lo que Access tiene:\n" << Lineas(diferencias);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, CargaEnServidor, ::testing::ValuesIn(Casos()),
                         [](const ::testing::TestParamInfo<Caso>& i) { return i.param.Nombre(); });

// An autonumber that no Access index starts with, alone or second in the key:
// with --modern every server takes it, and the schema comes back whole.
class AutonumericoEnServidor : public ::testing::TestWithParam<ServidorPrueba> {};

TEST_P(AutonumericoEnServidor, LoadsWhereNoIndexStartsWithIt)
{
    SERVIDOR(servidor, GetParam().Nombre);
    const auto tabla = [](std::string nombre, std::vector<Index> indices) {
        return TableDef{std::move(nombre),
                        0,
                        {{"Id", tipo::Long, 4, AtributoAutoIncremento, false, ""}, {"Codigo", tipo::Text, 5, 0, true, ""}},
                        std::move(indices)};
    };
    const std::vector<TableDef> tablas{tabla("EnClave", {{"PrimaryKey", true, true, "+Codigo;+Id"}}),
                                       tabla("SinIndice", {})};
    const std::string nombre(GetParam().Nombre);
    const fs::path json = Arnes::Uno().CarpetaNueva("autonumerico_" + nombre) / "esquema.json";
    EscriboTexto(json, EsquemaAJson(tablas).dump());
    const Guiones guiones =
        Genero(json, "", GetParam().Motor, Arnes::Uno().CarpetaNueva("autonumerico_guiones_" + nombre), {"--modern"});
    const std::string base = servidor->CreoBase();
    const Resultado r = servidor->CargoScript(base, guiones.Datos);
    ASSERT_TRUE(r.Ok) << Describo(r, servidor->Nombre());
    const auto diferencias = Diferencias(EsquemaDe(json, ""), servidor->LeoCatalogo(base), Comentarios(guiones), true);
    EXPECT_TRUE(diferencias.empty()) << Lineas(diferencias);
}

INSTANTIATE_TEST_SUITE_P(Servidores, AutonumericoEnServidor, ::testing::ValuesIn(ServidoresPrueba),
                         [](const ::testing::TestParamInfo<ServidorPrueba>& i) { return std::string(i.param.Nombre); });

TEST(Esperados, HaveOneRowForEverySharedFixture)
{
    if (!fs::exists(CarpetaFixtures())) {
        if (EnCI()) FAIL() << "Falta la carpeta de archivos de prueba " << CarpetaFixtures();
        GTEST_SKIP() << "Sin archivos de prueba en " << CarpetaFixtures();
    }
    std::set<std::string> filas;
    for (const Esperado& e : Esperados()) filas.insert(std::string(e.Fixture));
    for (const auto& e : fs::directory_iterator(CarpetaFixtures())) {
        if (e.path().extension() != ".mdb" && e.path().extension() != ".accdb") continue;
        EXPECT_TRUE(filas.count(e.path().filename().string()))
            << e.path().filename() << " no tiene fila en tests/servidores/esperados.cpp";
    }
}

}  // namespace
}  // namespace tarvilo::prueba
