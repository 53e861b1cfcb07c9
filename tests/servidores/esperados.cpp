#include "esperados.h"

namespace tarvilo::prueba {

namespace {

using enum Causa;

// With --modern every fixture must load everywhere but where its row names
// a fault of the scripts not yet mended; without it, only the
// causes that DatosDe marks as owed to the default tables may remain.
// SQLite has one release, whose scripts keep what Access holds: they load.
constexpr Esperado Tabla[] = {
    {"adox_jet4.mdb", "", {Carga, Carga, Carga, Carga}, {Carga, Carga, Carga, Carga}},
    {"cifradaV2007.accdb", "Test123", {Carga, Carga, Carga, Carga}, {Carga, Carga, Carga, Carga}},
    {"cifradaV2013.accdb", "1234", {Carga, Carga, Carga, Carga}, {Carga, Carga, Carga, Carga}},
    {"compIndexTestV2000.mdb", "", {Carga, Carga, Carga, Carga}, {Carga, Carga, Carga, Carga}},
    {"complexDataTestV2010.accdb", "", {Carga, Carga, Carga, Carga}, {Carga, Carga, Carga, Carga}},
    {"delColTestV2000.mdb", "", {Carga, Carga, Carga, Carga}, {Carga, Carga, Carga, Carga}},
    {"fixedNumericTestV2000.mdb", "", {MarcaDesconocido, MarcaDesconocido, MarcaDesconocido, Carga}, {Carga, Carga, Carga, Carga}},
    {"indexTestV2000.mdb", "", {Carga, Carga, Carga, Carga}, {Carga, Carga, Carga, Carga}},
    {"linked.mdb", "", {Carga, Carga, Carga, Carga}, {Carga, Carga, Carga, Carga}},
    {"nwind.mdb", "", {DefectoAccess, DefectoAccess, TipoInexistente, Carga}, {Carga, Carga, Carga, Carga}},
    {"password.mdb", "ucanaccess", {Carga, Carga, Carga, Carga}, {Carga, Carga, Carga, Carga}},
    {"propiedadesV2016.accdb", "", {Carga, Carga, TipoInexistente, Carga}, {Carga, Carga, Carga, Carga}},
    {"propiedadesV2019.accdb", "", {Carga, Carga, TipoInexistente, Carga}, {Carga, Carga, Carga, Carga}},
    {"testV1997.mdb", "", {MarcaDesconocido, FilaInnoDB, TipoInexistente, Carga}, {Carga, Carga, Carga, Carga}},
    {"weirdObjectNames.mdb", "", {Carga, Carga, Carga, Carga}, {Carga, Carga, Carga, Carga}},
};

}  // namespace

std::span<const Esperado> Esperados() { return Tabla; }

Causa PrevistaModerna(std::string_view fixture, std::string_view servidor)
{
    for (const Esperado& e : Tabla)
        if (e.Fixture == fixture)
            for (std::size_t i = 0; i < std::size(ServidoresPrueba); ++i)
                if (ServidoresPrueba[i].Nombre == servidor) return e.Moderno[i];
    return Causa::Carga;
}

}  // namespace tarvilo::prueba
