// What the editor stores reaches the next run's scripts.
#include "copias.h"
#include "corrida_en_memoria.h"
#include "equivalences/editor.h"
#include "esquemas.h"
#include "generator/corrida/corrida.h"
#include "interfaz_guion.h"
#include "model/base_memoria.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tarvilo {
namespace {

namespace fs = std::filesystem;

// Each test shares one in-memory source holding the Clientes table from ClientesConIndices, and
// one Configuracion, config. The editor and the generator both read config, so what an editor
// accepts shows up in the next Corro.
class DelEditorAlScript : public ::testing::Test, protected prueba::CorridaEnMemoria {
protected:
    void SetUp() override
    {
        origen.tablas = {prueba::ClientesConIndices()};
        p.TXTBaseAccess = "base.mdb";
        p.List1 = {{"Clientes", true}};
        p.Opciones.Drop = true;
        // Every engine index gets a file in dir named after its engine, although Corro enables
        // only the engine it runs.
        for (int k = 0; k < CantidadMotores; ++k) p.TXTArchivo[k] = (dir / MotorDe(k).Archivo.Valor).string();
    }
    // One run of engine `cual` into a fresh file; its text.
    std::string Corro(int cual)
    {
        // The file is removed first, so the text read back can come only from this run and not
        // from an earlier call in the same test.
        fs::remove(p.TXTArchivo[cual]);
        // The check stays set after the call. Later calls set it again for their own engine, so
        // several engines can end up checked together.
        p.CHKScript[cual] = true;
        EXPECT_TRUE(GenerarScrip(cual, p, config, origen, ui));
        return prueba::LeoTexto(p.TXTArchivo[cual]);
    }

    // The grid's write of one type name, then "Aceptar".
    void AceptoNombre(int motor, int fila, const std::string& nombre, const TextosOracle& cajas = {})
    {
        // A new editor is built from config for engine motor on each call. The tests rely on
        // Aceptar storing the edit in config, since Corro passes that same config to GenerarScrip.
        EditorEquivalencias editor(config, motor);
        // The name goes into the second slot of the row. That is the cell
        // ARestartShowsTheDefaultsAgain reads as the type name; the first slot stays unset. A
        // failed ASSERT here leaves only this helper, and the calling test keeps running.
        ASSERT_TRUE(GraboFilaGrilla(editor.Filas(), MarcadorDeFila(fila), {std::nullopt, nombre}));
        editor.Aceptar(cajas);
    }
};

// Uses engine 8 and row 10, the row that sets the type of the NOTAS memo column. The default gives
// TEXT, and an accepted VARCHAR replaces it everywhere. Accepting TEXT again brings back the
// default script byte for byte.
TEST_F(DelEditorAlScript, PostgresMemoNameFollowsTheEditor)
{
    const std::string porDefecto = Corro(8);
    EXPECT_NE(porDefecto.find("NOTAS TEXT NULL,\r\n"), std::string::npos) << porDefecto;

    AceptoNombre(8, 10, "VARCHAR");
    const std::string cambiado = Corro(8);
    EXPECT_NE(cambiado.find("NOTAS VARCHAR NULL,\r\n"), std::string::npos) << cambiado;
    EXPECT_EQ(cambiado.find("TEXT"), std::string::npos) << cambiado;

    AceptoNombre(8, 10, "TEXT");
    EXPECT_EQ(Corro(8), porDefecto);
}

TEST_F(DelEditorAlScript, OracleSchemaAndTablespacesFromTheEditor)
{
    // The three boxes are read in order as schema, data tablespace and index tablespace. The
    // expected lines show their spaces trimmed: "  VENTAS " becomes VENTAS.
    AceptoNombre(2, 10, "CLOB", {"  VENTAS ", " DATOS ", "INDICES  "});
    const std::string s = Corro(2);
    for (const char* esperado : {
             "DROP SEQUENCE \"VENTAS\".\"CLIENTES_ID\";",
             "CREATE SEQUENCE \"VENTAS\".\"CLIENTES_ID\" INCREMENT BY 1;",
             "DROP TABLE \"VENTAS\".\"CLIENTES\";",
             "CREATE TABLE \"VENTAS\".\"CLIENTES\"(",
             "             NOTAS CLOB DEFAULT EMPTY_CLOB() NULL,",
             ")TABLESPACE \"DATOS\" STORAGE (MAXEXTENTS UNLIMITED);",
             "CREATE UNIQUE INDEX \"VENTAS\".\"CODIGOIDX\" ON \"VENTAS\".\"CLIENTES\"(CODIGO)\r\n"
             "TABLESPACE \"INDICES\" STORAGE (MAXEXTENTS UNLIMITED);",
         })
        EXPECT_NE(s.find(esperado), std::string::npos) << esperado << "\n" << s;
}

// Only engine 2's own boxes shape its script. Empty tablespace boxes drop the TABLESPACE clause,
// leaving ")STORAGE". The OTRO texts accepted in engine 8's editor appear nowhere.
TEST_F(DelEditorAlScript, OtherEnginesLeaveTheOracleSettingsAlone)
{
    AceptoNombre(2, 10, "VARCHAR2", {"VENTAS", "", ""});
    AceptoNombre(8, 10, "VARCHAR", {"OTRO", "OTRO", "OTRO"});
    const std::string s = Corro(2);
    EXPECT_NE(s.find("CREATE TABLE \"VENTAS\".\"CLIENTES\"(\r\n"), std::string::npos) << s;
    EXPECT_NE(s.find(")STORAGE (MAXEXTENTS UNLIMITED);"), std::string::npos) << s;
    EXPECT_EQ(s.find("OTRO"), std::string::npos) << s;
}

TEST_F(DelEditorAlScript, ARestartShowsTheDefaultsAgain)
{
    const std::string antes = Corro(8);
    AceptoNombre(8, 10, "VARCHAR");
    AceptoNombre(2, 3, "INTEGER", {"VENTAS", "DATOS", "INDICES"});

    // A new Configuracion stands for a restart. The test expects nothing accepted above to survive
    // it: not the type names of either engine, and not Oracle's three boxes.
    config = Configuracion{};
    EditorEquivalencias postgres(config, 8);
    EditorEquivalencias oracle(config, 2);
    for (int r = 0; r < FilasEditables; ++r) {
        EXPECT_EQ(postgres.Filas()[r][1], NombrePredeterminado(8, r));
        EXPECT_EQ(oracle.Filas()[r][1], NombrePredeterminado(2, r));
    }
    const TextosOracle cajas = oracle.TextosIniciales();
    // The three texts joined are empty only when each one is empty.
    EXPECT_EQ(cajas.Esquema + cajas.Tablas + cajas.Indices, "");
    EXPECT_EQ(Corro(8), antes);
}

}  // namespace
}  // namespace tarvilo
