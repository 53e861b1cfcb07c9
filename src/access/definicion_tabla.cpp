#include "access/definicion_tabla.h"

#include "access/errores_access.h"

#include <set>

namespace tarvilo {

namespace {

// Where each part of a definition lies, per format.
struct Formato {
    std::size_t Filas, MaxColumnas, NumVariables;  // the table's rows and the columns its rows may have
    std::size_t NumColumnas, NumIndices, NumReales, MapaUso, MapaLibre;
    std::size_t InicioReales, TamRealCorto;  // first block per physical index: its row count
    std::size_t TamColumna, NumeroColumna, IndiceVariable, OffsetFijo;
    std::size_t MarcasColumna, TamanoColumna, DigitosColumna, DecimalesColumna;
    std::size_t MarcasExtraColumna;          // 0: the format has none
    std::size_t LargoNombre;                 // bytes of a name's length
    std::size_t TamReal, InicioClaves, FlagsReal;  // second block per physical index: key and flags
    std::size_t TamLogico, InicioLogico;
    std::size_t CuentaFilas;                 // row count on a data page
};

constexpr Formato Jet3{.Filas = 12, .MaxColumnas = 21, .NumVariables = 23, .NumColumnas = 25, .NumIndices = 27, .NumReales = 31, .MapaUso = 35, .MapaLibre = 39,
                       .InicioReales = 43, .TamRealCorto = 8, .TamColumna = 18, .NumeroColumna = 1, .IndiceVariable = 3, .OffsetFijo = 14,
                       .MarcasColumna = 13, .TamanoColumna = 16, .DigitosColumna = 9, .DecimalesColumna = 10,
                       .MarcasExtraColumna = 0, .LargoNombre = 1, .TamReal = 39, .InicioClaves = 0, .FlagsReal = 38,
                       .TamLogico = 20, .InicioLogico = 0, .CuentaFilas = 8};
// HACKING.md puts a Jet 4 physical index's flags at 42; the files keep four
// more unknown bytes before them, at 46.
constexpr Formato Jet4{.Filas = 16, .MaxColumnas = 41, .NumVariables = 43, .NumColumnas = 45, .NumIndices = 47, .NumReales = 51, .MapaUso = 55, .MapaLibre = 59,
                       .InicioReales = 63, .TamRealCorto = 12, .TamColumna = 25, .NumeroColumna = 5, .IndiceVariable = 7, .OffsetFijo = 21,
                       .MarcasColumna = 15, .TamanoColumna = 23, .DigitosColumna = 11, .DecimalesColumna = 12,
                       .MarcasExtraColumna = 16, .LargoNombre = 2, .TamReal = 52, .InicioClaves = 4, .FlagsReal = 46,
                       .TamLogico = 28, .InicioLogico = 4, .CuentaFilas = 12};

constexpr std::uint8_t PaginaDefinicion = 0x02;
constexpr std::size_t OffsetSiguiente = 4;
constexpr std::size_t InicioContinuacion = 8;
constexpr std::size_t ColumnasIndice = 10;
constexpr std::uint16_t SinColumna = 0xFFFF;
constexpr std::size_t MaxColumnas = 256;
constexpr std::size_t MaxIndices = 1000;
// Far above what the largest legal definition needs; a longer chain is a loop or garbage.
constexpr std::size_t MaxPaginasDefinicion = 64;
constexpr std::uint16_t MascaraOffset = 0x1FFF;

std::uint16_t Lee16(const std::vector<std::uint8_t>& b, std::size_t o)
{
    return static_cast<std::uint16_t>(b[o] | (b[o + 1] << 8));
}

std::uint32_t Lee32(const std::vector<std::uint8_t>& b, std::size_t o)
{
    return static_cast<std::uint32_t>(b[o]) | (static_cast<std::uint32_t>(b[o + 1]) << 8) |
           (static_cast<std::uint32_t>(b[o + 2]) << 16) | (static_cast<std::uint32_t>(b[o + 3]) << 24);
}

// The definition as one run of bytes, as libmdb walks it: the first page
// whole, each next page after its 8-byte header. Pages are read only when a
// read reaches them, as libmdb does.
class Flujo {
public:
    Flujo(const ArchivoJet& archivo, std::uint64_t pagina) : archivo_(archivo) { Agrego(pagina, 0); }

    void Asegura(std::size_t fin)
    {
        while (datos_.size() < fin) Agrego(siguiente_, InicioContinuacion);
    }
    std::uint8_t U8(std::size_t o) { Asegura(o + 1); return datos_[o]; }
    std::uint16_t U16(std::size_t o) { Asegura(o + 2); return Lee16(datos_, o); }
    std::uint32_t U32(std::size_t o) { Asegura(o + 4); return Lee32(datos_, o); }
    std::string Bytes(std::size_t o, std::size_t n)
    {
        Asegura(o + n);
        return std::string(datos_.begin() + static_cast<std::ptrdiff_t>(o),
                           datos_.begin() + static_cast<std::ptrdiff_t>(o + n));
    }

private:
    void Agrego(std::uint64_t pagina, std::size_t desde)
    {
        if (!archivo_.PaginaValida(pagina) || !visitadas_.insert(pagina).second ||
            visitadas_.size() > MaxPaginasDefinicion)
            throw ErrorFormato(archivo_.Ruta());
        const auto p = archivo_.Pagina(pagina);
        if (p[0] != PaginaDefinicion) throw ErrorFormato(archivo_.Ruta());
        siguiente_ = Lee32(p, OffsetSiguiente);
        datos_.insert(datos_.end(), p.begin() + static_cast<std::ptrdiff_t>(desde), p.end());
    }

    const ArchivoJet& archivo_;
    std::vector<std::uint8_t> datos_;
    std::uint64_t siguiente_ = 0;
    std::set<std::uint64_t> visitadas_;
};

void AgregoMarcadas(const std::uint8_t* bits, std::size_t bytes, std::uint64_t primera, std::vector<std::uint64_t>& paginas)
{
    for (std::size_t i = 0; i < bytes * 8; ++i)
        if ((bits[i / 8] >> (i % 8)) & 1) paginas.push_back(primera + i);
}

}  // namespace

// libmdb copies both usage maps of a table and follows the map pages of a
// type 1 map; all must be where they claim to be. Every page a usage map marks
// as the table's must exist too: libmdb reads past the end of a truncated file
// as if the missing pages were empty, and would hand on part of the rows as if
// they were all.
MapaUso LeoMapa(const ArchivoJet& archivo, std::uint32_t paginaFila, bool marcadas)
{
    const auto pagina = archivo.Pagina(paginaFila >> 8);
    const auto fila = UbicoFila(pagina, archivo.EsJet3(), paginaFila & 0xFF);
    if (!fila || fila->Largo < 1) throw ErrorFormato(archivo.Ruta());
    const std::uint8_t* mapa = pagina.data() + fila->Inicio;
    MapaUso resultado{mapa[0], {}};
    if (mapa[0] == 0) {
        if (fila->Largo < 5) throw ErrorFormato(archivo.Ruta());
        if (marcadas) AgregoMarcadas(mapa + 5, fila->Largo - 5, Lee32(pagina, fila->Inicio + 1), resultado.Paginas);
    } else if (mapa[0] == 1) {
        // Each map page covers the pages its bitmap, after a 4-byte header, can mark.
        const std::size_t cubiertas = (archivo.TamPagina() - 4) * 8;
        for (std::size_t o = 1, n = 0; o + 4 <= fila->Largo; o += 4, ++n) {
            const std::uint32_t numero = Lee32(pagina, fila->Inicio + o);
            if (numero == 0) continue;
            if (!archivo.PaginaValida(numero)) throw ErrorFormato(archivo.Ruta());
            if (!marcadas) continue;
            const auto bits = archivo.Pagina(numero);
            AgregoMarcadas(bits.data() + 4, bits.size() - 4, n * cubiertas, resultado.Paginas);
        }
    }
    for (std::uint64_t p : resultado.Paginas)
        if (!archivo.PaginaValida(p)) throw ErrorFormato(archivo.Ruta());
    return resultado;
}

namespace {

std::string LeoNombre(Flujo& f, const Formato& fm, std::size_t& pos)
{
    const std::size_t largo = fm.LargoNombre == 1 ? f.U8(pos) : f.U16(pos);
    pos += fm.LargoNombre;
    std::string nombre = f.Bytes(pos, largo);
    pos += largo;
    return nombre;
}

IndiceReal LeoIndiceReal(Flujo& f, const Formato& fm, std::size_t pos)
{
    IndiceReal real;
    for (std::size_t k = 0; k < ColumnasIndice; ++k) {
        const std::size_t o = pos + fm.InicioClaves + k * 3;
        const std::uint16_t columna = f.U16(o);
        if (columna != SinColumna) real.Claves.push_back({columna, f.U8(o + 2) == 0});
    }
    real.Flags = f.U8(pos + fm.FlagsReal);
    return real;
}

}  // namespace

std::optional<UbicacionFila> UbicoFila(const std::vector<std::uint8_t>& pagina, bool jet3, std::size_t fila)
{
    const std::size_t cuenta = (jet3 ? Jet3 : Jet4).CuentaFilas;
    const std::size_t tam = pagina.size();
    if (cuenta + 2 + (fila + 1) * 2 > tam || fila >= Lee16(pagina, cuenta)) return std::nullopt;
    const std::size_t inicio = Lee16(pagina, cuenta + 2 + fila * 2) & MascaraOffset;
    const std::size_t fin = fila == 0 ? tam : Lee16(pagina, cuenta + fila * 2) & MascaraOffset;
    if (inicio >= tam || inicio > fin || fin > tam) return std::nullopt;
    return UbicacionFila{inicio, fin - inicio};
}

DefinicionTabla LeoDefinicion(const ArchivoJet& archivo, std::uint64_t pagina)
{
    const Formato& fm = archivo.EsJet3() ? Jet3 : Jet4;
    Flujo f(archivo, pagina);
    const std::size_t columnas = f.U16(fm.NumColumnas);
    const std::size_t indices = f.U32(fm.NumIndices);
    const std::size_t reales = f.U32(fm.NumReales);
    if (columnas > MaxColumnas || indices > MaxIndices || reales > MaxIndices) throw ErrorFormato(archivo.Ruta());
    DefinicionTabla def;
    def.Filas = f.U32(fm.Filas);
    def.MaxColumnas = f.U16(fm.MaxColumnas);
    def.ColumnasVariables = f.U16(fm.NumVariables);
    def.Uso = LeoMapa(archivo, f.U32(fm.MapaUso), true);
    LeoMapa(archivo, f.U32(fm.MapaLibre), false);

    std::size_t pos = fm.InicioReales + reales * fm.TamRealCorto;
    def.Columnas.resize(columnas);
    for (std::size_t i = 0; i < columnas; ++i, pos += fm.TamColumna) {
        ColumnaDefinida& c = def.Columnas[i];
        c.Tipo = f.U8(pos);
        c.Numero = f.U16(pos + fm.NumeroColumna);
        c.Marcas = f.U8(pos + fm.MarcasColumna);
        c.IndiceVariable = f.U16(pos + fm.IndiceVariable);
        c.OffsetFijo = f.U16(pos + fm.OffsetFijo);
        c.Tamano = f.U16(pos + fm.TamanoColumna);
        c.Digitos = f.U8(pos + fm.DigitosColumna);
        c.Decimales = f.U8(pos + fm.DecimalesColumna);
        if (fm.MarcasExtraColumna != 0) {
            c.MarcasExtra = f.U8(pos + fm.MarcasExtraColumna);
            c.IdComplejo = f.U32(pos + fm.DigitosColumna);
        }
    }
    for (ColumnaDefinida& c : def.Columnas) c.NombreCrudo = LeoNombre(f, fm, pos);

    std::set<std::uint16_t> existentes;
    for (const ColumnaDefinida& c : def.Columnas) existentes.insert(c.Numero);
    for (std::size_t i = 0; i < reales; ++i, pos += fm.TamReal) {
        IndiceReal real = LeoIndiceReal(f, fm, pos);
        for (const ClaveIndice& c : real.Claves)
            if (!existentes.contains(c.Columna)) throw ErrorFormato(archivo.Ruta());
        def.IndicesReales.push_back(std::move(real));
    }
    for (std::size_t i = 0; i < indices; ++i, pos += fm.TamLogico) {
        const std::size_t base = pos + fm.InicioLogico;
        IndiceLogico logico;
        logico.Real = f.U32(base + 4);
        logico.Tipo = f.U8(base + 19);
        if (logico.Real >= reales) throw ErrorFormato(archivo.Ruta());
        def.Indices.push_back(std::move(logico));
    }
    for (IndiceLogico& logico : def.Indices) logico.NombreCrudo = LeoNombre(f, fm, pos);
    return def;
}

}  // namespace tarvilo
