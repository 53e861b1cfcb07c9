/*
 * Reads one table's definition pages into a DefinicionTabla and checks each count, offset and page
 * number against the file before anything relies on it. A Flujo joins the chained definition pages
 * into one run of bytes, loading the next page only when a read passes the end of what it holds.
 * LeoDefinicion reads the header counts and the usage maps through LeoMapa. It then reads the
 * column entries, column names, physical indexes and logical indexes in that stored order, with
 * one position `pos` moving through them. CompruebaDuenio runs last and checks that the first data
 * page and the first index page name this definition's page as their owner; any damage throws
 * ErrorDanio.
 */
#include "access/definicion_tabla.h"

#include "access/errores_access.h"

#include <algorithm>
#include <set>

namespace tarvilo {

namespace {

// Where each part of a definition lies, per format.
struct Formato {
    // Fields ending in Tam are the size of one entry. The column and index fields are offsets
    // inside one entry, CuentaFilas is an offset on a data page, and the rest are offsets from the
    // start of the joined definition.
    std::size_t Filas, MaxColumnas, NumVariables;  // the table's rows and the columns its rows may have
    std::size_t NumColumnas, NumIndices, NumReales, MapaUso, MapaLibre;
    std::size_t InicioReales, TamRealCorto;  // first block per physical index: its row count
    std::size_t TamColumna, NumeroColumna, IndiceVariable, OffsetFijo;
    std::size_t MarcasColumna, TamanoColumna, DigitosColumna, DecimalesColumna;
    std::size_t MarcasExtraColumna;          // 0: the format has none
    std::size_t LargoNombre;                 // bytes of a name's length
    std::size_t TamReal, InicioClaves, RaizReal, FlagsReal;  // second block per physical index: key, first page, flags
    std::size_t TamLogico, InicioLogico;
    std::size_t CuentaFilas;                 // row count on a data page
};

// Chosen when ArchivoJet::EsJet3 is true; every other version is read with Jet4.
constexpr Formato Jet3{.Filas = 12, .MaxColumnas = 21, .NumVariables = 23, .NumColumnas = 25, .NumIndices = 27, .NumReales = 31, .MapaUso = 35, .MapaLibre = 39,
                       .InicioReales = 43, .TamRealCorto = 8, .TamColumna = 18, .NumeroColumna = 1, .IndiceVariable = 3, .OffsetFijo = 14,
                       .MarcasColumna = 13, .TamanoColumna = 16, .DigitosColumna = 9, .DecimalesColumna = 10,
                       .MarcasExtraColumna = 0, .LargoNombre = 1, .TamReal = 39, .InicioClaves = 0, .RaizReal = 34, .FlagsReal = 38,
                       .TamLogico = 20, .InicioLogico = 0, .CuentaFilas = 8};
// HACKING.md puts a Jet 4 physical index's flags at 42; the files keep four
// more unknown bytes before them, at 46.
constexpr Formato Jet4{.Filas = 16, .MaxColumnas = 41, .NumVariables = 43, .NumColumnas = 45, .NumIndices = 47, .NumReales = 51, .MapaUso = 55, .MapaLibre = 59,
                       .InicioReales = 63, .TamRealCorto = 12, .TamColumna = 25, .NumeroColumna = 5, .IndiceVariable = 7, .OffsetFijo = 21,
                       .MarcasColumna = 15, .TamanoColumna = 23, .DigitosColumna = 11, .DecimalesColumna = 12,
                       .MarcasExtraColumna = 16, .LargoNombre = 2, .TamReal = 52, .InicioClaves = 4, .RaizReal = 38, .FlagsReal = 46,
                       .TamLogico = 28, .InicioLogico = 4, .CuentaFilas = 12};

constexpr std::uint8_t PaginaDatos = 0x01;
constexpr std::uint8_t PaginaDefinicion = 0x02;
constexpr std::uint8_t PaginaIndice = 0x03, PaginaHojaIndice = 0x04;
// Each definition page keeps the number of the next page of its chain here.
constexpr std::size_t OffsetSiguiente = 4;
// Data and index pages keep the first page of their table's definition here.
constexpr std::size_t OffsetDuenio = 4;
// A continuation page adds only the bytes after its header to the Flujo.
constexpr std::size_t InicioContinuacion = 8;
// The key slots of one physical index, 3 bytes each: a 2-byte column number and an order byte.
constexpr std::size_t ColumnasIndice = 10;
// Marks an unused key slot, which adds no key.
constexpr std::uint16_t SinColumna = 0xFFFF;
// Counts above these limits are taken as damage before they are used as loop bounds or sizes.
constexpr std::size_t MaxColumnas = 256;
constexpr std::size_t MaxIndices = 1000;
// Far above what the largest legal definition needs; a longer chain is a loop or garbage.
constexpr std::size_t MaxPaginasDefinicion = 64;
// The top bits of a row offset carry flags; only the low 13 bits are the offset.
constexpr std::uint16_t MascaraOffset = 0x1FFF;
constexpr std::uint8_t MarcaFija = 0x01;

// Little-endian and unchecked: the caller keeps o + 1 inside b.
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
    // The first page is kept whole, so header offsets count from its start. `tabla` is held by
    // reference and must outlive the Flujo.
    Flujo(const ArchivoJet& archivo, std::uint64_t pagina, const std::string& tabla) : archivo_(archivo), tabla_(tabla)
    {
        Agrego(pagina, 0);
    }

    // Appends one page per pass. Agrego throws when the next page is not a usable definition page,
    // so a read never returns bytes from beyond the chain.
    void Asegura(std::size_t fin)
    {
        while (datos_.size() < fin) Agrego(siguiente_, InicioContinuacion);
    }
    std::uint8_t U8(std::size_t o) { Asegura(o + 1); return datos_[o]; }
    std::uint16_t U16(std::size_t o) { Asegura(o + 2); return Lee16(datos_, o); }
    std::uint32_t U32(std::size_t o) { Asegura(o + 4); return Lee32(datos_, o); }
    // Raw bytes, as the names are stored.
    std::string Bytes(std::size_t o, std::size_t n)
    {
        Asegura(o + n);
        return std::string(datos_.begin() + static_cast<std::ptrdiff_t>(o),
                           datos_.begin() + static_cast<std::ptrdiff_t>(o + n));
    }

private:
    // The checks run in this order: the page exists, it has not been visited, the chain is within
    // the cap, and it is a definition page. For example, the chain 10, 11, 10 throws on the second
    // 10, and a 65th distinct page throws too.
    void Agrego(std::uint64_t pagina, std::size_t desde)
    {
        const auto danio = [&](const std::string& que) {
            return ErrorDanio(archivo_.Ruta(), "la definición de la tabla " + tabla_ + " " + que);
        };
        const std::string donde = desde == 0 ? "empieza en la página " : "sigue en la página ";
        if (!archivo_.PaginaValida(pagina)) throw danio(donde + std::to_string(pagina) + ", que no existe");
        if (!visitadas_.insert(pagina).second || visitadas_.size() > MaxPaginasDefinicion)
            throw danio("vuelve a la página " + std::to_string(pagina));
        const auto p = archivo_.Pagina(pagina);
        if (p[0] != PaginaDefinicion)
            throw danio(donde + std::to_string(pagina) + ", que no es una página de definiciones");
        // Overwritten by each page, so it always names the page that follows the last one
        // appended.
        siguiente_ = Lee32(p, OffsetSiguiente);
        datos_.insert(datos_.end(), p.begin() + static_cast<std::ptrdiff_t>(desde), p.end());
    }

    const ArchivoJet& archivo_;
    const std::string& tabla_;
    std::vector<std::uint8_t> datos_;
    std::uint64_t siguiente_ = 0;
    std::set<std::uint64_t> visitadas_;
};

// Bit i, taken from the low bit up within byte i / 8, marks page primera + i. For example, a first
// byte of 0x05 with primera 100 adds pages 100 and 102, in ascending order.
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
MapaUso LeoMapa(const ArchivoJet& archivo, std::uint32_t paginaFila, bool marcadas, const std::string& mapa)
{
    const auto danio = [&](const std::string& que) { return ErrorDanio(archivo.Ruta(), mapa + " " + que); };
    // The page is in the upper 24 bits and the row in the low 8: 0x1203 is row 3 of page 18.
    const std::uint32_t numero = paginaFila >> 8;
    if (!archivo.PaginaValida(numero)) throw danio("está en la página " + std::to_string(numero) + ", que no existe");
    const auto pagina = archivo.Pagina(numero);
    const auto fila = UbicoFila(pagina, archivo.EsJet3(), paginaFila & 0xFF);
    if (!fila || fila->Largo < 1)
        throw danio("está en la fila " + std::to_string(paginaFila & 0xFF) + " de la página " + std::to_string(numero) +
                    ", que no existe");
    const std::uint8_t* bytes = pagina.data() + fila->Inicio;
    // The first byte of the row is the map's kind. It is kept even for kinds other than 0 and 1,
    // which mark no pages.
    MapaUso resultado{bytes[0], {}};
    if (bytes[0] == 0) {
        // Kind 0 holds the kind byte, the 4-byte number of the first page it covers, and then the
        // bitmap.
        if (fila->Largo < 5) throw danio("está cortado");
        if (marcadas) AgregoMarcadas(bytes + 5, fila->Largo - 5, Lee32(pagina, fila->Inicio + 1), resultado.Paginas);
    } else if (bytes[0] == 1) {
        // Each map page covers the pages its bitmap, after a 4-byte header, can mark.
        const std::size_t cubiertas = (archivo.TamPagina() - 4) * 8;
        // After the kind byte, each 4-byte entry names a map page; entry n covers pages from n *
        // cubiertas. With 4096-byte pages, cubiertas is 32736, so entry 1 starts at page 32736.
        for (std::size_t o = 1, n = 0; o + 4 <= fila->Largo; o += 4, ++n) {
            const std::uint32_t otra = Lee32(pagina, fila->Inicio + o);
            // A zero entry means no map page for that range, and its pages count as unmarked.
            if (otra == 0) continue;
            if (!archivo.PaginaValida(otra))
                throw danio("sigue en la página " + std::to_string(otra) + ", que no existe");
            // Without `marcadas`, only the existence of the map pages is checked.
            if (!marcadas) continue;
            const auto bits = archivo.Pagina(otra);
            AgregoMarcadas(bits.data() + 4, bits.size() - 4, n * cubiertas, resultado.Paginas);
        }
    }
    // Pages derived from a bitmap can lie past the file's end even when the map itself is in
    // place.
    for (std::uint64_t p : resultado.Paginas)
        if (!archivo.PaginaValida(p)) throw danio("marca la página " + std::to_string(p) + ", que no existe");
    return resultado;
}

namespace {

// Advances `pos` past the length and the bytes. In Jet 4 a name of 10 bytes takes 12 bytes.
std::string LeoNombre(Flujo& f, const Formato& fm, std::size_t& pos)
{
    const std::size_t largo = fm.LargoNombre == 1 ? f.U8(pos) : f.U16(pos);
    pos += fm.LargoNombre;
    std::string nombre = f.Bytes(pos, largo);
    pos += largo;
    return nombre;
}

// `pos` is the start of the index's block. Slots holding SinColumna are skipped, so Claves may
// have fewer than ten keys or none, and a zero order byte makes the key Descendente.
IndiceReal LeoIndiceReal(Flujo& f, const Formato& fm, std::size_t pos)
{
    IndiceReal real;
    for (std::size_t k = 0; k < ColumnasIndice; ++k) {
        const std::size_t o = pos + fm.InicioClaves + k * 3;
        const std::uint16_t columna = f.U16(o);
        if (columna != SinColumna) real.Claves.push_back({columna, f.U8(o + 2) == 0});
    }
    real.Raiz = f.U32(pos + fm.RaizReal);
    real.Flags = f.U8(pos + fm.FlagsReal);
    return real;
}

}  // namespace

// The page keeps its row count at CuentaFilas, followed by a 2-byte start offset per row. Row 0
// ends at the page's end, and each later row ends where the one before it starts. With 4096-byte
// pages, row 0 at 4000 has Largo 96, and row 1 at 3900 has Largo 100. Largo may be 0; callers
// reject that themselves.
std::optional<UbicacionFila> UbicoFila(const std::vector<std::uint8_t>& pagina, bool jet3, std::size_t fila)
{
    const std::size_t cuenta = (jet3 ? Jet3 : Jet4).CuentaFilas;
    const std::size_t tam = pagina.size();
    // The offset table must fit on the page, and `fila` must be below the stored count.
    if (cuenta + 2 + (fila + 1) * 2 > tam || fila >= Lee16(pagina, cuenta)) return std::nullopt;
    const std::size_t inicio = Lee16(pagina, cuenta + 2 + fila * 2) & MascaraOffset;
    const std::size_t fin = fila == 0 ? tam : Lee16(pagina, cuenta + fila * 2) & MascaraOffset;
    if (inicio >= tam || inicio > fin || fin > tam) return std::nullopt;
    return UbicacionFila{inicio, fin - inicio};
}

namespace {

// A definition page that another table's definition overwrote reads as a
// sound definition, of the wrong table: the pages it points to know better.
// A table's data pages and index pages name the page where its definition
// starts, and the first of each is one page read.
void CompruebaDuenio(const ArchivoJet& archivo, std::uint64_t pagina, const DefinicionTabla& def,
                     const std::string& tabla)
{
    const auto ajena = [&](const std::string& que, std::uint64_t otra, std::uint32_t duenio) {
        return ErrorDanio(archivo.Ruta(), "la página " + std::to_string(pagina) +
                                              ", donde el catálogo pone la definición de la tabla " + tabla +
                                              ", tiene la de otra tabla: " + que + " " + std::to_string(otra) +
                                              " es de la definición de la página " + std::to_string(duenio));
    };
    // An empty usage map leaves no data page to check.
    if (!def.Uso.Paginas.empty()) {
        const std::uint64_t primera = def.Uso.Paginas.front();
        // No PaginaValida check is needed here: LeoMapa has already checked every page the map
        // marks.
        const auto p = archivo.Pagina(primera);
        const std::uint32_t duenio = Lee32(p, OffsetDuenio);
        if (p[0] != PaginaDatos)
            throw ErrorDanio(archivo.Ruta(), "la página " + std::to_string(primera) + " de la tabla " + tabla +
                                                 " no es una de sus páginas de datos");
        if (duenio != pagina) throw ajena("su página de datos", primera, duenio);
    }
    if (!def.IndicesReales.empty()) {
        const std::uint32_t raiz = def.IndicesReales.front().Raiz;
        // LeoMapa never sees index roots, so this page is checked here before it is read.
        if (!archivo.PaginaValida(raiz))
            throw ErrorDanio(archivo.Ruta(), "el primer índice de la tabla " + tabla + " empieza en la página " +
                                                 std::to_string(raiz) + ", que no existe");
        const auto p = archivo.Pagina(raiz);
        const std::uint32_t duenio = Lee32(p, OffsetDuenio);
        if (p[0] != PaginaIndice && p[0] != PaginaHojaIndice)
            throw ErrorDanio(archivo.Ruta(), "el primer índice de la tabla " + tabla + " empieza en la página " +
                                                 std::to_string(raiz) + ", que no es una página de índices");
        if (duenio != pagina) throw ajena("la página de su primer índice", raiz, duenio);
    }
}

}  // namespace

// Reads only the first page and checks nothing beyond its kind, so it is cheap enough to compare
// definitions without parsing them.
std::uint32_t FilaDelMapa(const ArchivoJet& archivo, std::uint64_t pagina)
{
    if (!archivo.PaginaValida(pagina)) return 0;
    const auto p = archivo.Pagina(pagina);
    return p[0] == PaginaDefinicion ? Lee32(p, (archivo.EsJet3() ? Jet3 : Jet4).MapaUso) : 0;
}

DefinicionTabla LeoDefinicion(const ArchivoJet& archivo, std::uint64_t pagina, const std::string& tabla)
{
    const auto danio = [&](const std::string& que) {
        return ErrorDanio(archivo.Ruta(), "la definición de la tabla " + tabla + " " + que);
    };
    const Formato& fm = archivo.EsJet3() ? Jet3 : Jet4;
    Flujo f(archivo, pagina, tabla);
    // The counts are read and bounded first, because they size everything that follows.
    const std::size_t columnas = f.U16(fm.NumColumnas);
    const std::size_t indices = f.U32(fm.NumIndices);
    const std::size_t reales = f.U32(fm.NumReales);
    if (columnas > MaxColumnas) throw danio("cuenta " + std::to_string(columnas) + " columnas");
    if (indices > MaxIndices || reales > MaxIndices)
        throw danio("cuenta " + std::to_string(std::max(indices, reales)) + " índices");
    DefinicionTabla def;
    def.Filas = f.U32(fm.Filas);
    def.MaxColumnas = f.U16(fm.MaxColumnas);
    def.ColumnasVariables = f.U16(fm.NumVariables);
    // LeoMapa decodes the packed pointer; the raw pointer is then kept as Fila so that FilaDelMapa
    // results can be compared with it.
    def.Uso = LeoMapa(archivo, f.U32(fm.MapaUso), true, "el mapa de uso de la tabla " + tabla);
    def.Uso.Fila = f.U32(fm.MapaUso);
    // The free-space map is checked only for its location and its map pages; its pages are not
    // collected, and the result is discarded.
    LeoMapa(archivo, f.U32(fm.MapaLibre), false, "el mapa de espacio libre de la tabla " + tabla);

    // Skips the short block of each physical index. In Jet 4, two physical indexes put the first
    // column entry at 63 + 2 * 12 = 87.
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
        // Only Jet 4 entries have these fields.
        if (fm.MarcasExtraColumna != 0) {
            c.MarcasExtra = f.U8(pos + fm.MarcasExtraColumna);
            // This 4-byte read covers the Digitos and Decimales bytes as well, so both readings
            // exist for every column, and the caller picks one by type.
            c.IdComplejo = f.U32(pos + fm.DigitosColumna);
        }
    }
    // The names follow all the entries, in the same order.
    for (ColumnaDefinida& c : def.Columnas) c.NombreCrudo = LeoNombre(f, fm, pos);

    // Index keys name columns by Numero, not by their position in Columnas.
    std::set<std::uint16_t> existentes;
    for (const ColumnaDefinida& c : def.Columnas) existentes.insert(c.Numero);
    // The full physical index blocks follow the column names.
    for (std::size_t i = 0; i < reales; ++i, pos += fm.TamReal) {
        IndiceReal real = LeoIndiceReal(f, fm, pos);
        for (const ClaveIndice& c : real.Claves)
            if (!existentes.contains(c.Columna))
                throw danio("tiene un índice sobre la columna número " + std::to_string(c.Columna) + ", que no existe");
        def.IndicesReales.push_back(std::move(real));
    }
    for (std::size_t i = 0; i < indices; ++i, pos += fm.TamLogico) {
        const std::size_t base = pos + fm.InicioLogico;
        IndiceLogico logico;
        // Bytes 4 and 19 of a logical entry are the position of its physical index and its type.
        logico.Real = f.U32(base + 4);
        logico.Tipo = f.U8(base + 19);
        // Real is a position in IndicesReales, so it must be below `reales`. The index is named
        // from 1 in the message.
        if (logico.Real >= reales)
            throw danio("tiene el índice " + std::to_string(i + 1) + " sin su índice físico");
        def.Indices.push_back(std::move(logico));
    }
    for (IndiceLogico& logico : def.Indices) logico.NombreCrudo = LeoNombre(f, fm, pos);
    // Runs only after the whole definition has parsed, so it can use both Uso and IndicesReales.
    CompruebaDuenio(archivo, pagina, def, tabla);
    return def;
}

// The checks run in order, and the first failing one gives the reason.
std::optional<std::string> FaltaEnLugar(const DefinicionTabla& def, const ColumnaDefinida& col, std::size_t tamPagina)
{
    if (col.Numero >= def.MaxColumnas)
        return "tiene el número " + std::to_string(col.Numero) + ", y las filas de su tabla tienen " +
               std::to_string(def.MaxColumnas) + " columnas";
    if (col.Marcas & MarcaFija) {
        // Widened to size_t so that the 16-bit sum cannot wrap. With a 4096-byte page, offset 4090
        // and size 8 give 4098, which fails. The bound is the whole page, not the row.
        if (std::size_t{col.OffsetFijo} + col.Tamano > tamPagina)
            return "guarda su valor a " + std::to_string(col.OffsetFijo) + " bytes del comienzo de la fila, fuera de la página";
    } else if (col.IndiceVariable >= def.ColumnasVariables) {
        return "guarda su valor en el lugar " + std::to_string(col.IndiceVariable) +
               " de los de largo variable, y las filas de su tabla tienen " + std::to_string(def.ColumnasVariables);
    }
    return std::nullopt;
}

}  // namespace tarvilo
