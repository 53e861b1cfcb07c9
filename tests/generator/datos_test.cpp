// The rows of the selected tables as each engine's script loads them: where
// the run writes them, in what order, how it reads them, and what the
// statements look like. Whole scripts of every engine are kept in
// esperado/datos/; TARVILO_ACTUALIZAR_ESPERADOS=1 rewrites them instead.
#include "esperados.h"
#include "copias.h"
#include "corrida_en_memoria.h"
#include "filas_prueba.h"
#include "generator/corrida/corrida.h"
#include "model/base_memoria.h"
#include "model/esquema.h"
#include "texto_prueba.h"
#include "interfaz_guion.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

namespace tarvilo {
namespace {

namespace fs = std::filesystem;
using prueba::LeoTexto;

std::size_t Cuenta(const std::string& texto, const std::string& buscado)
{
    std::size_t n = 0;
    for (std::size_t p = texto.find(buscado); p != std::string::npos; p = texto.find(buscado, p + 1)) ++n;
    return n;
}

// ---------------------------------------------------------------- whole scripts

struct EscenarioDatos {
    const char* nombre;
    bool modernas, indices;
};

constexpr EscenarioDatos EscenariosDatos[] = {
    {"filas", false, false},
    {"filas e indices", false, true},
    {"filas y versiones actuales", true, false},
};

std::string GeneroDatos(int cual, const fs::path& dir)
{
    std::string todo;
    for (const EscenarioDatos& e : EscenariosDatos) {
        prueba::BaseConFilas base = prueba::FilasDificiles(e.modernas);
        // Long enough for pieces, short enough to read; the literal tests
        // take the longest values.
        auto& filas = base.Filas["CLIENTES"];
        filas[3][2].Texto.resize(filas[3][2].Texto.find("Línea 40:"));
        if (e.modernas) filas[0][12].Bytes.resize(600);
        OrigenMemoria origen = base.Origen();
        fs::remove_all(dir);
        fs::create_directories(dir);
        ParametrosCorrida p;
        p.List1 = base.Lista();
        p.CHKScript[cual] = true;
        p.TXTArchivo[cual] = (dir / "script.sql").string();
        p.Opciones.Datos = true;
        p.Opciones.ClavesForaneas = true;
        p.Opciones.Modernas = e.modernas;
        p.Opciones.Indices = e.indices;
        p.Opciones.Permisos = true;
        p.Opciones.UsrPermisos = "ventas";
        prueba::InterfazGuion ui;
        EXPECT_TRUE(GenerarScrip(cual, p, Configuracion{}, origen, ui)) << e.nombre;
        const std::string datos = LeoTexto(dir / "script.sql");
        todo += "=== " + std::string(e.nombre) + ": datos ===\n" + datos;
        if (fs::exists(dir / "scriptidx.sql"))
            todo += "=== " + std::string(e.nombre) + ": indices ===\n" + LeoTexto(dir / "scriptidx.sql");
    }
    fs::remove_all(dir);
    return todo;
}

class ScriptConFilas : public ::testing::TestWithParam<int> {};

TEST_P(ScriptConFilas, WholeScriptsWithTheRowsAsExpected)
{
    setenv("TZ", "UTC", 1);
    tzset();
    const prueba::CarpetaTemporal carpeta;
    const std::string texto = GeneroDatos(GetParam(), carpeta / "corrida");
    prueba::ComparoConEsperado(GetParam(), "datos", texto);
}

INSTANTIATE_TEST_SUITE_P(Todos, ScriptConFilas, ::testing::Range(0, CantidadMotores),
                         [](const auto& info) { return std::string(tarvilo::MotorDe(info.param).NombreCorto.Valor); });

// Firebird 3 takes statements of 64 KB: a longer value goes in piece by
// piece after its row, found by its key; a row without a key cannot be
// completed, and the value goes in as NULL with its note.
TEST(DatosFirebird, AValuePastWhatAStatementTakesGrowsByItsKey)
{
    const std::string memo = prueba::MemoLargo().substr(0, 40000);
    std::vector<std::uint8_t> foto(20000);
    for (std::size_t i = 0; i < foto.size(); ++i) foto[i] = static_cast<std::uint8_t>(i * 7);
    TableDef conClave{"ConClave", 0,
                      {prueba::FCampo("Id", tipo::Long, 4), prueba::FCampo("Notas", tipo::Memo),
                       prueba::FCampo("Foto", tipo::LongBinary)},
                      {{"PrimaryKey", true, true, "+Id"}}};
    TableDef sinClave{"SinClave", 0, {prueba::FCampo("Notas", tipo::Memo)}, {}};
    OrigenMemoria origen({conClave, sinClave});
    origen.filas["CONCLAVE"] = {{prueba::VEntero(7), prueba::VTexto(memo), prueba::VBytes(foto)}};
    origen.filas["SINCLAVE"] = {{prueba::VTexto(memo)}};
    const prueba::CarpetaTemporal carpeta;
    ParametrosCorrida p;
    p.List1 = {{"ConClave", true}, {"SinClave", true}};
    p.CHKScript[6] = true;
    p.TXTArchivo[6] = (carpeta / "fb.sql").string();
    p.Opciones.Datos = true;
    p.Opciones.Modernas = true;
    prueba::InterfazGuion ui;
    ASSERT_TRUE(GenerarScrip(6, p, Configuracion{}, origen, ui));
    const std::string texto = LeoTexto(carpeta / "fb.sql");
    // Every statement under 64 KB.
    std::size_t desde = 0;
    for (std::size_t fin = texto.find(";\r\n"); fin != std::string::npos; fin = texto.find(";\r\n", desde)) {
        EXPECT_LT(fin - desde, 65000u) << texto.substr(desde, 200);
        desde = fin + 3;
    }
    const std::size_t notas = Cuenta(texto, "UPDATE CONCLAVE SET NOTAS = NOTAS || ");
    EXPECT_GE(notas, 2u);
    EXPECT_EQ(Cuenta(texto, "UPDATE CONCLAVE SET FOTO = FOTO || "), 1u);
    EXPECT_EQ(Cuenta(texto, " WHERE ID = 7;"), notas + 1);
    EXPECT_NE(texto.find("Valor NULL en NOTAS de la fila 1 de SINCLAVE: pasa de lo que toma una sentencia"),
              std::string::npos);
    EXPECT_LT(texto.find("INSERT INTO CONCLAVE"), texto.find("UPDATE CONCLAVE"));
}

// ---------------------------------------------------------------- engines side by side

// More text for every engine than a run hands its file at once.
prueba::BaseConFilas FilasDeSobra()
{
    prueba::BaseConFilas base = prueba::FilasDificiles(false);
    auto& clientes = base.Filas["CLIENTES"];
    const std::vector<Valor> modelo = clientes[0];
    for (std::int64_t id = 1000; id < 3000; ++id) {
        clientes.push_back(modelo);
        clientes.back()[0] = prueba::VEntero(id);
    }
    return base;
}

// The engines of a run write their rows side by side: each script is the
// one a run of that engine alone writes, and an engine whose file fails in
// the middle of the rows fails alone, with its message.
TEST(DatosJuntos, EachEngineWritesWhatItWritesAloneAndFailsAlone)
{
    const prueba::BaseConFilas base = FilasDeSobra();
    const prueba::CarpetaTemporal carpeta;
    const auto parametros = [&](const std::string& prefijo, const std::vector<int>& motores) {
        ParametrosCorrida p;
        p.List1 = base.Lista();
        p.Opciones.Datos = true;
        for (int k : motores) {
            p.CHKScript[k] = true;
            p.TXTArchivo[k] = (carpeta / (prefijo + std::to_string(k) + ".sql")).string();
        }
        return p;
    };
    std::vector<std::string> solos;
    for (int k = 0; k < CantidadMotores; ++k) {
        OrigenMemoria origen = base.Origen();
        const ParametrosCorrida p = parametros("solo", {k});
        prueba::InterfazGuion ui;
        ASSERT_TRUE(GenerarScrip(k, p, Configuracion{}, origen, ui)) << k;
        solos.push_back(LeoTexto(p.TXTArchivo[k]));
    }
    OrigenMemoria origen = base.Origen();
    std::vector<int> todos(CantidadMotores);
    for (int k = 0; k < CantidadMotores; ++k) todos[k] = k;
    ParametrosCorrida p = parametros("junto", todos);
    const bool lleno = fs::exists("/dev/full");
    if (lleno) p.TXTArchivo[3] = "/dev/full";
    prueba::InterfazGuion ui;
    const std::vector<ResultadoMotor> r = GenerarMotores(p, Configuracion{}, origen, ui);
    ASSERT_EQ(r.size(), static_cast<std::size_t>(CantidadMotores));
    for (int k = 0; k < CantidadMotores; ++k) {
        if (lleno && k == 3) {
            EXPECT_EQ(r[k].Estado, EstadoMotor::Fallido);
            EXPECT_EQ(r[k].NumeroError, 61);
            continue;
        }
        EXPECT_EQ(r[k].Estado, EstadoMotor::Escrito) << k;
        EXPECT_TRUE(LeoTexto(p.TXTArchivo[k]) == solos[k]) << "el script de " << k << " no es el de su corrida sola";
    }
    EXPECT_EQ(ui.errores.size(), lleno ? 1u : 0u);
}

// ---------------------------------------------------------------- notes

// The values a column cannot hold: the first hundred of each column named
// with their row, the rest counted in one line; the totals keep them all.
TEST(NotasFilas, AHundredNamedPerColumnThenTheRestCounted)
{
    struct Caso {
        const char* columna;
        int nulos;
        std::string resto;  // the line that counts the rest, or none
    };
    const Caso casos[] = {
        {"Muchos", 150, "/* Otros 50 valores NULL en MUCHOS de NULOS, además de los 100 nombrados antes */"},
        {"Uno", 101, "/* Otro valor NULL en UNO de NULOS, además de los 100 nombrados antes */"},
        {"Cien", 100, ""},
    };
    TableDef tabla{"Nulos", 0, {prueba::FCampo("Id", tipo::Long, 4)}, {{"PrimaryKey", true, true, "+Id"}}};
    for (const Caso& c : casos) tabla.Fields.push_back(prueba::FCampo(c.columna, tipo::Double, 8));
    OrigenMemoria origen({tabla});
    // 5e-324 does not fit SQL Server's FLOAT.
    for (int i = 0; i < 150; ++i) {
        std::vector<Valor> fila{prueba::VEntero(i)};
        for (const Caso& c : casos) fila.push_back(prueba::VDoble(i < c.nulos ? 5e-324 : 1.5));
        origen.filas["NULOS"].push_back(std::move(fila));
    }
    const prueba::CarpetaTemporal carpeta;
    ParametrosCorrida p;
    p.List1 = {{"Nulos", true}};
    p.CHKScript[1] = true;
    p.TXTArchivo[1] = (carpeta / "ss.sql").string();
    p.Opciones.Datos = true;
    prueba::InterfazGuion ui;
    const std::vector<ResultadoMotor> r = GenerarMotores(p, Configuracion{}, origen, ui);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].ValoresNulos, 351u);
    const std::string texto = LeoTexto(carpeta / "ss.sql");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.columna);
        const std::string columna = Mayusculas(c.columna);
        EXPECT_EQ(Cuenta(texto, "/* Valor NULL en " + columna + " de la fila con ID = "), 100u);
        EXPECT_NE(texto.find("/* Valor NULL en " + columna + " de la fila con ID = 99 de NULOS"), std::string::npos);
        EXPECT_EQ(texto.find("/* Valor NULL en " + columna + " de la fila con ID = 100 de NULOS"), std::string::npos);
        EXPECT_EQ(Cuenta(texto, " NULL en " + columna + " de NULOS, además"), c.resto.empty() ? 0u : 1u);
        if (!c.resto.empty()) {
            EXPECT_NE(texto.find(c.resto + "\r\n"), std::string::npos);
        }
    }
}

// ---------------------------------------------------------------- progress

TEST(ProgresoFilas, NamesTheTableTheEnginesAndTheRows)
{
    struct Caso {
        std::vector<std::string_view> motores;
        std::uint64_t filas;
        std::string texto;
    };
    const Caso casos[] = {
        {{}, 0, "Generando filas de Tabla Pedidos: 0 filas"},
        {{"MySQL"}, 1, "Generando filas de Tabla Pedidos para MySQL: 1 fila"},
        {{"MySQL", "Oracle 19c"}, 1234567, "Generando filas de Tabla Pedidos para MySQL y Oracle 19c: 1.234.567 filas"},
        {{"A", "B", "C"}, 20, "Generando filas de Tabla Pedidos para A, B y C: 20 filas"},
        {{"A", "B", "C", "D"}, 20, "Generando filas de Tabla Pedidos para A, B y 2 más: 20 filas"},
    };
    for (const Caso& c : casos) EXPECT_EQ(TextoProgresoFilas("Pedidos", c.filas, c.motores), c.texto);
}

// Rows that take a millisecond each to read, as a slow disk gives them.
class FilasLentas : public FilasTabla {
public:
    explicit FilasLentas(std::unique_ptr<FilasTabla> filas) : filas_(std::move(filas)) {}
    bool Siguiente(std::vector<Valor>& fila) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return filas_->Siguiente(fila);
    }

private:
    std::unique_ptr<FilasTabla> filas_;
};

class OrigenLento : public OrigenDatos {
public:
    class Base : public BaseMemoria {
    public:
        using BaseMemoria::BaseMemoria;
        std::unique_ptr<FilasTabla> Filas(const std::string& nombre) override
        {
            return std::make_unique<FilasLentas>(BaseMemoria::Filas(nombre));
        }
    };
    std::unique_ptr<BaseDatos> Abrir(const std::string&, const std::string&) override
    {
        return std::make_unique<Base>(tablas, std::vector<Relation>{}, filas);
    }
    std::vector<TableDef> tablas;
    FilasMemoria filas;
};

// The rows' progress comes by time, not by a count of rows: a table of a
// few hundred rows shows them moving when they are slow, and its last count
// when they are fast.
TEST(ProgresoFilas, CountsTheRowsOfASmallTableAsTheyGo)
{
    const TableDef tabla{"Pocas", 0, {prueba::FCampo("Id", tipo::Long, 4)}, {}};
    std::vector<std::vector<Valor>> filas;
    for (int i = 0; i < 300; ++i) filas.push_back({prueba::VEntero(i)});
    const std::regex cuenta("Generando filas de Tabla Pocas para PostgreSQL 13-17: ([0-9.]+) filas?");
    for (const bool lentas : {false, true}) {
        SCOPED_TRACE(lentas ? "slow rows" : "fast rows");
        OrigenLento lento;
        OrigenMemoria rapido({tabla});
        lento.tablas = {tabla};
        lento.filas["POCAS"] = rapido.filas["POCAS"] = filas;
        const prueba::CarpetaTemporal carpeta;
        ParametrosCorrida p;
        p.List1 = {{"Pocas", true}};
        p.CHKScript[8] = true;
        p.TXTArchivo[8] = (carpeta / "pg.sql").string();
        p.Opciones.Datos = p.Opciones.Modernas = true;
        prueba::InterfazGuion ui;
        ASSERT_TRUE(GenerarScrip(8, p, Configuracion{}, lentas ? static_cast<OrigenDatos&>(lento) : rapido, ui));
        std::vector<std::string> cuentas;
        for (const std::string& t : ui.progreso)
            if (std::smatch m; std::regex_match(t, m, cuenta)) cuentas.push_back(m[1]);
        ASSERT_GE(cuentas.size(), 2u);
        EXPECT_EQ(cuentas.front(), "0");
        EXPECT_EQ(cuentas.back(), "300");
        if (!lentas) continue;
        // Some 300 ms of rows: counts between the first and the last, growing.
        std::vector<int> entre;
        for (const std::string& c : cuentas)
            if (c != "0" && c != "300") entre.push_back(std::stoi(c));
        EXPECT_GE(entre.size(), 1u);
        EXPECT_TRUE(std::is_sorted(entre.begin(), entre.end()));
    }
}

}  // namespace
}  // namespace tarvilo
