// One target engine as a whole: what the user sees of it (its caption, its
// file, its name on the command line, its key in the wizard), the rules its
// names meet, its reserved words and type names, and each of its releases.
// Every engine is one such record in a file of its own in this folder, and
// the registry lists them.
#pragma once

#include "generator/motores/literales.h"
#include "generator/motores/rasgos.h"
#include "generator/motores/sintaxis.h"

#include <span>
#include <string_view>
#include <utility>

namespace tarvilo {

template <typename>
inline constexpr bool NuncaDado = false;

// A fact every engine must state in its own file: it has no value of its
// own, so an engine record that leaves it out does not compile (the
// compiler names the record and the member it misses).
template <typename T>
struct Dado {
    template <typename U>
    constexpr Dado(U&& valor) : Valor(std::forward<U>(valor))
    {
    }
    template <typename Falta = void>
    constexpr Dado() : Valor()
    {
        static_assert(NuncaDado<Falta>, "un motor no da este dato: cada motor lo da en su archivo, también vacío");
    }

    constexpr operator const T&() const { return Valor; }
    constexpr const T* operator->() const { return &Valor; }

    T Valor;
};

// The rows of the type tables: the eleven Access types the editor shows,
// the long binary, and four the user does not name.
inline constexpr int FilasEquivalencia = 12;
inline constexpr int FilasEditables = 11;  // the long binary row is never edited
inline constexpr int FilaDecimal = 12;
inline constexpr int FilaGuid = 13;
inline constexpr int FilaBigInt = 14;
inline constexpr int FilaFechaExtendida = 15;
inline constexpr int FilasModernas = 16;

// The names the equivalence table starts with, one per row the user may edit.
struct NombresEquivalencia {
    Dado<std::string_view> Boolean, Byte, Integer, Long, Currency, Single, Double, Fecha, Binario, Texto, Memo, Ole;

    constexpr std::string_view operator[](int fila) const
    {
        const Dado<std::string_view>* const filas[] = {&Boolean, &Byte,   &Integer, &Long,  &Currency, &Single,
                                                       &Double,  &Fecha,  &Binario, &Texto, &Memo,     &Ole};
        return *filas[fila];
    }
};

// The type a release gives one row: a whole type (%n the field's size, %p
// and %s a Decimal's precision and scale), none at all (the unknown-type
// marker), or the equivalence table's name, which the user may change.
struct CeldaTipo {
    bool DeEquivalencia = false;
    std::string_view Nombre;

    constexpr CeldaTipo(const char* nombre) : Nombre(nombre) {}
    constexpr CeldaTipo(bool deEquivalencia, std::string_view nombre) : DeEquivalencia(deEquivalencia), Nombre(nombre)
    {
    }
};
inline constexpr CeldaTipo PorEquivalencia{true, ""};
inline constexpr CeldaTipo SinTipo{false, ""};

struct TablaTipos {
    Dado<CeldaTipo> Boolean, Byte, Integer, Long, Currency, Single, Double, Fecha, Binario, Texto, Memo, Ole;
    Dado<CeldaTipo> Decimal, Guid, BigInt, FechaExtendida;

    constexpr const CeldaTipo& operator[](int fila) const
    {
        const Dado<CeldaTipo>* const filas[] = {&Boolean, &Byte, &Integer, &Long, &Currency, &Single,
                                                &Double,  &Fecha, &Binario, &Texto, &Memo,  &Ole,
                                                &Decimal, &Guid,  &BigInt,  &FechaExtendida};
        return *filas[fila];
    }
};

// The four rows past the equivalence table, for a release whose other rows
// take the equivalence table's names.
struct TiposSinEquivalencia {
    Dado<CeldaTipo> Decimal, Guid, BigInt, FechaExtendida;
};
constexpr TablaTipos ConEquivalencias(const TiposSinEquivalencia& t)
{
    const CeldaTipo e = PorEquivalencia;
    return {e, e, e, e, e, e, e, e, e, e, e, e, t.Decimal, t.Guid, t.BigInt, t.FechaExtendida};
}

// One release of an engine: the one its caption names, or today's.
struct Lanzamiento {
    // What the script's header calls it.
    Dado<std::string_view> Titulo;
    Dado<RasgosMotor> Rasgos;
    Dado<RasgosForanea> Foraneas;
    Dado<SintaxisExpresion> Sintaxis;
    Dado<FormatosLiteral> Literales;
    Dado<TablaTipos> Tipos;
};

struct Motor {
    // The wizard's check box, the header of the original release and the progress text.
    Dado<std::string_view> Caption;
    // The default script file name.
    Dado<std::string_view> Archivo;
    // Its name on the command line.
    Dado<std::string_view> NombreCorto;
    // The Alt key of its row in the wizard: a letter or digit of its caption
    // that no other control of the page takes.
    Dado<char> Tecla;
    // Where a limit or a namespace changed between the releases, the
    // stricter holds, so that one script loads on both.
    Dado<ReglasNombres> Nombres;
    // The words its SQL reference says cannot name a table, column, index
    // or sequence unquoted; an old release's joined with today's.
    Dado<std::span<const std::string_view>> Reservadas;
    // The names the equivalence table and its editor start with.
    Dado<NombresEquivalencia> Equivalencias;
    // The names the editor's drop-down list offers, in display order.
    Dado<std::span<const std::string_view>> TiposEditor;
    // The largest precision today's release gives a decimal type.
    Dado<int> PrecisionMaxima;
    Dado<Lanzamiento> Original;
    Dado<Lanzamiento> Actual;

    const Lanzamiento& De(Version version) const { return version == Version::Actual ? Actual : Original; }
};

}  // namespace tarvilo
