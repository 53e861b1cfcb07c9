// The run into a live target: the same statements as the script of
// `generate --modern` for the engine, in the migration's order, and each
// table's rows as values, NULL where the script writes NULL.
#include "copias.h"
#include "corrida_en_memoria.h"
#include "filas_prueba.h"
#include "generator/corrida/corrida.h"
#include "generator/escritores/sentencias.h"
#include "texto_prueba.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tarvilo {
namespace {

// What a run handed the target, in order: statements, "--" marks, and each
// table's rows.
class Registro : public SalidaViva {
public:
    // One table as the target received it, with every row read out of the given row source.
    struct Carga {
        TablaViva Tabla;
        std::vector<std::vector<Valor>> Filas;
    };
    // In call order. The marks start with "--" so the tests can tell them from statements.
    std::vector<std::string> Hechos;
    std::vector<Carga> Cargas, Verificadas;
    // Returned by Verifica. Left true, the run calls Verifico once for each table.
    bool ConVerificacion = true;
    std::string FallaEn;  // Cargo throws for this table

    // The second argument is ignored. Only the statement text and its order are checked.
    void Ejecuto(const std::string& sentencia, const std::string&) override { Hechos.push_back(sentencia); }
    void TablasEscritas() override { Hechos.push_back("-- tablas escritas"); }
    std::uint64_t Cargo(const TablaViva& tabla, FilasVivas& filas) override
    {
        // It throws before anything is recorded, so the failing table leaves neither a mark nor
        // rows.
        if (tabla.Lista == FallaEn) throw std::runtime_error("el destino cayó");
        Hechos.push_back("-- filas de " + tabla.Lista);
        Cargas.push_back({tabla, Todas(filas)});
        // Reports as loaded the number of rows read from the source.
        return Cargas.back().Filas.size();
    }
    bool Verifica() const override { return ConVerificacion; }
    void Verifico(const TablaViva& tabla, const std::function<std::unique_ptr<FilasTabla>()>& fuente) override
    {
        // Calls `fuente` once, reading a fresh set of rows for the table.
        Verificadas.push_back({tabla, Todas(*fuente())});
    }

    // Returns the first load whose list name matches. It throws when there is none, so a missing
    // table fails the test instead of reading an empty entry.
    const Carga& De(const std::string& lista) const
    {
        for (const Carga& c : Cargas)
            if (c.Tabla.Lista == lista) return c;
        throw std::runtime_error("sin filas de " + lista);
    }

private:
    // Reads until Siguiente returns false. `fila` is reused, and push_back copies each row into
    // `r`.
    static std::vector<std::vector<Valor>> Todas(FilasTabla& filas)
    {
        std::vector<std::vector<Valor>> r;
        std::vector<Valor> fila;
        while (filas.Siguiente(fila)) r.push_back(fila);
        return r;
    }
};

// Turns on modern options, foreign keys, validations, comments and grants to "ventas". Every kind
// of statement the run may defer then appears. `datos` switches the rows on or off.
ParametrosCorrida Parametros(const prueba::BaseConFilas& base, bool datos)
{
    ParametrosCorrida p;
    p.List1 = base.Lista();
    p.Opciones.Modernas = true;
    p.Opciones.Datos = datos;
    p.Opciones.ClavesForaneas = true;
    p.Opciones.Validaciones = true;
    p.Opciones.Comentarios = true;
    p.Opciones.Permisos = true;
    p.Opciones.UsrPermisos = "ventas";
    return p;
}

prueba::BaseConFilas Base()
{
    // Table 1 gets a description holding ';', "--" and quotes, and field 5 gets a validation rule.
    // A COMMENT ON and a CHECK then carry that text.
    prueba::BaseConFilas b = prueba::FilasDificiles(true);
    b.Tablas[1].Description = "Quien compra; -- y 'paga'";
    b.Tablas[1].Fields[5].ValidationRule = ">=-1";
    return b;
}

// The live targets' engines: PostgreSQL, MySQL and InterBase at their current releases.
class Migracion : public ::testing::TestWithParam<int> {};

TEST_P(Migracion, RunsTheScriptsStatementsTablesFirstTheRestOnceTheRowsAreIn)
{
    const int cual = GetParam();
    const prueba::BaseConFilas base = Base();
    const prueba::CarpetaTemporal carpeta;
    ParametrosCorrida p = Parametros(base, false);
    // Only this engine's script is written, to a temporary file, and split into statements with
    // that engine's dialect.
    p.CHKScript[cual] = true;
    p.TXTArchivo[cual] = (carpeta / "script.sql").string();
    prueba::InterfazGuion ui;
    OrigenMemoria origen = base.Origen();
    ASSERT_TRUE(GenerarScrip(cual, p, Configuracion{}, origen, ui));
    const prueba::MotorPrueba m(cual, p.Opciones);
    std::vector<std::string> delScript = Sentencias(m.D, prueba::LeoTexto(carpeta / "script.sql"));

    Registro r;
    // The migration reads from its own origin, not from the one the script run used.
    OrigenMemoria otro = base.Origen();
    const ResultadoMotor hecho = MigroMotor(cual, Parametros(base, false), Configuracion{}, otro, ui, r);
    EXPECT_EQ(hecho.Estado, EstadoMotor::Escrito);
    std::vector<std::string> migradas;
    for (const std::string& s : r.Hechos)
        if (!s.starts_with("--")) migradas.push_back(s);
    std::vector<std::string> a = delScript, b = migradas;
    // Both lists are sorted, so this checks the same statements in any order. The order is checked
    // separately below.
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b);

    // Every table's own statement before the mark; what may wait, after it.
    const auto marca = std::find(r.Hechos.begin(), r.Hechos.end(), "-- tablas escritas");
    ASSERT_NE(marca, r.Hechos.end());
    // Every CREATE TABLE must come before the mark. Indexes, CHECKs, comments, foreign keys and
    // grants must come after it.
    for (auto s = r.Hechos.begin(); s != r.Hechos.end(); ++s) {
        const bool espera = s->starts_with("CREATE INDEX") || s->starts_with("CREATE UNIQUE INDEX") ||
                            s->find(" CHECK (") != std::string::npos || s->starts_with("COMMENT ON") ||
                            s->find("FOREIGN KEY") != std::string::npos || s->starts_with("GRANT");
        if (s->starts_with("CREATE TABLE")) {
            EXPECT_LT(s, marca) << *s;
        }
        if (espera) {
            EXPECT_GT(s, marca) << *s;
        }
    }
}

TEST_P(Migracion, GivesEachTablesRowsAsValuesNullWhereTheScriptWritesNull)
{
    const int cual = GetParam();
    const prueba::BaseConFilas base = Base();
    const prueba::CarpetaTemporal carpeta;
    ParametrosCorrida p = Parametros(base, true);
    p.CHKScript[cual] = true;
    p.TXTArchivo[cual] = (carpeta / "script.sql").string();
    prueba::InterfazGuion ui;
    OrigenMemoria origen = base.Origen();
    // Only this engine's script box is on, so exactly one result comes back.
    const std::vector<ResultadoMotor> script = GenerarMotores(p, Configuracion{}, origen, ui);
    ASSERT_EQ(script.size(), 1u);

    Registro r;
    OrigenMemoria otro = base.Origen();
    const ResultadoMotor hecho = MigroMotor(cual, Parametros(base, true), Configuracion{}, otro, ui, r);
    EXPECT_EQ(hecho.Estado, EstadoMotor::Escrito);
    // The migration and the script must agree on the row count and the NULL count.
    EXPECT_EQ(hecho.Filas, script[0].Filas);
    EXPECT_EQ(hecho.ValoresNulos, script[0].ValoresNulos);
    // Zero open databases means the origin was closed after the run.
    EXPECT_EQ(otro.abiertas, 0);

    // Parents before children, as the script loads them; a complex
    // column's table after its parent's, with the parent's key.
    std::vector<std::string> orden;
    for (const Registro::Carga& c : r.Cargas) orden.push_back(c.Tabla.Lista);
    EXPECT_EQ(orden, (std::vector<std::string>{"Clientes", "Pedidos", "Notas", "Etiquetas", "Etiquetas_Colores",
                                               "Etiquetas_Adjuntos"}));
    const Registro::Carga& colores = r.De("Etiquetas_Colores");
    ASSERT_EQ(colores.Filas.size(), 2u);
    // The second row of the child table carries the parent's key 1 in column 0 and the value in
    // column 1.
    EXPECT_EQ(colores.Filas[1][0].Entero, 1);
    EXPECT_EQ(colores.Filas[1][1].Texto, "ñandú 😀");

    const Registro::Carga& clientes = r.De("Clientes");
    ASSERT_EQ(clientes.Filas.size(), 4u);
    EXPECT_EQ(clientes.Tabla.Clave, std::vector<std::size_t>{0});
    // Looks a column up by name. On a miss it records a failure and returns 0, so the test goes
    // on.
    const auto columna = [&](std::string_view nombre) {
        for (std::size_t k = 0; k < clientes.Tabla.Columnas.size(); ++k)
            if (clientes.Tabla.Columnas[k].Nombre == nombre) return k;
        ADD_FAILURE() << "sin columna " << nombre;
        return std::size_t{0};
    };
    EXPECT_EQ(clientes.Tabla.Columnas[columna("SALDO")].Clase, Valor::Clase::Moneda);
    EXPECT_EQ(clientes.Tabla.Columnas[columna("SALDO")].Escala, 4u);
    EXPECT_EQ(clientes.Filas[0][columna("NOMBRE")].Texto, "O'Brien \\ C:\\tmp \\' ''");
    // The largest Decimals pass what Firebird's NUMERIC(18,6) holds.
    EXPECT_EQ(clientes.Filas[0][columna("TASA")].Tipo == Valor::Clase::Decimal, cual != 6);
    // On engine 6 the value is not carried as a Decimal and its text is empty.
    EXPECT_EQ(clientes.Filas[0][columna("TASA")].Texto, cual != 6 ? "-1234567890123456789012.123456" : "");

    // The autonumber goes on after the largest key, once its rows are in.
    const auto continua = std::find_if(r.Hechos.begin(), r.Hechos.end(), [](const std::string& s) {
        return s.starts_with("ALTER TABLE CLIENTES") && s.ends_with(" 42");
    });
    const auto filas = std::find(r.Hechos.begin(), r.Hechos.end(), "-- filas de Clientes");
    EXPECT_TRUE(continua != r.Hechos.end() && continua > filas) << "sin sentencia que siga tras 41";

    // And every table again, for the target to compare.
    ASSERT_EQ(r.Verificadas.size(), r.Cargas.size());
    for (std::size_t k = 0; k < r.Cargas.size(); ++k) {
        EXPECT_EQ(r.Verificadas[k].Tabla.Nombre, r.Cargas[k].Tabla.Nombre);
        EXPECT_EQ(r.Verificadas[k].Filas.size(), r.Cargas[k].Filas.size());
    }
}

TEST_P(Migracion, WhatTheTargetThrowsEndsTheRunAndClosesTheDatabase)
{
    const prueba::BaseConFilas base = Base();
    Registro r;
    // Loading Pedidos throws. Only Clientes, which comes first, gets loaded.
    r.FallaEn = "Pedidos";
    prueba::InterfazGuion ui;
    OrigenMemoria origen = base.Origen();
    // The target's exception passes out of MigroMotor unchanged, and the origin must still end up
    // closed.
    EXPECT_THROW(MigroMotor(GetParam(), Parametros(base, true), Configuracion{}, origen, ui, r), std::runtime_error);
    EXPECT_EQ(origen.abiertas, 0);
    EXPECT_EQ(r.Cargas.size(), 1u);
}

// Each instance is named by the engine's short name.
INSTANTIATE_TEST_SUITE_P(Destinos, Migracion, ::testing::Values(8, 5, 6),
                         [](const auto& info) { return std::string(MotorDe(info.param).NombreCorto.Valor); });

}  // namespace
}  // namespace tarvilo
