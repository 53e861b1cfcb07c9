// The registry of engines as a whole: what the compiler cannot see in one
// engine's record (a fact given but empty, two engines that claim the same
// name, file or key, a type no literal table knows), named by engine and field.
#include "generator/motores/estandar.h"
#include "generator/motores/registro.h"
#include "generator/escritores/valores.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <tuple>

namespace tarvilo {
namespace {

std::string Nombre(int cual) { return std::string(MotorDe(cual).NombreCorto.Valor); }

char Minuscula(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

TEST(Registro, EveryEngineGivesItsOwnNameFileKeyAndTitles)
{
    std::map<std::string, int> nombres, archivos, captions, teclas;
    for (int cual = 0; cual < CantidadMotores; ++cual) {
        const Motor& m = MotorDe(cual);
        const std::string quien = Nombre(cual);
        const std::string_view caption = m.Caption, archivo = m.Archivo, corto = m.NombreCorto;
        EXPECT_FALSE(caption.empty()) << quien << ": Caption";
        EXPECT_TRUE(archivo.size() > 4 && archivo.ends_with(".sql")) << quien << ": Archivo " << archivo;
        EXPECT_FALSE(corto.empty()) << "motor " << cual << ": NombreCorto";
        for (char c : corto)
            EXPECT_TRUE(std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)))
                << quien << ": NombreCorto en minúsculas ASCII";
        EXPECT_NE(caption.find(m.Tecla.Valor), std::string_view::npos) << quien << ": Tecla fuera de su Caption";
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(m.Tecla.Valor))) << quien << ": Tecla";
        for (Version v : {Version::Original, Version::Actual})
            EXPECT_FALSE(m.De(v).Titulo->empty()) << quien << ": Titulo de la versión " << static_cast<int>(v);
        EXPECT_GT(m.PrecisionMaxima.Valor, 0) << quien << ": PrecisionMaxima";
        for (const auto& [mapa, clave, campo] :
             {std::tuple{&nombres, std::string(corto), "NombreCorto"}, std::tuple{&archivos, std::string(archivo), "Archivo"},
              std::tuple{&captions, std::string(caption), "Caption"},
              std::tuple{&teclas, std::string(1, Minuscula(m.Tecla.Valor)), "Tecla"}}) {
            const auto [otro, nuevo] = mapa->emplace(clave, cual);
            EXPECT_TRUE(nuevo) << quien << " y " << Nombre(otro->second) << " comparten " << campo << " " << clave;
        }
    }
}

TEST(Registro, EveryEngineGivesItsWordsNamesAndTypes)
{
    for (int cual = 0; cual < CantidadMotores; ++cual) {
        const Motor& m = MotorDe(cual);
        const std::string quien = Nombre(cual);
        EXPECT_FALSE(m.Reservadas->empty()) << quien << ": Reservadas";
        for (std::string_view palabra : m.Reservadas.Valor)
            for (char c : palabra)
                EXPECT_FALSE(std::islower(static_cast<unsigned char>(c)) || c == ' ')
                    << quien << ": la reservada «" << palabra << "» no está en mayúsculas";
        for (std::uint16_t limite : m.Nombres->Limite) EXPECT_GT(limite, 0) << quien << ": Nombres.Limite";
        EXPECT_FALSE(m.TiposEditor->empty()) << quien << ": TiposEditor";
        for (int fila = 0; fila < FilasEquivalencia; ++fila)
            EXPECT_FALSE(m.Equivalencias.Valor[fila].empty()) << quien << ": Equivalencias, fila " << fila;
    }
}

// A whole type that no literal table knows would load its rows unchecked.
TEST(Registro, EveryWholeTypeOfEveryReleaseIsOneItsLiteralsKnow)
{
    for (int cual = 0; cual < CantidadMotores; ++cual)
        for (Version v : {Version::Original, Version::Actual}) {
            const Lanzamiento& l = MotorDe(cual).De(v);
            for (int fila = 0; fila < FilasModernas; ++fila) {
                const CeldaTipo& celda = l.Tipos.Valor[fila];
                if (celda.DeEquivalencia || celda.Nombre.empty()) continue;
                EXPECT_NE(CapacidadDe(l.Literales, celda.Nombre).Clase, Familia::Libre)
                    << Nombre(cual) << ", " << l.Titulo.Valor << ": Tipos, fila " << fila << " (" << celda.Nombre << ")";
            }
        }
}

// Traits that only hold together: a clause that names the sequence needs
// the sequence written; clauses added to the table's own statement need it
// left open for them; an autonumber outside the key needs its own clause.
TEST(Registro, TraitsThatGoTogetherComeTogether)
{
    for (int cual = 0; cual < CantidadMotores; ++cual)
        for (Version v : {Version::Original, Version::Actual}) {
            const Lanzamiento& l = MotorDe(cual).De(v);
            const RasgosMotor& r = l.Rasgos;
            const std::string quien = Nombre(cual) + ", " + std::string(l.Titulo.Valor);
            const bool nombraSecuencia = r.AutoIncremento.find("%s") != std::string_view::npos;
            EXPECT_FALSE(nombraSecuencia && r.SecuenciaCrea.empty()) << quien << ": SecuenciaCrea";
            const bool enTabla = r.ReglasEnTabla || l.Foraneas->EnTabla;
            EXPECT_FALSE(enTabla && (!r.ClaveEnLinea || r.IndicesEnLinea)) << quien << ": ClaveEnLinea";
            EXPECT_FALSE(r.ClaveEnAutonumerico && r.AutoIncrementoFueraDeClave.empty())
                << quien << ": AutoIncrementoFueraDeClave";
        }
}

}  // namespace
}  // namespace tarvilo
