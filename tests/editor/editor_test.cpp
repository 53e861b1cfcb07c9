#include "equivalences/editor.h"
#include "generator/escritores/dialecto.h"

#include <gtest/gtest.h>

#include <set>

namespace tarvilo {
namespace {

using Valores = std::vector<std::optional<std::string>>;

// Five rows whose cells name their place, so a misplaced copy shows.
std::vector<FilaGrilla> CincoFilas()
{
    std::vector<FilaGrilla> filas;
    for (int p = 0; p < 5; ++p) filas.push_back({"a" + std::to_string(p), "b" + std::to_string(p)});
    return filas;
}

struct CasoLectura {
    const char* nombre;
    std::optional<std::string_view> inicio;
    bool haciaAtras;
    int capacidad;
    std::vector<int> esperadas;
};

TEST(LeoFilasGrilla, ReadsForwardAndBackwardWithoutTheStartRow)
{
    const std::vector<CasoLectura> casos{
        {"forward from nothing", std::nullopt, false, 10, {0, 1, 2, 3, 4}},
        {"backward from nothing", std::nullopt, true, 10, {4, 3, 2, 1, 0}},
        {"forward after 1", "1", false, 10, {2, 3, 4}},
        {"backward before 3, blanks around", " 3 ", true, 10, {2, 1, 0}},
        {"small buffer forward", std::nullopt, false, 2, {0, 1}},
        {"small buffer after 1", "1", false, 2, {2, 3}},
        {"small buffer backward", std::nullopt, true, 2, {4, 3}},
        {"forward after the last row", "4", false, 3, {}},
        {"backward before the first row", "0", true, 3, {}},
        {"not a bookmark", "x1", false, 3, {}},
    };
    const auto filas = CincoFilas();
    for (const auto& c : casos) {
        BufferFilas buffer(c.capacidad, 2);
        buffer.Filas = 99;  // left from an earlier fetch
        LeoFilasGrilla(filas, buffer, c.inicio, c.haciaAtras);
        ASSERT_EQ(buffer.Filas, static_cast<int>(c.esperadas.size())) << c.nombre;
        for (int i = 0; i < buffer.Filas; ++i) {
            const int p = c.esperadas[i];
            EXPECT_EQ(buffer.Marcadores[i], std::to_string(p)) << c.nombre;
            EXPECT_EQ(buffer.Celdas[i], (std::vector<std::string>{filas[p][0], filas[p][1]})) << c.nombre;
        }
    }
}

TEST(LeoFilasGrilla, BufferColumnsBeyondTheRowsStayEmpty)
{
    BufferFilas ancho(1, 3);
    LeoFilasGrilla(CincoFilas(), ancho, "2", false);
    EXPECT_EQ(ancho.Celdas[0], (std::vector<std::string>{"a3", "b3", ""}));

    BufferFilas angosto(1, 1);
    LeoFilasGrilla(CincoFilas(), angosto, std::nullopt, true);
    EXPECT_EQ(angosto.Celdas[0], std::vector<std::string>{"a4"});
}

struct CasoEscritura {
    const char* nombre;
    std::string_view marcador;
    Valores valores;
    bool grabada;
    FilaGrilla fila2;  // row 2 afterwards
};

TEST(GraboFilaGrilla, StoresColumnOneAndNeverColumnZero)
{
    const std::vector<CasoEscritura> casos{
        {"changed type name", "2", {std::nullopt, "VARCHAR2"}, true, {"a2", "VARCHAR2"}},
        {"typed Access name is dropped", "2", {"Otro", "X"}, true, {"a2", "X"}},
        {"only column 0 changed", "2", {"Otro", std::nullopt}, true, {"a2", "b2"}},
        {"empty name is stored", " 2 ", {std::nullopt, ""}, true, {"a2", ""}},
        {"extra buffer column", "2", {std::nullopt, "Y", "Z"}, true, {"a2", "Y"}},
        {"row past the end", "5", {std::nullopt, "X"}, false, {"a2", "b2"}},
        {"negative row", "-1", {std::nullopt, "X"}, false, {"a2", "b2"}},
        {"not a bookmark", "dos", {std::nullopt, "X"}, false, {"a2", "b2"}},
    };
    for (const auto& c : casos) {
        auto filas = CincoFilas();
        EXPECT_EQ(GraboFilaGrilla(filas, c.marcador, c.valores), c.grabada) << c.nombre;
        EXPECT_EQ(filas[2], c.fila2) << c.nombre;
        for (int p : {0, 1, 3, 4}) EXPECT_EQ(filas[p], CincoFilas()[p]) << c.nombre;
    }
}

TEST(ListaTiposMotor, EachNameOnceAndFamiliesShareTheirList)
{
    for (int cual = 0; cual < CantidadMotores; ++cual) {
        const auto lista = ListaTiposMotor(cual);
        EXPECT_FALSE(lista.empty()) << cual;
        EXPECT_EQ(std::set<std::string_view>(lista.begin(), lista.end()).size(), lista.size()) << cual;
    }
    const auto iguales = [](std::span<const std::string_view> a, std::span<const std::string_view> b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    };
    EXPECT_TRUE(iguales(ListaTiposMotor(0), ListaTiposMotor(1)));
    EXPECT_TRUE(iguales(ListaTiposMotor(3), ListaTiposMotor(4)));
    const auto oracle = ListaTiposMotor(2);
    EXPECT_EQ(std::vector<std::string_view>(oracle.begin(), oracle.end()),
              (std::vector<std::string_view>{"NVARCHAR2", "VARCHAR2", "LONG", "NUMBER", "DATE", "RAW", "LONG RAW"}));
}

// Settings with one change in every engine, so a stray write shows.
class Editor : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int cual = 0; cual < CantidadMotores; ++cual) config.Equivalencias(cual, 10, 1) = "MEMO" + std::to_string(cual);
        config.Esquema = " ESQ ";
        config.TablespaceTablas = "TT";
        config.TablespaceIndices = "TI";
        antes = config;
    }

    void EsperoSinCambios(int salvoMotor) const
    {
        for (int cual = 0; cual < CantidadMotores; ++cual)
            for (int fila = 0; fila < FilasEquivalencia; ++fila)
                for (int col = 0; col < 2; ++col) {
                    if (cual == salvoMotor && col == 1 && fila < FilasEditables) continue;
                    EXPECT_EQ(config.Equivalencias(cual, fila, col), antes.Equivalencias(cual, fila, col))
                        << cual << "/" << fila << "/" << col;
                }
    }

    Configuracion config;
    Configuracion antes;
};

TEST_F(Editor, CargoTablaShowsCurrentNamesThenDefaults)
{
    EditorEquivalencias editor(config, 5);
    EXPECT_EQ(editor.Filas()[0], (FilaGrilla{"Boolean", "INT"}));
    EXPECT_EQ(editor.Filas()[7], (FilaGrilla{"Date/Time", "DATETIME"}));
    EXPECT_EQ(editor.Filas()[10], (FilaGrilla{"Memo", "MEMO5"}));

    editor.Filas()[1] = {"cambiado", "cambiado"};
    editor.CargoTabla(0);
    for (int r = 0; r < FilasEditables; ++r)
        EXPECT_EQ(editor.Filas()[r], (FilaGrilla{std::string(NombreTipoAccess(r)), std::string(NombrePredeterminado(5, r))}));

    editor.CargoTabla(1);
    EXPECT_EQ(editor.Filas()[10][1], "MEMO5");
    EsperoSinCambios(-1);
}

TEST_F(Editor, AceptarStoresRowsZeroToTenOfTheOneEngine)
{
    EditorEquivalencias editor(config, 5);
    for (int r = 0; r < FilasEditables; ++r) editor.Filas()[r][1] = std::string("T").append(std::to_string(r));
    editor.Aceptar({"  NO  ", "NO", "NO"});

    for (int r = 0; r < FilasEditables; ++r) EXPECT_EQ(config.Equivalencias(5, r, 1), std::string("T").append(std::to_string(r)));
    EsperoSinCambios(5);
    EXPECT_EQ(config.Esquema, " ESQ ");
    EXPECT_EQ(config.TablespaceTablas, "TT");
    EXPECT_EQ(config.TablespaceIndices, "TI");
}

TEST_F(Editor, AceptarOnOracleStoresTheBoxesTrimmed)
{
    EditorEquivalencias editor(config, 2);
    EXPECT_EQ(editor.TextosIniciales().Esquema, "ESQ");
    editor.Filas()[0][1] = "NUMBER(1)";
    editor.Aceptar({"  VENTAS ", " DATOS", "   "});

    EXPECT_EQ(config.Esquema, "VENTAS");
    EXPECT_EQ(config.TablespaceTablas, "DATOS");
    EXPECT_EQ(config.TablespaceIndices, "");
    EXPECT_EQ(config.Equivalencias(2, 0, 1), "NUMBER(1)");
    EsperoSinCambios(2);
}

TEST_F(Editor, OracleBoxesOpenEmptyForOtherEngines)
{
    const TextosOracle cajas = EditorEquivalencias(config, 8).TextosIniciales();
    EXPECT_EQ(cajas.Esquema + cajas.Tablas + cajas.Indices, "");
}

TEST_F(Editor, CancelarStoresNothing)
{
    {
        EditorEquivalencias editor(config, 2);
        editor.CargoTabla(0);
        editor.Filas()[3][1] = "LONG";
    }
    EsperoSinCambios(-1);
    EXPECT_EQ(config.Esquema, " ESQ ");
}

// What the run writes for a row: the editor must show and store exactly that.
std::string TipoDeLaCorrida(const Configuracion& config, int cual, Version version, int fila)
{
    return std::string(Dialecto(cual, version, config).Tipo(fila).Nombre);
}

TEST_F(Editor, ShowsTheTypesTheRunWritesForEachRelease)
{
    for (const Version version : {Version::Original, Version::Actual})
        for (int cual = 0; cual < CantidadMotores; ++cual) {
            const EditorEquivalencias editor(config, cual, version);
            for (int r = 0; r < FilasEditables; ++r)
                EXPECT_EQ(editor.Filas()[r][1], TipoDeLaCorrida(config, cual, version, r))
                    << cual << "/" << r << (version == Version::Actual ? " actual" : " original");
        }
    // Today's PostgreSQL: its own types, but the user's name for Memo.
    const EditorEquivalencias hoy(config, 8, Version::Actual);
    EXPECT_EQ(hoy.Filas()[0][1], "BOOLEAN");
    EXPECT_EQ(hoy.Filas()[9][1], "VARCHAR(%n)");
    EXPECT_EQ(hoy.Filas()[10][1], "MEMO8");
}

TEST_F(Editor, TodaysTypesChangeOnlyWhereTheUserChangedThem)
{
    const auto tipos = [&] {
        std::vector<std::string> t;
        for (int r = 0; r < FilasEditables; ++r) t.push_back(TipoDeLaCorrida(config, 8, Version::Actual, r));
        return t;
    };
    const std::vector<std::string> antesDeAbrir = tipos();
    {
        EditorEquivalencias editor(config, 8, Version::Actual);
        editor.Aceptar({});
    }
    EXPECT_EQ(tipos(), antesDeAbrir);
    EsperoSinCambios(-1);

    {
        EditorEquivalencias editor(config, 8, Version::Actual);
        editor.Filas()[9][1] = "TEXT";
        editor.Aceptar({});
    }
    std::vector<std::string> cambiados = antesDeAbrir;
    cambiados[9] = "TEXT";
    EXPECT_EQ(tipos(), cambiados);

    // "Valores Predeterminados" brings back the release's types, the
    // user's Memo among them, and accepting them drops the user's names.
    {
        EditorEquivalencias editor(config, 8, Version::Actual);
        editor.CargoTabla(0);
        EXPECT_EQ(editor.Filas()[9][1], "VARCHAR(%n)");
        EXPECT_EQ(editor.Filas()[10][1], "TEXT");
        editor.Aceptar({});
    }
    EXPECT_FALSE(config.Equivalencias.Propia(8, 9));
    EXPECT_FALSE(config.Equivalencias.Propia(8, 10));
    EXPECT_EQ(TipoDeLaCorrida(config, 8, Version::Actual, 9), "VARCHAR(%n)");
    EXPECT_EQ(TipoDeLaCorrida(config, 8, Version::Actual, 10), "TEXT");
}

TEST_F(Editor, UnknownEngineIsRefused)
{
    EXPECT_THROW(EditorEquivalencias(config, CantidadMotores), std::out_of_range);
    EXPECT_THROW(EditorEquivalencias(config, -1), std::out_of_range);
}

}  // namespace
}  // namespace tarvilo
